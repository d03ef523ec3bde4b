// A save whose link dropped at its own COMMIT, asked about at the next press:
// on a server of the test's own that may have restarted in between, so that
// connection ids start again and another session, or the workstation's own
// new one, may carry the id of the session that sent the commit.
#include "Connection.h"
#include "PonteCortada.h"
#include "ServidorProprio.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::PonteCortada;

namespace
{

class LostCommit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.Disponivel()) << servidor.Erro().toStdString();
        auto raiz = servidor.Conectar();
        raiz->Exec("CREATE DATABASE escritorio");
        raiz->Exec("CREATE TABLE escritorio.marcas_gravacao (marca VARCHAR(32) NOT NULL PRIMARY KEY, "
                   "momento DATETIME NOT NULL) ENGINE=InnoDB");
        raiz->Exec("CREATE TABLE escritorio.t (nome VARCHAR(30)) ENGINE=InnoDB");
        raiz->Commit();
    }
    int Linhas(const QString &nome)
    {
        return servidor.Conectar("escritorio")
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE nome = '%1'").arg(nome))
            .toInt();
    }
    // Sessions opened and closed until the next one to connect gets id.
    // False when the server has handed out that id already.
    bool ProximaSessaoCom(unsigned long id)
    {
        for (;;) {
            const unsigned long dada = servidor.Conectar()->ThreadId();
            if (dada + 1 >= id)
                return dada + 1 == id;
        }
    }

    testsupport::ServidorProprio servidor;
};

enum class Entre { Nada, NadaPercebido, ReinicioOutraSessaoNoId, ReinicioPropriaSessaoNoId };

// The workstation never ends a session that is not the one that sent its
// commit (another workstation's save in progress, or its own new session)
// and learns exactly what became of the commit, whether the server restarted
// in between or not.
TEST_F(LostCommit, AsksTheSessionThatSentItAndNoOther)
{
    struct Caso {
        const char *Nome;
        Entre Antes;
    };
    const Caso casos[] = {
        {"not restarted, another workstation saving", Entre::Nada},
        {"not restarted, the drop not noticed by the server", Entre::NadaPercebido},
        {"restarted, another workstation's session on the old id", Entre::ReinicioOutraSessaoNoId},
        {"restarted, the workstation's own new session on the old id", Entre::ReinicioPropriaSessaoNoId},
    };
    using Corte = PonteCortada::Corte;
    PonteCortada ponte(servidor.Porta());
    ASSERT_GT(ponte.Porta(), 0);
    int n = 0;
    for (const Caso &caso : casos)
        for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
            const bool gravou = corte == Corte::DepoisDaResposta;
            SCOPED_TRACE(caso.Nome);
            SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
            const QString nomeA = QStringLiteral("A %1").arg(++n), nomeB = QStringLiteral("B %1").arg(n);
            Connection a;
            servidor.Configurar(a, "escritorio");
            ponte.Apontar(a);
            a.Connect();
            QObject salvar;
            a.Exec(QStringLiteral("INSERT INTO t (nome) VALUES ('%1')").arg(nomeA));
            const unsigned long antigo = a.ThreadId();
            ponte.SegurarServidor(caso.Antes == Entre::NadaPercebido);
            ponte.RecusarLigacoes(true);
            ponte.CortarNoCommitQueGrava(corte);
            EXPECT_THROW(a.Commit(&salvar), DbError);
            ASSERT_TRUE(a.CommitUnknown(&salvar));

            std::unique_ptr<Connection> b;
            const auto viva = [&] {
                return servidor.Conectar()
                    ->Scalar(
                        QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(antigo))
                    .toInt();
            };
            if (caso.Antes == Entre::NadaPercebido) {
                ASSERT_EQ(viva(), 1) << "the old session lives on";
            } else if (caso.Antes != Entre::Nada) {
                ASSERT_TRUE(servidor.Parar()) << servidor.Erro().toStdString();
                ASSERT_TRUE(servidor.Iniciar()) << servidor.Erro().toStdString();
                ASSERT_TRUE(ProximaSessaoCom(antigo)) << "old id " << antigo;
            }
            if (caso.Antes != Entre::ReinicioPropriaSessaoNoId) {
                b = servidor.Conectar("escritorio");
                if (caso.Antes == Entre::ReinicioOutraSessaoNoId) {
                    ASSERT_EQ(b->ThreadId(), antigo);
                }
                b->Exec(QStringLiteral("INSERT INTO t (nome) VALUES ('%1')").arg(nomeB));
            }
            ponte.RecusarLigacoes(false);
            int perdas = 0;
            QObject::connect(&a, &Connection::ConnectionLost, [&] { ++perdas; });
            EXPECT_EQ(a.FindOutCommit(&salvar),
                      gravou ? Connection::CommitOutcome::Stored : Connection::CommitOutcome::NotStored);
            EXPECT_FALSE(a.CommitUnknown(&salvar));
            if (caso.Antes == Entre::NadaPercebido) {
                EXPECT_EQ(viva(), 0) << "the session that sent the commit was not ended";
            }
            if (caso.Antes == Entre::ReinicioPropriaSessaoNoId) {
                EXPECT_EQ(a.ThreadId(), antigo);
            }
            EXPECT_NO_THROW(a.Scalar("SELECT COUNT(*) FROM t"));
            EXPECT_EQ(perdas, 1) << "the new session was ended";
            if (b) {
                EXPECT_NO_THROW(b->Commit()) << "another workstation's save undone";
                EXPECT_EQ(Linhas(nomeB), 1);
            }
            EXPECT_EQ(Linhas(nomeA), gravou ? 1 : 0);
        }
    EXPECT_EQ(ponte.Cortes(), 8);
}

} // namespace
