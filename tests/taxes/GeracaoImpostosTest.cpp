// The monthly batch and the delivery protocols on the office database:
// what is written, what a second run writes, and two workstations at once.
#include "ComboBoxEx2.h"
#include "CorteNoCommit.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UGlobais.h"
#include "UImpostos.h"
#include "UProtocolos.h"
#include "UfchImpostos.h"

#include <QPointer>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;

namespace
{

// A sector, an operator and `clientes` active clients from `base` on, each
// with the taxes given as (id, interval, kind, sector); rows of other tests
// stay apart by their ids.
struct Escritorio {
    int base;
    // The ids run upwards without gaps from base: Semear(70000, 3, ...) gives 70000, 70001 and
    // 70002, so clientes[0] equals base and the tests can also write the ids as a BETWEEN range.
    QList<int> clientes;
};

// Collects all the statements first and hands them to Rodar in one list. The array order is the
// column order of the INSERT: {701, icMensal, 1, 91} is tax 701, monthly, competence type 1,
// sector 91.
Escritorio Semear(int base, int clientes, const QList<std::array<int, 4>> &impostos)
{
    formteste::Preparar();
    Escritorio e{base, {}};
    // The two sectors and two operators have the same ids on every call, hence INSERT IGNORE.
    // Taxes and clients use a plain INSERT, so a new test must pick ids that no other test uses.
    QStringList sql = {
        QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL'), (92, 'PESSOAL')"),
        QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (9001, 'ANA', "
                       "'Ana'), (9002, 'BETO', 'Beto')")};
    for (const auto &i : impostos)
        sql << QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, idSetor) "
                              "VALUES (%1, 'IMPOSTO %1', %2, %3, %4)")
                   .arg(i[0])
                   .arg(i[1])
                   .arg(i[2])
                   .arg(i[3]);
    for (int c = 0; c < clientes; ++c) {
        const int id = base + c;
        e.clientes << id;
        // tipo 'J' with status 'A' is what the batch picks up; the first test adds a client with
        // status 'B' and one with tipo 'F' to show that those get nothing.
        sql << QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, codCidade) "
                              "VALUES (%1, 'CLIENTE %1', 'J', 'A', 'S', '2304400')")
                   .arg(id);
        // Every client is tied to every tax given, so a full batch should write clients x taxes
        // rows: 3 x 3 = 9 in the first test, 40 x 2 = 80 in the two-station one.
        for (const auto &i : impostos)
            sql << QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (%1, %2)")
                       .arg(i[0])
                       .arg(id);
    }
    Rodar(sql);
    return e;
}

// Goes through Valor, which reads on a connection other than the data module's, so rows still
// uncommitted there are not counted. Callers commit or roll back first.
int Contar(const QString &where)
{
    return Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE ") + where).toInt();
}

