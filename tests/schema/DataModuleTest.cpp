#include "EsperaOperador.h"
#include "PartidaTeste.h"
#include "PonteCortada.h"
#include "SchemaTestSupport.h"
#include "ScriptedPrompts.h"
#include "ServidorProprio.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UAmbienteAtualizacao.h"
#include "UAplicacao.h"
#include "UCatalogo.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UTabela.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace partida;

namespace
{

class DataModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Primeiro().ConexaoOK) << Primeiro().Mensagens.join('|').toStdString();
        dm = NovoDM1();
        dm->FDConnection->Params() = dmConn().Params();
        dm->FDConnection->Connect();
    }
    void TearDown() override
    {
        dm->FDConnection->Rollback();
        RestaurarAmbienteAtualizacao();
    }
    static data::Connection &dmConn()
    {
        static std::unique_ptr<data::Connection> c = Conectar();
        return *c;
    }
    // The data module on a private server's database "escritorio" while the
    // guard lives; then back on the suite's server, before that one goes.
    [[nodiscard]] auto NoServidorProprio(const testsupport::ServidorProprio &servidor)
    {
        dm->FDConnection->Disconnect();
        servidor.Configurar(*dm->FDConnection, "escritorio");
        dm->FDConnection->Connect();
        return qScopeGuard([this] {
            dm->FDConnection->Disconnect();
            dm->FDConnection->Params() = dmConn().Params();
            dm->FDConnection->Connect();
        });
    }
    // Runs statements on a connection of the test and commits them.
    static void Rodar(const QStringList &sqls)
    {
        auto c = Conectar();
        for (const QString &s : sqls)
            c->Exec(s);
        c->Commit();
    }
    // A sector saved and committed on the data module's session, found from
    // another session and removed again.
    void SalvarSetor(const QString &nome)
    {
        data::Query *q = dm->zqSetores;
        q->Append();
        q->FieldByName("nome")->SetAsString(nome);
        q->Post();
        dm->FDConnection->Commit();
        EXPECT_EQ(
            Conectar()->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(nome)).toInt(), 1);
        Rodar({QStringLiteral("DELETE FROM setores WHERE nome = '%1'").arg(nome)});
    }
    // The data module moved to the second workstation's server (node 2 of
    // the cluster), its sectors open there.
    data::Query *SetoresNoSegundoNo()
    {
        dm->FDConnection->Disconnect();
        dm->FDConnection->SetParam("Server", testsupport::SecondServer().Host);
        dm->FDConnection->SetParam("Port", QString::number(testsupport::SecondServer().Port));
        dm->FDConnection->Connect();
        dm->zqSetores->Open();
        return dm->zqSetores;
    }
    static QStringList Nomes(const data::Query *q)
    {
        QStringList s;
        for (const auto &f : q->Fields())
            s << f->FieldName();
        return s;
    }

    TDM1 *dm = nullptr;
};

} // namespace

// Every dataset opens on the fresh schema with exactly its declared fields.
TEST_F(DataModule, EveryDatasetOpensWithItsFieldsInOrder)
{
    ASSERT_EQ(dm->Consultas().size(), 55);
    for (data::Query *q : dm->Consultas()) {
        SCOPED_TRACE(q->Name().toStdString());
        const QStringList antes = Nomes(q);
        for (const auto &p : q->Params())
            p->SetAsInteger(1);
        ASSERT_NO_THROW(q->Open());
        EXPECT_EQ(Nomes(q), antes);
        EXPECT_EQ(q->SQL().size(), 9);
        q->Close();
    }
}

// A sample of the declared fields: component names, labels, visibility, masks, kinds.
TEST_F(DataModule, PersistentFieldsCarryLabelsMasksAndFlags)
{
    struct Caso {
        const char *componente, *rotulo;
        bool visivel;
        const char *mascara;
        bool calculado, moeda;
    };
    const Caso casos[] = {
        {"zqPessoasidPessoa", "ID", true, "", false, false},
        {"zqEmpresarazaoSocial", "Razão Social", true, "", false, false},
        {"zqEmpresacnpj", "CNPJ", true, "00\\.000\\.000\\\\0000\\-00;0;_", false, false},
        {"zqEmpresaie", "Ins. Estatual", true, "", false, false},
        {"zqPessoasdtNascimento", "dtNascimento", false, "!99/99/9999;1;_", false, false},
        {"zqEmpresatel", "Telefone", true, "!\\(99\\)0000\\-0000;0;_", false, false},
        {"zqProtocolosTipoDesc", "Status", true, "", true, false},
        {"zqRequerimentosTipoDesc", "TipoDesc", false, "", true, false},
        {"zqFaturamentoMensalLucro", "Lucro", true, "", true, true},
        {"zqSociosvCapital", "Capital $", true, "", false, true},
        {"zqParcelamentosdtParcelamento", "Dt. Parcelamento", true, "!99/99/9999 !90:00:00;1;_", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.componente);
        data::Field *f = dm->Campo(c.componente);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Name(), QString::fromUtf8(c.componente));
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(f->Visible(), c.visivel);
        EXPECT_EQ(f->EditMask(), QString::fromUtf8(c.mascara));
        EXPECT_EQ(f->Calculated(), c.calculado);
        EXPECT_EQ(f->IsCurrency(), c.moeda);
    }
    EXPECT_EQ(dm->Campo("zqSetoresnome")->Size(), 25); // sizes as the columns declare them
    EXPECT_TRUE(dm->Campo("zqSetoresnome")->Required());
    // The permit's key is written before the post, from getId.
    EXPECT_FALSE(dm->Campo("zqAlvaraIBAMAidAlvara")->ReadOnly());
    EXPECT_EQ(dm->zqAlvaraIBAMA->SQL().at(4), "WHERE a.tipoAlvara = 4");
}

