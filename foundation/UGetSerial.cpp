/*
 * Gathers what the forms need from the machine and the program file: most functions hand over to
 * an os:: helper, and this code adds caching, on-screen progress, version comparison, file search
 * and the log. SetLabelStatus has to name a label before AtualizaStatus shows anything. The
 * status, unpacking and memory routines pump the Qt event loop, so slots can run, and the caller
 * be re-entered, before they return. GravarLog takes its folder from PastaLog and uses HoldsToday
 * to decide how much of the time stamp a line needs.
 */
#include "UGetSerial.h"

#include "FileDigest.h"
#include "MachineIdentity.h"
#include "Memory.h"
#include "ProgramFolder.h"
#include "UMensagem.h"
#include "UpdatePackage.h"
#include "VersionInfo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <stdexcept>

QString ArquivoConfig;
int ChaveCripto = 0;

// Machine identity -------------------------------------------------------------

QString THDDSerial::Serial() const
{
    return os::DiskSerial(m_driver);
}

QString GetSerialMaquina()
{
    static QString cached;
    // A blank identity is not kept as an answer: the next call asks the system again.
    if (cached.trimmed().isEmpty())
        cached = os::MachineIdentity();
    return cached;
}

// Status line ------------------------------------------------------------------

static QPointer<QLabel> g_labelStatus;

void SetLabelStatus(QLabel *aLabel)
{
    // The QPointer turns null when the label is destroyed, so a status text sent after its window
    // has gone is dropped instead of reaching a dead widget.
    g_labelStatus = aLabel;
}

void AtualizaStatus(const QString &aTexto)
{
    if (!g_labelStatus)
        return;
    try {
        g_labelStatus->setText(aTexto);
        // repaint draws without waiting for the event loop, which a busy start-up may not return
        // to for a while.
        g_labelStatus->repaint();
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        ExibirMensagem(aTexto + QLatin1Char('\r') + QString::fromUtf8(e.what()), QString(), ui::MbOk);
    }
}

// Update package -----------------------------------------------------------------

void DescompactarArquivos(const QString &aArquivo, const QString &aPasta)
{
    // The window lives on the stack and owns its label and layout, so it disappears on return and
    // also when unpacking throws. The hints leave a title bar without a close button.
    QDialog window(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setObjectName(QStringLiteral("frmDescompactar"));
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("lblDescompactar"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(label);
    window.setMinimumSize(250, 80);
    // show, not exec: the unpacking runs in this same function, and pending events are processed
    // first so the window is drawn before the work begins.
    window.show();
    QCoreApplication::processEvents();
    // Called back with the current number and the total: 3 and 12 give "Descompactando: 3 de 12".
    // The captured label outlives the call because the window does.
    os::UnpackPackage(aArquivo, aPasta, [label](int i, int n) {
        label->setText(QStringLiteral("Descompactando: %1 de %2").arg(i).arg(n));
        QCoreApplication::processEvents();
    });
    label->clear();
}

// Folders ------------------------------------------------------------------------

QString GetPastaProgramFilesX86()
{
    return QStringLiteral("/usr/local");
}

QString GetPastaProgramFiles()
{
    return QStringLiteral("/usr");
}

// Versions -----------------------------------------------------------------------

static qint64 VersionComponent(const QStringList &parts, qsizetype i)
{
    // Lets texts of different length be compared: for "1.2" against "1.2.0", index 2 of the first
    // is past its end and counts as 0, so they come out equal.
    if (i >= parts.size() || parts.at(i).isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = parts.at(i).toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor inteiro válido.").arg(parts.at(i)).toStdString());
    return v;
}

int CompararVersoes(const QString &aVersao1, const QString &aVersao2)
{
    // Identical texts are equal without being parsed, so even non-numeric ones do not throw here.
    if (aVersao1 == aVersao2)
        return 0;
    const QStringList a = aVersao1.split(QLatin1Char('.'));
    const QStringList b = aVersao2.split(QLatin1Char('.'));
    // Stops at the first difference: "1.10" against "1.9" gives 1, since 10 > 9 as numbers. Later
    // components are then not parsed, so "2.x" against "1.0" also gives 1 without throwing.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = VersionComponent(a, i), y = VersionComponent(b, i);
        if (x != y)
            return x > y ? 1 : 2;
    }
    return 0;
}

QString GetInfoVersao(const QString &aChave, const QString &aArquivo)
{
    // Any failure becomes an empty text, so callers cannot tell an unreadable file from an absent
    // key.
    try {
        return os::VersionValue(aChave, aArquivo);
    } catch (...) {
        return {};
    }
}

QString GetVersaoArquivo(const QString &aArquivo)
{
    return GetInfoVersao(QStringLiteral("FileVersion"), aArquivo);
}

QString GetCodigoModulo(const QString &aArquivo)
{
    return GetInfoVersao(QStringLiteral("COD"), aArquivo);
}

QString MD5Arquivo(const QString &aArquivo)
{
    return os::FileMd5(aArquivo);
}

// File search --------------------------------------------------------------------

QString ProcurarArquivo(const QString &aPasta, const QString &aNome, bool aSubPastas, const QString &aResultado)
{
    // The best answer so far travels through the recursion: a subfolder without a match hands back
    // what it was given, keeping an earlier find.
    QString result = aResultado;
    const QDir dir(aPasta);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // Linked folders are not entered, as a link to a parent folder would make the
            // recursion run in circles.
            if (aSubPastas && !entry.isSymLink())
                result = ProcurarArquivo(entry.filePath(), aNome, true, result);
        } else if (entry.fileName() == aNome) {
            // A match ends the search of this folder.
            return QDir(aPasta).filePath(aNome);
        }
    }
    // Reached only when the folder itself holds no match; a direct match returns above and
    // replaces any found in its subfolders.
    return result;
}

