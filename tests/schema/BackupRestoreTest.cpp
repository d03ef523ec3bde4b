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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;
using testsupport::TestDatabase;

namespace
{

// Points the temporary folder at a private one so the option files can be watched.
class TempFolder
{
public:
    TempFolder() : m_old(qgetenv("TMPDIR"))
    {
        m_path = m_dir.path() + QStringLiteral("/tmp");
        QDir().mkpath(m_path);
        qputenv("TMPDIR", m_path.toUtf8());
    }
    ~TempFolder() { qputenv("TMPDIR", m_old); }
    QStringList Files() const { return QDir(m_path).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    QString m_path;
};

void Popular(data::Connection &c)
{
    c.Exec("CREATE TABLE clientes (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(60) NOT NULL) "
           "ENGINE=InnoDB");
    c.Exec("INSERT INTO clientes VALUES (1, 'Ação & Cia'), (2, 'O''Brien \\\\ Filhos'), (3, '日本 😀')");
    c.Exec("CREATE FUNCTION proximo_id() RETURNS INT READS SQL DATA RETURN (SELECT COALESCE(MAX(id), 0) + 1 FROM "
           "clientes)");
    c.Commit();
}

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
    const qlonglong proximaChave = c->Scalar("SELECT getId('clientes')").toLongLong();
    ASSERT_GT(proximaChave, 0);

    QTemporaryDir destino;
    const QString local = destino.path() + QStringLiteral("/Backup/copia.sql"); // folder created by the dump
    TBackup b;
    b.Conector = c.get();
    b.Local = local;
    ASSERT_TRUE(b.Execute(true)) << b.Mensage.toStdString();
    EXPECT_EQ(b.DataBase, db.Name()); // filled from the connection and kept
    EXPECT_EQ(Arquivos(destino.path() + "/Backup"), QStringList{"copia.sql"});
    EXPECT_TRUE(temp.Files().isEmpty()) << "option file left behind";

    c->Exec("DROP FUNCTION proximo_id");
    c->Exec("DROP FUNCTION getId");
    c->Exec("DROP TABLE clientes");
    c->Exec("DROP TABLE configuracoes");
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
}

TEST(BackupRestore, PasswordWithQuotesAndBlanksReachesTheToolThroughTheOptionFile)
{
    TempFolder temp;
    TestDatabase db("bkpw");
    auto root = db.Connect();
    Popular(*root);
    const QString usuario = QStringLiteral("bk%1").arg(QCoreApplication::applicationPid());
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
    f.write("CREATE TABLE x (id INT PRIMARY KEY);\nINSERT INTO x VALUES (1), (1);\n");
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
    ASSERT_EQ(prompts.Shown().size(), 2);
    EXPECT_EQ(prompts.Shown()[0].Caption, QString("Backup do Banco de dados"));
    EXPECT_TRUE(
        prompts.Shown()[0].Value.contains(QRegularExpression("^" + db.Name().toUpper() + " \\d{8} \\d{6}\\.sql$")))
        << prompts.Shown()[0].Value.toStdString();
}

TEST(BackupRestore, MissingToolsSwitchAutomaticBackupOff)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nao/existe");
    QTemporaryDir pasta;
    auto cfg = TConfigIni::Abrir(pasta.filePath("empresa.cfgx"), 0);
    ConfigIni = cfg.get();
    ASSERT_TRUE(ConfigIni->BackupAutomatico());
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Neste Terminal não é possível fazer um Backup automático.");
        prompts.ExpectMessage("O MySQL não está instalado nessa máquina.");
        TBackup comAviso;
        EXPECT_FALSE(comAviso.Execute(true));
        EXPECT_FALSE(ConfigIni->BackupAutomatico());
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
