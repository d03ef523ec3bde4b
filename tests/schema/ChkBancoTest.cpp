#include "CorteNoCommit.h"
#include "PartidaTeste.h"
#include "ProgramFolder.h"
#include "SchemaTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UfrmSelecaoEmpresa.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace partida;

namespace
{

// Shows the choice and confirms it at once (one file: the dialog would close itself).
int ConfirmarSelecao(TfrmSelecaoEmpresa &f)
{
    f.show();
    f.btnGerar->click();
    return f.result();
}

class ChkBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Primeiro().ConexaoOK) << Primeiro().Mensagens.join('|').toStdString();
        dm = NovoDM1();
        dm->ExibirSelecao = ConfirmarSelecao;
    }
    void TearDown() override
    {
        auto c = Conectar();
        c->Exec("DELETE FROM block");
        c->Commit();
        Configuracao(CodigoModulo, "VERSAOATUAL", VersaoTeste);
    }
    static QString Valor(const QString &grupo, const QString &chave)
    {
        auto c = Conectar();
        return c
            ->Scalar(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = %1 AND chave = %2")
                         .arg(c->Quote(grupo), c->Quote(chave)))
            .toString();
    }
    // Runs the start-up and answers the prompts given; returns their texts.
    QStringList Executar(const QStringList &esperadas = {}, ui::PromptButton botao = ui::IdOk)
    {
        testsupport::ScriptedPrompts prompts;
        for (const QString &m : esperadas)
            prompts.ExpectMessage(m, botao);
        dm->ChkBanco();
        QStringList s;
        for (const auto &p : prompts.Shown())
            s << p.Caption + ": " + p.Text;
        return s;
    }

    // Every log file of the program folder, joined.
    static QString Log()
    {
        const QDir pasta(os::ProgramFolder() + "Log");
        QString s;
        for (const QString &n : pasta.entryList(QDir::Files)) {
            QFile f(pasta.filePath(n));
            if (f.open(QIODevice::ReadOnly))
                s += QString::fromLocal8Bit(f.readAll());
        }
        return s;
    }

    TDM1 *dm = nullptr;
};

// An account with exactly the rights the start-up check asks for, on the office database.
void CriarContaRestrita(const QString &usuario, const QString &senha)
{
    auto s = testsupport::TestDatabase::ConnectServer();
    s->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(usuario));
    s->Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY %2").arg(usuario, s->Quote(senha)));
    s->Exec(QStringLiteral("GRANT ALTER, ALTER ROUTINE, CREATE, CREATE ROUTINE, CREATE TEMPORARY TABLES, CREATE VIEW, "
                           "DELETE, DROP, EXECUTE, INDEX, INSERT, LOCK TABLES, SELECT, SHOW VIEW, TRIGGER, UPDATE "
                           "ON `%1`.* TO '%2'@'%'")
                .arg(Primeiro().Banco, usuario));
    s->Commit();
}

// A program folder and installation settings of its own, for starts from no file.
class OutraInstalacao
{
public:
    OutraInstalacao(const QString &usuario, const QString &senha, int porta)
    {
        for (const char *v : {"ESCRITORIO_DB_USER", "ESCRITORIO_DB_PASSWORD", "ESCRITORIO_DB_PORT"})
            m_antes[v] = qgetenv(v);
        qputenv("ESCRITORIO_DB_USER", usuario.toUtf8());
        qputenv("ESCRITORIO_DB_PASSWORD", senha.toUtf8());
        qputenv("ESCRITORIO_DB_PORT", QByteArray::number(porta));
        os::SetProgramFolder(m_pasta.path());
    }
    ~OutraInstalacao()
    {
        for (auto it = m_antes.begin(); it != m_antes.end(); ++it)
            qputenv(it.key().constData(), it.value());
        os::SetProgramFolder(Primeiro().Pasta);
    }

private:
    QTemporaryDir m_pasta;
    QMap<QByteArray, QByteArray> m_antes;
};

} // namespace