// Calculated texts, from rows of the real tables.
TEST_F(DataModule, CalculatedFieldsTurnCodesIntoTexts)
{
    // The rows below and nothing else, children first; also before, after a run that stopped midway.
    const QStringList apagar = {"DELETE FROM senhas WHERE idPessoa = 901",
                                "DELETE FROM impostos_gerados WHERE idImpostoGerado = 901",
                                "DELETE FROM impostos WHERE idImposto IN (901, 902)",
                                "DELETE FROM faturamento_mensal WHERE idEmpresa = 901",
                                "DELETE FROM parcelamentos WHERE idParcelamento IN (901, 902)",
                                "DELETE FROM tipo_parcelamento WHERE idTipoParcelamento = 901",
                                "DELETE FROM protocolos_historico WHERE idProtocolosHistorico IN (901, 902, 903)",
                                "DELETE FROM protocolos WHERE idProtocolo IN (901, 902)",
                                "DELETE FROM pessoas WHERE idPessoa = 901",
                                "DELETE FROM acesso_operadores WHERE idOperador = 901"};
    Rodar(apagar);
    const auto limpar = qScopeGuard([&] {
        dm->FDConnection->Rollback();
        Rodar(apagar);
    });
    const QString senha = Criptografar("segredo1", ChaveCripto, 2);
    Rodar(
        {"INSERT INTO acesso_operadores (idOperador, nomeExibicao, login, senha) VALUES (901, 'Ana', 'ana', 'x')",
         "INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (901, 'Cliente Um', 'J', 'A')",
         "INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, competencia, tipo) VALUES "
         "(901, 901, 901, '2026-01-01', 'M'), (902, 901, 901, '2026-01-01', 'M')",
         // Two rows with the same time stamp: the higher id is the latest.
         "INSERT INTO protocolos_historico (idProtocolosHistorico, idProtocolo, idOperador, dtHrRegistro, tipo) VALUES "
         "(901, 901, 901, '2026-02-01 10:00:00', 1), (903, 901, 901, '2026-02-02 10:00:00', 6), "
         "(902, 901, 901, '2026-02-02 10:00:00', 4)",
         "INSERT INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES (901, 'Ordinário')",
         "INSERT INTO parcelamentos (idParcelamento, idPessoa, idTipoParcelamento, situacao, dtParcelamento) "
         "VALUES (901, 901, 901, 'a', '2026-01-05 08:00:00'), (902, 901, 901, 'x', '2026-01-05 08:00:00')",
         "INSERT INTO faturamento_mensal (idEmpresa, mesCompetencia, vCompras, vVendas, vServicos, vSefaz, "
         "vContabilidade) VALUES (901, '2026-03-01', 100.10, 250.25, 10.01, 50, 40)",
         "INSERT INTO impostos (idImposto, nome, intervaloCompetencia) VALUES (901, 'ISS', 3), (902, 'X', 5)",
         "INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio) VALUES "
         "(901, 901, 901, '2026-04-01')",
         "INSERT INTO senhas (idPessoa, idSenha, descricao, senha) VALUES (901, 1, 'Portal', '" + senha + "')"});

    dm->zqProtocolos->Open();
    ASSERT_TRUE(dm->zqProtocolos->Locate("idProtocolo", 901));
    EXPECT_EQ(dm->zqProtocolos->FieldByName("TipoDesc")->AsString(), "Entregue");
    EXPECT_EQ(dm->zqProtocolos->FieldByName("RazaoSocial")->AsString(), "Cliente Um");
    ASSERT_TRUE(dm->zqProtocolos->Locate("idProtocolo", 902));
    EXPECT_TRUE(dm->zqProtocolos->FieldByName("statusAtual")->IsNull());
    EXPECT_EQ(dm->zqProtocolos->FieldByName("TipoDesc")->AsString(), "");

    dm->zqPessoas->Open();
    ASSERT_TRUE(dm->zqPessoas->Locate("idPessoa", 901));
    dm->zqParcelamentos->Open();
    dm->zqParcelamentos->SetIndexFieldNames("idParcelamento");
    dm->zqParcelamentos->First();
    EXPECT_EQ(dm->zqParcelamentos->FieldByName("SituacaoParc")->AsString(), "Ativo");
    dm->zqParcelamentos->Next();
    EXPECT_EQ(dm->zqParcelamentos->FieldByName("SituacaoParc")->AsString(), "");
    dm->zqSenhas->Open();
    EXPECT_EQ(dm->zqSenhas->FieldByName("senhaUsuario")->AsString(), "segredo1");
    EXPECT_EQ(dm->zqSenhas->FieldByName("senha")->AsString(), senha);

    dm->zqFaturamentoMensal->Open();
    EXPECT_EQ(dm->zqFaturamentoMensal->FieldByName("Lucro")->AsCurrency(), Currency::FromRaw(1601600));
    EXPECT_EQ(dm->zqFaturamentoMensal->FieldByName("Competencia")->AsString(), "03/2026");
    EXPECT_EQ(dm->zqFaturamentoMensal->FieldByName("Situacao")->AsString(), "VERIFICAR");

    dm->zqImpostos->Open();
    ASSERT_TRUE(dm->zqImpostos->Locate("idImposto", 901));
    EXPECT_EQ(dm->zqImpostos->FieldByName("Competencia")->AsString(), "TRIMESTRAL");
    ASSERT_TRUE(dm->zqImpostos->Locate("idImposto", 902));
    EXPECT_EQ(dm->zqImpostos->FieldByName("Competencia")->AsString(), "");

    dm->zqImpostosGerados->Open();
    ASSERT_TRUE(dm->zqImpostosGerados->Locate("idImpostoGerado", 901));
    EXPECT_EQ(dm->zqImpostosGerados->FieldByName("CompInicioTexto")->AsString(), "04/2026");
    EXPECT_EQ(dm->zqImpostosGerados->FieldByName("CompFimTexto")->AsString(), "12/1899");
}

// A new record takes its key from getId; a stale key refused as a duplicate
// is replaced by a fresh one and the post goes through.
TEST_F(DataModule, PostTakesKeyFromGetIdAndRetriesDuplicates)
{
    data::Query *q = dm->zqSetores;
    q->Open();
    q->Append();
    q->FieldByName("nome")->SetAsString("Fiscal");
    q->Post();
    const qint64 id = q->FieldByName("idSetor")->AsLargeInt();
    EXPECT_GT(id, 0);
    dm->FDConnection->Commit();

    q->Append();
    q->FieldByName("idSetor")->SetAsLargeInt(id); // what a second workstation's getId may have answered
    q->FieldByName("nome")->SetAsString("Pessoal");
    q->Post();
    EXPECT_NE(q->FieldByName("idSetor")->AsLargeInt(), id);
    EXPECT_EQ(dm->PrimaryViolationCount, 0);
    dm->FDConnection->Commit();
    auto c = Conectar();
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM setores WHERE nome IN ('Fiscal', 'Pessoal')").toInt(), 2);
    c->Exec("DELETE FROM setores WHERE nome IN ('Fiscal', 'Pessoal')");
    c->Commit();

    const QString log = PastaLog() + "PostError " + QDate::currentDate().toString("yyyy_MM_dd") + ".txt";
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(f.readAll()).contains("setores: ")) << log.toStdString();
}