// Covers three interval and type combinations in one run, then repeats the run on another day of
// the same month to show that the period, not the date of the run, decides whether a row is
// already there.
TEST(GeracaoImpostos, LoteGeraPendentesUmaVezPorPeriodo)
{
    const Escritorio e =
        Semear(70000, 3, {{701, icMensal, 1, 91}, {702, icTrimestral, 2, 92}, {703, icIrregular, 1, 91}});
    // An inactive client and a person are left out.
    Rodar({QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (70010, 'BAIXADA', 'J', "
                          "'B'), (70011, 'PESSOA', 'F', 'A')"),
           QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (701, 70010), (701, 70011)")});
    // Highest key before the run. A row with a greater key was written after this point, which
    // lets the total be checked although the batch also walks over clients left by other tests.
    const int antes = Valor(QStringLiteral("SELECT IFNULL(MAX(idImpostoGerado), 0) FROM impostos_gerados")).toInt();
    TImpostos lote;
    // The periods are worked out from this date, not from today. For 15 May 2026 the monthly tax
    // of type 1 goes back to April, the quarterly one of type 2 takes the current quarter, April
    // to June, and the irregular one takes May.
    lote.DtHrOperacao = QDateTime(QDate(2026, 5, 15), QTime(10, 0));
    lote.GerarImpostos();
    // GerarImpostos leaves its transaction open, so the caller decides between Commit and
    // Rollback. Without this commit the counts below would find nothing.
    DM1->FDConnection->Commit();
    // Other tests' clients may get rows too: the count is what this run wrote.
    EXPECT_EQ(lote.ImpostosGerados, Contar(QStringLiteral("idImpostoGerado > %1").arg(antes)));
    // The range reaches past the three seeded clients to 70010 and 70011 on purpose: a row for the
    // inactive client or the person would push the total above 9.
    const QString meus = QStringLiteral("idPessoa BETWEEN 70000 AND 70011");
    EXPECT_EQ(Contar(meus), 9);
    // Also fixes what a pending row looks like: no generation date, occurrence 'S' and value 0.
    // The protocol generator takes a row only once dtGeracao is filled.
    EXPECT_EQ(Contar(meus + " AND idImposto = 701 AND competenciaInicio = '2026-04-01' AND competenciaFim = "
                            "'2026-04-30' AND dtGeracao IS NULL AND ocorrencia = 'S' AND valor = 0"),
              3);
    EXPECT_EQ(Contar(meus + " AND idImposto = 702 AND competenciaInicio = '2026-04-01' AND competenciaFim = "
                            "'2026-06-30'"),
              3);
    // The irregular tax takes the whole month of the run, as the form does.
    EXPECT_EQ(Contar(meus + " AND idImposto = 703 AND competenciaInicio = '2026-05-01' AND competenciaFim = "
                            "'2026-05-31'"),
              3);

    // A new object with an earlier day of the same month. All three taxes resolve to the periods
    // already stored, so the run must write nothing and still end normally.
    TImpostos outra;
    outra.DtHrOperacao = QDateTime(QDate(2026, 5, 2), QTime(8, 0));
    outra.GerarImpostos();
    DM1->FDConnection->Commit();
    EXPECT_EQ(outra.ImpostosGerados, 0);
    EXPECT_EQ(Contar(meus), 9);
}

// A tax saved in its record without a competence type is stored null, also
// when it had one, and generates the current period.
TEST(GeracaoImpostos, SemTipoDeCompetenciaGravaNuloEGeraOPeriodoAtual)
{
    // Seeded with type 1, so that clearing it in the form is a real change and a leftover type
    // would show up as April instead of May in the batch below.
    Semear(79500, 1, {{795, icMensal, 1, 91}});
    testsupport::ScriptedPrompts prompts;
    // The form edits the data module's shared dataset. It is reopened so that the row just seeded
    // is in it, then placed on that row and put into edit mode before the form is created.
    data::Query *q = DM1->zqImpostos;
    q->Close();
    q->Open();
    ASSERT_TRUE(q->Locate(QStringLiteral("idImposto"), 795));
    q->Edit();
    // Saved, the record closes and the form opener releases it.
    QPointer<TfchImpostos> f = new TfchImpostos;
    f->show();
    // Checks that the form loaded type 1 from the record. Without this, a combo that was empty
    // from the start would let the test pass without clearing anything.
    EXPECT_EQ(f->cbTipoCompetencia->currentText(), QStringLiteral("[01] Anterior"));
    // Index -1 means no item selected, which is the state that has to reach the table as NULL.
    f->cbTipoCompetencia->SetItemIndex(-1);
    f->cbTipo->SetIndexByCode(QStringLiteral("F"), -1);
    f->cbDiaBase->SetIndexByCode(QStringLiteral("20"), -1);
    f->cbSetor->SetIndexByCode(QStringLiteral("91"), -1);
    f->BtnOkClick(f->BtnOk);
    formteste::Processar();
    EXPECT_TRUE(Valor(QStringLiteral("SELECT tipoCompetencia FROM impostos WHERE idImposto = 795")).isNull())
        << "read back on another connection: null, not the column's default";
    // The QPointer turns null when the form is destroyed, and deleting null does nothing, so this
    // frees the form only if it is still there.
    delete f.data();
    q->Close();

    // With the type stored as NULL, a run on 15 May gives 1 to 31 May. Type 1 would have given
    // April, so the period tells the two apart.
    TImpostos lote;
    lote.DtHrOperacao = QDateTime(QDate(2026, 5, 15), QTime(10, 0));
    lote.GerarImpostos();
    DM1->FDConnection->Commit();
    EXPECT_EQ(Contar(QStringLiteral("idPessoa = 79500 AND idImposto = 795 AND competenciaInicio = '2026-05-01' AND "
                                    "competenciaFim = '2026-05-31'")),
              1)
        << "the month of the run, not the one before";
}

// The first station writes its rows and holds them uncommitted while a second one, on its own
// connection and thread, runs the same batch for the same periods.
TEST(GeracaoImpostos, DuasEstacoesAoMesmoTempoNaoDuplicam)
{
    const Escritorio e = Semear(71000, 40, {{711, icMensal, 2, 91}, {712, icMensal, 1, 91}});
    // Both stations use the same moment, so they work out identical periods: August for tax 711 of
    // type 2, July for tax 712 of type 1.
    const QDateTime quando(QDate(2026, 8, 3), QTime(9, 0));
    const int antes = Valor(QStringLiteral("SELECT IFNULL(MAX(idImpostoGerado), 0) FROM impostos_gerados")).toInt();
    auto outra = formteste::Conectar();
    // Twenty seconds is far longer than the half second the first station keeps its locks, yet
    // still bounded: a wait that never resolves ends as an error in erro instead of hanging the
    // test.
    outra->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"));
    TImpostos primeira;
    primeira.DtHrOperacao = quando;
    primeira.GerarImpostos(); // not committed yet: its rows hold the key
    // Stays -1 unless the second station gets through its commit, so a failed run also upsets the
    // sum checked below.
    int geradosSegunda = -1;
    std::string erro;
    std::thread t([&] {
        // An exception that leaves a thread function ends the whole process, so it is caught here
        // and its text compared after the join.
        try {
            // Given a connection, the object works on that one; the default constructor used for
            // the first station works on the data module's.
            TImpostos segunda(*outra);
            segunda.DtHrOperacao = quando;
            // An empty callback keeps progress reporting away from the user interface, which Qt
            // allows to be touched only from the main thread.
            segunda.Progresso = [](int, int) {};
            segunda.GerarImpostos();
            outra->Commit();
            geradosSegunda = segunda.ImpostosGerados;
        } catch (const std::exception &ex) {
            erro = ex.what();
        }
    });
    // Gives the second station time to run into the uncommitted rows. If it starts late and finds
    // them already committed, the checks below apply just the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Has to come before the join. The second station may be waiting for these locks, and joining
    // first would hold both sides until the lock timeout.
    DM1->FDConnection->Commit();
    t.join();
    EXPECT_EQ(erro, "");
    EXPECT_GE(primeira.ImpostosGerados, 1);
    // Both counted what they wrote, and together wrote each row once.
    EXPECT_EQ(primeira.ImpostosGerados + geradosSegunda, Contar(QStringLiteral("idImpostoGerado > %1").arg(antes)));
    // 40 clients with two taxes each make 80 rows. A duplicate would raise this number and a lost
    // row would lower it.
    EXPECT_EQ(Contar("idPessoa BETWEEN 71000 AND 71039"), 80);
}

// The batch is one unit: when a single client fails, the error names that client by id and name,
// and after the rollback the other clients keep no rows either.
TEST(GeracaoImpostos, FalhaDesfazTudoENomeiaOCliente)
{
    const Escritorio e = Semear(72000, 3, {{721, icMensal, 1, 91}});
    // A trigger that refuses one client's rows stands for any failing write.
    Rodar(
        {QStringLiteral("CREATE TRIGGER tg_recusa BEFORE INSERT ON impostos_gerados FOR EACH ROW "
                        "IF NEW.idPessoa = 72001 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF")});
    TImpostos lote;
    lote.DtHrOperacao = QDateTime(QDate(2026, 9, 9), QTime(9, 0));
    try {
        lote.GerarImpostos();
        ADD_FAILURE() << "the batch went through";
    } catch (const std::exception &ex) {
        EXPECT_NE(QString::fromUtf8(ex.what()).indexOf(QStringLiteral("72001 - CLIENTE 72001")), -1) << ex.what();
    }
    // Comes before the trigger is dropped. An open transaction that has touched impostos_gerados
    // holds a metadata lock on the table, and a DROP TRIGGER sent from another connection would
    // wait for it.
    DM1->FDConnection->Rollback();
    // The trigger belongs to the database, not to this test, and client 72001 stays seeded. Left
    // in place, it would stop later batches, which go over all active clients.
    Rodar({QStringLiteral("DROP TRIGGER tg_recusa")});
    EXPECT_EQ(Contar("idPessoa BETWEEN 72000 AND 72002"), 0);
}

// Generated rows of a client: (tax, occurrence) with the generation date set.
void Gerados(int cliente, const QList<std::pair<int, QString>> &linhas, const QString &competencia)
{
    QStringList sql;
    // competencia must be the first day of a month, since the end is derived from it: '2026-03-01'
    // gives 2026-03-31. The two-argument arg() fills %3 and %4 in one pass, including both places
    // where %4 stands.
    for (const auto &l : linhas)
        sql << QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                              "competenciaFim, dtGeracao) VALUES (%1, %2, '%3', '%4', LAST_DAY('%4'), CURDATE())")
                   .arg(cliente)
                   .arg(l.first)
                   .arg(l.second, competencia);
    Rodar(sql);
}

// The tax and the protocol generators, their commit's answer lost after the
// server stored it: a second run finds the period generated and the taxes
// protocolled, and makes nothing more. With a session at once the first run
// ends as done; with none, it says so and the second run, the server back,
// still makes nothing.
TEST(GeracaoImpostos, SegundaRodadaDepoisDaRespostaPerdidaNaoGeraDeNovo)
{
    const Escritorio e = Semear(79800, 1, {{798, icMensal, 1, 91}});
    const int cliente = e.clientes[0];
    // Declared before the connections that run through it, so it is destroyed after them.
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const auto conexao = formteste::Conectar();
    const auto conectado = testsupport::PelaPonteCortada(ponte, *conexao);
    data::Connection &posto = *conectado;
    // A global that the protocol generator reads on each call: it takes only taxes of this sector.
    // Tests share it, so each one sets it before generating.
    IdSetorLogado = QStringLiteral("91");
    // Describes one generator so that the same loop can drive both. Preparar puts in the input,
    // Rodar generates and commits, and Contar asks the server what is really stored, whatever the
    // caller was told.
    struct Gerador {
        const char *Nome;
        std::function<void()> Preparar;
        std::function<int()> Rodar; // what it made, committed by the caller as the forms do
        std::function<int()> Contar;
    };
    // The lambdas below hold this by reference, so moving it on moves them all. On 15 July the
    // type 1 tax makes the batch work out June, while the protocol rows are put in July.
    QDate mes(2026, 7, 15);
    const Gerador geradores[] = {
        {"impostos", [] {},
         [&] {
             TImpostos lote(posto);
             lote.DtHrOperacao = QDateTime(mes, QTime(10, 0));
             lote.GerarImpostos();
             posto.Commit();
             return lote.ImpostosGerados;
         },
         [&] { return Contar(QStringLiteral("idPessoa = %1").arg(cliente)); }},
        {"protocolo",
         [&] {
             // Protocols need rows with a generation date, which the batch does not set, so the
             // protocol generator gets rows of its own for the first day of mes.
             Gerados(cliente, {{798, "S"}}, QDate(mes.year(), mes.month(), 1).toString(Qt::ISODate));
         },
         [&] {
             TProtocolos p(posto);
             p.Operador = 9001;
             p.Tipo = TTipoProtocolo::tpFiscal;
             p.Competencia = QDate(mes.year(), mes.month(), 1);
             const TReturnBoolean r = p.GerarProtocolo(cliente, 9001, true);
             posto.Commit();
             return r.Value ? 1 : 0;
         },
         [&] {
             return Valor(QStringLiteral("SELECT COUNT(*) FROM impostosgerados_por_protocolo ipp JOIN "
                                         "impostos_gerados ig USING (idImpostoGerado) WHERE ig.idPessoa = %1")
                              .arg(cliente))
                 .toInt();
         }},
    };
    // First with reconnection allowed, then with it refused. In the first case the lost answer can
    // be settled on a new session and no error comes out; in the second the caller gets an error
    // although the rows are stored.
    for (const bool semSessao : {false, true}) {
        for (const Gerador &g : geradores) {
            SCOPED_TRACE(std::string(g.Nome) + (semSessao ? ", no session until the next run" : ", reconnected"));
            g.Preparar();
            // Set before the commit is cut, because the attempt to reconnect takes place while
            // that commit is still being handled.
            ponte.RecusarLigacoes(semSessao);
            ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::DepoisDaResposta);
            // TextoDoErro runs the generator and returns the text of its exception, or an empty
            // string if it ended normally. The next check expects an error exactly when no session
            // could be had.
            const QString erro = testsupport::TextoDoErro([&] { g.Rodar(); });
            // Connections are accepted again before the second run, which goes through the same
            // bridge.
            ponte.RecusarLigacoes(false);
            EXPECT_EQ(erro.isEmpty(), !semSessao) << erro.toStdString();
            // Counted before the second run. More than zero proves that the server did store the
            // first one, so the zero that follows means "already there" and not "nothing ever
            // worked".
            const int feitos = g.Contar();
            EXPECT_GT(feitos, 0);
            EXPECT_EQ(g.Rodar(), 0) << "a second run makes nothing";
            EXPECT_EQ(g.Contar(), feitos);
        }
        // Moves both generators to August for the second round, so the protocol generator gets
        // rows of a month that is in no protocol yet.
        mes = mes.addMonths(1);
    }
}