// From no configuration file: the installation settings seed a new file, the
// database is created, and both versions are recorded.
TEST_F(ChkBanco, FirstStartCreatesTheDatabaseAndRecordsTheVersions)
{
    const Inicio &i = Primeiro();
    EXPECT_TRUE(i.Mensagens.isEmpty()) << i.Mensagens.join('|').toStdString();
    EXPECT_EQ(i.Arquivo, i.Pasta + GetCodigoModulo(os::ProgramFile()) + ".cfgx");
    ASSERT_TRUE(QFile::exists(i.Arquivo));
    auto cfg = TConfigIni::Abrir(i.Arquivo, ChaveCripto);
    EXPECT_EQ(cfg->ConectorServidor()->Database(), i.Banco);
    EXPECT_EQ(cfg->ConectorServidor()->Port(), testsupport::TestServer().Port);
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), VersaoTeste);
    EXPECT_EQ(Valor("MYSQL", "VERSAO_BD"), QString::number(VersaoBDSistema));
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM block").toInt(), 0);
    EXPECT_NE(MDI, nullptr);
}

// A start also purges the commit marks older than any window keeps asking
// about: those of a long weekend stay.
TEST_F(ChkBanco, UpToDateDatabaseStartsQuietly)
{
    {
        auto c = Conectar();
        c->Exec("INSERT INTO marcas_gravacao (marca, momento) VALUES ('antiga', NOW() - INTERVAL 100 DAY), "
                "('feriado', NOW() - INTERVAL 4 DAY), ('recente', NOW() - INTERVAL 1 HOUR)");
        c->Commit();
    }
    EXPECT_TRUE(Executar().isEmpty());
    EXPECT_EQ(Conectar()
                  ->Query("SELECT marca FROM marcas_gravacao WHERE marca IN ('antiga', 'feriado', 'recente') "
                          "ORDER BY marca")
                  .Data,
              (QList<QVariantList>{{QStringLiteral("feriado")}, {QStringLiteral("recente")}}));
    EXPECT_TRUE(ConexaoOK);
    EXPECT_TRUE(dm->FDConnection->Connected());
    EXPECT_EQ(dm->PrimaryViolationCount, 0);
    EXPECT_FALSE(ConfigIni->Sincronizar());
}

// A window whose save's answer was lost with no server to ask stays open
// over a long weekend while other workstations start: its next press learns
// that the save was stored. Asked later than marks are kept (the server's
// clock three months on), a save that was not stored is told as not known,
// never as not stored.
TEST_F(ChkBanco, AWindowAsksAboutItsSaveDaysLater)
{
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    auto janela = testsupport::PelaPonteCortada(ponte, *Conectar());
    testsupport::ContaDoEscritorio conta(*janela, QStringLiteral("operador_marca"));
    auto limpar = qScopeGuard([] {
        auto c = Conectar();
        c->Exec("DELETE FROM configuracoes WHERE grupo = 'TESTE_MARCA'");
        c->Commit();
    });
    QObject salvar;
    const auto salvarSemResposta = [&](const char *chave, Corte corte) {
        janela->Exec(QStringLiteral("INSERT INTO configuracoes (grupo, chave, valor) VALUES ('TESTE_MARCA', '%1', "
                                    "'1')")
                         .arg(QLatin1String(chave)));
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        EXPECT_THROW(janela->Commit(&salvar), data::DbError);
        EXPECT_TRUE(janela->CommitUnknown(&salvar));
    };

    salvarSemResposta("FERIADO", Corte::DepoisDaResposta);
    {
        auto c = Conectar();
        c->Exec("UPDATE marcas_gravacao SET momento = momento - INTERVAL 4 DAY");
        c->Commit();
    }
    EXPECT_TRUE(Executar().isEmpty());
    ponte.RecusarLigacoes(false);
    EXPECT_EQ(janela->FindOutCommit(&salvar), data::Connection::CommitOutcome::Stored);

    salvarSemResposta("TRIMESTRE", Corte::AntesDoServidor);
    QObject::connect(janela.get(), &data::Connection::AfterConnect,
                     [&] { janela->Exec("SET SESSION timestamp = UNIX_TIMESTAMP() + 92 * 86400"); });
    ponte.RecusarLigacoes(false);
    try {
        janela->FindOutCommit(&salvar);
        ADD_FAILURE() << "an answer given past what is kept";
    } catch (const data::DbError &e) {
        EXPECT_TRUE(e.Message().contains("não é mais possível saber")) << e.Message().toStdString();
    }
    EXPECT_TRUE(janela->CommitUnknown(&salvar));
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM configuracoes WHERE grupo = 'TESTE_MARCA'").toInt(), 1);
}

