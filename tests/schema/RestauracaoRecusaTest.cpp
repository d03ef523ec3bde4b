// A restore runs only a complete backup of this system, into the database it
// was asked to, with the office's own account.
#include "Connection.h"
#include "PartidaTeste.h"
#include "PonteCortada.h"
#include "TestDatabase.h"
#include "UBackupRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using testsupport::TestDatabase;

namespace
{

QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Scratch and old databases a restore into `banco` left on the server.
QStringList Sobras(const QString &banco)
{
    auto s = TestDatabase::ConnectServer();
    QStringList r;
    for (const QVariantList &l : s->Query(QString("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE "
                                                  "SCHEMA_NAME LIKE '%1\\_rst\\_%' OR SCHEMA_NAME LIKE '%1\\_ant\\_%'")
                                              .arg(banco))
                                     .Data)
        r << l.value(0).toString();
    return r;
}

// The office's account as scripts/run makes it: the rights the start-up check
// asks for, on the office's database and on the scratch names of a restore.
class ContaDoEscritorio
{
public:
    explicit ContaDoEscritorio(const QString &banco)
        : m_usuario(QStringLiteral("esc%1").arg(QCoreApplication::applicationPid()))
    {
        auto s = TestDatabase::ConnectServer();
        s->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_usuario));
        s->Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'Senha#1'").arg(m_usuario));
        for (const QString &alvo :
             {QStringLiteral("`%1`"), QStringLiteral("`%1\\_rst\\_%`"), QStringLiteral("`%1\\_ant\\_%`")})
            s->Exec(QStringLiteral("GRANT ALTER, ALTER ROUTINE, CREATE, CREATE ROUTINE, CREATE TEMPORARY TABLES, "
                                   "CREATE VIEW, DELETE, DROP, EXECUTE, INDEX, INSERT, LOCK TABLES, SELECT, SHOW VIEW, "
                                   "TRIGGER, UPDATE ON %1.* TO '%2'@'%'")
                        .arg(alvo.arg(banco), m_usuario));
        s->Commit();
    }
    ~ContaDoEscritorio() { TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP USER '%1'@'%'").arg(m_usuario)); }

    std::unique_ptr<data::Connection> Conectar(const TestDatabase &db) const
    {
        auto c = std::make_unique<data::Connection>();
        db.Configure(*c);
        c->SetParam(QStringLiteral("User_Name"), m_usuario);
        c->SetParam(QStringLiteral("Password"), QStringLiteral("Senha#1"));
        c->Connect();
        return c;
    }

private:
    QString m_usuario;
};

QString Backup(data::Connection &c, const QString &pasta, const QString &nome = QStringLiteral("b.sql"))
{
    TBackup b;
    b.Conector = &c;
    b.Local = pasta + u'/' + nome;
    EXPECT_TRUE(b.Execute(false)) << b.Mensage.toStdString();
    return b.Local;
}

int Contar(data::Connection &c, const QString &sql)
{
    return c.Scalar(sql).toInt();
}

} // namespace