// One call gathers all that is open for a client and sector into a single protocol; a repeat finds
// nothing, which is reported as a message and not as an error.
TEST(Protocolos, TomaOsGeradosForaDeProtocoloUmaVez)
{
    const Escritorio e = Semear(73000, 2, {{731, icMensal, 1, 91}, {732, icMensal, 1, 91}, {733, icMensal, 1, 92}});
    const int cliente = e.clientes[0];
    // Of these four rows only tax 731 for March and for April qualify: 732 has occurrence "N" and
    // 733 belongs to sector 92. That is where the expected 2 comes from.
    Gerados(cliente, {{731, "S"}, {732, "N"}, {733, "S"}}, QStringLiteral("2026-03-01"));
    Gerados(cliente, {{731, "S"}}, QStringLiteral("2026-04-01"));
    IdSetorLogado = QStringLiteral("91");
    TProtocolos p;
    p.Operador = 9001;
    p.Tipo = TTipoProtocolo::tpFiscal;
    // Stored on the protocol as its own competence. It does not filter the taxes: the March row is
    // taken too.
    p.Competencia = QDate(2026, 4, 1);
    // Two competences go into one protocol; occurrence "N" and the other sector stay out.
    const TReturnBoolean r = p.GerarProtocolo(cliente, 9001, true);
    DM1->FDConnection->Commit();
    EXPECT_FALSE(r.HasError);
    EXPECT_TRUE(r.Value);
    EXPECT_EQ(r.Mensage, QStringLiteral("2 impostos protocolados."));
    // Fatal on failure, because the queries that follow look the protocol up by this number.
    ASSERT_GT(p.Protocolo, 0);
    // Joins four columns into one text: client 73000, type F, competence 2026-04-01 and
    // responsible 9001 read as "73000F2026-04-019001".
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(idPessoa, tipo, competencia, idResponsavel) FROM protocolos WHERE "
                                   "idProtocolo = %1")
                        .arg(p.Protocolo))
                  .toString(),
              QStringLiteral("%1F2026-04-019001").arg(cliente));
    // Creating a protocol also writes a history row of type 1 under the object's Operador, stamped
    // with the current time.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico WHERE idProtocolo = %1 AND tipo = 1 AND "
                                   "idOperador = 9001 AND dtHrRegistro > NOW() - INTERVAL 1 MINUTE")
                        .arg(p.Protocolo))
                  .toInt(),
              1);
    // Nothing to take gives Value false with HasError also false, so callers have to look at both
    // to tell an empty result from a failure.
    const TReturnBoolean de_novo = p.GerarProtocolo(cliente, 9001, true);
    EXPECT_FALSE(de_novo.HasError);
    EXPECT_FALSE(de_novo.Value);
    EXPECT_EQ(de_novo.Mensage, QStringLiteral("Não haviam impostos pendentes."));
    // The other sector's tax is still there for that sector.
    IdSetorLogado = QStringLiteral("92");
    // The same object is used again after the global changed: the sector is read at the time of
    // the call, not kept from construction.
    EXPECT_EQ(p.GerarProtocolo(cliente, 9001, true).Mensage, QStringLiteral("1 impostos protocolados."));
    DM1->FDConnection->Commit();
}

