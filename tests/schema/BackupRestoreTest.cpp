/*
 * Drives TBackup and TRestore against a real server and judges them by what they leave behind: the
 * return value, Mensage, the files on disk and the contents of the databases. Data goes from
 * tables filled over a connection into the dump file in Local, and comes back through Arquivo into
 * the connection's own database or the one named in Banco. Restored data is read over a fresh
 * connection, so no earlier transaction colours the result. TMPDIR, PATH and ConfigIni belong to
 * the whole process, so the tests that change them put them back and cannot run beside others in
 * threads of one process.
 */
#include "CatalogoExtras.h"
#include "Connection.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UBackupRestore.h"
#include "UConfig.h"
#include "UTabela.h"
#include "UdefConfiguracoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using testsupport::ScriptedPrompts;
using testsupport::TestDatabase;

namespace
{

// Points the temporary folder at a private one so the option files can be watched.
class TempFolder
{
public:
    // The old value is saved before the body overwrites it. m_dir is built while the old TMPDIR
    // still holds, so the private folder sits inside the previous one.
    TempFolder() : m_old(qgetenv("TMPDIR"))
    {
        m_path = m_dir.path() + QStringLiteral("/tmp");
        QDir().mkpath(m_path);
        qputenv("TMPDIR", m_path.toUtf8());
    }
    // Runs before the members are destroyed, so the variable no longer points into m_dir when that
    // folder is deleted.
    ~TempFolder() { qputenv("TMPDIR", m_old); }
    // Only plain files count, dot-files included. A QTemporaryDir that a test opens later also
    // lands in this folder, but as a directory it stays out of the list, so an empty list still
    // means that no file was left.
    QStringList Files() const { return QDir(m_path).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    QString m_path;
};

// Gives a test three rows, a stored function and a trigger, so a dump that drops any of these
// kinds can be noticed. With ids 1 to 3, proximo_id() returns 3 + 1 = 4, the number the restore
// tests look for.
void Popular(data::Connection &c)
{
    // The program's commit marks, written by every commit that writes (this one's too).
    c.Exec("CREATE TABLE marcas_gravacao (marca VARCHAR(32) NOT NULL PRIMARY KEY, momento DATETIME NOT NULL) "
           "ENGINE=InnoDB");
    c.Exec("CREATE TABLE clientes (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(60) NOT NULL) "
           "ENGINE=InnoDB");
    // The names hold what quoting or a wrong character set would spoil: accents, an ampersand, a
    // quote, a backslash and a four-byte emoji. Four backslashes here are two in the SQL and one
    // in the stored row.
    c.Exec("INSERT INTO clientes VALUES (1, 'Ação & Cia'), (2, 'O''Brien \\\\ Filhos'), (3, '日本 😀')");
    c.Exec("CREATE FUNCTION proximo_id() RETURNS INT READS SQL DATA RETURN (SELECT COALESCE(MAX(id), 0) + 1 FROM "
           "clientes)");
    // Trims on insert, so a padded name inserted after a restore shows whether the trigger came
    // along.
    c.Exec("CREATE TRIGGER clientes_aparar BEFORE INSERT ON clientes FOR EACH ROW SET NEW.nome = TRIM(NEW.nome)");
    c.Commit();
}

// Hidden files are listed too, so a partial dump under a dot name would also break the exact
// comparisons made with this list.
QStringList Arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// The program's key function, installed from its declaration as a schema run does.
void InstalarGetId(data::Connection &c, const QString &banco)
{
    c.Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL,"
           " valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB");
    c.Commit();
    std::unique_ptr<TTabela> tabela(GetTabelaConfiguracoes(&c));
    // This connection is opened without the test database, which is why its name is handed to each
    // ExecutarExtra call.
    auto is = catalogotest::ConectarInformationSchema();
    for (const TExtras *e : tabela->Extras)
        catalogotest::ExecutarExtra(*is, *e, banco);
}

TEST(BackupRestore, RoundTripKeepsRowsAndStoredFunctions)
{
    TempFolder temp;
    TestDatabase db("bk");
    auto c = db.Connect();
    Popular(*c);
    InstalarGetId(*c, db.Name());
    // Taken before the dump as the reference: after the restore getId must give this same number,
    // which needs the function back as well as the rows.
    const qlonglong proximaChave = c->Scalar("SELECT getId('clientes')").toLongLong();
    ASSERT_GT(proximaChave, 0);
    c->Exec("UPDATE clientes SET nome = nome");
    c->Commit();
    const auto marcas = [](data::Connection &aC) {
        return aC.Query("SELECT marca, momento FROM marcas_gravacao ORDER BY marca").Data;
    };
    const QList<QVariantList> marcasAntes = marcas(*c);
    // Without at least one mark, the loop at the end of the test would compare nothing and pass.
    ASSERT_FALSE(marcasAntes.isEmpty());

    QTemporaryDir destino;
    const QString local = destino.path() + QStringLiteral("/Backup/copia.sql"); // folder created by the dump
    TBackup b;
    b.Conector = c.get();
    b.Local = local;
    ASSERT_TRUE(b.Execute(true)) << b.Mensage.toStdString();
    EXPECT_EQ(b.DataBase, db.Name()); // filled from the connection and kept
    EXPECT_EQ(Arquivos(destino.path() + "/Backup"), QStringList{"copia.sql"});
    EXPECT_TRUE(temp.Files().isEmpty()) << "option file left behind";

    // Everything is removed so that whatever is found later can only come from the file. The
    // functions are dropped by name because they do not go with a table, while the trigger
    // disappears together with clientes.
    c->Exec("DROP FUNCTION proximo_id");
    c->Exec("DROP FUNCTION getId");
    c->Exec("DROP TABLE clientes");
    c->Exec("DROP TABLE configuracoes");
    c->Exec("DROP TABLE marcas_gravacao");
    c->Commit();

    TRestore r;
    r.Conector = c.get();
    r.Arquivo = local;
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    EXPECT_TRUE(temp.Files().isEmpty());

    auto d = db.Connect();
    const data::Rows rows = d->Query("SELECT nome FROM clientes ORDER BY id");
    ASSERT_EQ(rows.Data.size(), 3);
    EXPECT_EQ(rows.Data[0][0].toString(), QString("Ação & Cia"));
    EXPECT_EQ(rows.Data[1][0].toString(), QString("O'Brien \\ Filhos"));
    EXPECT_EQ(rows.Data[2][0].toString(), QString("日本 😀"));
    EXPECT_EQ(d->Scalar("SELECT proximo_id()").toInt(), 4);
    EXPECT_EQ(d->Scalar("SELECT getId('clientes')").toLongLong(), proximaChave);
    // The marks come back as dumped (beside the restore's own commits').
    const QList<QVariantList> marcasDepois = marcas(*d);
    for (const QVariantList &m : marcasAntes)
        EXPECT_TRUE(marcasDepois.contains(m)) << m.value(0).toString().toStdString();
}

TEST(BackupRestore, PasswordWithQuotesAndBlanksReachesTheToolThroughTheOptionFile)
{
    TempFolder temp;
    TestDatabase db("bkpw");
    auto root = db.Connect();
    Popular(*root);
    // Accounts belong to the server and not to the scratch database, so the process id keeps two
    // runs at the same time from sharing one.
    const QString usuario = QStringLiteral("bk%1").arg(QCoreApplication::applicationPid());
    // Each of these characters can change meaning in an option file: quotes delimit a value, a
    // backslash starts an escape, and # or ; can open a comment. A value written there without
    // escaping would reach the tool altered and the login would fail.
    const QString senha = QStringLiteral("a\"b'c\\d #e ;f");
    root->Exec(QString("DROP USER IF EXISTS '%1'@'127.0.0.1'").arg(usuario));
    root->Exec(QString("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY %2").arg(usuario, root->Quote(senha)));
    root->Exec(QString("GRANT ALL ON `%1`.* TO '%2'@'127.0.0.1'").arg(db.Name(), usuario));
    root->Exec(QString("GRANT SELECT ON mysql.proc TO '%1'@'127.0.0.1'").arg(usuario)); // to dump root's function

    QTemporaryDir destino;
    TBackup b;
    b.Conector = root.get();
    b.Usuario = usuario;
    b.Senha = senha;
    b.Local = destino.path() + "/x.sql";
    // The result is only stored here, because a failing ASSERT leaves the test at once and the
    // account would stay on the server. It is checked after DROP USER.
    const bool ok = b.Execute(false);
    root->Exec(QString("DROP USER '%1'@'127.0.0.1'").arg(usuario));
    ASSERT_TRUE(ok) << b.Mensage.toStdString();
    QFile f(b.Local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dump = f.readAll();
    EXPECT_TRUE(dump.contains("proximo_id"));
    EXPECT_TRUE(temp.Files().isEmpty());
}

TEST(BackupRestore, FailedDumpIsReportedAndLeavesThePreviousFileAlone)
{
    // A case spoils one setting and leaves the other unset, so the dump fails at two different
    // points: at the login, or after it when the database is not found.
    struct Caso {
        const char *nome;
        QString senha;
        QString banco;
    };
    TestDatabase db("bkfail");
    auto c = db.Connect();
    const QList<Caso> casos = {
        {"senha errada", "errada", QString()},
        {"banco inexistente", QString(), "nao_existe_bk"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TempFolder temp;
        QTemporaryDir destino;
        const QString local = destino.path() + "/anterior.sql";
        {
            QFile f(local);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("-- backup anterior\n");
        }
        TBackup b;
        b.Conector = c.get();
        b.Senha = caso.senha;
        b.DataBase = caso.banco;
        b.Local = local;
        EXPECT_FALSE(b.Execute(true));
        EXPECT_FALSE(b.Mensage.isEmpty());
        // The exact list catches a partial file under another name, and the content check below
        // catches one written over the earlier backup.
        EXPECT_EQ(Arquivos(destino.path()), QStringList{"anterior.sql"}) << "partial dump left behind";
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("-- backup anterior\n"));
        EXPECT_TRUE(temp.Files().isEmpty());
    }
}

TEST(BackupRestore, BrokenFileAndMissingFileFailTheRestore)
{
    TestDatabase db("bkrs");
    auto c = db.Connect();
    QTemporaryDir pasta;
    const QString quebrado = pasta.path() + "/quebrado.sql";
    QFile f(quebrado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second row repeats key 1, so the server refuses it. The closing line gives the file the
    // look of a finished dump, so the failure must come from running the statements, as the
    // "Duplicate" check confirms, and not from a missing end.
    f.write("-- MariaDB dump 10.19\nCREATE TABLE x (id INT PRIMARY KEY);\nINSERT INTO x VALUES (1), (1);\n"
            "-- Dump completed on 2026-12-14 20:15:07\n");
    f.close();

    TRestore r;
    r.Conector = c.get();
    r.Arquivo = quebrado;
    EXPECT_FALSE(r.Execute());
    EXPECT_TRUE(r.Mensage.contains("Duplicate")) << r.Mensage.toStdString();

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Selecione um backup para restaurar.");
    r.Arquivo = pasta.path() + "/nao_existe.sql";
    EXPECT_FALSE(r.Execute());
}

TEST(BackupRestore, AskedTargetGetsTheProposedNameAndCancelStops)
{
    TestDatabase db("bkask");
    auto c = db.Connect();
    QTemporaryDir destino;
    ScriptedPrompts prompts;
    // The answers are used in the order they are queued: the first backup gets the empty one and
    // stops, the second gets a path without an extension and must add .sql itself.
    prompts.ExpectFile(ui::PromptKind::SaveFile, QString()); // cancelled
    prompts.ExpectFile(ui::PromptKind::SaveFile, destino.path() + "/escolhido");
    TBackup cancelado;
    cancelado.Conector = c.get();
    EXPECT_FALSE(cancelado.Execute(true));
    TBackup b;
    b.Conector = c.get();
    ASSERT_TRUE(b.Execute(true)) << b.Mensage.toStdString();
    EXPECT_EQ(b.Local, destino.path() + "/escolhido.sql");
    EXPECT_TRUE(QFile::exists(b.Local));
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(prompts.Shown().size(), 2);
    EXPECT_EQ(prompts.Shown()[0].Caption, QString("Backup do Banco de dados"));
    // The proposed name is the database in capitals, eight digits and six digits, separated by
    // blanks.
    EXPECT_TRUE(
        prompts.Shown()[0].Value.contains(QRegularExpression("^" + db.Name().toUpper() + " \\d{8} \\d{6}\\.sql$")))
        << prompts.Shown()[0].Value.toStdString();
}

// A server that does not answer: the dump tool's English is told in the
// program's own words, naming the server, and no file is left.
TEST(BackupRestore, ServerThatDoesNotAnswerIsToldInPortuguese)
{
    // The connection itself works; only the port handed to the backup is wrong, so the failure
    // comes from the dump tool and not from the test's own login.
    TestDatabase db("bkfora");
    auto c = db.Connect();
    QTemporaryDir destino;
    TBackup b;
    b.Conector = c.get();
    b.Porta = 1; // nothing listens there
    b.Local = destino.path() + "/copia.sql";
    EXPECT_FALSE(b.Execute(false));
    EXPECT_TRUE(b.Mensage.contains("Não há resposta do servidor") && b.Mensage.contains("porta 1"))
        << b.Mensage.toStdString();
    EXPECT_TRUE(testsupport::PalavrasEmIngles(b.Mensage).isEmpty()) << b.Mensage.toStdString();
    EXPECT_TRUE(Arquivos(destino.path()).isEmpty());
}

TEST(BackupRestore, MissingToolsSwitchAutomaticBackupOff)
{
    // Kept to be put back at the end, as later tests in the same process need the tools again.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nao/existe");
    QTemporaryDir pasta;
    auto cfg = TConfigIni::Abrir(pasta.filePath("empresa.cfgx"), 0);
    // ConfigIni only borrows the object that cfg owns. It has to be cleared before cfg goes out of
    // scope, or later code would follow a dangling pointer.
    ConfigIni = cfg.get();
    ASSERT_TRUE(ConfigIni->BackupAutomatico());
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Neste Terminal não é possível fazer um Backup automático.");
        prompts.ExpectMessage("O MySQL não está instalado nessa máquina.");
        TBackup comAviso;
        EXPECT_FALSE(comAviso.Execute(true));
        EXPECT_FALSE(ConfigIni->BackupAutomatico());
        // Switched on again, so that the silent backup below has something to turn off and its
        // check does not pass on the first one's effect.
        cfg->SetBackupAutomatico(true);
        TBackup semAviso; // no box at all, and still switched off
        EXPECT_FALSE(semAviso.Execute(false));
        EXPECT_FALSE(ConfigIni->BackupAutomatico());
        TRestore r;
        r.Arquivo = "/tmp/x.sql";
        EXPECT_FALSE(r.Execute());
    }
    ConfigIni = nullptr;
    qputenv("PATH", path);
}

namespace
{

QStringList Nomes(data::Connection &c)
{
    QStringList s;
    for (const QVariantList &l : c.Query("SELECT nome FROM clientes ORDER BY id").Data)
        s << l.value(0).toString();
    return s;
}

// Scratch databases a restore into `banco` left on the server.
QStringList Rascunhos(const QString &banco)
{
    // Connected to the server and not to banco, since the databases sought are its neighbours. The
    // escaped underscores match literally: for a database x, x_rst_1 and x_ant_1 are found, but
    // xyrst_1 is not.
    auto s = TestDatabase::ConnectServer();
    QStringList r;
    for (const char *tipo : {"rst", "ant"})
        for (const QVariantList &l :
             s->Query(
                  QString("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '%1\\_%2\\_%'")
                      .arg(banco, tipo))
                 .Data)
            r << l.value(0).toString();
    return r;
}

// A dump of the older form, made by the tool itself: it names its database
// (CREATE DATABASE and USE) before the tables.
void DumpComNomeDoBanco(const QString &banco, const QString &arquivo)
{
    const testsupport::ServerParams p = testsupport::TestServer();
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment and so stays out of the tool's argument list.
    env.insert("MYSQL_PWD", p.Password);
    dump.setProcessEnvironment(env);
    // -B makes the tool write the CREATE DATABASE and USE lines, and --routines adds the stored
    // functions, which it otherwise leaves out.
    dump.start(TMySQL::DumpTool(TMySQL::Find().Value),
               {"--host=" + p.Host, "--port=" + QString::number(p.Port), "--user=" + p.User, "-B", "--opt",
                "--routines", "--result-file=" + arquivo, banco});
    // -1 lifts the default limit of 30 seconds. A failing ASSERT ends only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(dump.waitForFinished(-1));
    ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
}

} // namespace

// Backed up, changed, and restored elsewhere: the other database receives the
// backup and the source stays as it is now, also with a dump of the older form
// that names its own database, and also when the restore is pointed at another
// database than the connection's.
TEST(BackupRestore, RestoreWritesOnlyIntoTheDatabaseItWasAskedTo)
{
    TempFolder temp;
    TestDatabase a("bka");
    auto ca = a.Connect();
    Popular(*ca);
    InstalarGetId(*ca, a.Name());
    QTemporaryDir pasta;
    TBackup b;
    b.Conector = ca.get();
    b.Local = pasta.path() + "/atual.sql";
    ASSERT_TRUE(b.Execute(true)) << b.Mensage.toStdString();
    const QString antigo = pasta.path() + "/antigo.sql";
    DumpComNomeDoBanco(a.Name(), antigo);
    {
        QFile f(b.Local);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("USE `")) << "today's dump names no database";
    }
    // Changed after both dumps were made, so source and backup now differ: a restore that strayed
    // into the source would bring back the first name and lose row 4.
    ca->Exec("UPDATE clientes SET nome = 'mudou' WHERE id = 1");
    ca->Exec("INSERT INTO clientes VALUES (4, 'novo')");
    ca->Commit();
    const QStringList atual = {"mudou", "O'Brien \\ Filhos", "日本 😀", "novo"};

    // Four rounds: both dump forms, each restored over the target's own connection and then over
    // the source's connection with Banco naming the target. The last round is the hardest, as both
    // the connection and the file point at the source.
    for (const bool pelaConexao : {true, false}) {
        for (const QString &arquivo : {b.Local, antigo}) {
            SCOPED_TRACE(arquivo.toStdString() + (pelaConexao ? " (connection's database)" : " (Banco)"));
            TestDatabase destino("bkb");
            auto cb = destino.Connect();
            // The target starts with a table of the same name but another id type and a row 9, so
            // merging into it instead of replacing it would show in the names read below.
            cb->Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(60))");
            cb->Exec("INSERT INTO clientes VALUES (9, 'antes')");
            cb->Exec("CREATE TABLE sobra (id INT)"); // not in the backup: the target becomes the backup
            cb->Commit();
            TRestore r;
            r.Conector = pelaConexao ? cb.get() : ca.get();
            r.Banco = pelaConexao ? QString() : destino.Name();
            r.Arquivo = arquivo;
            ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();

            auto d = destino.Connect();
            EXPECT_EQ(Nomes(*d), (QStringList{"Ação & Cia", "O'Brien \\ Filhos", "日本 😀"}));
            EXPECT_EQ(d->Scalar("SELECT proximo_id()").toInt(), 4);
            EXPECT_EQ(d->Scalar("SELECT getId('clientes')").toLongLong(), 4);
            EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                "AND TABLE_NAME = 'sobra'")
                          .toInt(),
                      0);
            d->Exec("INSERT INTO clientes VALUES (5, '  aparado  ')"); // the backup's trigger came along
            EXPECT_EQ(d->Scalar("SELECT nome FROM clientes WHERE id = 5").toString(), "aparado");
            d->Rollback();
            // The source must still hold its four current names and, below, exactly one trigger.
            EXPECT_EQ(Nomes(*a.Connect()), atual);
            EXPECT_EQ(a.Connect()
                          ->Scalar("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
                                   ca->Quote(a.Name()))
                          .toInt(),
                      1);
            EXPECT_TRUE(Rascunhos(destino.Name()).isEmpty());
            EXPECT_TRUE(temp.Files().isEmpty());
        }
    }
}