// A crafted file, a real dump with one thing added that the program's backup
// never writes, is refused whole before anything runs: the target and the
// other company's database keep their rows, no client command ran, and the
// message says what was found and where.
TEST(RestauracaoRecusa, FileWithAnythingButABackupIsRefusedWhole)
{
    TestDatabase vitima("rrv");
    auto cv = vitima.Connect();
    cv->Exec("CREATE TABLE t (id INT PRIMARY KEY)");
    cv->Exec("INSERT INTO t VALUES (1), (2)");
    cv->Commit();
    TestDatabase origem("rro");
    auto co = origem.Connect();
    co->Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(40))");
    co->Exec("INSERT INTO clientes VALUES (1, 'um; USE x; \\\\! ls'), (2, 'dois')");
    co->Commit();
    QTemporaryDir pasta;
    const QByteArray dump = Ler(Backup(*co, pasta.path()));
    const qsizetype ponto = dump.indexOf("UNLOCK TABLES;\n") + 15;
    ASSERT_GT(ponto, 15);

    TestDatabase alvo("rra");
    auto ca = alvo.Connect();
    ca->Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(40))");
    ca->Exec("INSERT INTO clientes VALUES (7, 'antes')");
    ca->Commit();

    const QString marca = pasta.path() + "/rodou";
    const QByteArray v = vitima.Name().toUtf8();
    const QList<QPair<const char *, QByteArray>> casos = {
        {"shell", "\\! touch " + marca.toUtf8() + "\n"},
        {"system", "system touch " + marca.toUtf8() + "\n"},
        {"source", "source /etc/hostname\n"},
        {"\\.", "\\. /etc/hostname\n"},
        {"connect", "connect " + v + "\n"},
        {"\\u", "\\u " + v + "\n"},
        {"\\r", "\\r\n"},
        {"USE executável", "/*M!100000 USE " + v + " */;\n"},
        {"dois numa linha", "SELECT 1; USE " + v + ";\n"},
        {"USE colado", "USE`" + v + "`;\n"},
        {"USE com comentário", "use/**/" + v + ";\n"},
        {"DELIMITER", "DELIMITER //\nDELETE FROM " + v + ".t//\nDELIMITER ;\n"},
        {"INSERT noutro banco", "INSERT INTO " + v + ".t VALUES (3);\n"},
        {"DROP noutro banco", "DROP TABLE `" + v + "`.`t`;\n"},
        {"DROP DATABASE", "/*!40000 DROP DATABASE IF EXISTS `" + v + "`*/;\n"},
        {"CREATE USER", "CREATE USER intruso;\n"},
        {"GRANT", "GRANT ALL ON *.* TO intruso;\n"},
        {"SET GLOBAL", "SET GLOBAL max_connections = 1;\n"},
        {"modo de aspas", "/*!40101 SET SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"},
        {"valor calculado", "INSERT INTO clientes VALUES (9, LOAD_FILE('/etc/passwd'));\n"},
        {"rotina noutro banco",
         "DELIMITER ;;\nCREATE FUNCTION f() RETURNS INT RETURN (SELECT COUNT(*) FROM " + v + ".t) ;;\nDELIMITER ;\n"},
        {"SQL montado", "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN PREPARE s FROM 'DROP TABLE x'; EXECUTE s; END "
                        ";;\nDELIMITER ;\n"},
    };
    const QString arquivo = pasta.path() + "/forjado.sql";
    for (const auto &[nome, extra] : casos) {
        SCOPED_TRACE(nome);
        Gravar(arquivo, dump.left(ponto) + extra + dump.mid(ponto));
        const int linha = dump.left(ponto).count('\n') + 1;
        TRestore r;
        r.Conector = ca.get();
        r.Arquivo = arquivo;
        EXPECT_FALSE(r.Execute());
        EXPECT_TRUE(r.Mensage.startsWith("O arquivo não é um backup deste sistema.\rLinha "))
            << r.Mensage.toStdString();
        EXPECT_TRUE(r.Mensage.contains(QString("Linha %1:").arg(linha)) ||
                    r.Mensage.contains(QString("Linha %1:").arg(linha + 1)))
            << r.Mensage.toStdString();
        EXPECT_FALSE(QFile::exists(marca));
        auto d = alvo.Connect();
        EXPECT_EQ(d->Scalar("SELECT GROUP_CONCAT(nome) FROM clientes").toString(), "antes");
        EXPECT_EQ(Contar(*vitima.Connect(), "SELECT COUNT(*) FROM t"), 2);
        EXPECT_TRUE(Sobras(alvo.Name()).isEmpty());
    }
    {
        // A dump of two databases, as the tool writes it.
        const testsupport::ServerParams p = testsupport::TestServer();
        const QString dois = pasta.path() + "/dois.sql";
        QProcess dump;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MYSQL_PWD", p.Password);
        dump.setProcessEnvironment(env);
        dump.start(TMySQL::DumpTool(TMySQL::Find().Value),
                   {"--host=" + p.Host, "--port=" + QString::number(p.Port), "--user=" + p.User, "--opt",
                    "--result-file=" + dois, "--databases", origem.Name(), vitima.Name()});
        ASSERT_TRUE(dump.waitForFinished(-1));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        TRestore r;
        r.Conector = ca.get();
        r.Arquivo = dois;
        EXPECT_FALSE(r.Execute());
        EXPECT_TRUE(r.Mensage.contains("mais de um banco de dados")) << r.Mensage.toStdString();
        EXPECT_EQ(alvo.Connect()->Scalar("SELECT GROUP_CONCAT(nome) FROM clientes").toString(), "antes");
        EXPECT_TRUE(Sobras(alvo.Name()).isEmpty());
    }
    // The untouched dump, with its texts that look like commands, restores.
    TRestore r;
    r.Conector = ca.get();
    r.Arquivo = pasta.path() + "/b.sql";
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    EXPECT_EQ(alvo.Connect()->Scalar("SELECT nome FROM clientes WHERE id = 1").toString(), "um; USE x; \\! ls");
}

