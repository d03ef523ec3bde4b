/*
 * Places guide labels on a printer that handles a whole row of labels at a time. ImprimirEtiquetas
 * walks the lines and their copies and keeps the next free column in n; ImprimirEtiqueta places
 * one label at that column, and Imprimir is called once the row is full or the lines run out.
 */
#include "UImpressaoEtiquetas.h"

#include "ImpressoraEtiqueta.h"
#include "UString.h"

namespace
{

QString Centro20(const QString &texto)
{
    return Centralizar(texto, QStringLiteral(" "), 20, false);
}

} // namespace

void ImprimirEtiqueta(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, const TLinhaEtiqueta &Linha, int n,
                      TBarrasPpla Barras)
{
    // With borda 1, margemEsquerda 2, largura 33 and intervalo 2, column 3 starts at 1 + 2 + 2 *
    // 35 = 73.
    const double h = Cfg.borda + Cfg.margemEsquerda + (n - 1) * (Cfg.largura + Cfg.intervalo);
    const auto texto = [&](double v, const QString &t) { Etq.ImprimirTexto(v, h, 2, 1, 1, t); };
    if (Cfg.Modelo() == dev::ModeloEtiqueta::Ppla) {
        // PPLA counts rows from the label's bottom edge.
        const double v0 = Cfg.altura - Cfg.margemSuperior;
        texto(v0, Linha.razaoSocial.mid(0, 20));
        texto(v0 - 3, Linha.razaoSocial.mid(20, 20));
        texto(v0 - 6, Centro20(Linha.imposto));
        texto(v0 - 9, Centro20(Linha.competencia));
        Etq.ImprimirBarras(v0 - 20, h, 8, Barras.Larga, Barras.Fina, true, Linha.codBarras);
        return;
    }
    const double t = Cfg.margemSuperior;
    texto(t, RemoveAcentos(Linha.razaoSocial.mid(0, 20)));
    texto(t + 2, RemoveAcentos(Linha.razaoSocial.mid(20, 20)));
    texto(t + 5, RemoveAcentos(Centro20(Linha.imposto)));
    texto(t + 8, Centro20(Linha.competencia));
    Etq.ImprimirBarras(t + 11, h, 8, 2, 2, true, Linha.codBarras);
}

void ImprimirEtiquetas(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, const QList<TLinhaEtiqueta> &Linhas,
                       int copias, TBarrasPpla Barras)
{
    const int colunas = qMax(1, Cfg.qtdeColunas);
    int n = 1;
    for (const TLinhaEtiqueta &linha : Linhas) {
        for (int i = 0; i < copias; ++i) {
            ImprimirEtiqueta(Etq, Cfg, linha, n, Barras);
            if (n >= colunas) {
                Etq.Imprimir(1, Cfg.avanco);
                n = 1;
            } else {
                ++n;
            }
        }
    }
    // Above 1 means columns still waiting: with 3 columns and 4 labels, the fourth leaves n at 2.
    if (n > 1)
        Etq.Imprimir(1, Cfg.avanco);
}