// Five duplicates in a row: five log lines, four retries, then the error.
TEST_F(DataModule, DuplicateIsRetriedFourTimesAtMost)
{
    const QString log = PastaLog() + "PostError " + QDate::currentDate().toString("yyyy_MM_dd") + ".txt";
    QFile::remove(log);
    data::Query *q = dm->zqSetores;
    q->Open();
    q->Append();
    const data::DbError dup(data::errors::DupEntry, "Duplicate entry '5' for key 'PRIMARY'");
    QList<data::DataAction> acoes;
    for (int i = 0; i < 5; ++i) {
        data::DataAction a = data::DataAction::Fail;
        dm->SetoresPostError(*q, dup, a);
        acoes << a;
    }
    q->Cancel();
    using A = data::DataAction;
    EXPECT_EQ(acoes, (QList<A>{A::Retry, A::Retry, A::Retry, A::Retry, A::Fail}));
    EXPECT_EQ(dm->PrimaryViolationCount, 0);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()).count("Duplicate entry"), 5);

    // Any other error reaches the operator at once.
    data::DataAction a = data::DataAction::Fail;
    dm->SetoresPostError(*q, std::runtime_error("Data too long"), a);
    EXPECT_EQ(a, data::DataAction::Fail);
}

// Two workstations posting at once never lose a record to a key collision.
TEST_F(DataModule, RacingSessionsNeverCollide)
{
    constexpr int porSessao = 25;
    QStringList mensagens;
    std::mutex trava;
    auto trabalhar = [&](int sessao, int *erros) {
        TDM1 local;
        local.FDConnection->Params() = dmConn().Params();
        local.FDConnection->Connect();
        data::Query *q = local.zqFeriados;
        q->Open();
        for (int i = 0; i < porSessao; ++i) {
            try {
                q->Append();
                q->FieldByName("descricao")->SetAsString(QStringLiteral("corrida %1-%2").arg(sessao).arg(i));
                q->Post();
                local.FDConnection->Commit();
            } catch (const std::exception &e) {
                ++*erros;
                std::lock_guard<std::mutex> g(trava);
                mensagens << MensagemErro(e);
                local.FDConnection->Rollback();
            }
        }
    };
    int e1 = 0, e2 = 0;
    std::thread t1(trabalhar, 1, &e1), t2(trabalhar, 2, &e2);
    t1.join();
    t2.join();
    EXPECT_EQ(e1 + e2, 0) << mensagens.join('|').toStdString();
    auto c = Conectar();
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM feriados WHERE descricao LIKE 'corrida %'").toInt(), 2 * porSessao);
    c->Exec("DELETE FROM feriados WHERE descricao LIKE 'corrida %'");
    c->Commit();
}

TEST_F(DataModule, RequiredFieldIsNamedByItsLabel)
{
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage("O campo Nome está vazio!");
    dm->zqSetores->Open();
    dm->zqSetores->Append();
    EXPECT_FALSE(sttSalvar(*dm->zqSetores));
    dm->zqSetores->Cancel();
}

// A refused save is undone before the operator reads why: what the save had
// already written (here its serialisation row) does not wait on the message,
// which the watch over the data module's connection would fail.
TEST_F(DataModule, RefusedSaveIsUndoneBeforeItsMessage)
{
    Rodar({"DELETE FROM cnaes WHERE idCnae = 9990901",
           "INSERT INTO cnaes (idCnae, descricao) VALUES (9990901, 'EXISTENTE')"});
    const auto limpar = qScopeGuard([] { Rodar({"DELETE FROM cnaes WHERE idCnae = 9990901"}); });
    struct Caso {
        const char *mensagem;
        data::Query *q;
        std::function<void(data::Query &)> digitar;
    };
    const Caso casos[] = {
        {"Já existe um registro com esse código.", dm->zqCnaes,
         [](data::Query &q) {
             q.FieldByName("idCnae")->SetAsInteger(9990901);
             q.FieldByName("descricao")->SetAsString("OUTRA");
         }},
        {"Campo dtFeriado: '10000-01-01' não é uma data válida.", dm->zqFeriados,
         [](data::Query &q) {
             q.FieldByName("descricao")->SetAsString("DATA FORA");
             q.FieldByName("dtFeriado")->SetValue(QDate(10000, 1, 1));
         }},
        {"O campo Nome está vazio!", dm->zqSetores, [](data::Query &) {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        testsupport::ScriptedPrompts prompts;
        data::Connection &conexao = *dm->FDConnection;
        data::Transaction transacao(conexao);
        data::Serializar(conexao, "teste.gravacao.recusada");
        c.q->Open();
        c.q->Append();
        c.digitar(*c.q);
        prompts.ExpectMessage(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(sttSalvar(*c.q));
        EXPECT_FALSE(conexao.InTransaction());
        EXPECT_EQ(conexao.Scalar("SELECT COUNT(*) FROM serializacao WHERE chave = 'teste.gravacao.recusada'").toInt(),
                  0);
        EXPECT_EQ(c.q->State(), data::DataSetState::Insert) << "what was typed stays for another try";
        c.q->Cancel();
    }
}

// Another machine holding the lock: the connection is refused and the program asked to end.
TEST_F(DataModule, LockHeldElsewhereRefusesTheConnection)
{
    auto outra = std::make_unique<schematest::OutraEstacao>(Conectar(), "OUTRA-MAQUINA");
    ConexaoOK = true;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(
            "O Banco de dados está sendo atualizado por outra máquina por favor tente novamente mais tarde");
        dm->FDConnection->Disconnect();
        dm->FDConnection->Connect();
        EXPECT_EQ(prompts.Shown().value(0).Caption.left(29), "Atualização do banco de dados");
    }
    EXPECT_FALSE(dm->FDConnection->Connected());
    EXPECT_FALSE(dm->FDConnection->AutoReconnect());
    EXPECT_FALSE(ConexaoOK);
    EXPECT_TRUE(dm->TerminacaoSolicitada());
    outra.reset();
    Rodar({"DELETE FROM block"});
    dm->FDConnection->Connect(); // this machine alone: allowed again
    EXPECT_TRUE(dm->FDConnection->Connected());
    ConexaoOK = true;
}

// A dropped session: the operator is asked and Retry connects again.
TEST_F(DataModule, LostConnectionAsksAndReconnects)
{
    dm->FDConnection->SetAutoReconnect(false);
    const auto id = dm->FDConnection->ThreadId();
    Conectar()->Exec(QStringLiteral("KILL %1").arg(id));
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    try {
        dm->FDConnection->Scalar("SELECT 1");
    } catch (const std::exception &) {
        // the statement itself is lost with the session
    }
    EXPECT_TRUE(dm->FDConnection->Connected());
    EXPECT_NE(dm->FDConnection->ThreadId(), id);
    EXPECT_EQ(dm->FDConnection->Scalar("SELECT 1").toInt(), 1);
}

// Five records posted, the session dies (another workstation's update kills it),
// a sixth posted: the post fails, and nothing of the lost transaction is
// written on the new session, not even the sixth record.
TEST_F(DataModule, SaveAfterALostConnectionKeepsNothingOfTheLostTransaction)
{
    data::Query *q = dm->zqSetores;
    q->Open();
    for (int i = 1; i <= 5; ++i) {
        q->Append();
        q->FieldByName("nome")->SetAsString(QStringLiteral("Perdido %1").arg(i));
        q->Post();
    }
    testsupport::KillSession(dm->FDConnection->ThreadId());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
        q->Append();
        q->FieldByName("nome")->SetAsString("Perdido 6");
        try {
            q->Post();
            ADD_FAILURE() << "the post must fail";
        } catch (const data::DbError &e) {
            EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code())) << e.Code();
        }
        EXPECT_THROW(dm->FDConnection->Commit(), data::DbError);
    }
    q->Cancel();
    dm->FDConnection->Rollback();
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM setores WHERE nome LIKE 'Perdido %'").toInt(), 0);

    // Rolled back, the operator saves again on the new session.
    SalvarSetor("Depois");
}

