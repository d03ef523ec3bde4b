// Outside tools that read what the reports write: pdftotext, pdfinfo,
// pdftoppm with zbarimg, unzip.
#pragma once

#include <QString>
#include <QStringList>

namespace rpttest
{

// Runs a program and answers its standard output; fails the test when it
// cannot run or exits with an error.
QString Rodar(const QString &programa, const QStringList &argumentos);
// The PDF's text as a reader takes it: each page's lines from top to bottom,
// words from left to right, one space between them, pages ended by a form
// feed; with `layout`, pdftotext's own layout mode.
QString TextoPdf(const QString &pdf, bool layout = false);
int PaginasPdf(const QString &pdf);
// The words of the PDF that pdftotext -bbox reads.
QStringList PalavrasPdf(const QString &pdf);
// Each pair of words of one line whose boxes overlap or nearly touch (less
// than half a point apart), as "left|right": a label run into its value.
QStringList PalavrasJuntas(const QString &pdf);
// Every bar code zbarimg finds in the PDF's first page, one per line.
QStringList BarrasPdf(const QString &pdf);
// A file inside a zip archive (XLSX, ODT).
QString DoZip(const QString &zip, const QString &interno);
bool Existe(const QString &programa);

} // namespace rpttest