// The read and write time-outs come from the local configuration, in clear.
TEST_F(ChkBanco, TimeOutsComeFromTheLocalConfiguration)
{
    auto definir = [](const QString &leitura) {
        TConfigIni::Abrir(Primeiro().Arquivo, ChaveCripto)->GravarIni("Servidor", "ReadTimeout", leitura);
    };
    definir("5");
    EXPECT_TRUE(Executar().isEmpty());
    definir(QString());
    EXPECT_EQ(dm->FDConnection->Param("ReadTimeout"), "5");
    EXPECT_TRUE(dm->FDConnection->Param("WriteTimeout").isEmpty()) << "absent: the connection's default";
    EXPECT_TRUE(dm->FDConnection->Connected());
}

TEST_F(ChkBanco, NewerDatabaseWarnsAndGoesOn)
{
    Configuracao(CodigoModulo, "VERSAOATUAL", "9.0.0.0");
    Executar({"A Versão atual do Sistema(" + VersaoTeste + ")"});
    EXPECT_TRUE(ConexaoOK);
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), "9.0.0.0"); // never written backwards
}

// An older recorded version: the database is dumped first (automatic backup on),
// upgraded, and the new version recorded; the lock is released afterwards.
TEST_F(ChkBanco, OlderDatabaseIsDumpedUpgradedAndStamped)
{
    // A database from before the commit marks: the upgrade creates their table.
    {
        auto c = Conectar();
        c->Exec("DROP TABLE marcas_gravacao");
    }
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    Configuracao("MYSQL", "VERSAO_BD", "1");
    const QString dump = Primeiro().Pasta + "Backup/" + Primeiro().Banco + "_v10.sql";
    QFile::remove(dump);
    EXPECT_TRUE(Executar().isEmpty());
    EXPECT_TRUE(ConexaoOK);
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dump.toStdString();
    EXPECT_TRUE(f.readAll().contains("CREATE TABLE `setores`"));
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), VersaoTeste);
    EXPECT_EQ(Valor("MYSQL", "VERSAO_BD"), QString::number(VersaoBDSistema));
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM block").toInt(), 0);
    EXPECT_EQ(Conectar()
                  ->Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = 'marcas_gravacao'")
                  .toInt(),
              1);
}

// A unique key an upgrade adds over rows an earlier version could repeat:
// the table, the key with its columns, the previous version's indexes, the
// rows it rests on and the row stored twice.
struct ChaveSobreRepetidos {
    const char *Tabela, *Chave, *Colunas, *ColunaId;
    const char *IndiceSeguinte; // an index of a later step of the upgrade, dropped too; may be null
    QStringList Apoio;
    QString Repetida;
};

const ChaveSobreRepetidos kChavesSobreRepetidos[] = {
    // Generated taxes: one client, tax and period.
    {"impostos_gerados",
     "uk_impostosGerados_competencia",
     "idPessoa, idImposto, competenciaInicio, competenciaFim",
     "idImpostoGerado",
     "ix_impostosGerados_competenciaFim",
     {"INSERT IGNORE INTO impostos (idImposto, nome) VALUES (99001, 'ISS')"},
     "INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim, dtGeracao) VALUES "
     "(99001, 99001, '2024-03-01', '2024-03-31', '2024-04-01')"},
    // Permits: one client and kind, stored twice by two workstations.
    {"alvaras",
     "uk_alvaras_pessoa_tipo",
     "idPessoa, tipoAlvara",
     "idAlvara",
     nullptr,
     {},
     "INSERT INTO alvaras (idPessoa, tipoAlvara, status) VALUES (99001, 3, 0)"},
};

