/*
 * Gathers the objects of one label in memory and turns them into printer bytes only when printing
 * is requested. Activation pairs a language writer with an open port, and the two are held and
 * released together. Printing runs the writer's start, one call per object in the order gathered,
 * and its end, then hands the port a single block.
 */
#include "ImpressoraEtiqueta.h"

namespace dev
{

ImpressoraEtiqueta::~ImpressoraEtiqueta()
{
    Desativar();
}

void ImpressoraEtiqueta::Ativar()
{
    // Also empties the object list, so anything gathered before activation is lost.
    Desativar();
    // The writer comes first, so a missing model fails before any port is opened.
    auto linguagem = CriarLinguagemEtiqueta(Modelo, Dpi);
    if (!linguagem)
        throw ErroPorta(QStringLiteral("Modelo da impressora de etiquetas não informado."));
    auto porta = AbrirPortaPeloNome(Porta, Mapa, {});
    porta->Abrir();
    // Members are set only after Abrir succeeds; if it throws, Ativo stays false.
    m_porta = std::move(porta);
    m_linguagem = std::move(linguagem);
}

void ImpressoraEtiqueta::Desativar()
{
    m_objetos.clear();
    if (!m_porta)
        return;
    // Fechar can throw, as a queue port submits leftover bytes there, and the destructor comes
    // through here.
    try {
        m_porta->Fechar();
    } catch (const std::exception &) {
        // Closing happens on the way out of a failure too; the first error is the one to show.
    }
    m_porta.reset();
    m_linguagem.reset();
}

bool ImpressoraEtiqueta::OrigemInferior() const
{
    // Asks the setting, not the writer, so the preview has an answer while inactive; it must agree
    // with the writer's own OrigemInferior.
    return Modelo == ModeloEtiqueta::Ppla;
}

void ImpressoraEtiqueta::ImprimirTexto(double verticalMm, double horizontalMm, int fonte, int multH, int multV,
                                       const QString &texto)
{
    m_objetos << ObjetoEtiqueta{.tipo = ObjetoEtiqueta::Texto,
                                .XMm = horizontalMm,
                                .YMm = verticalMm,
                                .Fonte = fonte,
                                .MultH = multH,
                                .MultV = multV,
                                .Conteudo = texto};
}

void ImpressoraEtiqueta::ImprimirBarras(double verticalMm, double horizontalMm, double alturaMm, int barraLarga,
                                        int barraFina, bool mostrarCodigo, const QString &codigo)
{
    m_objetos << ObjetoEtiqueta{.tipo = ObjetoEtiqueta::Code128,
                                .XMm = horizontalMm,
                                .YMm = verticalMm,
                                .AlturaMm = alturaMm,
                                .BarraLarga = barraLarga,
                                .BarraFina = barraFina,
                                .MostrarCodigo = mostrarCodigo,
                                .Conteudo = codigo};
}

void ImpressoraEtiqueta::Imprimir(int copias, int avanco)
{
    if (!m_porta)
        throw ErroPorta(QStringLiteral("A impressora de etiquetas não está ativa."));
    AjustesEtiqueta ajustes;
    // Heat and memory clearing are read at each print, whereas model and resolution were fixed in
    // the writer by Ativar.
    ajustes.Temperatura = Temperatura;
    ajustes.LimparMemoria = LimparMemoria;
    ajustes.Avanco = avanco;
    QByteArray bytes = m_linguagem->IniciarEtiqueta(ajustes);
    for (const ObjetoEtiqueta &o : std::as_const(m_objetos)) {
        if (o.tipo == ObjetoEtiqueta::Texto)
            bytes += m_linguagem->Texto(o.XMm, o.YMm, o.Fonte, o.MultH, o.MultV, o.Conteudo);
        else
            bytes +=
                m_linguagem->Code128(o.XMm, o.YMm, o.AlturaMm, o.BarraLarga, o.BarraFina, o.MostrarCodigo, o.Conteudo);
    }
    bytes += m_linguagem->FinalizarEtiqueta(copias);
    // Cleared before sending: if the port fails, the label is not carried into the next one.
    m_objetos.clear();
    m_porta->Escrever(bytes);
    m_porta->Concluir();
}

} // namespace dev