// Cancel on the prompt ends the operation: no reconnection behind the operator's back.
TEST_F(DataModule, CancelOnTheLostConnectionPromptDoesNotReconnect)
{
    testsupport::KillSession(dm->FDConnection->ThreadId());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdCancel);
        prompts.ExpectMessage("Aguarde aplicação ser finalizada");
        EXPECT_THROW(dm->FDConnection->Scalar("SELECT 1"), data::DbError);
    }
    EXPECT_FALSE(dm->FDConnection->Connected());
    EXPECT_TRUE(dm->TerminacaoSolicitada());

    // Had the program gone on, the next action asks again.
    ui::VoltouAoOperador();
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    EXPECT_EQ(dm->FDConnection->Scalar("SELECT 1").toInt(), 1);
}

// A workstation that opened the client list (and its partners, refreshed as
// the list moves), had a look-up refused, and then sits idle holds no table:
// a new version's structure change from another session goes through at
// once. A read made inside a pending save leaves the save whole, to be
// rolled back.
TEST_F(DataModule, IdleWorkstationHoldsNoTableAndAReadKeepsThePendingSave)
{
    Rodar({"INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (951, 'Leitura Um', 'J', 'A'), "
           "(952, 'Leitura Dois', 'J', 'A')"});
    auto limpa = qScopeGuard([] { Rodar({"DELETE FROM pessoas WHERE idPessoa IN (951, 952)"}); });
    dm->zqPessoas->Open();
    dm->zqSocios->Open();
    ASSERT_TRUE(dm->zqPessoas->Locate("idPessoa", 952));
    EXPECT_THROW(dm->FDConnection->Query("SELECT p.colunaQueNaoExiste FROM pessoas p WHERE p.idPessoa = 951"),
                 data::DbError);

    auto outra = Conectar();
    outra->Exec("SET SESSION lock_wait_timeout = 1");
    try {
        outra->Exec("ALTER TABLE pessoas ADD COLUMN colunaNovaLeitura INT NULL");
        outra->Exec("ALTER TABLE pessoas DROP COLUMN colunaNovaLeitura");
    } catch (const data::DbError &e) {
        ADD_FAILURE() << "the structure change waited on the idle workstation: " << e.Message().toStdString();
    }
    dm->zqSocios->Close();
    dm->zqPessoas->Close();

    data::Query *q = dm->zqSetores;
    q->Open();
    q->Append();
    q->FieldByName("nome")->SetAsString("Setor da leitura");
    q->Post();
    dm->zqPessoas->Open();
    ASSERT_TRUE(dm->zqPessoas->Locate("idPessoa", 951));
    q->Refresh();
    EXPECT_TRUE(dm->FDConnection->InTransaction());
    dm->FDConnection->Rollback();
    EXPECT_EQ(Conectar()->Scalar("SELECT COUNT(*) FROM setores WHERE nome = 'Setor da leitura'").toInt(), 0)
        << "no read committed the save";
}

TEST_F(DataModule, DisplayWidthGrowsToTheLabelOnce)
{
    data::Field *f = dm->Campo("zqSetoresidSetor"); // "ID": already wide enough
    data::Field *g = dm->Campo("zqProtocolosultimoRegistro");
    const int antes = f->DisplayWidth();
    g->SetDisplayWidth(3);
    dm->CriaUpdateSQL();
    EXPECT_EQ(f->DisplayWidth(), antes);
    EXPECT_EQ(g->DisplayWidth(), QString("Último Registro").size());
    data::Field *oculto = dm->Campo("zqPessoastpCliente");
    oculto->SetDisplayWidth(1);
    dm->CriaUpdateSQL();
    EXPECT_EQ(oculto->DisplayWidth(), 1); // hidden fields keep their width
}