// A database of the previous table version whose rows repeat a new unique
// key (stored before the key existed): the start completes, keeps both rows
// and names them to the operator; the key waits, the start after tries it
// again, and the one after the rows were mended adds it.
TEST_F(ChkBanco, RepeatedRowsDoNotStopTheUpgradeAndAreReported)
{
    auto c = Conectar();
    for (const ChaveSobreRepetidos &k : kChavesSobreRepetidos) {
        SCOPED_TRACE(k.Tabela);
        const QString tabela = QLatin1String(k.Tabela), chave = QLatin1String(k.Chave);
        const auto indice = [&c, &tabela](const QString &nome) {
            return c->Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                            "DATABASE() AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                                 .arg(tabela, nome))
                       .toInt() > 0;
        };
        // The previous version: without the unique key (nor the later step's
        // index); another index keeps the client's foreign key served.
        c->Exec(
            QStringLiteral("ALTER TABLE %1 ADD INDEX ix_teste_pessoa (idPessoa), DROP INDEX %2%3")
                .arg(tabela, chave,
                     k.IndiceSeguinte ? QStringLiteral(", DROP INDEX ") + QLatin1String(k.IndiceSeguinte) : QString()));
        c->Exec("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (99001, 'PADARIA "
                "REPETIDA', 'J', 'A')");
        for (const QString &sql : k.Apoio)
            c->Exec(sql);
        QList<qint64> ids;
        for (int i = 0; i < 2; ++i) {
            c->Exec(k.Repetida);
            ids << qint64(c->LastInsertId());
        }
        c->Commit();
        Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
        const QString relato = QStringLiteral("Tabela %1 (%2): registros repetidos %3, %4.")
                                   .arg(tabela, QLatin1String(k.Colunas))
                                   .arg(ids[0])
                                   .arg(ids[1]);
        const QStringList m = Executar({relato});
        EXPECT_TRUE(m.value(0).contains("Todos foram mantidos")) << m.join('|').toStdString();
        EXPECT_TRUE(ConexaoOK);
        EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), VersaoTeste) << "the start completed";
        EXPECT_EQ(c->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idPessoa = 99001").arg(tabela)).toInt(), 2);
        EXPECT_FALSE(indice(chave));
        if (k.IndiceSeguinte) {
            EXPECT_TRUE(indice(QLatin1String(k.IndiceSeguinte))) << "the later steps of the upgrade ran";
        }
        EXPECT_EQ(Valor("MYSQL", "CHAVES_ADIADAS"), chave);

        // The next start, of the same version, tries the key again and says so again.
        Executar({relato});
        EXPECT_TRUE(ConexaoOK);
        EXPECT_FALSE(indice(chave));

        // Mended: the start after adds the key, quietly.
        c->Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(tabela, QLatin1String(k.ColunaId)).arg(ids[1]));
        c->Commit();
        EXPECT_TRUE(Executar().isEmpty());
        EXPECT_TRUE(ConexaoOK);
        EXPECT_TRUE(indice(chave));
        EXPECT_TRUE(Valor("MYSQL", "CHAVES_ADIADAS").isEmpty());
        c->Exec(QStringLiteral("ALTER TABLE %1 DROP INDEX ix_teste_pessoa").arg(tabela));
        c->Exec(QStringLiteral("DELETE FROM %1 WHERE idPessoa = 99001").arg(tabela));
        c->Commit();
    }
}

TEST_F(ChkBanco, SecondaryServerWithOlderSchemaWaitsForTheMainOne)
{
    Configuracao("MYSQL", "IDSERV", "2");
    Configuracao("MYSQL", "QTDESERV", "2");
    Configuracao("MYSQL", "VERSAO_BD", "1");
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    // On a node of a cluster, which replicates schema changes by itself, the
    // synchronisation stays off and the start says so.
    const bool cluster = Conectar()->IsClusterNode();
    QStringList esperadas;
    if (cluster)
        esperadas << "O servidor faz parte de um cluster MariaDB Galera, que replica sozinho as alterações da "
                     "estrutura do banco de dados: a sincronização entre servidores (QTDESERV = 2) fica desligada.";
    esperadas << "Versão atualizada.\rAguarde a atualização do servidor principal.";
    const QStringList m = Executar(esperadas);
    EXPECT_TRUE(m.value(m.size() - 1).startsWith("Banco Online")) << m.join(" | ").toStdString();
    EXPECT_FALSE(ConexaoOK);
    EXPECT_EQ(ConfigIni->Sincronizar(), !cluster);            // two servers: synchronisation on
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), "2.0.0.3"); // nothing upgraded
    ApagarConfiguracao("MYSQL", "IDSERV");
    ApagarConfiguracao("MYSQL", "QTDESERV");
    Configuracao("MYSQL", "VERSAO_BD", QString::number(VersaoBDSistema));
}