// Each change of state adds a history row to the protocol held by the object, so a protocol must
// have been generated first; without one the call throws.
TEST(Protocolos, EstadosEObservacao)
{
    const Escritorio e = Semear(74000, 1, {{741, icMensal, 1, 91}});
    Gerados(e.clientes[0], {{741, "S"}}, QStringLiteral("2026-05-01"));
    IdSetorLogado = QStringLiteral("91");
    TProtocolos p;
    p.Operador = 9001;
    p.Competencia = QDate(2026, 5, 1);
    ASSERT_TRUE(p.GerarProtocolo(e.clientes[0], 9001, true).Value);
    const int protocolo = p.Protocolo;
    // The apostrophe and the backslash (one in the text, two in the source) would break or change
    // a badly quoted SQL literal. The text is read back below and must match exactly.
    p.Observacao = QStringLiteral("entregue à D'Ávila \\ portaria");
    p.SetConferencia1();
    // Delivery is recorded under the operator passed in, while the check before it uses
    // p.Operador. Hence 2:9001 but 5:9002 in the expected history.
    p.SetSaiuParaEntrega(9002);
    DM1->FDConnection->Commit();
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(tipo, ':', idOperador) ORDER BY "
                                   "idProtocolosHistorico) FROM protocolos_historico WHERE idProtocolo = %1")
                        .arg(protocolo))
                  .toString(),
              QStringLiteral("1:9001,2:9001,5:9002"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM protocolos_historico WHERE idProtocolo = %1 AND tipo = 2")
                        .arg(protocolo))
                  .toString(),
              p.Observacao);
    TProtocolos sem;
    try {
        sem.SetConferencia2();
        ADD_FAILURE();
    } catch (const std::exception &ex) {
        EXPECT_STREQ(ex.what(), "Informe o numero do protocolo.");
    }
}