namespace
{

// Two clients' worlds: in world W every integer column of every table holds W,
// so each join and each master-detail link stays inside its world.
constexpr qlonglong kMundos[] = {900001, 900002};

bool Inteiro(TTipo t)
{
    return t == TTipo::tpInteger || t == TTipo::tpBigInt || t == TTipo::tpSmallInt;
}

// The rows of both worlds, written past the checks (and removed by the destructor).
class Mundos
{
public:
    Mundos()
    {
        m_c = Conectar();
        m_c->Exec("SET SESSION sql_mode = '', foreign_key_checks = 0");
        for (const auto &t : TodasAsTabelas()) {
            QStringList colunas, textos; // key columns of text get the world's number as text
            for (const TCampo *c : t->Campos) {
                if (Inteiro(c->Tipo))
                    colunas << "`" + c->Nome + "`";
                else if (c->ChavePrimaria)
                    textos << "`" + c->Nome + "`";
            }
            if (colunas.isEmpty())
                continue;
            m_tabelas << qMakePair(t->Nome, colunas.first());
            for (const qlonglong w : kMundos) {
                QStringList valores;
                for (int i = 0; i < colunas.size() + textos.size(); ++i)
                    valores << QString::number(w);
                m_c->Exec(QString("INSERT INTO `%1` (%2) VALUES (%3)")
                              .arg(t->Nome, (colunas + textos).join(','), valores.join(',')));
            }
        }
        m_c->Commit();
    }
    ~Mundos()
    {
        for (const auto &[tabela, coluna] : m_tabelas)
            m_c->Exec(
                QString("DELETE FROM `%1` WHERE %2 IN (%3, %4)").arg(tabela, coluna).arg(kMundos[0]).arg(kMundos[1]));
        m_c->Commit();
    }

private:
    std::unique_ptr<data::Connection> m_c;
    QList<QPair<QString, QString>> m_tabelas;
};

// Puts the dataset (and its masters, from the top) on the world's record.
void Posicionar(data::Query &q, qlonglong w)
{
    static const QHash<QString, QString> chaves = {{"zqPessoas", "idPessoa"},
                                                   {"zqProcessos", "idProcesso"},
                                                   {"zqParcelamentos", "idParcelamento"},
                                                   {"zqParcelamentosImpostos", "idParcelamentoImposto"},
                                                   {"zqProtocolos", "idProtocolo"},
                                                   {"zqProtocolosParcelamentos", "idProtocoloParcelamento"},
                                                   {"zqRequerimentos", "idRequerimento"}};
    if (q.MasterSource())
        Posicionar(*qobject_cast<data::Query *>(q.MasterSource()->GetDataSet()), w);
    if (!q.Active())
        q.Open();
    ASSERT_TRUE(q.Locate(chaves.value(q.Name()), w)) << q.Name().toStdString() << " " << w;
}

} // namespace

// Every detail of the module follows its master: with the master on one
// client's record, the detail holds that client's rows and no other's.
TEST_F(DataModule, EveryDetailFollowsItsMaster)
{
    struct Par {
        const char *detalhe, *mestre, *coluna;
    };
    const Par pares[] = {
        {"zqSociosLucros", "zqPessoas", "idEmpresa"},
        {"zqSocios", "zqPessoas", "idEmpresa"},
        {"zqCnaesPorPessoa", "zqPessoas", "idPessoa"},
        {"zqImpostosPorPessoa", "zqPessoas", "idPessoa"},
        {"zqSenhas", "zqPessoas", "idPessoa"},
        {"zqAditivos", "zqPessoas", "idEmpresa"},
        {"zqDocumentos", "zqPessoas", "idEmpresa"},
        {"zqObrigacoesPorPessoa", "zqPessoas", "idPessoa"},
        {"zqSetoresPorPessoa", "zqPessoas", "idPessoa"},
        {"zqLaudoPAFECF", "zqPessoas", "idPessoa"},
        {"zqEcfs", "zqPessoas", "idPessoa"},
        {"zqParcelamentos", "zqPessoas", "idPessoa"},
        {"zqProcessosItens", "zqProcessos", "idProcesso"},
        {"zqProcessosHistorico", "zqProcessos", "idProcesso"},
        {"zqParcelamentosImpostos", "zqParcelamentos", "idParcelamento"},
        {"zqParcelamentosDebitos", "zqParcelamentosImpostos", "idParcelamentoImposto"},
        {"zqParcelamentosParcela", "zqParcelamentosImpostos", "idParcelamentoImposto"},
        {"zqProtocolosHistorico", "zqProtocolos", "idProtocolo"},
        {"zqImpostosGeradosPorProtocolo", "zqProtocolos", "idProtocolo"},
        {"zqProtocolosParcelamentosHistorico", "zqProtocolosParcelamentos", "idProtocoloParcelamento"},
        {"zqProtocolosParcelamentosGuia", "zqProtocolosParcelamentos", "idProtocoloParcelamento"},
        {"zqRequerimentosItens", "zqRequerimentos", "idRequerimento"},
        {"zqRequerimentosHistorico", "zqRequerimentos", "idRequerimento"},
    };
    Mundos mundos;
    QStringList seguem;
    for (data::Query *q : dm->Consultas())
        if (q->MasterSource())
            seguem << q->Name();
    QStringList declarados;
    for (const Par &p : pares)
        declarados << p.detalhe;
    seguem.sort();
    declarados.sort();
    EXPECT_EQ(seguem, declarados);

    for (const Par &p : pares) {
        SCOPED_TRACE(p.detalhe);
        data::Query *d = dm->Consulta(p.detalhe);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->MasterSource(), nullptr);
        EXPECT_EQ(d->MasterSource()->GetDataSet()->Name(), p.mestre);
        for (const qlonglong w : kMundos) {
            Posicionar(*qobject_cast<data::Query *>(d->MasterSource()->GetDataSet()), w);
            if (!d->Active())
                d->Open();
            QList<qlonglong> valores;
            for (d->First(); !d->Eof(); d->Next())
                valores << d->FieldByName(p.coluna)->AsLargeInt();
            EXPECT_EQ(valores, QList<qlonglong>{w});
        }
        for (data::Query *q : dm->Consultas())
            q->Close();
    }
}

// --- a workstation whose cluster node fails ---------------------------------

namespace
{

// The cluster of the two-workstation turn, with the script that stops and
// starts one of its nodes: set only where the node may stop (the turn runs
// alone on the cluster), else the tests below are skipped.
struct Cluster {
    QString Pasta = qEnvironmentVariable("OFFICE_TEST_CLUSTER_DIR");
    QString Script = qEnvironmentVariable("OFFICE_TEST_DBSERVER");
    bool Presente() const { return testsupport::SecondServerIsAnotherNode() && !Pasta.isEmpty() && !Script.isEmpty(); }
    int No(const char *acao, int no) const
    {
        const QByteArray cmd = QByteArray("'") + Script.toUtf8() + "' " + acao + " '" + Pasta.toUtf8() + "' " +
                               QByteArray::number(no) + " >/dev/null 2>&1";
        return std::system(cmd.constData());
    }
    int Porta(int no) const { return testsupport::PortaDoNo(no, Pasta); }
    // A session on that node with the account and database of aConta.
    std::unique_ptr<data::Connection> Conectar(const data::Connection &aConta, int no) const
    {
        auto c = std::make_unique<data::Connection>();
        c->Params() = aConta.Params();
        c->SetParam("Server", QStringLiteral("127.0.0.1"));
        c->SetParam("Port", QString::number(Porta(no)));
        c->Connect();
        return c;
    }
};

// Node 2's root session, for the server's own settings.
std::unique_ptr<data::Connection> RaizNoDois()
{
    auto c = std::make_unique<data::Connection>();
    const testsupport::ServerParams p = testsupport::SecondServer();
    c->SetParam(QStringLiteral("Server"), p.Host);
    c->SetParam(QStringLiteral("Port"), QString::number(p.Port));
    c->SetParam(QStringLiteral("User_Name"), p.User);
    c->SetParam(QStringLiteral("Password"), p.Password);
    c->Connect();
    return c;
}

// The operator who answers Retry to the lost-server question until the server
// is back; any other message is kept for the test.
class OperadorQueEspera : public testsupport::PerguntasInstaladas
{
public:
    ui::PromptAnswer Ask(const ui::PromptRequest &r) override
    {
        ui::PromptAnswer a;
        if (r.Text.startsWith(QStringLiteral("Não foi possivel conectar com o servidor"))) {
            ++Perguntas;
            a.Button = ui::IdRetry;
        } else {
            Outras << r.Caption + QStringLiteral(": ") + r.Text;
            a.Button = ui::IdOk;
        }
        return a;
    }
    int Perguntas = 0;
    QStringList Outras;
};

} // namespace