// The office's own account backs up and restores its database. The restored
// database is exactly the backup: a table added after it (by an upgrade) goes
// with the old tables, so no key points into a discarded database, the
// restored clients take new rows, and nothing is left on the server.
TEST(RestauracaoRecusa, OfficeAccountRestoresAndTheDatabaseBecomesTheBackup)
{
    TestDatabase db("rrc");
    ContaDoEscritorio conta(db.Name());
    auto c = conta.Conectar(db);
    c->Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(40)) ENGINE=InnoDB");
    c->Exec("CREATE TABLE socios (id INT PRIMARY KEY, idCliente INT, CONSTRAINT fk_socio FOREIGN KEY (idCliente) "
            "REFERENCES clientes (id)) ENGINE=InnoDB");
    c->Exec("INSERT INTO clientes VALUES (1, 'um'), (2, 'dois')");
    c->Exec("INSERT INTO socios VALUES (1, 1)");
    c->Exec(
        "CREATE FUNCTION qtde() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM clientes c WHERE c.id > 0)");
    c->Commit();
    QTemporaryDir pasta;
    const QString arquivo = Backup(*c, pasta.path());

    // After the backup: an upgrade's table with a key to the clients, and changes.
    c->Exec("CREATE TABLE alvaras (id INT PRIMARY KEY, idCliente INT, CONSTRAINT fk_alvara FOREIGN KEY (idCliente) "
            "REFERENCES clientes (id)) ENGINE=InnoDB");
    c->Exec("INSERT INTO alvaras VALUES (1, 2)");
    c->Exec("INSERT INTO clientes VALUES (3, 'tres')");
    c->Exec("CREATE FUNCTION depois() RETURNS INT RETURN 1");
    c->Commit();

    TRestore r;
    r.Conector = c.get();
    r.Arquivo = arquivo;
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    auto d = conta.Conectar(db);
    EXPECT_EQ(Contar(*d, "SELECT COUNT(*) FROM clientes"), 2);
    EXPECT_EQ(Contar(*d, "SELECT qtde()"), 2);
    EXPECT_EQ(Contar(*d, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"), 2);
    EXPECT_EQ(Contar(*d, "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"), 1);
    EXPECT_EQ(Contar(*d, "SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                         "CONSTRAINT_SCHEMA = DATABASE() AND UNIQUE_CONSTRAINT_SCHEMA <> DATABASE()"),
              0);
    // The upgrade runs again on the restored clients.
    d->Exec("CREATE TABLE alvaras (id INT PRIMARY KEY, idCliente INT, CONSTRAINT fk_alvara FOREIGN KEY (idCliente) "
            "REFERENCES clientes (id)) ENGINE=InnoDB");
    d->Exec("INSERT INTO alvaras VALUES (1, 2)");
    d->Exec("INSERT INTO socios VALUES (2, 2)");
    d->Commit();
    EXPECT_TRUE(Sobras(db.Name()).isEmpty());

    // A refused file leaves nothing behind either.
    const QByteArray inteiro = Ler(arquivo);
    Gravar(arquivo, inteiro.left(inteiro.indexOf("UNLOCK TABLES;")));
    EXPECT_FALSE(r.Execute());
    EXPECT_TRUE(r.Mensage.contains("incompleto")) << r.Mensage.toStdString();
    EXPECT_EQ(Contar(*conta.Conectar(db), "SELECT COUNT(*) FROM alvaras"), 1);
    EXPECT_TRUE(Sobras(db.Name()).isEmpty());
}

// Tables of other engines (whose rows neither roll back nor reach the other
// nodes of a cluster) come back as InnoDB with their rows, made InnoDB before
// the rows arrive; the restore names them.
TEST(RestauracaoRecusa, TablesOfOtherEnginesComeBackAsInnoDB)
{
    TestDatabase db("rre");
    ContaDoEscritorio conta(db.Name());
    auto c = conta.Conectar(db);
    // The file as an older installation's dump has it: made here with InnoDB
    // tables and their engines written in afterwards (a cluster node takes no
    // rows into other engines).
    for (const char *motor : {"MyISAM", "Aria", "MEMORY", "InnoDB"}) {
        c->Exec(QString("CREATE TABLE t_%1 (id INT PRIMARY KEY, nome VARCHAR(20)) ENGINE=InnoDB").arg(motor));
        c->Exec(QString("INSERT INTO t_%1 VALUES (1, 'um'), (2, 'dois')").arg(motor));
    }
    c->Commit();
    QTemporaryDir pasta;
    TRestore r;
    r.Conector = c.get();
    r.Arquivo = Backup(*c, pasta.path());
    QByteArray dump = Ler(r.Arquivo);
    for (const char *motor : {"MyISAM", "Aria", "MEMORY"}) {
        const qsizetype criar = dump.indexOf(QByteArray("CREATE TABLE `t_") + motor + '`');
        ASSERT_GE(criar, 0) << motor;
        const qsizetype engine = dump.indexOf("ENGINE=InnoDB", criar);
        ASSERT_GT(engine, criar) << motor;
        dump.replace(engine, 13, QByteArray("ENGINE=") + motor);
    }
    Gravar(r.Arquivo, dump);
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    EXPECT_TRUE(r.Mensage.startsWith("Tabelas de outro tipo no backup foram restauradas como InnoDB: "))
        << r.Mensage.toStdString();
    for (const char *motor : {"MyISAM", "Aria", "MEMORY"})
        EXPECT_TRUE(r.Mensage.contains(QString("t_%1").arg(motor))) << motor;
    EXPECT_FALSE(r.Mensage.contains("t_InnoDB"));
    auto d = conta.Conectar(db);
    EXPECT_EQ(d->Scalar("SELECT GROUP_CONCAT(DISTINCT ENGINE) FROM information_schema.TABLES WHERE "
                        "TABLE_SCHEMA = DATABASE()")
                  .toString(),
              "InnoDB");
    for (const char *motor : {"MyISAM", "Aria", "MEMORY", "InnoDB"})
        EXPECT_EQ(Contar(*d, QString("SELECT COUNT(*) FROM t_%1").arg(motor)), 2) << motor;
}

// The restore's own session killed in the middle of loading the backup: the
// restore says so, the target keeps what it had and nothing is left behind.
TEST(RestauracaoRecusa, SessionKilledMidLoadLeavesTheTargetAsItWas)
{
    TestDatabase origem("rrk");
    auto co = origem.Connect();
    co->Exec("CREATE TABLE d (i INT)");
    co->Exec("INSERT INTO d VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)");
    co->Exec("CREATE TABLE grande (id INT PRIMARY KEY, texto VARCHAR(200)) ENGINE=InnoDB");
    co->Exec("INSERT INTO grande SELECT 1 + a.i + 10 * b.i + 100 * c.i + 1000 * e.i + 10000 * f.i, REPEAT('x', 150) "
             "FROM d a, d b, d c, d e, (SELECT i FROM d WHERE i < 2) f");
    co->Commit();
    QTemporaryDir pasta;
    const QString arquivo = Backup(*co, pasta.path());

    TestDatabase alvo("rrl");
    auto ca = alvo.Connect();
    ca->Exec("CREATE TABLE grande (id INT PRIMARY KEY, texto VARCHAR(200))");
    ca->Exec("INSERT INTO grande VALUES (1, 'antes')");
    ca->Commit();

    std::atomic<bool> fim = false;
    std::thread matador([&] {
        auto s = TestDatabase::ConnectServer();
        const QString sql =
            QString("SELECT ID FROM information_schema.PROCESSLIST WHERE DB LIKE '%1\\_rst\\_%'").arg(alvo.Name());
        while (!fim) {
            const data::Rows r = s->Query(sql);
            s->Rollback();
            if (!r.IsEmpty()) {
                try {
                    testsupport::KillSession(r.Data[0][0].toULongLong());
                    return;
                } catch (const data::DbError &) {
                    // A cluster node does not end a session while it replicates
                    // a statement: again at the next turn.
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    TRestore r;
    r.Conector = ca.get();
    r.Arquivo = arquivo;
    const bool ok = r.Execute();
    fim = true;
    matador.join();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.Mensage.contains("não foi alterado")) << r.Mensage.toStdString();
    auto d = alvo.Connect();
    EXPECT_EQ(d->Scalar("SELECT GROUP_CONCAT(texto) FROM grande").toString(), "antes");
    EXPECT_TRUE(Sobras(alvo.Name()).isEmpty());
}

// The office database as the start-up creates it (every table, its keys and
// the key function) goes through the backup and the restore whole.
TEST(RestauracaoRecusa, OfficeDatabaseAsTheStartUpMakesItRestoresWhole)
{
    const partida::Inicio &inicio = partida::Primeiro();
    ASSERT_TRUE(inicio.ConexaoOK);
    auto c = partida::Conectar();
    QTemporaryDir pasta;
    const QString arquivo = Backup(*c, pasta.path());
    TestDatabase copia("rrf");
    TRestore r;
    r.Conector = c.get();
    r.Banco = copia.Name();
    r.Arquivo = arquivo;
    ASSERT_TRUE(r.Execute()) << r.Mensage.toStdString();
    const QString contar = "SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1), "
                           "(SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                           "CONSTRAINT_SCHEMA = %1), (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "
                           "ROUTINE_SCHEMA = %1)";
    const data::Rows original = c->Query(contar.arg(c->Quote(inicio.Banco)));
    const data::Rows restaurado = c->Query(contar.arg(c->Quote(copia.Name())));
    EXPECT_EQ(restaurado.Data, original.Data);
    EXPECT_GT(original.Data[0][0].toInt(), 50);
    EXPECT_EQ(Contar(*copia.Connect(), "SELECT COUNT(*) FROM configuracoes"),
              Contar(*c, "SELECT COUNT(*) FROM configuracoes"));
    EXPECT_GT(copia.Connect()->Scalar("SELECT getId('setores')").toLongLong(), 0);
}

// The link cut at the swap of the tables (the one RENAME TABLE), the server
// having done it or not, or with no session afterwards to ask on: the
// restore finds out on a new session which data the office's database holds
// and says so; the data from before the restore is never called a leftover.
TEST(RestauracaoRecusa, TrocaCujaRespostaSePerdeuDizComoOBancoFicou)
{
    using Corte = testsupport::PonteCortada::Corte;
    const struct {
        const char *Nome;
        Corte Onde;
        bool SemSessao; // no new session once the link dropped
    } casos[] = {
        {"the server swapped them", Corte::DepoisDaResposta, false},
        {"never got by the server", Corte::AntesDoServidor, false},
        {"swapped, no session to ask on", Corte::DepoisDaResposta, true},
        {"never got, no session to ask on", Corte::AntesDoServidor, true},
    };
    TestDatabase db("rrt");
    auto c = db.Connect();
    c->Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(40)) ENGINE=InnoDB");
    c->Exec("INSERT INTO clientes VALUES (1, 'do backup')");
    c->Commit();
    QTemporaryDir pasta;
    const QString arquivo = Backup(*c, pasta.path());
    const auto nome = [](data::Connection &aC, const QString &aBanco) {
        return aC.Scalar(QStringLiteral("SELECT GROUP_CONCAT(nome) FROM `%1`.clientes").arg(aBanco)).toString();
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        c->Exec("DELETE FROM clientes");
        c->Exec("INSERT INTO clientes VALUES (2, 'de agora')");
        c->Commit();
        testsupport::PonteCortada ponte;
        ASSERT_GT(ponte.Porta(), 0);
        data::Connection pelaPonte;
        db.Configure(pelaPonte);
        ponte.Apontar(pelaPonte);
        pelaPonte.Connect();
        ponte.RecusarLigacoesAposOCorte(caso.SemSessao);
        ponte.CortarNoComando("RENAME TABLE", caso.Onde);
        TRestore r;
        r.Conector = &pelaPonte;
        r.Arquivo = arquivo;
        const bool restaurado = r.Execute();
        EXPECT_EQ(ponte.Cortes(), 1) << "cut at the swap";
        const QStringList sobras = Sobras(db.Name());
        const QString m = r.Mensage;
        if (caso.SemSessao) {
            EXPECT_FALSE(restaurado);
            EXPECT_TRUE(m.contains("não se sabe se o backup foi restaurado")) << m.toStdString();
            EXPECT_FALSE(m.contains("temporário") || m.contains("não foi alterado")) << m.toStdString();
            ASSERT_EQ(sobras.size(), 2) << "neither is dropped";
            for (const QString &b : sobras)
                EXPECT_TRUE(m.contains(b)) << m.toStdString() << " lacks " << b.toStdString();
            const QString anteriores = sobras.filter(QStringLiteral("_ant_")).value(0);
            if (caso.Onde == Corte::DepoisDaResposta) {
                EXPECT_EQ(nome(*c, db.Name()), "do backup") << "the swap was done";
                EXPECT_EQ(nome(*c, anteriores), "de agora");
            } else {
                EXPECT_EQ(nome(*c, db.Name()), "de agora") << "the swap was not done";
                QStringList outra = sobras;
                outra.removeAll(anteriores);
                ASSERT_EQ(outra.size(), 1);
                EXPECT_EQ(nome(*c, outra.constFirst()), "do backup") << "the backup's data is kept";
            }
            for (const QString &b : sobras)
                c->Exec(QStringLiteral("DROP DATABASE `%1`").arg(b));
        } else if (caso.Onde == Corte::DepoisDaResposta) {
            EXPECT_TRUE(restaurado) << m.toStdString();
            EXPECT_EQ(nome(*c, db.Name()), "do backup");
            EXPECT_EQ(sobras, QStringList());
        } else {
            EXPECT_FALSE(restaurado);
            EXPECT_TRUE(m.contains("não foi restaurado") && m.contains("não foi alterado")) << m.toStdString();
            EXPECT_FALSE(m.contains("temporário")) << m.toStdString();
            EXPECT_EQ(nome(*c, db.Name()), "de agora");
            EXPECT_EQ(sobras, QStringList());
        }
    }
}