// Here the client's taxes are what is contested: the second station must wait for the first and
// then see them as taken, not put them into a protocol of its own.
TEST(Protocolos, DuasEstacoesNaoPoemUmImpostoEmDoisProtocolos)
{
    const Escritorio e = Semear(75000, 1, {{751, icMensal, 1, 91}, {752, icMensal, 1, 91}});
    Gerados(e.clientes[0], {{751, "S"}, {752, "S"}}, QStringLiteral("2026-06-01"));
    IdSetorLogado = QStringLiteral("91");
    auto outra = formteste::Conectar();
    TProtocolos primeira;
    primeira.Operador = 9001;
    ASSERT_TRUE(primeira.GerarProtocolo(e.clientes[0], 9001, true).Value); // not committed yet
    // Written by the thread and read only after the join, so it needs no lock.
    TReturnBoolean segunda;
    std::thread t([&] {
        TProtocolos p(*outra);
        p.Operador = 9001;
        segunda = p.GerarProtocolo(e.clientes[0], 9001, true);
        outra->Commit();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Lets the waiting station go on, and must precede the join. From here on both taxes are
    // linked to the first protocol.
    DM1->FDConnection->Commit();
    t.join();
    EXPECT_FALSE(segunda.Value);
    EXPECT_EQ(segunda.Mensage, QStringLiteral("Não haviam impostos pendentes."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(e.clientes[0])).toInt(),
              1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostosgerados_por_protocolo ipp JOIN impostos_gerados ig "
                                   "USING (idImpostoGerado) WHERE ig.idPessoa = %1")
                        .arg(e.clientes[0]))
                  .toInt(),
              2);
}