// A node that refuses statements (as while it rejoins the cluster) is a server
// that cannot serve yet: the operator gets the lost-server question, the
// retry that meets the node still refusing fails as a lost session does
// (never "another machine is updating the database"), and once the node
// serves again the next save goes through.
TEST_F(DataModule, DoisPostosNoQueAindaNaoAtendeEComoServidorPerdido)
{
    const Cluster cluster;
    if (!cluster.Presente())
        GTEST_SKIP() << "only on the cluster's two-workstation turn";
    data::Query *q = SetoresNoSegundoNo();

    auto raiz = RaizNoDois();
    raiz->Exec("SET GLOBAL wsrep_reject_queries = ALL");
    auto atender = qScopeGuard([&] { raiz->Exec("SET GLOBAL wsrep_reject_queries = NONE"); });
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
        q->Append();
        q->FieldByName("nome")->SetAsString("No que volta");
        try {
            q->Post();
            ADD_FAILURE() << "the node refuses every statement on a table";
        } catch (const data::DbError &e) {
            EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code())) << e.Code();
            EXPECT_TRUE(e.Message().contains("ainda não está pronto")) << e.Message().toStdString();
        }
        q->Cancel();
        dm->FDConnection->Rollback();
    }
    EXPECT_FALSE(dm->TerminacaoSolicitada());

    raiz->Exec("SET GLOBAL wsrep_reject_queries = NONE");
    atender.dismiss();
    ui::VoltouAoOperador(); // the next save is the operator's next action
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    SalvarSetor("No que volta");
}

// Node 2 shut down normally and started again under a workstation that saves
// in a loop: the workstation meets only the lost-server question, the saves
// that fail meanwhile say so in Portuguese, it goes on saving once the node
// is back, and every save it reported done is on all three nodes.
TEST_F(DataModule, DoisPostosNoParadoEReiniciadoSobOPosto)
{
    const Cluster cluster;
    if (!cluster.Presente())
        GTEST_SKIP() << "only on the cluster's two-workstation turn";
    data::Query *q = SetoresNoSegundoNo();

    std::atomic<int> fase{0}; // 1: node 2 stopped; 2: synced again
    int scripts[2] = {-1, -1};
    std::thread reinicio([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        scripts[0] = cluster.No("node-stop", 2);
        fase = 1;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        scripts[1] = cluster.No("node-start", 2);
        fase = 2;
    });
    OperadorQueEspera operador;
    QStringList gravados, erros, ingles;
    int depois = 0;
    const QDeadlineTimer limite(std::chrono::minutes(4));
    for (int i = 0; (fase < 2 || depois < 5) && !limite.hasExpired(); ++i) {
        const QString nome = QStringLiteral("Reinicio %1").arg(i);
        ui::VoltouAoOperador(); // each save is an action of its own
        try {
            q->Append();
            q->FieldByName("nome")->SetAsString(nome);
            q->Post();
            dm->FDConnection->Commit();
            gravados << nome;
            depois += fase == 2;
        } catch (const data::DbError &e) {
            if (!data::Connection::IsConnectionLost(e.Code()) && !data::errors::ServerUnreachable(e.Code()))
                erros << QStringLiteral("[%1] %2").arg(e.Code()).arg(e.Message());
            if (!testsupport::PalavrasEmIngles(MensagemErro(e)).isEmpty())
                ingles << MensagemErro(e);
            if (q->State() != data::DataSetState::Browse)
                q->Cancel();
            dm->FDConnection->Rollback();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    reinicio.join();
    ASSERT_EQ(scripts[0], 0);
    ASSERT_EQ(scripts[1], 0);
    EXPECT_GE(depois, 5) << "the workstation did not carry on";
    EXPECT_GT(operador.Perguntas, 0);
    EXPECT_TRUE(operador.Outras.isEmpty()) << operador.Outras.join('|').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();
    EXPECT_TRUE(ingles.isEmpty()) << ingles.join('|').toStdString();
    EXPECT_FALSE(dm->TerminacaoSolicitada());

    const QString lista = QStringLiteral("'%1'").arg(gravados.join(QStringLiteral("','")));
    for (int no : {1, 2, 3}) {
        data::Connection c;
        c.Params() = dmConn().Params();
        c.SetParam("Port", QString::number(cluster.Porta(no)));
        c.Connect();
        EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome IN (%1)").arg(lista)).toInt(),
                  gravados.size())
            << "node " << no;
    }
    Rodar({"DELETE FROM setores WHERE nome LIKE 'Reinicio %'"});
}

// A workstation on node 3 whose save's answer was lost at its COMMIT asks at
// its next press on node 1 (its node down, or another one named): once the
// old session can no longer commit, node 1 gives the true answer, and no
// session but that one is ever ended, not even one that got its id on node 3
// started again.
TEST_F(DataModule, DoisPostosSabemDaGravacaoPerdidaPorOutroNo)
{
    const Cluster cluster;
    if (!cluster.Presente())
        GTEST_SKIP() << "only on the cluster's two-workstation turn";
    enum class No3 { Parado, MortoEReiniciado, NoAr };
    struct Caso {
        const char *Nome;
        No3 Como;
    };
    const Caso casos[] = {
        {"node 3 stopped", No3::Parado},
        {"node 3 killed and started again", No3::MortoEReiniciado},
        {"node 3 still up", No3::NoAr},
    };
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte(cluster.Porta(3));
    ASSERT_GT(ponte.Porta(), 0);
    // Every workstation logs in with the office's account, which may end its own sessions.
    const auto contar = [](const QString &nome) {
        return Conectar()->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(nome)).toInt();
    };
    auto limpar = qScopeGuard([&] {
        cluster.No("node-start", 3);
        Rodar({"DELETE FROM setores WHERE nome LIKE 'Outro no %'"});
    });
    int n = 0;
    for (const Caso &caso : casos)
        for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
            const bool gravou = corte == Corte::DepoisDaResposta;
            SCOPED_TRACE(caso.Nome);
            SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by node 3");
            const QString nomeA = QStringLiteral("Outro no A%1").arg(++n),
                          nomeB = QStringLiteral("Outro no B%1").arg(n);
            data::Connection a;
            a.Params() = dmConn().Params();
            ponte.Apontar(a);
            // The office's account may read none of the server's own tables.
            testsupport::ContaDoEscritorio conta(a, QStringLiteral("operador_no"));
            QObject salvar;
            a.Exec(QStringLiteral("INSERT INTO setores (nome) VALUES ('%1')").arg(nomeA));
            const unsigned long antigo = a.ThreadId();
            ponte.RecusarLigacoes(true);
            ponte.CortarNoCommitQueGrava(corte);
            EXPECT_THROW(a.Commit(&salvar), data::DbError);
            ASSERT_TRUE(a.CommitUnknown(&salvar));

            // Another workstation's save in progress on node 3, on the old
            // id when the restarted node hands it out again.
            std::unique_ptr<data::Connection> b;
            if (caso.Como == No3::Parado) {
                ASSERT_EQ(cluster.No("node-stop", 3), 0);
            } else {
                if (caso.Como == No3::MortoEReiniciado) {
                    ASSERT_EQ(cluster.No("node-kill", 3), 0);
                    ASSERT_EQ(cluster.No("node-start", 3), 0);
                }
                for (b = cluster.Conectar(a, 3); b->ThreadId() < antigo && caso.Como == No3::MortoEReiniciado;)
                    b = cluster.Conectar(a, 3);
                b->Exec(QStringLiteral("INSERT INTO setores (nome) VALUES ('%1')").arg(nomeB));
            }
            a.SetParam("Server", QStringLiteral("127.0.0.1"));
            a.SetParam("Port", QString::number(cluster.Porta(1)));
            ponte.RecusarLigacoes(false);
            EXPECT_EQ(a.FindOutCommit(&salvar),
                      gravou ? data::Connection::CommitOutcome::Stored : data::Connection::CommitOutcome::NotStored);
            EXPECT_FALSE(a.CommitUnknown(&salvar));
            if (b) {
                EXPECT_NO_THROW(b->Commit()) << "another workstation's save undone";
                EXPECT_EQ(contar(nomeB), 1);
            }
            EXPECT_EQ(contar(nomeA), gravou ? 1 : 0);
            if (caso.Como == No3::Parado) {
                ASSERT_EQ(cluster.No("node-start", 3), 0);
            }
        }
    EXPECT_EQ(ponte.Cortes(), 6);
}

