#include "Connection.h"
#include "SchemaTestSupport.h"
#include "TestDatabase.h"
#include "UAmbienteAtualizacao.h"
#include "UAtualizacao.h"

#include <QDir>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

using testsupport::TestDatabase;

namespace
{

thread_local QString t_maquina; // each thread plays one workstation

class Bloqueio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AmbienteAtualizacao().SerialMaquina = [] { return t_maquina; };
        auto c = db.Connect();
        c->Exec("CREATE TABLE block (serial VARCHAR(50) NOT NULL PRIMARY KEY) ENGINE=InnoDB");
        c->Commit();
    }
    void TearDown() override
    {
        RestaurarAmbienteAtualizacao();
        t_maquina.clear();
    }
    QStringList Linhas()
    {
        auto c = db.Connect();
        QStringList s;
        for (const QVariantList &l : c->Query("SELECT serial FROM block ORDER BY serial").Data)
            s << l[0].toString();
        return s;
    }

    TestDatabase db{"blk"};
};

} // namespace

// The release starts from a clean transaction on the session it is given (open
// after an upgrade, closed after a version check): whatever was left pending is
// never committed with it.
TEST_F(Bloqueio, ReleaseCommitsNothingLeftPendingOnTheSession)
{
    auto c = db.Connect();
    c->Exec("CREATE TABLE pendente (id INT) ENGINE=InnoDB");
    TAtualizador a;
    a.Conector = c.get();
    t_maquina = "MAQ-A";
    for (const bool aberta : {true, false}) {
        SCOPED_TRACE(aberta);
        if (!c->Connected())
            c->Connect();
        ASSERT_TRUE(a.BloquearConexoes());
        c->Exec("INSERT INTO pendente VALUES (1)");
        if (!aberta)
            c->Disconnect();
        EXPECT_TRUE(a.LiberaConexoes());
        EXPECT_FALSE(c->Connected());
        EXPECT_TRUE(Linhas().isEmpty());
        EXPECT_EQ(db.Connect()->Scalar("SELECT COUNT(*) FROM pendente").toInt(), 0);
    }
}

TEST_F(Bloqueio, SecondMachineIsRefusedUntilTheFirstReleases)
{
    auto ca = db.Connect(), cb = db.Connect();
    TAtualizador a, b;
    a.Conector = ca.get();
    b.Conector = cb.get();

    t_maquina = "MAQ-A";
    EXPECT_TRUE(a.ChecaPermissaoConexao());
    EXPECT_TRUE(a.BloquearConexoes());
    EXPECT_TRUE(a.BloquearConexoes()); // taking it again keeps it
    EXPECT_TRUE(a.ChecaPermissaoConexao());

    t_maquina = "MAQ-B";
    EXPECT_FALSE(b.BloquearConexoes());
    EXPECT_FALSE(b.ChecaPermissaoConexao());
    EXPECT_TRUE(b.LiberaConexoes()); // nothing of B's to remove...
    EXPECT_FALSE(cb->Connected());   // ...and the connection is left closed
    EXPECT_EQ(Linhas(), QStringList{"MAQ-A"});

    t_maquina = "MAQ-A";
    EXPECT_TRUE(a.LiberaConexoes());
    EXPECT_FALSE(ca->Connected());
    EXPECT_TRUE(Linhas().isEmpty());

    t_maquina = "MAQ-B";
    cb->Connect();
    EXPECT_TRUE(b.ChecaPermissaoConexao());
    EXPECT_TRUE(b.BloquearConexoes());
    EXPECT_EQ(Linhas(), QStringList{"MAQ-B"});
}

// The second machine on the second workstation's server (another node of a cluster).
TEST_F(Bloqueio, DoisPostosOnlyOneOfTwoMachinesTakingItAtOnceGetsIt)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        std::barrier largada(2);
        std::atomic<int> vencedores{0};
        auto maquina = [&](const QString &nome) {
            t_maquina = nome;
            auto c = nome == QStringLiteral("MAQ-2") ? db.ConnectSecond() : db.Connect();
            TAtualizador at;
            at.Conector = c.get();
            largada.arrive_and_wait();
            if (at.BloquearConexoes())
                ++vencedores;
            largada.arrive_and_wait(); // both still alive: a holder that is gone would be taken over
        };
        std::thread t1(maquina, QStringLiteral("MAQ-1")), t2(maquina, QStringLiteral("MAQ-2"));
        t1.join();
        t2.join();
        ASSERT_EQ(vencedores.load(), 1) << "round " << rodada;
        ASSERT_EQ(Linhas().size(), 1);
        auto c = db.Connect();
        c->Exec("DELETE FROM block");
        c->Commit();
    }
}

