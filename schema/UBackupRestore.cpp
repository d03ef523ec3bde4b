/*
 * Makes and restores SQL dumps of a database with the MySQL or MariaDB command-line tools. Both
 * Execute methods first ask TMySQL::Find for the folder of the tools and stop without one. The
 * backup then fills its empty connection fields from Conector, settles on a target file and dumps
 * into a temporary file that takes the target's name only on success. The restore hands the
 * connection's parameters and the chosen file to TRestauracaoBanco, which does the work. Both
 * return a bool and leave the reason for a failure in Mensage, which stays empty when the operator
 * cancels the save prompt.
 */
#include "UBackupRestore.h"
#include "ProgramFolder.h"

#include "Connection.h"
#include "Prompt.h"
#include "UConfig.h"
#include "UFerramentaMySQL.h"
#include "UGetSerial.h"
#include "UMensagem.h"
#include "URestauracaoBanco.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace
{

// Order matters in both lists: the first name found wins, so a folder with both dump tools yields
// mysqldump.
const QStringList kNomesDump = {QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")};
const QStringList kNomesCliente = {QStringLiteral("mysql"), QStringLiteral("mariadb")};

// Empty when no name matches, which callers test with isEmpty. A directory that bears a tool's
// name does not count.
QString PrimeiroExecutavel(const QString &pasta, const QStringList &nomes)
{
    for (const QString &n : nomes) {
        const QFileInfo fi(QDir(pasta).filePath(n));
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QString();
}

// A folder holding both tools, searched recursively (the tools shipped beside the program).
QString ProcurarEm(const QString &raiz)
{
    if (!QFileInfo(raiz).isDir())
        return QString();
    // Only the dump tool is looked for here; Find checks for the client in the folder that comes
    // back. The root needs its own test because the iterator yields only what lies beneath it.
    if (!PrimeiroExecutavel(raiz, kNomesDump).isEmpty())
        return raiz;
    QDirIterator it(raiz, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pasta = it.next();
        if (!PrimeiroExecutavel(pasta, kNomesDump).isEmpty())
            return pasta;
    }
    return QString();
}

// Ends the path in exactly one slash: cleanPath turns "/usr/bin/" into "/usr/bin" and the slash is
// put back, while the root "/" already ends in one.
QString ComBarra(const QString &pasta)
{
    QString p = QDir::cleanPath(pasta);
    return p.endsWith(u'/') ? p : p + u'/';
}

void Registrar(const QString &texto)
{
    try {
        GravarLog(texto);
    } catch (const std::exception &) {
        // without a log folder the caller's message still tells the operator
    }
}

} // namespace

// The PATH comes first; the Dados folder under the program is searched only when neither dump name
// is on the PATH.
TReturnString TMySQL::Find()
{
    TReturnString r;
    r.Clear();
    QString pasta;
    for (const QString &n : kNomesDump) {
        const QString exe = QStandardPaths::findExecutable(n);
        if (!exe.isEmpty()) {
            pasta = QFileInfo(exe).absolutePath();
            break;
        }
    }
    if (pasta.isEmpty())
        pasta = ProcurarEm(QDir(os::ProgramFolder()).filePath(QStringLiteral("Dados")));
    // The result is a single folder that DumpTool and ClientTool both search, so the client has to
    // sit beside the dump tool.
    if (pasta.isEmpty() || ClientTool(ComBarra(pasta)).isEmpty()) {
        r.Mensage = QStringLiteral(
            "Não foi possivel fazer um Backup a partir desse terminal.\rO MySQL não está instalado nessa máquina.");
        return r;
    }
    r.HasError = false;
    r.Value = ComBarra(pasta);
    return r;
}

QString TMySQL::DumpTool(const QString &folder)
{
    return PrimeiroExecutavel(folder, kNomesDump);
}

QString TMySQL::ClientTool(const QString &folder)
{
    return PrimeiroExecutavel(folder, kNomesCliente);
}

// ---------------------------------------------------------------- TBackup

TBackup::TBackup()
{
    Clear();
}

void TBackup::Clear()
{
    // The connection is only forgotten, not closed or deleted. Without it Preencher fills nothing,
    // so it has to be set again or the fields given by hand.
    Conector = nullptr;
    HostName.clear();
    Usuario.clear();
    Senha.clear();
    Porta = 0;
    DataBase.clear();
    Local.clear();
    Mensage.clear();
    Aviso.clear();
}

// Values set by the caller win: a Porta of 3307 stays, while 0 is read from the connection. What
// is filled in here also stays for later runs, until Clear.
void TBackup::Preencher()
{
    if (!Conector)
        return;
    if (HostName.isEmpty())
        HostName = Conector->Param(QStringLiteral("Server"));
    if (Usuario.isEmpty())
        Usuario = Conector->Param(QStringLiteral("User_Name"));
    if (Senha.isEmpty())
        Senha = Conector->Param(QStringLiteral("Password"));
    if (Porta < 1) {
        bool ok = false;
        Porta = Conector->Param(QStringLiteral("Port")).toInt(&ok);
        // An empty or non-numeric port throws, and Execute does not catch it, so its caller must.
        if (!ok)
            throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value")
                                            .arg(Conector->Param(QStringLiteral("Port")))
                                            .toStdString());
    }
    if (DataBase.isEmpty())
        DataBase = Conector->Param(QStringLiteral("Database"));
}

// For the database "loja" this gives "LOJA", a blank, eight digits of date, a blank, six digits of
// time and ".sql".
QString TBackup::NomeProposto() const
{
    return DataBase.toUpper() + QDateTime::currentDateTime().toString(QStringLiteral(" yyyyMMdd hhmmss")) +
           QStringLiteral(".sql");
}

// An account that did not create a routine may be refused its text, and the
// dump tool then fails as a whole: such routines are left out instead.
bool TBackup::RotinasLegiveis()
{
    try {
        // A session of its own, opened with the same account the dump tool will use, so the answer
        // holds for that account even if Conector uses another.
        data::Connection c;
        ConfigurarConexaoServidor(c, HostName, Porta, Usuario, Senha);
        c.Connect();
        // The server shows a NULL definition to an account that may not read the routine. A
        // database without routines counts 0 and so passes too.
        return c.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES "
                                       "WHERE ROUTINE_SCHEMA = %1 AND ROUTINE_DEFINITION IS NULL")
                            .arg(c.Quote(DataBase)))
                   .toInt() == 0;
    } catch (const std::exception &) {
        return true; // the dump tool will say what is wrong
    }
}