// A workstation's node cut off from the rest of the cluster (out of the
// primary component) between its save's commit mark and COMMIT: the COMMIT,
// and a read that names no table, read as a lost node in Portuguese, never
// as another workstation's lock; the save's outcome is asked, and told truly
// by another node once the cut-off one has left the members, or by that node
// once it is back.
TEST_F(DataModule, DoisPostosNoForaDoGrupoPrincipal)
{
    const Cluster cluster;
    if (!cluster.Presente())
        GTEST_SKIP() << "only on the cluster's two-workstation turn";
    // Node 3's own session, opened while it serves: a node out of the
    // primary component takes no new one, but still answers its settings.
    auto raiz3 = cluster.Conectar(dmConn(), 3);
    raiz3->SetAutoReconnect(false);
    auto raiz1 = cluster.Conectar(dmConn(), 1);
    const auto estado = [](data::Connection &c, const char *variavel) {
        const data::Rows r = c.Query(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(QLatin1String(variavel)));
        return r.IsEmpty() ? QString() : r.Data[0].value(1).toString();
    };
    const auto esperar = [](const std::function<bool()> &pronto) {
        const QDeadlineTimer limite(std::chrono::seconds(90));
        while (!pronto() && !limite.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return pronto();
    };
    const auto isolar = [](data::Connection &c, bool sim) {
        c.Exec(QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=%1'").arg(sim ? 1 : 0));
    };
    const auto deVolta = [&] {
        return estado(*raiz3, "wsrep_ready") == QLatin1String("ON") &&
               estado(*raiz1, "wsrep_cluster_size") == QLatin1String("3");
    };
    auto limpar = qScopeGuard([&] { Rodar({"DELETE FROM setores WHERE nome LIKE 'Fora do grupo %'"}); });
    const auto perdaEmPortugues = [](const data::DbError &e) {
        EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code())) << e.Code() << " " << e.Message().toStdString();
        EXPECT_TRUE(testsupport::PalavrasEmIngles(MensagemErro(e)).isEmpty()) << MensagemErro(e).toStdString();
    };
    testsupport::PonteCortada ponte(cluster.Porta(3));
    ASSERT_GT(ponte.Porta(), 0);
    int n = 0;
    for (const bool deOutroNo : {true, false}) {
        SCOPED_TRACE(deOutroNo ? "asked on node 1" : "asked on node 3 back in the cluster");
        const QString nome = QStringLiteral("Fora do grupo %1").arg(++n);
        data::Connection a;
        a.Params() = dmConn().Params();
        ponte.Apontar(a);
        testsupport::ContaDoEscritorio conta(a, QStringLiteral("operador_fora"));
        const auto devolver = qScopeGuard([&] {
            try {
                isolar(*raiz3, false);
                esperar(deVolta);
            } catch (const data::DbError &e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
        });
        auto leitor = cluster.Conectar(a, 3);
        QObject salvar;
        a.Exec(QStringLiteral("INSERT INTO setores (nome) VALUES ('%1')").arg(nome));
        bool isolado = false;
        ponte.AntesDoCommitQueGrava([&] {
            // On the bridge's thread, while the save waits for its answer.
            auto r = cluster.Conectar(dmConn(), 3);
            isolar(*r, true);
            isolado = esperar([&] { return estado(*r, "wsrep_ready") == QLatin1String("OFF"); });
        });
        try {
            a.Commit(&salvar);
            ADD_FAILURE() << "a node out of the primary component committed";
        } catch (const data::DbError &e) {
            SCOPED_TRACE("the save's commit");
            perdaEmPortugues(e);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("não se sabe ainda"))) << e.Message().toStdString();
        }
        ASSERT_TRUE(isolado);
        ASSERT_TRUE(a.CommitUnknown(&salvar));
        try {
            leitor->Scalar(QStringLiteral("SELECT NOW()"));
            ADD_FAILURE() << "a node out of the primary component answered";
        } catch (const data::DbError &e) {
            SCOPED_TRACE("a read of no table");
            perdaEmPortugues(e);
        }
        try {
            EXPECT_EQ(a.FindOutCommit(&salvar), data::Connection::CommitOutcome::Unknown) << "nothing serves yet";
        } catch (const data::DbError &e) {
            SCOPED_TRACE("asked while nothing serves");
            perdaEmPortugues(e);
        }
        ASSERT_TRUE(a.CommitUnknown(&salvar));

        if (deOutroNo) {
            ASSERT_TRUE(esperar([&] { return estado(*raiz1, "wsrep_cluster_size") == QLatin1String("2"); }));
            a.SetParam("Port", QString::number(cluster.Porta(1)));
        } else {
            isolar(*raiz3, false);
            ASSERT_TRUE(esperar(deVolta));
        }
        EXPECT_EQ(a.FindOutCommit(&salvar), data::Connection::CommitOutcome::NotStored);
        EXPECT_FALSE(a.CommitUnknown(&salvar));
        EXPECT_EQ(
            Conectar()->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(nome)).toInt(), 0);
    }
}