// A workstation that dies holding the lock does not shut the others out: its
// row is taken over, with a line in the log; a live holder still refuses.
TEST_F(Bloqueio, LockOfAWorkstationThatDiedIsTakenOver)
{
    schematest::PastaDoPrograma pasta;
    schematest::OutraEstacao viva(db.Connect(), "MAQ-VIVA");
    auto cb = db.Connect();
    TAtualizador b;
    b.Conector = cb.get();
    t_maquina = "MAQ-B";
    EXPECT_FALSE(b.ChecaPermissaoConexao());
    EXPECT_FALSE(b.BloquearConexoes());
    viva.Morrer();

    EXPECT_TRUE(b.ChecaPermissaoConexao());
    EXPECT_TRUE(Linhas().isEmpty());
    const QString log = pasta.Ler("Log/" + QDir(pasta.Caminho("Log")).entryList(QDir::Files).value(0));
    EXPECT_TRUE(log.contains("MAQ-VIVA")) << log.toStdString();
    EXPECT_TRUE(log.contains("MAQ-B")) << log.toStdString();

    // The same when taking it: the dead holder's row gives way to this one.
    schematest::OutraEstacao morta(db.Connect(), "MAQ-MORTA");
    morta.Morrer();
    EXPECT_TRUE(b.BloquearConexoes());
    EXPECT_EQ(Linhas(), QStringList{"MAQ-B"});
    EXPECT_NE(b.SessaoGuarda(), 0u);
    EXPECT_TRUE(b.LiberaConexoes());
    EXPECT_EQ(b.SessaoGuarda(), 0u);
}

TEST_F(Bloqueio, ErrorsRefuseButAMissingTableDoesNot)
{
    t_maquina = "MAQ-A";
    TAtualizador at;
    EXPECT_FALSE(at.ChecaPermissaoConexao()); // no connection at all
    EXPECT_FALSE(at.BloquearConexoes());

    auto fechada = db.Connect();
    fechada->Disconnect();
    at.Conector = fechada.get();
    EXPECT_FALSE(at.ChecaPermissaoConexao());
    EXPECT_FALSE(at.BloquearConexoes());

    TestDatabase vazio("blkv"); // a database whose schema was not created yet
    auto cv = vazio.Connect();
    at.Conector = cv.get();
    EXPECT_TRUE(at.ChecaPermissaoConexao());
    EXPECT_FALSE(at.BloquearConexoes());
}

TEST_F(Bloqueio, MatarConexoesEndsOnlyOtherSessionsOnThisDatabase)
{
    TestDatabase outro("blko");
    auto propria = db.Connect();
    auto mesmaBase = db.Connect();
    auto outraBase = outro.Connect();
    auto semBase = TestDatabase::ConnectServer();
    for (data::Connection *c : {mesmaBase.get(), outraBase.get(), semBase.get()})
        c->SetAutoReconnect(false); // a killed session must show as such

    TAtualizador at;
    at.Conector = propria.get();
    at.MatarConexoes(true);

    EXPECT_THROW(mesmaBase->Scalar("SELECT 1"), data::DbError);
    EXPECT_EQ(outraBase->Scalar("SELECT 1").toInt(), 1);
    EXPECT_EQ(semBase->Scalar("SELECT 1").toInt(), 1);
    EXPECT_EQ(propria->Scalar("SELECT 1").toInt(), 1);

    at.MatarConexoes(false); // the own session is closed, not killed
    EXPECT_FALSE(propria->Connected());
    EXPECT_EQ(outraBase->Scalar("SELECT 1").toInt(), 1);
}

// The tests named DoisPostos put the second workstation on the second server:
// node 2 of a cluster when the tests run on one (OFFICE_TEST_DB_PORT_2), the
// one server otherwise. Server locks are a server's own; the lock's rows are not.

// A live holder on one server is never judged abandoned from the other; once
// it releases, the other takes the lock.
TEST_F(Bloqueio, DoisPostosTravaVivaNaoEJulgadaAbandonadaDeOutroServidor)
{
    auto ca = db.Connect(), cb = db.ConnectSecond();
    TAtualizador a, b;
    a.Conector = ca.get();
    b.Conector = cb.get();
    t_maquina = "MAQ-A";
    ASSERT_TRUE(a.BloquearConexoes());
    t_maquina = "MAQ-B";
    EXPECT_FALSE(b.ChecaPermissaoConexao());
    EXPECT_FALSE(b.BloquearConexoes());
    EXPECT_EQ(b.SessaoGuarda(), 0u);
    EXPECT_EQ(Linhas(), QStringList{"MAQ-A"});

    t_maquina = "MAQ-A";
    EXPECT_TRUE(a.LiberaConexoes());
    t_maquina = "MAQ-B";
    cb->Connect();
    EXPECT_TRUE(b.ChecaPermissaoConexao());
    EXPECT_TRUE(b.BloquearConexoes());
    EXPECT_EQ(Linhas(), QStringList{"MAQ-B"});
}

// Ending every other session reaches the sessions on the other server too.
TEST_F(Bloqueio, DoisPostosMatarConexoesAlcancaOutroServidor)
{
    auto propria = db.Connect();
    auto noOutro = db.ConnectSecond();
    auto noMesmo = db.Connect();
    for (data::Connection *c : {noOutro.get(), noMesmo.get()})
        c->SetAutoReconnect(false);
    TAtualizador at;
    at.Conector = propria.get();
    EXPECT_EQ(at.MatarConexoes(true), QStringList());
    EXPECT_THROW(noOutro->Scalar("SELECT 1"), data::DbError);
    EXPECT_THROW(noMesmo->Scalar("SELECT 1"), data::DbError);
    EXPECT_EQ(propria->Scalar("SELECT 1").toInt(), 1);
}
