#include "Ferramentas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rpttest
{

QString Rodar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << programa.toStdString() << " não terminou";
        return QString();
    }
    if (p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " saiu com " << p.exitCode() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdf(const QString &pdf, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    return Rodar(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

int PaginasPdf(const QString &pdf)
{
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Rodar(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList BarrasPdf(const QString &pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("p"));
    Rodar(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
           QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")});
    z.waitForFinished(60000);
    return QString::fromUtf8(z.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString DoZip(const QString &zip, const QString &interno)
{
    return Rodar(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, interno});
}

bool Existe(const QString &programa)
{
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

} // namespace rpttest