// aMsg governs only the message about missing tools; later failures are left in Mensage for the
// caller to show.
bool TBackup::Execute(bool aMsg)
{
    Mensage.clear();
    Aviso.clear();
    const TReturnString ferramentas = TMySQL::Find();
    if (ferramentas.HasError) {
        if (aMsg)
            ExibirMensagem(
                QStringLiteral(
                    "Neste Terminal não é possível fazer um Backup automático.\rO MySQL não está instalado."),
                QStringLiteral("Backup"), ui::MbIconInformation);
        // so that closing the program stops trying
        if (ConfigIni)
            ConfigIni->SetBackupAutomatico(false);
        Mensage = ferramentas.Mensage;
        return false;
    }
    // Has to come before NomeProposto and RotinasLegiveis, which use the fields it fills.
    Preencher();

    if (Local.isEmpty()) {
        ui::PromptRequest req;
        req.Kind = ui::PromptKind::SaveFile;
        req.Caption = QStringLiteral("Backup do Banco de dados");
        req.Filter = QStringLiteral("Backup|*.sql");
        req.Value = NomeProposto();
        const ui::PromptAnswer a = ui::Prompts().Ask(req);
        if (a.Button != ui::IdOk || a.Value.isEmpty())
            return false;
        Local = a.Value;
        // "loja" becomes "loja.sql", but "loja.bak" keeps its own suffix.
        if (QFileInfo(Local).suffix().isEmpty())
            Local += QStringLiteral(".sql");
    }

    const QFileInfo alvo(Local);
    // Creates the last folder level only. The result is not checked because opening the temporary
    // file below fails if the folder is missing.
    QDir().mkdir(alvo.absolutePath());

    // The dump goes to a file beside the target and replaces it only when the tool succeeded.
    QTemporaryFile parcial(alvo.absolutePath() + u'/' + alvo.fileName() + QStringLiteral(".XXXXXX.parcial"));
    if (!parcial.open()) {
        Mensage = QStringLiteral("Não foi possível gravar em ") + alvo.absolutePath() + QStringLiteral(": ") +
                  parcial.errorString();
        return false;
    }
    // Opening reserved a unique name; closing frees the handle but keeps the file, so the tool can
    // write to it by path.
    parcial.close();

    // One consistent snapshot of the InnoDB tables without locking them, so
    // the other workstations go on writing; no database statements (-B), so
    // the file restores into whichever database it is asked to. Events are
    // not part of the schema and need a right of their own.
    TExecucaoFerramenta e;
    e.Programa = TMySQL::DumpTool(ferramentas.Value);
    e.Senha = Senha;
    e.PastaTrabalho = QDir::tempPath();
    e.Argumentos = {QStringLiteral("--host=") + HostName,
                    QStringLiteral("--port=") + QString::number(Porta),
                    QStringLiteral("--user=") + Usuario,
                    QStringLiteral("--opt"),
                    QStringLiteral("--single-transaction"),
                    QStringLiteral("--skip-lock-tables"),
                    QStringLiteral("-v"),
                    QStringLiteral("--triggers"),
                    QStringLiteral("--skip-events")};
    if (RotinasLegiveis()) {
        e.Argumentos << QStringLiteral("--routines");
    } else {
        e.Argumentos << QStringLiteral("--skip-routines");
        // The backup goes on and can still return true, so a caller has to look at Aviso as well
        // to learn that it is incomplete.
        Aviso = QStringLiteral("O backup de %1 foi feito sem as funções do banco de dados: o usuário %2 não tem "
                               "permissão para lê-las.")
                    .arg(DataBase, Usuario);
        Registrar(Aviso);
    }
    // The bare "--" ends the options, so a database name that begins with a dash is not taken for
    // one.
    e.Argumentos << QStringLiteral("--result-file=") + parcial.fileName() << QStringLiteral("--") << DataBase;
    const TResultadoFerramenta r = ExecutarFerramentaMySQL(e);
    if (!r.Ok) {
        // The log keeps up to 4000 characters of the tool's output, while the operator gets the
        // shortened text.
        Registrar(QStringLiteral("Backup de %1 falhou: %2").arg(DataBase, r.Erro.left(4000)));
        Mensage = ResumirErro(r.Erro);
        return false; // the temporary file goes with `parcial`
    }
    std::error_code erro;
    // Replaces an existing target. A rename cannot cross file systems, which is why the temporary
    // file lies in the target's folder; if it fails, the earlier backup is still there.
    std::filesystem::rename(std::filesystem::path(parcial.fileName().toStdString()),
                            std::filesystem::path(alvo.absoluteFilePath().toStdString()), erro);
    if (erro) {
        Mensage = QStringLiteral("Não foi possível gravar ") + Local + QStringLiteral(": ") +
                  QString::fromStdString(erro.message());
        return false;
    }
    // The file now bears the target's name, so the temporary object must no longer clean it up.
    parcial.setAutoRemove(false);
    return true;
}