// A dump cut short, in the middle of a statement or between two, is refused
// whole: the target keeps what it had, no scratch is left, and the message
// stays short.
TEST(BackupRestore, DumpCutShortLeavesTheTargetAsItWas)
{
    TestDatabase a("bkc");
    auto ca = a.Connect();
    ca->Exec("CREATE TABLE grande (id INT PRIMARY KEY, texto VARCHAR(200)) ENGINE=InnoDB");
    ca->Exec("CREATE TABLE d (i INT)");
    ca->Exec("INSERT INTO d VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)");
    // Four digits from 0 to 9 and a fifth of 0 or 1 give 10 x 10 x 10 x 10 x 2 = 20000 rows with
    // ids 1 to 20000. At 150 characters each they are some 3 MB of text, so a cut at 60 percent
    // falls among them.
    ca->Exec("INSERT INTO grande SELECT 1 + a.i + 10 * b.i + 100 * c.i + 1000 * e.i + 10000 * f.i, REPEAT('x', 150) "
             "FROM d a, d b, d c, d e, (SELECT i FROM d WHERE i < 2) f");
    // Its name sorts after grande, so its rows come late in the dump and are missing from the cut
    // files.
    ca->Exec("CREATE TABLE zfinal (id INT PRIMARY KEY) ENGINE=InnoDB");
    ca->Exec("INSERT INTO zfinal VALUES (1)");
    ca->Commit();
    QTemporaryDir pasta;
    TBackup b;
    b.Conector = ca.get();
    b.Local = pasta.path() + "/inteiro.sql";
    ASSERT_TRUE(b.Execute(true)) << b.Mensage.toStdString();
    QFile f(b.Local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();

    TestDatabase destino("bkd");
    auto cb = destino.Connect();
    TRestore r;
    r.Conector = cb.get();
    r.Arquivo = b.Local;
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    // Sets the target apart from the backup: if a cut file got as far as replacing grande, this
    // text would be lost even where the row count still matched.
    cb->Exec("UPDATE grande SET texto = 'marca' WHERE id = 7");
    cb->Commit();

    // The cuts: a plain byte position at 60 percent, the last line break at or before it, and the
    // end of the first INSERT. The + 1 and + 2 keep the line break, or the semicolon and line
    // break, inside the kept part, so the last two files end tidily and only their missing rest
    // gives them away.
    const qsizetype corte = inteiro.size() * 6 / 10;
    const qsizetype primeiroInsert = inteiro.indexOf(";\n", inteiro.indexOf("INSERT INTO")) + 2;
    const QList<QPair<const char *, QByteArray>> casos = {
        {"no meio de um comando", inteiro.left(corte)},
        {"entre dois comandos", inteiro.left(inteiro.lastIndexOf('\n', corte) + 1)},
        {"logo após o primeiro INSERT", inteiro.left(primeiroInsert)},
    };
    for (const auto &[nome, conteudo] : casos) {
        SCOPED_TRACE(nome);
        const QString cortado = pasta.path() + "/cortado.sql";
        QFile c(cortado);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
        c.write(conteudo);
        c.close();
        r.Arquivo = cortado;
        EXPECT_FALSE(r.Execute());
        EXPECT_TRUE(r.Mensage.contains("não foi alterado")) << r.Mensage.toStdString();
        // An error that echoed the failing statement would carry rows of 150 characters each and
        // soon pass this limit.
        EXPECT_LT(r.Mensage.size(), 1000);
        auto d = destino.Connect();
        EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM grande").toInt(), 20000);
        EXPECT_EQ(d->Scalar("SELECT texto FROM grande WHERE id = 7").toString(), "marca");
        EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM zfinal").toInt(), 1);
        EXPECT_TRUE(Rascunhos(destino.Name()).isEmpty());
    }
}

// The dump reads one consistent snapshot without locking the tables: a
// workstation in the middle of a write neither holds it back nor shows up in it.
TEST(BackupRestore, DumpDoesNotWaitForWritersNorLockThem)
{
    TestDatabase a("bkw");
    auto ca = a.Connect();
    Popular(*ca);
    auto escritor = a.Connect();
    escritor->Exec("INSERT INTO clientes VALUES (10, 'pendente')"); // transaction left open

    // Guards terminou and liberou, which the two threads share. The final read of liberou needs no
    // lock because it comes after join().
    std::mutex m;
    std::condition_variable fim;
    bool terminou = false, liberou = false;
    // Holds the writer's transaction open until the dump ends. After 20 seconds it commits anyway
    // and sets liberou, so a dump that waits on the writer is let go and the test fails instead of
    // hanging. The condition is also tested before sleeping, so a dump that ends before this
    // thread starts is not missed.
    std::thread outra([&] {
        std::unique_lock<std::mutex> l(m);
        // A dump that locked the tables would wait here for the writer.
        if (!fim.wait_for(l, std::chrono::seconds(20), [&] { return terminou; }))
            liberou = true;
        escritor->Commit();
    });
    QTemporaryDir pasta;
    TBackup b;
    b.Conector = ca.get();
    b.Local = pasta.path() + "/durante.sql";
    // Checked only after join(): an ASSERT that left the test here would destroy a running
    // std::thread, which terminates the whole process.
    const bool ok = b.Execute(true);
    {
        // Set under the mutex, so the change cannot slip in between the other thread's test of the
        // flag and its going to sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> l(m);
        terminou = true;
    }
    fim.notify_all();
    outra.join();
    ASSERT_TRUE(ok) << b.Mensage.toStdString();
    EXPECT_FALSE(liberou) << "the dump waited for the writer";
    QFile f(b.Local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dump = f.readAll();
    EXPECT_TRUE(dump.contains("Ação & Cia"));
    EXPECT_FALSE(dump.contains("pendente"));
}