// Log ----------------------------------------------------------------------------

QString PastaLog()
{
    return os::ProgramFolder() + QStringLiteral("Log/");
}

static bool HoldsToday(const QString &path)
{
    const QDate today = QDate::currentDate();
    // The whole path is searched, folder included, for today's date in any of these four
    // spellings.
    for (const char *pattern : {"yyyy_MM_dd", "yyyyMMdd", "dd_MM_yyyy", "ddMMyyyy"})
        if (path.contains(today.toString(QLatin1String(pattern))))
            return true;
    return false;
}

QString GravarLog(const QString &aTexto, bool aExibir, const QString &aArquivo, int aModo)
{
    // Shared by the failure and normal exits. The box breaks the text after each ": ", while the
    // logged line keeps the original form.
    auto show = [&] {
        if (aExibir)
            ExibirMensagem(QString(aTexto).replace(QStringLiteral(": "), QStringLiteral(": \r")), TituloAplicacao(),
                           ui::MbIconWarning);
    };
    const QString folder = PastaLog();
    // Without the folder nothing can be logged, so the text is shown, when asked, before the error
    // is raised.
    if (!QDir().mkpath(folder)) {
        show();
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder).toStdString());
    }
    // The default name carries the day, which starts a new error file daily and lets its lines be
    // stamped with the time alone.
    const QString name = aArquivo.trimmed().isEmpty()
                             ? QStringLiteral("Erros") + TituloAplicacao() + QLatin1Char(' ') +
                                   QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".txt")
                             : aArquivo;
    const QString path = folder + name;

    QString line = aTexto;
    if (aModo != 1) {
        const QDateTime now = QDateTime::currentDateTime();
        line = now.toString(HoldsToday(path) ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
               QStringLiteral("  ") + aTexto;
    }
    QFile file(path);
    // Append creates a missing file and keeps existing lines; Truncate discards them.
    const QIODevice::OpenMode mode =
        aModo == 1 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    if (file.open(mode))
        file.write((line + QStringLiteral("\r\n")).toLocal8Bit()); // a failed write is not the caller's problem
    show();
    return path;
}

void LiberarMemoria()
{
    os::TrimWorkingSet();
    QCoreApplication::processEvents();
}