// ---------------------------------------------------------------- TRestore

TRestore::TRestore()
{
    Clear();
}

void TRestore::Clear()
{
    Conector = nullptr;
    Arquivo.clear();
    Mensage.clear();
}

// Reads the database name from the head of the dump and the completion time from its tail. The two
// are independent, and whatever is not found stays empty without an error.
TCabecalhoDump TRestore::LerCabecalho(const QString &arquivo)
{
    TCabecalhoDump r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    // The header is the block of comments before the first statement (after
    // the sandbox line newer tools put first).
    static const QRegularExpression host(QStringLiteral("^--\\s*Host:.*\\sDatabase:(.*)$"));
    // The limits of 20 reads and 4096 bytes each keep this quick on a huge file or one without
    // line breaks.
    for (int i = 0; i < 20 && !f.atEnd(); ++i) {
        const QByteArray linha = f.readLine(4096).trimmed();
        if (linha.startsWith("/*M!999999"))
            continue;
        if (!linha.isEmpty() && !linha.startsWith("--"))
            break;
        // "-- Host: localhost    Database: loja" gives "loja".
        if (const QRegularExpressionMatch m = host.match(QString::fromUtf8(linha)); m.hasMatch()) {
            r.Banco = m.captured(1).trimmed();
            break;
        }
    }
    // A dump cut short has no last line, and so no date.
    constexpr qint64 kCauda = 200;
    // A file of 5000 bytes is read from 4800; one of 150 bytes would give -50, so qMax starts it
    // at 0.
    if (!f.seek(qMax<qint64>(0, f.size() - kCauda)))
        return r;
    // The hour may have one digit, padded with a blank before it. Only white space may follow, so
    // the same text further up in the data does not count.
    static const QRegularExpression fim(
        QStringLiteral("-- Dump completed on (\\d{4})-(\\d{2})-(\\d{2})\\s+(\\d{1,2}):(\\d{2}):(\\d{2})\\s*$"));
    if (const QRegularExpressionMatch m = fim.match(QString::fromUtf8(f.read(kCauda))); m.hasMatch()) {
        const auto n = [&m](int i) { return m.captured(i).toInt(); };
        const QDateTime quando(QDate(n(1), n(2), n(3)), QTime(n(4), n(5), n(6)));
        // Digits that form no real date, such as month 13, leave Data empty.
        if (quando.isValid())
            r.Data = quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return r;
}

// Cancelling returns an empty text but leaves Arquivo as it was, so an earlier choice still counts
// for Execute.
QString TRestore::SelecionaArquivo()
{
    ui::PromptRequest req;
    req.Kind = ui::PromptKind::OpenFile;
    req.Caption = QStringLiteral("Restore do Banco de dados");
    req.Filter = QStringLiteral("Restore|*.sql");
    const ui::PromptAnswer a = ui::Prompts().Ask(req);
    if (a.Button == ui::IdOk && !a.Value.isEmpty())
        Arquivo = a.Value;
    else
        return QString();
    return Arquivo;
}

// Missing tools and a missing file are shown to the operator here; a missing connection or a
// failed restore is only reported in Mensage.
bool TRestore::Execute()
{
    Mensage.clear();
    const TReturnString ferramentas = TMySQL::Find();
    if (ferramentas.HasError) {
        ExibirMensagem(ferramentas.Mensage, QStringLiteral("Backup"), ui::MbIconError);
        Mensage = ferramentas.Mensage;
        return false;
    }
    if (Arquivo.isEmpty() || !QFileInfo(Arquivo).isFile()) {
        ExibirMensagem(QStringLiteral("Selecione um backup para restaurar."), QStringLiteral("Retore"),
                       ui::MbIconError);
        Mensage = QStringLiteral("Selecione um backup para restaurar.");
        return false;
    }
    if (!Conector) {
        Mensage = QStringLiteral("Conexão não informada.");
        return false;
    }
    TRestauracaoBanco rb;
    rb.Servidor = Conector->Param(QStringLiteral("Server"));
    rb.Porta = Conector->Param(QStringLiteral("Port")).toInt();
    rb.Usuario = Conector->Param(QStringLiteral("User_Name"));
    rb.Senha = Conector->Param(QStringLiteral("Password"));
    // Without a Banco the restore goes into the connection's own database and replaces what is
    // there.
    rb.Destino = Banco.isEmpty() ? Conector->Param(QStringLiteral("Database")) : Banco;
    rb.Arquivo = Arquivo;
    // The program's own read snapshot would hold the tables the restore replaces.
    if (Conector->Connected() && !Conector->InTransaction()) {
        // Skipped when a transaction is open, since a rollback would throw away its pending work.
        // A failed rollback does not stop the restore.
        try {
            Conector->Rollback();
        } catch (const std::exception &) {
        }
    }
    const bool ok = rb.Executar();
    Mensage = rb.Mensagem;
    Registrar(ok ? QStringLiteral("Restauração de %1: %2").arg(Arquivo, rb.Resumo)
                 : QStringLiteral("Restauração de %1 falhou: %2").arg(Arquivo, Mensage));
    return ok;
}