// The clients' protocols written after protocol `depois`, read on the data
// module's connection (uncommitted rows included), in the order of their keys.
QString ProtocolosDe(int primeiro, int ultimo, qint64 depois)
{
    // One line per protocol, such as 76000|9001|F|2026-04-01|tax row ids|history. The protocol's
    // own key is left out, since a repeated run after a rollback may get other keys. Times are
    // reduced to 1 or 0 for "within the last minute", so two runs can be compared as text.
    const data::Rows r = DM1->FDConnection->Query(
        QStringLiteral("SELECT CONCAT_WS('|', p.idPessoa, p.idResponsavel, p.tipo, IFNULL(p.competencia, '-'), "
                       "(SELECT GROUP_CONCAT(ipp.idImpostoGerado ORDER BY ipp.idImpostoGerado) FROM "
                       "impostosgerados_por_protocolo ipp WHERE ipp.idProtocolo = p.idProtocolo), "
                       "(SELECT GROUP_CONCAT(CONCAT(h.tipo, ':', h.idOperador, ':', IFNULL(h.descricao, '-'), ':', "
                       "h.dtHrRegistro > NOW() - INTERVAL 1 MINUTE)) FROM protocolos_historico h WHERE h.idProtocolo = "
                       "p.idProtocolo)) FROM protocolos p WHERE p.idPessoa BETWEEN %1 AND %2 AND p.idProtocolo > %3 "
                       "ORDER BY p.idProtocolo")
            .arg(primeiro)
            .arg(ultimo)
            .arg(depois));
    QStringList linhas;
    for (const QVariantList &l : r.Data)
        linhas << l.value(0).toString();
    // Lines are joined without a trailing newline, so the number of protocols is the newlines plus
    // one, or zero for an empty text.
    return linhas.join(QLatin1Char('\n'));
}

// The protocols of every client the old way: one GerarProtocolo per client
// with generated taxes in no protocol.
int UmPorCliente(TProtocolos &p, bool proprios)
{
    // The left join keeps generated rows with no link to a protocol. It looks at neither sector
    // nor occurrence, so clients with nothing to take also come up; GerarProtocolo returns false
    // for them and they add 0.
    QString sql = QStringLiteral("SELECT DISTINCT ig.idPessoa FROM impostos_gerados ig LEFT JOIN "
                                 "impostosgerados_por_protocolo ipp ON ipp.idImpostoGerado = ig.idImpostoGerado "
                                 "WHERE ipp.idImpostoGerado IS NULL AND ig.dtGeracao IS NOT NULL");
    // Limits the run to clients tied to the logged-in operator. The sector of that tie is not
    // compared with the logged-in sector.
    if (proprios)
        sql += QStringLiteral(" AND ig.idPessoa IN (SELECT idPessoa FROM setores_por_pessoa WHERE idFuncionario = %1)")
                   .arg(IdOperadorLogado);
    int feitos = 0;
    // Going by client id makes the keys rise in client order. The comparison reads protocols in
    // key order, so the all-at-once way has to create them in that same order.
    for (const QVariantList &c : DM1->FDConnection->Query(sql + QStringLiteral(" ORDER BY ig.idPessoa")).Data)
        feitos += p.GerarProtocolo(c.value(0).toInt(), IdOperadorLogado.toInt(), true).Value ? 1 : 0;
    return feitos;
}