TEST_F(ChkBanco, AnotherMachineHoldingTheLockEndsTheStart)
{
    schematest::OutraEstacao outra(Conectar(), "OUTRA-MAQUINA");
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    Executar({"O Banco de dados está sendo atualizado por outra máquina por favor tente novamente mais tarde"});
    EXPECT_FALSE(ConexaoOK);
    EXPECT_TRUE(dm->TerminacaoSolicitada());
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), "2.0.0.3"); // the schema was left alone
}

// A workstation that died holding the lock: the next one to start takes it
// over (and says so in the log) instead of being shut out for good.
TEST_F(ChkBanco, WorkstationThatDiedHoldingTheLockDoesNotShutTheOthersOut)
{
    schematest::OutraEstacao outra(Conectar(), "OUTRA-MAQUINA");
    outra.Morrer();
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    EXPECT_TRUE(Executar().isEmpty());
    EXPECT_TRUE(ConexaoOK);
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), VersaoTeste);
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM block").toInt(), 0);
    EXPECT_TRUE(Log().contains("OUTRA-MAQUINA")) << Log().toStdString();
}

// The choice is put to the operator only when there is one: with the one file
// nothing is shown; with two, cancelling ends the start without connecting.
TEST_F(ChkBanco, CancelledChoiceEndsWithoutConnecting)
{
    int mostrada = 0;
    dm->ExibirSelecao = [&mostrada](TfrmSelecaoEmpresa &) {
        ++mostrada;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Executar().isEmpty());
    EXPECT_EQ(mostrada, 0);
    EXPECT_TRUE(ConexaoOK);

    dm = NovoDM1();
    dm->ExibirSelecao = [&mostrada](TfrmSelecaoEmpresa &) {
        ++mostrada;
        return int(QDialog::Rejected);
    };
    const QString outra = os::ProgramFolder() + CodigoModulo + "_outra.cfgx";
    ASSERT_TRUE(QFile::copy(ArquivoConfig, outra));
    EXPECT_TRUE(Executar().isEmpty());
    QFile::remove(outra);
    EXPECT_EQ(mostrada, 1);
    EXPECT_FALSE(ConexaoOK);
    EXPECT_FALSE(dm->FDConnection->Connected());
}

TEST_F(ChkBanco, UnreachableServerIsReportedAndEndsTheProgram)
{
    OutraInstalacao outra(testsupport::TestServer().User, testsupport::TestServer().Password, 1);
    dm = NovoDM1();
    dm->ExibirSelecao = ConfirmarSelecao;
    const QStringList m = Executar({"Erro na conexão.\rNão foi possivel se conectar ao servidor."});
    EXPECT_TRUE(m.value(0).startsWith("MySQL - ")) << m.value(0).toStdString();
    EXPECT_FALSE(ConexaoOK);
    EXPECT_TRUE(dm->TerminacaoSolicitada());
}

// An account that may read but not change the schema cannot upgrade it.
TEST_F(ChkBanco, GrantsWithoutUpgradeRightsRefuse)
{
    const QString banco = Primeiro().Banco;
    const QString leitor = testsupport::ContaDoProcesso(QStringLiteral("dm1leitor"));
    {
        auto s = testsupport::TestDatabase::ConnectServer();
        s->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(leitor));
        s->Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'leitura1'").arg(leitor));
        s->Exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'%'").arg(banco, leitor));
        s->Commit();
    }
    qputenv("ESCRITORIO_DB_NAME", banco.toUtf8());
    OutraInstalacao outra(leitor, "leitura1", testsupport::TestServer().Port);
    dm = NovoDM1();
    dm->ExibirSelecao = ConfirmarSelecao;
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    Executar({"O Usuário não tem permissões necessárias para Atualizar o Banco de dados"});
    EXPECT_FALSE(ConexaoOK);
    EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), "2.0.0.3");
    testsupport::TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP USER '%1'@'%'").arg(leitor));
}