// --- a server that stays down -------------------------------------------------

// The workstation's server stopped under it, and the operator answering
// "Repetir" while it is still down: every path that meets the loss asks the
// question and ends in an error box in Portuguese, the error keeping the code
// of a lost or unreachable server; once the server is started again as the
// README says (its folder only, no port), "Repetir" reaches it on the port the
// workstation was configured with, carries on, and nothing of the lost save
// was stored.
TEST_F(DataModule, ServidorParadoFalaPortuguesEmCadaCaixa)
{
    testsupport::ServidorProprio servidor;
    ASSERT_TRUE(servidor.Disponivel()) << servidor.Erro().toStdString();
    {
        auto raiz = servidor.Conectar();
        raiz->Exec("CREATE DATABASE escritorio");
        raiz->Exec("CREATE TABLE escritorio.setores (idSetor INT PRIMARY KEY, nome VARCHAR(30))");
        raiz->Exec("INSERT INTO escritorio.setores VALUES (1, 'Fiscal')");
        raiz->Commit();
    }
    const auto devolver = NoServidorProprio(servidor);
    data::Query lista;
    lista.SetConnection(dm->FDConnection);
    lista.SetSQLText("SELECT * FROM setores");
    lista.Open();
    dm->FDConnection->Exec("INSERT INTO setores VALUES (2, 'Pessoal')"); // a save not yet committed
    ASSERT_TRUE(servidor.Parar()) << servidor.Erro().toStdString();

    OperadorQueEspera operador;
    const std::pair<const char *, std::function<void()>> caminhos[] = {
        {"the save's commit", [&] { dm->FDConnection->Commit(); }},
        {"the save's rollback", [&] { dm->FDConnection->Rollback(); }},
        {"a list's open",
         [&] {
             lista.Close();
             lista.Open();
         }},
        {"a read", [&] { dm->FDConnection->Scalar("SELECT COUNT(*) FROM setores"); }},
        {"a write", [&] { dm->FDConnection->Exec("INSERT INTO setores VALUES (3, 'Contábil')"); }},
        {"a connection", [&] { dm->FDConnection->Connect(); }},
    };
    for (const auto &[caminho, passo] : caminhos) {
        SCOPED_TRACE(caminho);
        try {
            passo();
        } catch (const data::DbError &e) {
            EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code()) || data::errors::ServerUnreachable(e.Code()))
                << e.Code();
            MostrarErro(e, "Setores");
        }
        ui::VoltouAoOperador(); // each path is an action of its own
    }
    EXPECT_EQ(operador.Perguntas, 4) << "the commit, the open, the read and the write each ask";
    ASSERT_EQ(operador.Outras.size(), 5) << operador.Outras.join('|').toStdString();
    for (const QString &caixa : operador.Outras)
        EXPECT_TRUE(testsupport::PalavrasEmIngles(caixa).isEmpty()) << caixa.toStdString();
    const QString &commit = operador.Outras.first();
    EXPECT_TRUE(commit.contains("foi perdida") && commit.contains("Não há resposta")) << commit.toStdString();

    ASSERT_TRUE(servidor.Iniciar()) << servidor.Erro().toStdString();
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    lista.Close();
    lista.Open();
    EXPECT_EQ(lista.RecordCount(), 1);
    EXPECT_FALSE(dm->TerminacaoSolicitada());
}

// The server away for a whole action: its first statement asks; once the
// operator answered ("Repetir" that found the server still away, or
// "Cancelar"), every later statement of that action fails with the same loss
// without asking again, and the next action asks again. "Cancelar" still asks
// the program to end; "Repetir" with the server back reconnects at once.
TEST_F(DataModule, ServidorParadoPerguntaUmaVezPorAcao)
{
    testsupport::ServidorProprio servidor;
    ASSERT_TRUE(servidor.Disponivel()) << servidor.Erro().toStdString();
    servidor.Conectar()->Exec("CREATE DATABASE escritorio");
    const auto devolver = NoServidorProprio(servidor);
    ASSERT_TRUE(servidor.Parar());
    const QString perdida = QStringLiteral("Não foi possivel conectar com o servidor");
    // The statements of one action, each failing with a lost or unreachable server.
    const auto acao = [&] {
        QStringList erros;
        for (int i = 0; i < 3; ++i) {
            try {
                dm->FDConnection->Scalar("SELECT 1");
                ADD_FAILURE() << "the server is away";
            } catch (const data::DbError &e) {
                EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code()) || data::errors::ServerUnreachable(e.Code()))
                    << e.Code();
                erros << e.Message();
            }
        }
        ui::VoltouAoOperador();
        return erros;
    };
    for (int vez = 0; vez < 2; ++vez) {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(perdida, ui::IdRetry);
        for (const QString &erro : acao())
            EXPECT_TRUE(erro.contains("Não há resposta")) << erro.toStdString();
    }
    EXPECT_FALSE(dm->TerminacaoSolicitada());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(perdida, ui::IdCancel);
        prompts.ExpectMessage("Aguarde aplicação ser finalizada");
        EXPECT_EQ(acao().size(), 3);
    }
    EXPECT_TRUE(dm->TerminacaoSolicitada());

    ASSERT_TRUE(servidor.Iniciar()) << servidor.Erro().toStdString();
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage(perdida, ui::IdRetry);
    EXPECT_EQ(dm->FDConnection->Scalar("SELECT 1").toInt(), 1);
}
