/*
 * Puts rows of cells into a spreadsheet, CSV, HTML, ODT or plain text file. CriarEscritor picks
 * the writer; its caller hands over the rows in order with Linha and calls Fim once, after the
 * last. The text writers share a base that gathers the whole file in one string and puts it on
 * disk only in Fim. HTML and ODT use the same table markup, while the spreadsheet writer passes
 * each cell to libxlsxwriter as it arrives. A failed write leaves as an exception.
 */
#include "EscritorLinhas.h"

#include "Currency.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <stdexcept>
#include <xlsxwriter.h>

namespace rpt
{
namespace
{

[[noreturn]] void Falha(const QString &arquivo, const QString &motivo)
{
    throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, motivo).toStdString());
}

// Text formats are written whole or not at all.
class EscritorTexto : public Escritor
{
public:
    explicit EscritorTexto(const QString &arquivo) : m_arquivo(arquivo), m_saida(arquivo)
    {
        // The file is opened before a row arrives, so a path that cannot be written fails at once
        // and not after the whole layout.
        if (!m_saida.open(QIODevice::WriteOnly))
            Falha(arquivo, m_saida.errorString());
    }
    void Fim() override
    {
        Fechar();
        m_saida.write(m_texto.toUtf8());
        // Until commit renames the temporary file, an earlier file of that name stays whole. It
        // also reports an error of the write above, whose own result is therefore not tested.
        if (!m_saida.commit())
            Falha(m_arquivo, m_saida.errorString());
    }

protected:
    // Runs at the start of Fim, for writers that need every row before they can build m_texto. CSV
    // builds it row by row and adds nothing here.
    virtual void Fechar() {}
    QString m_arquivo;
    QSaveFile m_saida;
    QString m_texto;
};

class EscritorCsv : public EscritorTexto
{
public:
    using EscritorTexto::EscritorTexto;
    void Linha(const QList<Celula> &celulas) override
    {
        // Only the first row finds the text empty, so the mark is written once.
        if (m_texto.isEmpty())
            m_texto = QChar(0xfeff); // so spreadsheets read the accents as UTF-8
        QStringList campos;
        for (const Celula &c : celulas) {
            QString t = c.Text;
            // A bare carriage return splits a record as a line feed does.
            if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
                t = u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            campos << t;
        }
        m_texto += campos.join(u',') + QStringLiteral("\r\n");
    }
};

// Each text starts at the character its place on the page gives (about one
// of 10 points a 2.5 mm), or past the longest text before it in any row, so
// a column keeps its place in every row.
class EscritorTxt : public EscritorTexto
{
public:
    using EscritorTexto::EscritorTexto;
    void Linha(const QList<Celula> &celulas) override { m_linhas << celulas; }

protected:
    // A column's start depends on every row, so the rows are measured first and written
    // afterwards. Example: a text of 14 characters at 0 mm is followed by one at 25 mm; 25 / 2.5
    // gives character 10, but 0 + 14 + 1 moves that place to 15 in all rows.
    void Fechar() override
    {
        // Places are compared in whole tenths of a millimetre, so tiny differences between doubles
        // do not split a column.
        const auto chave = [](const Celula &c) { return qRound(c.X * 10); };
        QMap<int, int> inicio; // by place on the page, in tenths of a millimetre
        // (place of a text, place of the next one in its row): the longest such text
        QMap<std::pair<int, int>, int> antes;
        for (const QList<Celula> &l : std::as_const(m_linhas))
            for (qsizetype i = 0; i < l.size(); ++i) {
                inicio.insert(chave(l[i]), int(l[i].X / 2.5));
                // Each pair runs from a lower place to a higher one. The loop over the sorted
                // pairs relies on this: whatever moves a place has been applied before that place
                // pushes the next.
                if (i > 0 && chave(l[i - 1]) < chave(l[i])) {
                    int &largura = antes[{chave(l[i - 1]), chave(l[i])}];
                    largura = std::max(largura, int(Texto(l[i - 1]).size()));
                }
            }
        // in the order of the places: each one's start is known before it is needed
        for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
            inicio[it.key().second] = std::max(inicio[it.key().second], inicio[it.key().first] + it.value() + 1);
        for (const QList<Celula> &l : std::as_const(m_linhas)) {
            QString linha;
            for (const Celula &c : l) {
                const int coluna = inicio.value(chave(c));
                // A text whose start is already reached, such as a second one at the same place,
                // gets one space instead of padding.
                if (linha.size() < coluna)
                    linha += QString(coluna - linha.size(), u' ');
                else if (!linha.isEmpty())
                    linha += u' ';
                linha += Texto(c);
            }
            m_texto += linha + u'\n';
        }
    }

private:
    static QString Texto(const Celula &c) { return QString(c.Text).replace(u'\n', u' '); }
    QList<QList<Celula>> m_linhas;
};

QString Html(const QString &titulo, const QString &linhas)
{
    // Both values go into one arg call, so a "%2" inside the title is not taken for a placeholder,
    // as it would be with chained calls.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
               "<body>\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n%2</table>\n</body></html>\n")
        .arg(titulo.toHtmlEscaped(), linhas);
}

QString LinhaHtml(const QList<Celula> &celulas)
{
    QString out = QStringLiteral("<tr>");
    for (const Celula &c : celulas) {
        // Escaping comes first; done after the replacement, it would turn the line breaks into
        // visible text.
        QString t = c.Text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        if (c.Bold)
            t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
        out += QStringLiteral("<td>") + t + QStringLiteral("</td>");
    }
    return out + QStringLiteral("</tr>\n");
}

