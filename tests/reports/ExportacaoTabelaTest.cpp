// A client report exported in each table format and read back: one heading
// row over the columns, no page heading, and every row with one field per
// column, an empty one kept in its place.
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "RelatoriosClientesTeste.h"
#include "UrptClientesTributacao.h"
#include "Visualizar.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rpt::Formato;

namespace
{

// Must match the codCidade written as text in the seeds below; it narrows the report to the
// suite's two persons.
constexpr int CidadeExportada = 9990003;

// A file that cannot be opened reads as empty text, so a failed export shows up as a table without
// rows.
QString Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Takes the tags out before turning the ampersand entity back into its sign. Other entities stay
// as they are, so the expected texts must not need them.
QString SemMarcas(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).trimmed();
}

// Reads the text one character at a time, with aspas telling whether a quoted field is open.
// Inside quotes, commas and line breaks belong to the field. A row is handed over at its line
// break, so the export has to end its last row with one too.
QList<QStringList> LinhasCsv(const QString &texto)
{
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool aspas = false;
    // Starts after the byte order mark when there is one; otherwise it would become part of the
    // first heading.
    for (qsizetype i = texto.startsWith(QChar(0xfeff)) ? 1 : 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            // A doubled quote inside a quoted field stands for one quote: the extra ++i skips the
            // second, so the field stays open.
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"')
                campo += texto[++i];
            else if (c == u'"')
                aspas = false;
            else
                campo += c;
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u',') {
            // The exchange hands over the field and leaves an empty one behind, so two commas in a
            // row yield an empty field in its place.
            linha << std::exchange(campo, QString());
        } else if (c == u'\n') {
            linha << std::exchange(campo, QString());
            linhas << std::exchange(linha, QStringList());
        } else if (c != u'\r') {
            // Carriage returns outside quotes are dropped, so both kinds of line ending read
            // alike.
            campo += c;
        }
    }
    return linhas;
}

// Rows of cells of an HTML or ODT table: the row and cell elements' names.
QList<QStringList> LinhasXml(const QString &xml, const QString &linha, const QString &celula)
{
    QList<QStringList> linhas;
    // The name must be followed by a space or the closing sign, so a longer element name with the
    // same start is not taken for a row. The lazy match ends at the first closing tag, even some
    // lines further down.
    const QRegularExpression rLinha(QStringLiteral("<%1[ >].*?</%1>").arg(linha),
                                    QRegularExpression::DotMatchesEverythingOption);
    // The self-closed form is tried first. Otherwise an empty cell with attributes would pass for
    // an opening tag and swallow the cell after it. Its capture is empty, which keeps the empty
    // field in the row.
    const QRegularExpression rCelula(QStringLiteral("<%1(?: [^>]*)?/>|<%1(?: [^>]*)?>(.*?)</%1>").arg(celula),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const auto &l : rLinha.globalMatch(xml)) {
        QStringList celulas;
        for (const auto &c : rCelula.globalMatch(l.captured(0)))
            celulas << SemMarcas(c.captured(1));
        linhas << celulas;
    }
    return linhas;
}

QList<QStringList> LinhasXlsx(const QString &arquivo)
{
    // Shared texts in file order: a cell of type s holds an index into this list, not the text
    // itself.
    QStringList textos;
    for (const auto &m : QRegularExpression(QStringLiteral("<si>(.*?)</si>"))
                             .globalMatch(rpttest::DoZip(arquivo, QStringLiteral("xl/sharedStrings.xml"))))
        textos << SemMarcas(m.captured(1));
    QList<QStringList> linhas;
    const QString folha = rpttest::DoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    for (const auto &l : QRegularExpression(QStringLiteral("<row [^>]*>(.*?)</row>")).globalMatch(folha)) {
        QStringList celulas;
        const QRegularExpression rCelula(QStringLiteral("<c r=\"([A-Z]+)\\d+\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"));
        for (const auto &c : rCelula.globalMatch(l.captured(1))) {
            // Column from the first letter of the reference, A giving 0 and D giving 3, so this
            // reader serves tables up to column Z.
            const int coluna = c.captured(1).at(0).unicode() - 'A';
            // Fills the columns the sheet leaves out: with A read and C next, one empty field is
            // added first. A self-closed cell does not match the pattern either and is filled in
            // the same way. Gaps at the end of a row are not filled.
            while (celulas.size() < coluna)
                celulas << QString();
            celulas << (c.captured(2).contains(QStringLiteral("t=\"s\"")) ? textos.value(c.captured(3).toInt())
                                                                          : c.captured(3));
        }
        linhas << celulas;
    }
    return linhas;
}

// The plain text cut where the headings start on its first line.
QList<QStringList> LinhasTexto(const QString &texto, const QStringList &titulos)
{
    const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
    if (linhas.isEmpty())
        return {};
    // Where each column starts, taken from the heading line. A heading not found counts as
    // position 0, so its column shows the wrong text and the comparison fails instead of reading
    // out of range.
    QList<qsizetype> inicios;
    for (const QString &t : titulos)
        inicios << std::max<qsizetype>(0, linhas[0].indexOf(t));
    QList<QStringList> out;
    for (const QString &l : linhas) {
        QStringList celulas;
        // A cell runs from its heading's start to the next heading's start; the last takes -1,
        // which mid() reads as the rest of the line. With headings at 0 and 10, the first cell is
        // mid(0, 10).
        for (qsizetype i = 0; i < inicios.size(); ++i)
            celulas << l.mid(inicios[i], i + 1 < inicios.size() ? inicios[i + 1] - inicios[i] : -1).trimmed();
        out << celulas;
    }
    return out;
}