// Uses the one-by-one way as the yardstick: both ways run on the same starting rows, each is
// rolled back, and their protocols must match line for line.
TEST(Protocolos, TodosOsClientesDeUmaVezComoUmPorCliente)
{
    const Escritorio e = Semear(76000, 4, {{761, icMensal, 1, 91}, {762, icMensal, 1, 91}, {763, icMensal, 1, 92}});
    const int c0 = e.clientes[0], c1 = e.clientes[1], c2 = e.clientes[2], c3 = e.clientes[3];
    Gerados(c0, {{761, "S"}, {762, "N"}, {763, "S"}}, QStringLiteral("2026-03-01"));
    Gerados(c0, {{761, "S"}}, QStringLiteral("2026-04-01"));
    Gerados(c1, {{763, "S"}}, QStringLiteral("2026-03-01"));
    Gerados(c2, {{761, "N"}, {762, "N"}}, QStringLiteral("2026-03-01"));
    // Tax 762 is put in before 761, so that key order and tax order differ for this client.
    Gerados(c3, {{762, "S"}, {761, "S"}}, QStringLiteral("2026-03-01"));
    Rodar({// A pending row and a row already in a protocol stay out.
           QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim) "
                          "VALUES (%1, 762, '2026-04-01', '2026-04-30')")
               .arg(c0),
           QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim, "
                          "dtGeracao) VALUES (%1, 761, '2026-02-01', '2026-02-28', CURDATE())")
               .arg(c0),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel) VALUES (760001, %1, 9001)")
               .arg(c0),
           QStringLiteral("INSERT INTO impostosgerados_por_protocolo SELECT 760001, idImpostoGerado FROM "
                          "impostos_gerados WHERE idPessoa = %1 AND competenciaInicio = '2026-02-01'")
               .arg(c0),
           QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (9003, 'CAIO', "
                          "'Caio')"),
           QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, 9001, 91), "
                          "(%2, 9001, 92), (%3, 9001, 91), (%4, 9002, 91)")
               .arg(c0)
               .arg(c1)
               .arg(c2)
               .arg(c3)});
    // Sector and operator are texts because the globals they go into are strings.
    struct Caso {
        bool proprios;
        const char *setor, *operador;
        TTipoProtocolo tipo;
        QDate competencia;
        int meus; // protocols of this test's clients
    };
    // In the third case c0 is taken for sector 92 although its tie to 9001 is under sector 91. Its
    // empty date is stored as a null competence and shows as '-' in the compared lines.
    const Caso casos[] = {
        {true, "91", "9001", TTipoProtocolo::tpFiscal, QDate(2026, 4, 1), 1},   // c0; c2 has only "N"
        {false, "91", "9001", TTipoProtocolo::tpPessoal, QDate(2026, 3, 1), 2}, // c0 and c3
        {true, "92", "9001", TTipoProtocolo::tpFiscal, QDate(), 2},             // c0 and c1
        {true, "91", "9002", TTipoProtocolo::tpFiscal, QDate(2026, 4, 1), 1},   // c3
        {true, "0", "9001", TTipoProtocolo::tpFiscal, QDate(2026, 4, 1), 0},    // no sector, nothing
        {true, "91", "9003", TTipoProtocolo::tpFiscal, QDate(2026, 4, 1), 0},   // no clients
    };
    data::Connection &c = *DM1->FDConnection;
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 setor %2 operador %3").arg(k.proprios).arg(k.setor, k.operador).toStdString());
        IdSetorLogado = QString::fromLatin1(k.setor);
        IdOperadorLogado = QString::fromLatin1(k.operador);
        // Both ways start from equal settings. Operador is 9002 while the cases mostly log in as
        // someone else, so a mix-up between who writes the history and who is responsible would
        // show.
        auto novo = [&] {
            TProtocolos p;
            p.Operador = 9002;
            p.Tipo = k.tipo;
            p.Competencia = k.competencia;
            p.Observacao = QStringLiteral("lote d'Ávila");
            return p;
        };
        const qint64 antes =
            c.Scalar(QStringLiteral("SELECT IFNULL(MAX(idProtocolo), 0) FROM protocolos")).toLongLong();
        TProtocolos um = novo();
        const int feitosUm = UmPorCliente(um, k.proprios);
        const QString esperado = ProtocolosDe(c0, c3, antes);
        // Takes back the first way's protocols so that the second finds the same open taxes.
        // Nothing in this loop is committed, which is also why ProtocolosDe reads on this
        // connection.
        c.Rollback();
        TProtocolos todos = novo();
        // The totals may include clients of other tests when proprios is false; both ways see the
        // same ones, so they still have to agree. The meus column counts this test's clients
        // alone.
        EXPECT_EQ(todos.GerarProtocolos(k.proprios), feitosUm);
        EXPECT_EQ(ProtocolosDe(c0, c3, antes), esperado);
        EXPECT_EQ(esperado.isEmpty() ? 0 : esperado.count(QLatin1Char('\n')) + 1, k.meus) << esperado.toStdString();
        c.Rollback();
    }
}

// Two stations start the all-clients run together on the same 30 clients. How the work is divided
// is open; only the sum and the final state are fixed.
TEST(Protocolos, DuasEstacoesGerandoTodosAoMesmoTempo)
{
    const Escritorio e = Semear(77000, 30, {{771, icMensal, 1, 91}, {772, icMensal, 1, 91}});
    QStringList responsavel;
    for (int c : e.clientes) {
        Gerados(c, {{771, "S"}, {772, "S"}}, QStringLiteral("2026-07-01"));
        // Operator 9004 is tied to these clients alone, so a run limited to the operator's own
        // clients makes exactly 30 protocols here.
        responsavel << QStringLiteral("(%1, 9004, 91)").arg(c);
    }
    Rodar({QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (9004, 'DORA', "
                          "'Dora')"),
           QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES ") +
               responsavel.join(QLatin1Char(','))});
    IdSetorLogado = QStringLiteral("91");
    IdOperadorLogado = QStringLiteral("9004");
    // One slot per station, each written by its own thread and read after both joins. The -1 marks
    // a station that never finished generating.
    std::array<int, 2> feitos{-1, -1};
    std::array<std::string, 2> erros;
    std::atomic<int> prontas{0};
    auto estacao = [&](int i) {
        try {
            auto c = formteste::Conectar();
            c->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"));
            TProtocolos p(*c);
            p.Operador = 9004;
            p.Competencia = QDate(2026, 7, 1);
            // A small starting gate: each station adds itself, then spins until both are counted,
            // so that connection time does not let one run ahead of the other.
            for (++prontas; prontas < 2;)
                std::this_thread::yield();
            feitos[size_t(i)] = p.GerarProtocolos(true);
            // Held a while, so that the other station meets the locks.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            c->Commit();
        } catch (const std::exception &ex) {
            erros[size_t(i)] = ex.what();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    // 30 and 0 is as valid as 15 and 15, but a client handled by both would make the sum exceed
    // 30.
    EXPECT_EQ(feitos[0] + feitos[1], 30);
    const QString meus = QStringLiteral(" BETWEEN 77000 AND 77029");
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa") + meus).toInt(), 30);
    // Each tax in exactly one protocol, and that protocol its client's.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(COUNT(*), '/', COUNT(DISTINCT ipp.idImpostoGerado), '/', "
                                   "SUM(p.idPessoa = ig.idPessoa)) FROM impostosgerados_por_protocolo ipp JOIN "
                                   "impostos_gerados ig USING (idImpostoGerado) JOIN protocolos p ON p.idProtocolo "
                                   "= ipp.idProtocolo WHERE ig.idPessoa") +
                    meus)
                  .toString(),
              QStringLiteral("60/60/60"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico h JOIN protocolos p USING "
                                   "(idProtocolo) WHERE h.tipo = 1 AND p.idPessoa") +
                    meus)
                  .toInt(),
              30);
}