// A failed schema run says what failed (not a connection error) and leaves
// no lock behind for the other workstations.
TEST_F(ChkBanco, FailedUpgradeReportsItsOwnErrorAndReleasesTheLock)
{
    {
        auto c = Conectar();
        c->Exec("DROP TABLE mala_direta");
        c->Exec("CREATE VIEW mala_direta AS SELECT 1 AS idMalaDireta");
        c->Commit();
    }
    Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
    const QStringList m = Executar({"Erro na atualização do banco de dados.\r"});
    EXPECT_TRUE(m.value(0).contains("mala_direta")) << m.value(0).toStdString();
    EXPECT_FALSE(m.value(0).contains("Erro na conexão"));
    EXPECT_FALSE(ConexaoOK);
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM block").toInt(), 0);

    Conectar()->Exec("DROP VIEW mala_direta");
    dm = NovoDM1();
    dm->ExibirSelecao = ConfirmarSelecao;
    EXPECT_TRUE(Executar().isEmpty()); // the next start repairs it
    EXPECT_TRUE(ConexaoOK);
}

// With automatic backup on, an account holding exactly the checked rights
// (getId was created by another account, so its text is not theirs to read)
// upgrades with a dump that leaves the routines out, and the log says so.
TEST_F(ChkBanco, AccountWithTheCheckedRightsUpgradesAfterItsDump)
{
    const QString restrita = testsupport::ContaDoProcesso(QStringLiteral("dm1restrita"));
    CriarContaRestrita(restrita, "restrita1");
    qputenv("ESCRITORIO_DB_NAME", Primeiro().Banco.toUtf8());
    {
        OutraInstalacao outra(restrita, "restrita1", testsupport::TestServer().Port);
        dm = NovoDM1();
        dm->ExibirSelecao = ConfirmarSelecao;
        Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
        EXPECT_TRUE(Executar().isEmpty());
        EXPECT_TRUE(ConexaoOK);
        EXPECT_TRUE(ConfigIni->BackupAutomatico());
        EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), VersaoTeste);
        QFile f(os::ProgramFolder() + "Backup/" + Primeiro().Banco + "_v10.sql");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dump = f.readAll();
        EXPECT_TRUE(dump.contains("CREATE TABLE `setores`"));
        EXPECT_FALSE(dump.contains("FUNCTION `getId`"));
        EXPECT_TRUE(Log().contains("sem as funções")) << Log().toStdString();
    }
    testsupport::TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP USER '%1'@'%'").arg(restrita));
}

// A dump that still fails before the upgrade is put to the operator: No stops
// this start, Yes upgrades without it.
TEST_F(ChkBanco, FailedDumpBeforeTheUpgradeAsksTheOperator)
{
    for (const bool atualizar : {false, true}) {
        SCOPED_TRACE(atualizar);
        const testsupport::ServerParams p = testsupport::TestServer();
        OutraInstalacao outra(p.User, p.Password, p.Port);
        QFile bloqueia(os::ProgramFolder() + "Backup"); // no folder can be made there
        ASSERT_TRUE(bloqueia.open(QIODevice::WriteOnly));
        bloqueia.close();
        dm = NovoDM1();
        dm->ExibirSelecao = ConfirmarSelecao;
        Configuracao(CodigoModulo, "VERSAOATUAL", "2.0.0.3");
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage("Deseja atualizar o banco de dados mesmo sem o backup?",
                              atualizar ? ui::IdYes : ui::IdNo);
        if (!atualizar)
            prompts.ExpectMessage("Erro na atualização do banco de dados.");
        dm->ChkBanco();
        EXPECT_EQ(ConexaoOK, atualizar);
        EXPECT_EQ(Valor(CodigoModulo, "VERSAOATUAL"), atualizar ? VersaoTeste : QString("2.0.0.3"));
        EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM block").toInt(), 0);
    }
}