// Brings each format back to the same rows of fields, so one expected table serves them all. Just
// the plain text needs the headings, to find its columns. PDF has no reader here and gives no
// rows.
QList<QStringList> LerTabela(Formato f, const QString &arquivo, const QStringList &titulos)
{
    switch (f) {
    case Formato::Csv:
        return LinhasCsv(Ler(arquivo));
    case Formato::Xlsx:
        return LinhasXlsx(arquivo);
    case Formato::Html:
        return LinhasXml(Ler(arquivo), QStringLiteral("tr"), QStringLiteral("td"));
    case Formato::Odt:
        return LinhasXml(rpttest::DoZip(arquivo, QStringLiteral("content.xml")), QStringLiteral("table:table-row"),
                         QStringLiteral("table:table-cell"));
    case Formato::Texto:
        return LinhasTexto(Ler(arquivo), titulos);
    case Formato::Pdf:
        break;
    }
    return {};
}

// One text per table, so that a failure prints both tables whole. Separators keep an empty field
// apart from a missing one: six fields always show five bars.
std::string Juntar(const QList<QStringList> &linhas)
{
    QStringList out;
    for (const QStringList &l : linhas)
        out << l.join(QStringLiteral(" | "));
    return out.join(u'\n').toStdString();
}

struct Exportacao : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Has to run first: the persons below refer to regimes 9511 to 9513, which are not among
        // the rows inserted here.
        relclientes::Preparar();
        formteste::Rodar(
            {"INSERT IGNORE INTO cidades (codCidade, uf, cidade) VALUES ('9990003', 'ZZ', 'CIDADE EXPORTADA')",
             "INSERT IGNORE INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (9514, 'ISS FIXO REL', 'M'), "
             "(9515, 'FOLHA REL', 'P')",
             // no state regime: the municipal one stays in its own column
             "INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, codCidade, "
             "idRegimeFiscalFederal, idRegimeFiscalEstadual, idRegimeFiscalMunicipal, idRegimeFiscalPessoal) VALUES "
             "(95101, 'IOTA COMERCIO', 'J', 'A', 'S', '9990003', 9511, NULL, 9514, 9515), "
             "(95102, 'KAPA INDUSTRIA', 'J', 'A', 'S', '9990003', 9512, 9513, 9514, 9515)"});
    }
    // Removes just the persons. The city and the regimes may stay, because INSERT IGNORE passes
    // over rows that already exist.
    static void TearDownTestSuite() { formteste::Rodar({"DELETE FROM pessoas WHERE idPessoa IN (95101, 95102)"}); }
};

TEST_F(Exportacao, UmCampoPorColunaSobUmaLinhaDeTitulos)
{
    const QStringList titulos = {QStringLiteral("Código"),           QStringLiteral("Razão Social"),
                                 QStringLiteral("Regime Federal"),   QStringLiteral("Regime Estadual"),
                                 QStringLiteral("Regime Municipal"), QStringLiteral("Regime Pessoal")};
    // The person's number comes out padded to eight digits, 95101 as 00095101. The first person's
    // empty state regime is the case that would shift the later columns if a format dropped it.
    const QList<QStringList> esperadas = {
        titulos,
        {"00095101", "IOTA COMERCIO", "SIMPLES REL", "", "ISS FIXO REL", "FOLHA REL"},
        {"00095102", "KAPA INDUSTRIA", "PRESUMIDO REL", "NORMAL REL", "ISS FIXO REL", "FOLHA REL"}};
    const std::pair<Formato, const char *> formatos[] = {{Formato::Csv, "csv"},
                                                         {Formato::Xlsx, "xlsx"},
                                                         {Formato::Html, "html"},
                                                         {Formato::Odt, "odt"},
                                                         {Formato::Texto, "txt"}};
    QTemporaryDir pasta;
    for (const auto &[formato, extensao] : formatos) {
        SCOPED_TRACE(extensao);
        const QString arquivo = pasta.filePath(QStringLiteral("tributacao.") + QLatin1String(extensao));
        // Printing hands the report to this function instead of a preview, which writes it in the
        // format of the current turn. It refers to variables of this turn, so the guard on the
        // next line must take it away before they go.
        rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, formato, arquivo); });
        const auto restaurar = qScopeGuard([] { rpt::SetVisualizador({}); });
        // A new form for each format, so nothing carries over from the previous export. The city
        // is set directly, without its look-up.
        TrptClienteTributacao f;
        f.codCidade = CidadeExportada;
        f.BtnPrintClick();
        EXPECT_EQ(Juntar(LerTabela(formato, arquivo, titulos)), Juntar(esperadas));
    }
}

} // namespace
