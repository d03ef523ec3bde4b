// Routines that touch the machine and the program file: the workstation's
// identity, the start-up status line, the update package, version texts and
// values, file digest and search, the daily log.
#pragma once

#include <QObject>
#include <QString>

class QLabel;

// The configuration file chosen for this run (set by the start-up check).
extern QString ArquivoConfig;
// The integer key of the program's own cipher for the configuration values
// (built at start-up).
extern int ChaveCripto;

// The serial number of one physical disk.
class THDDSerial : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Driver READ Driver WRITE SetDriver)
public:
    explicit THDDSerial(QObject *owner = nullptr) : QObject(owner) {}
    int Driver() const { return m_driver; }
    void SetDriver(int v) { m_driver = v; }
    // Without blanks or control characters at either end; empty when unknown.
    QString Serial() const;

private:
    int m_driver = 0;
};

// The workstation's identity (first disk's serial, else the machine id), upper
// case without blanks; never empty; read once per run.
QString GetSerialMaquina();

// The label that AtualizaStatus writes to; none switches the status line off.
void SetLabelStatus(QLabel *aLabel);
// Shows the text on the status label and paints it at once.
void AtualizaStatus(const QString &aTexto);

// Unpacks every file of an update package into the folder, with a small
// progress window. A damaged package is refused whole (std::runtime_error).
void DescompactarArquivos(const QString &aArquivo, const QString &aPasta);

// Where programs are installed (the Windows program-files folders' role).
QString GetPastaProgramFilesX86();
QString GetPastaProgramFiles();

// 0 equal, 1 when aVersao1 is newer, 2 when aVersao2 is newer. Components are
// compared as numbers, all of them; a missing or empty one counts as 0. A
// component that is no number throws std::invalid_argument.
int CompararVersoes(const QString &aVersao1, const QString &aVersao2);

// A value of the file's version information; empty when absent.
QString GetInfoVersao(const QString &aChave, const QString &aArquivo);
QString GetVersaoArquivo(const QString &aArquivo);
// The module code "COD" ("LRVT") that names the configuration file and the update package.
QString GetCodigoModulo(const QString &aArquivo);

// MD5 of the file's bytes, 32 hexadecimal digits; throws when unreadable.
QString MD5Arquivo(const QString &aArquivo);

// The full path of a file named exactly aNome (case-sensitive) in the folder
// or, when asked, its subfolders (the last match met wins); aResultado when none.
QString ProcurarArquivo(const QString &aPasta, const QString &aNome, bool aSubPastas,
                        const QString &aResultado = QString());

// Writes a line to a log in the folder "Log" beside the program; an empty name
// is the daily error log. Mode 1 writes the text alone into a new file; other
// modes append it after the time (or date and time). Returns the file path.
QString GravarLog(const QString &aTexto, bool aExibir = false, const QString &aArquivo = QString(), int aModo = 0);
// The log folder (with a trailing '/').
QString PastaLog();

// Returns unused memory to the system and processes pending events.
void LiberarMemoria();