// One refused history row must undo the whole run, including the protocols already made for
// clients 79000 and 79001.
TEST(Protocolos, FalhaNoMeioNaoDeixaNada)
{
    const Escritorio e = Semear(79000, 3, {{791, icMensal, 1, 91}});
    for (int c : e.clientes)
        Gerados(c, {{791, "S"}}, QStringLiteral("2026-08-01"));
    // A trigger that refuses the last client's creation row stands for any failing write.
    Rodar({QStringLiteral("CREATE TRIGGER tg_recusa_historico BEFORE INSERT ON protocolos_historico FOR EACH ROW "
                          "IF (SELECT idPessoa FROM protocolos WHERE idProtocolo = NEW.idProtocolo) = 79002 THEN "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF")});
    IdSetorLogado = QStringLiteral("91");
    IdOperadorLogado = QStringLiteral("9001");
    TProtocolos p;
    p.Operador = 9001;
    // The trigger finds the client through the protocol row, so it fires only because that row is
    // written before its history. The argument false takes in all clients, whoever is logged in.
    EXPECT_THROW(p.GerarProtocolos(false), std::exception);
    // The generator leaves the open transaction to its caller even when it throws. It is ended
    // before the trigger is dropped, so that the drop does not wait for its locks.
    DM1->FDConnection->Rollback();
    Rodar({QStringLiteral("DROP TRIGGER tg_recusa_historico")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa BETWEEN 79000 AND 79002")).toInt(),
              0);
}

TEST(Protocolos, ChavesNaClasseDoServidor)
{
    // Several servers on one schema: this one hands out the keys that leave 2
    // when divided by 3, including a padded setting as typed on the form.
    const Escritorio e = Semear(79100, 4, {{7911, icMensal, 1, 91}});
    for (int c : e.clientes)
        Gerados(c, {{7911, "S"}}, QStringLiteral("2026-09-01"));
    Rodar({QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (9005, 'EVA', "
                          "'Eva')"),
           QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) SELECT idPessoa, 9005, 91 "
                          "FROM pessoas WHERE idPessoa BETWEEN 79100 AND 79103")});
    data::Connection &c = *DM1->FDConnection;
    // Old settings are deleted first so that just one row of each remains. With IDSERV 2 and
    // QTDESERV 3 the keys are 2, 5, 8 and so on; the spaces around the 3 must not change that.
    for (const char *sql : {"DELETE FROM configuracoes WHERE grupo = 'MYSQL' AND chave IN ('IDSERV', 'QTDESERV')",
                            "INSERT INTO configuracoes (grupo, chave, valor) VALUES ('MYSQL', 'IDSERV', '2'), "
                            "('MYSQL', 'QTDESERV', ' 3 ')"})
        c.Exec(QString::fromLatin1(sql)); // not committed: seen by this session's getId alone
    IdSetorLogado = QStringLiteral("91");
    IdOperadorLogado = QStringLiteral("9005");
    TProtocolos p;
    p.Operador = 9005;
    EXPECT_EQ(p.GerarProtocolos(true), 4);
    const QString meus = QStringLiteral(" FROM protocolos WHERE idPessoa BETWEEN 79100 AND 79103");
    // A node of a cluster hands out its own class whatever the settings say.
    const QString classe = c.IsClusterNode() ? QStringLiteral("idProtocolo MOD @@auto_increment_increment = "
                                                              "@@auto_increment_offset MOD @@auto_increment_increment")
                                             : QStringLiteral("idProtocolo MOD 3 = 2");
    // SUM over a comparison counts the rows where it holds, so "4/4" means four protocols, all in
    // the class. On a cluster the offset is reduced too: offset 3 with increment 3 gives keys 3,
    // 6, 9, whose remainder is 0, not 3.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(%1))").arg(classe) + meus).toString(),
              QStringLiteral("4/4"));
    // The next key getId gives goes past them.
    EXPECT_GT(c.Scalar(QStringLiteral("SELECT getId('protocolos')")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT MAX(idProtocolo)") + meus).toLongLong());
    // Drops the settings together with the protocols. Committed, they would make other tests draw
    // their keys from this class as well.
    c.Rollback();
}

} // namespace