class EscritorHtml : public EscritorTexto
{
public:
    EscritorHtml(const QString &arquivo, const QString &titulo) : EscritorTexto(arquivo), m_titulo(titulo) {}
    void Linha(const QList<Celula> &celulas) override { m_linhas += LinhaHtml(celulas); }

protected:
    void Fechar() override { m_texto = Html(m_titulo, m_linhas); }

private:
    QString m_titulo, m_linhas;
};

// ODT through Qt's OpenDocument writer, from the same table.
class EscritorOdt : public Escritor
{
public:
    EscritorOdt(const QString &arquivo, const QString &titulo) : m_arquivo(arquivo), m_titulo(titulo) {}
    void Linha(const QList<Celula> &celulas) override { m_linhas += LinhaHtml(celulas); }
    void Fim() override
    {
        QTextDocument doc;
        doc.setHtml(Html(m_titulo, m_linhas));
        QTextDocumentWriter w(m_arquivo, "odf");
        if (!w.write(&doc))
            Falha(m_arquivo, w.device() ? w.device()->errorString() : QStringLiteral("formato não suportado"));
    }

private:
    QString m_arquivo, m_titulo, m_linhas;
};

// The sheet and the formats belong to the workbook and are freed by workbook_close, so Linha must
// not be called after Fim.
class EscritorXlsx : public Escritor
{
public:
    explicit EscritorXlsx(const QString &arquivo) : m_arquivo(arquivo)
    {
        m_livro = workbook_new(QFile::encodeName(arquivo).constData());
        if (!m_livro)
            Falha(arquivo, QStringLiteral("não foi possível criar a planilha"));
        m_folha = workbook_add_worksheet(m_livro, "Relatorio");
        m_negrito = workbook_add_format(m_livro);
        format_set_bold(m_negrito);
        m_decimal = workbook_add_format(m_livro);
        format_set_num_format(m_decimal, "#,##0.00");
    }
    ~EscritorXlsx() override
    {
        // A workbook is left here only when Fim did not run, as after an exception. The result is
        // dropped because a destructor must not throw.
        if (m_livro)
            workbook_close(m_livro);
    }
    void Linha(const QList<Celula> &celulas) override
    {
        lxw_col_t col = 0;
        for (const Celula &c : celulas) {
            // Amounts and doubles become numbers with two decimals shown, integers plain numbers.
            // Anything else, dates included, is written as its printed text.
            const int tipo = c.Value.metaType().id();
            const bool moeda = tipo == qMetaTypeId<Currency>();
            if (moeda || tipo == QMetaType::Double) {
                worksheet_write_number(m_folha, m_linha, col,
                                       moeda ? c.Value.value<Currency>().ToDouble() : c.Value.toDouble(), m_decimal);
            } else if (tipo == QMetaType::Int || tipo == QMetaType::LongLong) {
                worksheet_write_number(m_folha, m_linha, col, c.Value.toDouble(), nullptr);
            } else {
                const lxw_error erro = worksheet_write_string(
                    m_folha, m_linha, col, Cabivel(c.Text, col).toUtf8().constData(), c.Bold ? m_negrito : nullptr);
                if (erro != LXW_NO_ERROR)
                    Falha(m_arquivo, QString::fromUtf8(lxw_strerror(erro)));
            }
            ++col;
        }
        ++m_linha;
    }
    void Fim() override
    {
        const lxw_error erro = workbook_close(m_livro);
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // the throw; otherwise the destructor would close it again.
        m_livro = nullptr;
        if (erro != LXW_NO_ERROR)
            Falha(m_arquivo, QString::fromUtf8(lxw_strerror(erro)));
    }

private:
    // A cell holds at most 32,767 characters: a longer text is cut, marked, and told.
    static constexpr qsizetype kMaximoCelula = 32767;
    // Lengths count UTF-16 units. The mark takes 3 of them, so 32,764 of the text remain and the
    // result fits the limit exactly. The warning gives row and column counted from 1.
    QString Cabivel(const QString &texto, lxw_col_t col)
    {
        if (texto.size() <= kMaximoCelula)
            return texto;
        const QString marca = QStringLiteral("[…]");
        QString t = texto.left(kMaximoCelula - marca.size());
        // The cut may fall inside a surrogate pair; the orphaned first half is dropped, as it has
        // no valid UTF-8 form.
        if (!t.isEmpty() && t.back().isHighSurrogate())
            t.chop(1);
        Avisos << QStringLiteral("O texto da linha %1, coluna %2, passa de 32.767 caracteres, o máximo de uma célula "
                                 "da planilha, e foi cortado (marcado com \"%3\").")
                      .arg(m_linha + 1)
                      .arg(col + 1)
                      .arg(marca);
        return t + marca;
    }

    QString m_arquivo;
    lxw_workbook *m_livro = nullptr;
    lxw_worksheet *m_folha = nullptr;
    lxw_format *m_negrito = nullptr, *m_decimal = nullptr;
    lxw_row_t m_linha = 0;
};

} // namespace

std::unique_ptr<Escritor> CriarEscritor(Formato formato, const QString &arquivo, const QString &titulo)
{
    switch (formato) {
    case Formato::Xlsx:
        return std::make_unique<EscritorXlsx>(arquivo);
    case Formato::Csv:
        return std::make_unique<EscritorCsv>(arquivo);
    case Formato::Html:
        return std::make_unique<EscritorHtml>(arquivo, titulo);
    case Formato::Odt:
        return std::make_unique<EscritorOdt>(arquivo, titulo);
    // Pdf has no row writer and would come out as plain text; Exportar handles it before calling
    // here.
    case Formato::Texto:
    case Formato::Pdf:
        break;
    }
    return std::make_unique<EscritorTxt>(arquivo);
}

} // namespace rpt
