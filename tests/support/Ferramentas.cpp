/*
 * Runs command line tools on finished reports and turns their output into text, words, page counts
 * or bar codes that tests can compare. Rodar is the common way out to a tool, and it records a
 * test failure by itself, so callers receive a string even then. The word functions share
 * PaginasDePalavras, which reads word boxes page by page. TextoPdf then rebuilds lines from those
 * boxes, while PalavrasJuntas compares them in pairs.
 */
#include "Ferramentas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace rpttest
{

QString Rodar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // A program that cannot start, runs past 60 seconds or crashes ends here, and the caller gets
    // an empty string.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << programa.toStdString() << " não terminou";
        return QString();
    }
    // An error exit fails the test, yet the output written so far is still returned.
    if (p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " saiu com " << p.exitCode() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace
{

struct Palavra {
    double x0, y0, x1, y1;
    QString texto;
    double Centro() const { return (y0 + y1) / 2; }
    double Altura() const { return y1 - y0; }
};

QString Desescapar(QString t)
{
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand goes last: "&amp;lt;" must become "&lt;", and replacing it first would turn it
    // into "<".
    return t.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// A page's words as a reader takes them: lines from top to bottom, each
// line's words from left to right, one space between words.
QString LerPagina(std::vector<Palavra> palavras)
{
    std::stable_sort(palavras.begin(), palavras.end(),
                     [](const Palavra &a, const Palavra &b) { return a.Centro() < b.Centro(); });
    QStringList linhas;
    for (size_t i = 0; i < palavras.size();) {
        // Words of one line share their baseline: their middles lie within half a word's height.
        size_t fim = i + 1;
        // Each word is measured against the line's first word, not its neighbour, so a line cannot
        // drift downwards. With heights of 10 and middles at 100, 104 and 106, the first two share
        // a line (4 < 5) and the third begins another (6).
        while (fim < palavras.size() && palavras[fim].Centro() - palavras[i].Centro() <
                                            std::min(palavras[fim].Altura(), palavras[i].Altura()) / 2)
            ++fim;
        std::stable_sort(palavras.begin() + i, palavras.begin() + fim,
                         [](const Palavra &a, const Palavra &b) { return a.x0 < b.x0; });
        QStringList linha;
        for (size_t k = i; k < fim; ++k)
            linha << palavras[k].texto;
        linhas << linha.join(u' ');
        i = fim;
    }
    return linhas.join(u'\n');
}

// Each page's words with their boxes, in points.
std::vector<std::vector<Palavra>> PaginasDePalavras(const QString &pdf)
{
    static const QRegularExpression kPalavra(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    const QString html = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<Palavra>> paginas;
    for (const QString &pagina : html.split(QStringLiteral("</page>"))) {
        // The piece after the last closing tag holds no page and is skipped. A page without words
        // still gets its empty entry, so positions keep matching page numbers.
        if (!pagina.contains(QLatin1String("<page")))
            continue;
        std::vector<Palavra> &palavras = paginas.emplace_back();
        for (auto it = kPalavra.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            palavras.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                m.captured(4).toDouble(), Desescapar(m.captured(5))});
        }
    }
    return paginas;
}

} // namespace

QString TextoPdf(const QString &pdf, bool layout)
{
    if (layout)
        return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext's own reading order follows the gaps between pieces of text,
    // which move with the font's widths; the words' boxes do not mislead.
    QString texto;
    // The form feed ends each page, the last included, so a page without words still adds its line
    // break and form feed.
    for (std::vector<Palavra> &palavras : PaginasDePalavras(pdf))
        texto += LerPagina(std::move(palavras)) + QLatin1String("\n\f");
    return texto;
}

QStringList PalavrasPdf(const QString &pdf)
{
    QStringList out;
    for (const std::vector<Palavra> &pagina : PaginasDePalavras(pdf))
        for (const Palavra &p : pagina)
            out << p.texto;
    return out;
}

QStringList PalavrasJuntas(const QString &pdf)
{
    QStringList out;
    for (const std::vector<Palavra> &pagina : PaginasDePalavras(pdf))
        for (const Palavra &a : pagina)
            for (const Palavra &b : pagina) {
                // Height shared by the two boxes; negative when one lies wholly below the other.
                const double juntas = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                const bool linha = juntas > std::min(a.Altura(), b.Altura()) / 2;
                // Asking that a begin no further right than b gives the pair as left|right. If a
                // spans 10 to 30, a word beginning at 30.4 is reported and one at 30.5 is not.
                if (&a != &b && linha && a.x0 <= b.x0 && b.x0 < a.x1 + 0.5)
                    out << a.texto + u'|' + b.texto;
            }
    return out;
}

int PaginasPdf(const QString &pdf)
{
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Rodar(QStringLiteral("pdfinfo"), {pdf}));
    // Without a page count in the output the answer is -1, which no real document gives.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList BarrasPdf(const QString &pdf)
{
    // The directory and the page image in it last until this function returns, so the image must
    // be read before then.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("p"));
    Rodar(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
           QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    // Run directly and not through Rodar, because zbarimg exits with an error when it finds no bar
    // code; here that gives an empty list.
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")});
    z.waitForFinished(60000);
    return QString::fromUtf8(z.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString DoZip(const QString &zip, const QString &interno)
{
    // The -p option writes the member to standard output, so nothing is unpacked on disk. The
    // bytes are decoded as UTF-8, which suits text members such as XML.
    return Rodar(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, interno});
}

bool Existe(const QString &programa)
{
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

} // namespace rpttest
