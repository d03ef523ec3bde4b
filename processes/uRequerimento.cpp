/*
 * Prints the receipt of one request, from two queries to a list of lines and a bar code. Imprimir
 * reads the heading and the items, asks Driver for a printer and adds the lines in paper order
 * before it starts the print. Text from the database passes through TextoParaImpressora first, and
 * item text is then cut into stretches by TextoItemRequerimento, which relies on its length being
 * final.
 */
#include "uRequerimento.h"

#include "Connection.h"
#include "UCodigoBarras.h"
#include "uMiniImpressoraFactory.h"

#include <QDateTime>
#include <QRegularExpression>

namespace
{

constexpr int Colunas = 48;
// The 48 columns less the 5 taken by a four-digit number and its blank.
constexpr int LarguraItem = 43;

TFonteMiniImpressora Fonte(TAlinhamento alinhamento, bool negrito = false, TDensidade densidade = Normal,
                           bool duplaAltura = false)
{
    TFonteMiniImpressora f;
    f.Alinhamento = alinhamento;
    f.Negrito = negrito;
    f.Densidade = densidade;
    f.DuplaAltura = duplaAltura;
    return f;
}

} // namespace

// Each line break or tab becomes one blank, so "\r\n" gives two.
QString TextoParaImpressora(const QString &Texto)
{
    QString t;
    t.reserve(Texto.size());
    for (const QChar ch : Texto) {
        // These three are control characters themselves, so they must be tested before the
        // category check, which would drop them and join the words on either side.
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            t += QLatin1Char(' ');
        else if (ch.category() != QChar::Other_Control && ch.category() != QChar::Other_Format)
            t += ch;
    }
    // The lookahead matches the "<" alone: "<b>" becomes "< b>" and "</b>" becomes "< /b>", while
    // "a < b" stays as it is. This runs after the control characters are gone; otherwise one
    // hidden inside "<b>" could keep the command from being seen.
    static const QRegularExpression comando(QStringLiteral("<(?=/?[A-Za-z_0-9]+>)"));
    return t.replace(comando, QStringLiteral("< "));
}

QString TextoItemRequerimento(int Item, const QString &D)
{
    // No line break is put in; the printer's own wrap at 48 columns does that. Item 7 with 50
    // characters gives "0007 " and 43 characters, then five blanks and the last 7. Exactly 43
    // characters give no second stretch. The columns line up for item numbers up to 9999.
    QString t = QString::number(Item).rightJustified(4, QLatin1Char('0')) + QLatin1Char(' ') + D.left(LarguraItem);
    for (qsizetype i = LarguraItem; i < D.size(); i += LarguraItem)
        t += QStringLiteral("     ") + D.mid(i, LarguraItem);
    return t;
}

// Keeps a reference, so the connection must outlive this object. Driver is called anew on each
// Imprimir, and a caller may replace it before printing.
TRequerimento::TRequerimento(data::Connection &Conexao) : FConexao(Conexao)
{
    Driver = [] { return TMiniImpressoraFactory::GetAMiniImpressora(-1, QString(), QString()); };
}

void TRequerimento::Imprimir()
{
    // The left joins keep the request even when its history, operator, client or sector is absent.
    // An operator in several sectors yields several rows; the order and LIMIT 1 keep the earliest
    // history entry and, within it, the lowest sector id.
    const data::Rows cabecalho = FConexao.Query(
        QStringLiteral(
            "SELECT CONCAT('[', rh1.idOperador, '] ', op.nomeExibicao) AS solicitante, s.nome AS setor, "
            "rh1.dtHrRegistro, CONCAT('[', r.idPessoa, '] ', p.razaoSocial) AS cliente, r.descricao "
            "FROM requerimentos r LEFT JOIN requerimentos_historico rh1 ON rh1.idRequerimento = r.idRequerimento "
            "AND rh1.tipo = 1 LEFT JOIN acesso_operadores op ON op.idOperador = rh1.idOperador "
            "LEFT JOIN pessoas p ON p.idPessoa = r.idPessoa "
            "LEFT JOIN setores_por_operador spp ON spp.idOperador = op.idOperador "
            "LEFT JOIN setores s ON s.idSetor = spp.idSetor WHERE r.idRequerimento = %1 "
            "ORDER BY rh1.idRequerimentoHistorico, spp.idSetor LIMIT 1")
            .arg(ID));
    const data::Rows itens = FConexao.Query(
        QStringLiteral("SELECT ri.idItem, dt.descricao AS descTipo, d.descricao AS descDoc, ri.descricao AS descItem "
                       "FROM requerimentos_itens ri LEFT JOIN documentos d ON d.idDocumento = ri.idDocumento "
                       "LEFT JOIN documentos_tipo dt ON dt.idDocumentoTipo = d.idDocumentoTipo "
                       "WHERE ri.idRequerimento = %1 ORDER BY ri.idItem")
            .arg(ID));
    std::unique_ptr<AMiniImpressora> driver = Driver();
    if (!driver)
        return;
    // If the request is not found, five empty values stand in, so the receipt is still printed
    // with blank fields.
    const QVariantList linha = cabecalho.Data.value(0, QVariantList(5));
    const auto texto = [&](int c) { return TextoParaImpressora(linha.value(c).toString()); };
    const QDateTime data = linha.value(2).toDateTime();

    const TFonteMiniImpressora titulo = Fonte(Centralizado, true, Expandido, true);
    const TFonteMiniImpressora subtitulo = Fonte(Centralizado, true);
    const TFonteMiniImpressora direita = Fonte(ADireita);
    // Request 42 is shown as "000042"; longer numbers are not cut.
    const QString numero = QString::number(ID).rightJustified(6, QLatin1Char('0'));
    driver->AddTexto(QStringLiteral("REQUERIMENTO"), &titulo);
    driver->AddTexto(numero, &direita);
    // The labels are filled with blanks to 13 characters, so the values start in the same column.
    driver->AddTexto(QStringLiteral("SOLICITANTE: ") + texto(0));
    driver->AddTexto(QStringLiteral("SETOR:       ") + texto(1));
    driver->AddTexto(QStringLiteral("DATA:        ") +
                     (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()));
    driver->AddTexto(QStringLiteral("CLIENTE:     ") + texto(3));
    driver->AddTexto(QStringLiteral("OBSERVAÇÕES: ") + texto(4));
    driver->AddTexto(QString());
    driver->AddTexto(QStringLiteral("ITEM DOCUMENTO"), &subtitulo);
    driver->AddTexto(QString(Colunas, QLatin1Char('=')));
    for (const QVariantList &i : itens.Data) {
        // An absent type, document or description leaves its place empty and the item is still
        // listed.
        const QString d = i[1].toString() + QLatin1Char(' ') + i[2].toString() + QLatin1Char(' ') + i[3].toString();
        // Cleaning comes before cutting because it can add or remove characters, which would shift
        // the 43-character stretches if done afterwards.
        driver->AddTexto(TextoItemRequerimento(i[0].toInt(), TextoParaImpressora(d)));
    }
    driver->AddTexto(QString(Colunas, QLatin1Char('-')));
    driver->AddTexto(QStringLiteral("QUANTIDADE: ") +
                         QString::number(itens.Data.size()).rightJustified(3, QLatin1Char('0')),
                     &direita);
    driver->AddCodigoBarras(CodigoBarras(codigo::Requerimento, ID), code128);
    driver->Imprimir(false);
}
