/*
 * Loads and stores the label printer settings of a group from two places: the port through
 * TConfigIni, everything else through GetConfig and SetConfig on the given connection. Ler fills
 * each missing value from a set of defaults, and Gravar writes the whole set back. The model and
 * resolution are held as plain integers and become enum values in Modelo and Dpi, which replace
 * numbers out of range.
 */
#include "UConfigEtiqueta.h"

#include "Connection.h"
#include "Transaction.h"
#include "UConfig.h"
#include "UConfigMiniImpressora.h"
#include "UFuncoesBD.h"

namespace
{

const QString SecaoPortas = QStringLiteral("Etiquetas");

// Falls back to padrao when the stored text is not a whole number: " 12 " gives 12, while "abc",
// "2,5" or an empty text gives the default.
int Numero(const QString &Grupo, const QString &Chave, int padrao, data::Connection &Conexao)
{
    bool ok = false;
    const int n = GetConfig(Grupo, Chave, padrao, Conexao).toString().trimmed().toInt(&ok);
    return ok ? n : padrao;
}

} // namespace

TConfigEtiqueta TConfigEtiqueta::PadraoDialogo(int qtdeColunas)
{
    TConfigEtiqueta c;
    c.porta = QStringLiteral("LPT1");
    c.modelo = int(dev::ModeloEtiqueta::Ppla);
    c.dpi = int(dev::DpiEtiqueta::Dpi300);
    c.qtdeColunas = qtdeColunas;
    c.borda = 1;
    c.intervalo = 1;
    c.largura = 10;
    c.altura = 10;
    return c;
}

// Differs from the dialog's defaults in the model, Pplb instead of Ppla; the other fields keep the
// values a new TConfigEtiqueta starts with.
TConfigEtiqueta TConfigEtiqueta::PadraoImpressao()
{
    TConfigEtiqueta c;
    c.modelo = int(dev::ModeloEtiqueta::Pplb);
    return c;
}

// The order is relied on: Gravar drops the first key, the port, and pairs the rest by position
// with its values.
QStringList ChavesConfigEtiqueta()
{
    return {QStringLiteral("porta"),          QStringLiteral("modelo"),         QStringLiteral("dpi"),
            QStringLiteral("qtdeColunas"),    QStringLiteral("avanco"),         QStringLiteral("borda"),
            QStringLiteral("intervalo"),      QStringLiteral("largura"),        QStringLiteral("altura"),
            QStringLiteral("margemSuperior"), QStringLiteral("margemEsquerda"), QStringLiteral("logoMarca"),
            QStringLiteral("temperatura")};
}

TConfigEtiqueta TConfigEtiqueta::Ler(const QString &Grupo, const TConfigEtiqueta &padrao, data::Connection &Conexao)
{
    TConfigEtiqueta c;
    // An empty port counts as not set, so a blank entry also yields the default.
    const QString porta = PortaEtiqueta(Grupo);
    c.porta = porta.isEmpty() ? padrao.porta : porta;
    c.modelo = Numero(Grupo, QStringLiteral("modelo"), padrao.modelo, Conexao);
    c.dpi = Numero(Grupo, QStringLiteral("dpi"), padrao.dpi, Conexao);
    c.qtdeColunas = Numero(Grupo, QStringLiteral("qtdeColunas"), padrao.qtdeColunas, Conexao);
    c.avanco = Numero(Grupo, QStringLiteral("avanco"), padrao.avanco, Conexao);
    c.borda = Numero(Grupo, QStringLiteral("borda"), padrao.borda, Conexao);
    c.intervalo = Numero(Grupo, QStringLiteral("intervalo"), padrao.intervalo, Conexao);
    c.largura = Numero(Grupo, QStringLiteral("largura"), padrao.largura, Conexao);
    c.altura = Numero(Grupo, QStringLiteral("altura"), padrao.altura, Conexao);
    c.margemSuperior = Numero(Grupo, QStringLiteral("margemSuperior"), padrao.margemSuperior, Conexao);
    c.margemEsquerda = Numero(Grupo, QStringLiteral("margemEsquerda"), padrao.margemEsquerda, Conexao);
    c.logoMarca = GetConfig(Grupo, QStringLiteral("logoMarca"), padrao.logoMarca, Conexao).toString();
    c.temperatura = Numero(Grupo, QStringLiteral("temperatura"), padrao.temperatura, Conexao);
    return c;
}

void TConfigEtiqueta::Gravar(const QString &Grupo, data::Connection &Conexao) const
{
    // Must follow the order of ChavesConfigEtiqueta after "porta": twelve values for twelve keys,
    // such as "avanco" at index 3 in both. A new setting has to be added to both lists at the same
    // place.
    const QList<QVariant> valores = {modelo,  dpi,    qtdeColunas,    avanco,         borda,     intervalo,
                                     largura, altura, margemSuperior, margemEsquerda, logoMarca, temperatura};
    const QStringList chaves = ChavesConfigEtiqueta().mid(1);
    // One transaction for all the keys, so that a group is not committed half changed.
    data::Transaction t(Conexao);
    for (int i = 0; i < chaves.size(); ++i)
        SetConfig(Grupo, chaves[i], valores[i], Conexao);
    t.Commit();
    // Outside the transaction and after it: if a setting or the commit throws, the stored port is
    // left as it was.
    GravarPortaEtiqueta(Grupo, porta);
}

// The number comes from stored text and may be anything; casting it unchecked could give a value
// the enum does not name.
dev::ModeloEtiqueta TConfigEtiqueta::Modelo() const
{
    return modelo >= 0 && modelo <= int(dev::ModeloEtiqueta::Epl2) ? dev::ModeloEtiqueta(modelo)
                                                                   : dev::ModeloEtiqueta::Nenhum;
}

dev::DpiEtiqueta TConfigEtiqueta::Dpi() const
{
    return dpi >= 0 && dpi <= int(dev::DpiEtiqueta::Dpi600) ? dev::DpiEtiqueta(dpi) : dev::DpiEtiqueta::Dpi203;
}

QString PortaEtiqueta(const QString &Grupo)
{
    // The group is upper-cased here and in GravarPortaEtiqueta, so spellings that differ in case
    // share one entry.
    return TConfigIni::GetInstance()->LerIni(SecaoPortas, Grupo.toUpper(), QString()).trimmed();
}

void GravarPortaEtiqueta(const QString &Grupo, const QString &Porta)
{
    TConfigIni::GetInstance()->GravarIni(SecaoPortas, Grupo.toUpper(), Porta.trimmed());
}

QStringList PortasEtiquetaDaEstacao()
{
    QStringList portas = {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("COM1"),
                          QStringLiteral("COM2"), QStringLiteral("COM3")};
    const dev::MapaPortas mapa = MapaPortasDaEstacao();
    for (auto it = mapa.Entradas.cbegin(); it != mapa.Entradas.cend(); ++it) {
        // Compared with the list as it grows, ignoring case: a mapped "lpt1" adds nothing, and two
        // mapped names differing in case enter once, in the first spelling met.
        const QString nome = it.key().trimmed();
        bool tem = false;
        for (const QString &p : std::as_const(portas))
            tem = tem || p.compare(nome, Qt::CaseInsensitive) == 0;
        if (!tem && !nome.isEmpty())
            portas << nome;
    }
    return portas;
}
