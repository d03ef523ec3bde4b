// The obligation generation: the period and description rule, a run over
// clients and templates of every kind the rule tells apart, re-runs within
// and after the windows, and two workstations generating at once.
#include "CorteNoCommit.h"
#include "GeradorEscritorio.h"
#include "ProcessosTeste.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UProcessos.h"
#include "URegistroProcessos.h"
#include "UServicosPrincipal.h"
#include "ufrmSituacaoObrigacoes.h"

#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace processosteste;

namespace
{

// One run on the connection, without a commit: the count it made.
int Rodada(data::Connection &c, int operador, const QDateTime &d, int modelo = 0)
{
    TProcessos p(c);
    p.Operador = operador;
    p.DtHrOperacao = d;
    p.ProcessoBase = modelo;
    p.Progresso = [](int, int) {};
    p.GerarProcessos();
    return p.ProcessosGerados;
}

TEST(Obrigacoes, CompetenciaEDescricao)
{
    struct Caso {
        QDate d;
        int competencia, intervalo;
        const char *descricao;
        QDate inicio, fim;
    };
    const QDate abril(2024, 4, 1);
    const Caso casos[] = {
        {abril, 1, 1, "Obrigações 03/24", {2024, 3, 1}, {2024, 3, 31}},
        {abril, 1, 3, "Obrigações 01/24 - 03/24", {2024, 1, 1}, {2024, 3, 31}},
        {abril, 1, 6, "Obrigações 10/23 - 03/24", {2023, 10, 1}, {2024, 3, 31}},
        {abril, 1, 12, "Obrigações 01/23 - 12/23", {2023, 1, 1}, {2023, 12, 31}},
        {abril, 0, 1, "Obrigações 04/24", {2024, 4, 1}, {2024, 4, 30}},
        {abril, 0, 3, "Obrigações 04/24 - 06/24", {2024, 4, 1}, {2024, 6, 30}},
        {abril, 0, 12, "Obrigações 01/24 - 12/24", {2024, 1, 1}, {2024, 12, 31}},
        {abril, 2, 3, "Obrigações 10/23 - 12/23", {2023, 10, 1}, {2023, 12, 31}},
        {abril, 6, 1, "Obrigações 10/23", {2023, 10, 1}, {2023, 10, 31}},
        // Any day of the month counts as its month; a year back over January.
        {{2024, 1, 20}, 1, 1, "Obrigações 12/23", {2023, 12, 1}, {2023, 12, 31}},
        {{2024, 2, 29}, 1, 12, "Obrigações 01/23 - 12/23", {2023, 1, 1}, {2023, 12, 31}},
        // Irregular: counted as monthly.
        {abril, 1, 0, "Obrigações 03/24", {2024, 3, 1}, {2024, 3, 31}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        const TCompetenciaObrigacao r = CompetenciaObrigacao(c.d, c.competencia, c.intervalo);
        EXPECT_EQ(r.Descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(r.Inicio, c.inicio);
        EXPECT_EQ(r.Fim, c.fim);
    }
    struct Janela {
        int intervalo;
        QDate inicio, fim;
    };
    for (const Janela &j : {Janela{1, {2024, 4, 1}, {2024, 4, 30}}, Janela{3, {2024, 2, 1}, {2024, 4, 30}},
                            Janela{6, {2023, 11, 1}, {2024, 4, 30}}, Janela{12, {2023, 5, 1}, {2024, 4, 30}},
                            Janela{0, {2024, 4, 1}, {2024, 4, 30}}}) {
        SCOPED_TRACE(j.intervalo);
        const TJanelaObrigacao r = JanelaObrigacao(QDate(2024, 4, 17), j.intervalo);
        EXPECT_EQ(r.Inicio, j.inicio);
        EXPECT_EQ(r.Fim, j.fim);
    }
}

// A sector with two employees, templates of each recurrence and clients of
// the kinds and statuses the run tells apart.
struct Escritorio {
    Equipe Eq = NovaEquipe(3);
    int Mensal = 0, Trimestral = 0, Anual = 0, Irregular = 0, ComDono = 0;
    int Ativo = 0, Baixado = 0, Fisica = 0, SemResponsavel = 0, DoisResponsaveis = 0;
    QList<int> Clientes;

    int Modelo(int intervalo, int mes = 1, int dono = 0, int praso = 3)
    {
        auto c = formteste::Conectar();
        c->Exec(QStringLiteral("INSERT INTO processos_base (tipoProcesso, descricao, praso, competencia, "
                               "intervaloCompetencia, mesCompetencia, idSetor, idOperador) VALUES (2, 'OBRIGACAO "
                               "%1', %2, 1, %1, %3, %4, %5)")
                    .arg(intervalo)
                    .arg(praso)
                    .arg(mes)
                    .arg(Eq.Setor)
                    .arg(dono > 0 ? QString::number(dono) : QStringLiteral("NULL")));
        const int id = int(c->LastInsertId());
        c->Commit();
        return id;
    }
    int Cliente(const char *status, const char *tipo, QList<int> responsaveis)
    {
        const int id = NovoCliente(QStringLiteral("CLIENTE OBRIGACOES"));
        QStringList sql{QStringLiteral("UPDATE pessoas SET status = '%1', tipo = '%2' WHERE idPessoa = %3")
                            .arg(QLatin1String(status), QLatin1String(tipo))
                            .arg(id)};
        for (int r : responsaveis)
            sql << QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, %2, "
                                  "%3)")
                       .arg(id)
                       .arg(Eq.Setor)
                       .arg(r);
        for (int m : {Mensal, Trimestral, Anual, Irregular, ComDono})
            sql << QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) VALUES (%1, %2)")
                       .arg(m)
                       .arg(id);
        formteste::Rodar(sql);
        Clientes << id;
        return id;
    }
    Escritorio()
    {
        Mensal = Modelo(1);
        Trimestral = Modelo(3);
        Anual = Modelo(12, 6);
        Irregular = Modelo(0);
        ComDono = Modelo(1, 1, Eq.Operadores[2]);
        Ativo = Cliente("A", "J", {Eq.Operadores[0]});
        Baixado = Cliente("B", "J", {Eq.Operadores[0]});
        Fisica = Cliente("A", "F", {Eq.Operadores[0]});
        SemResponsavel = Cliente("E", "C", {});
        DoisResponsaveis = Cliente("P", "J", {Eq.Operadores[1], Eq.Operadores[0]});
    }
    // Later runs of other tests leave these clients alone.
    ~Escritorio()
    {
        QStringList l;
        for (int id : Clientes)
            l << QString::number(id);
        formteste::Rodar(
            {QStringLiteral("UPDATE pessoas SET status = 'B' WHERE idPessoa IN (%1)").arg(l.join(QLatin1Char(',')))});
    }
    QString Meus() const
    {
        QStringList l;
        for (int id : Clientes)
            l << QString::number(id);
        return QStringLiteral("p.idCliente IN (%1)").arg(l.join(QLatin1Char(',')));
    }
    // Runs the generation dated `d` and commits; answers how many it made.
    int Gerar(const QDateTime &d, int modelo = 0)
    {
        auto c = formteste::Conectar();
        const int n = Rodada(*c, Eq.Operadores[0], d, modelo);
        c->Commit();
        return n;
    }
    // Work items of the template for the client.
    int Contar(int cliente, int modelo) const
    {
        return processosteste::Contar(
            QStringLiteral("processos p JOIN processos_itens i ON i.idProcesso = "
                           "p.idProcesso"),
            QStringLiteral("p.idCliente = %1 AND i.idProcessoBase = %2").arg(cliente).arg(modelo));
    }
};

TEST(Obrigacoes, GeraOsDevidosUmaVezPorPeriodo)
{
    formteste::Preparar();
    Escritorio e;
    // A Thursday in June: the annual template's month.
    const QDateTime d(QDate(2031, 6, 5), QTime(10, 30));
    // Only the active clients of kinds J and C that have an owner: the
    // monthly, quarterly, annual and owned templates; not the irregular one.
    EXPECT_EQ(e.Gerar(d), 4 + 4 + 1);
    for (int m : {e.Mensal, e.Trimestral, e.Anual, e.ComDono, e.Irregular}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(e.Contar(e.Ativo, m), m == e.Irregular ? 0 : 1);
        EXPECT_EQ(e.Contar(e.Baixado, m), 0);
        EXPECT_EQ(e.Contar(e.Fisica, m), 0);
        EXPECT_EQ(e.Contar(e.DoisResponsaveis, m), m == e.Irregular ? 0 : 1);
        // Without a responsible employee only the template with an operator.
        EXPECT_EQ(e.Contar(e.SemResponsavel, m), m == e.ComDono ? 1 : 0);
    }

    // What one work item carries.
    const data::Rows r = [&] {
        auto c = formteste::Conectar();
        return c->Query(QStringLiteral("SELECT p.descricao, p.idProprietario, p.idCriador, p.tipoProcesso, i.idItem, "
                                       "i.praso, i.dtPrazo, i.conclusao, i.descricao, h.status, h.dtHrRegistro, "
                                       "h.idOperador, (SELECT COUNT(*) FROM processos_historico x WHERE x.idProcesso "
                                       "= p.idProcesso) FROM processos p JOIN processos_itens i ON i.idProcesso = "
                                       "p.idProcesso JOIN processos_historico h ON h.idProcesso = p.idProcesso WHERE "
                                       "p.idCliente = %1 ORDER BY i.idProcessoBase")
                            .arg(e.Ativo));
    }();
    ASSERT_EQ(r.Data.size(), 4);
    const QStringList descricoes{QStringLiteral("Obrigações 05/31"), QStringLiteral("Obrigações 03/31 - 05/31"),
                                 QStringLiteral("Obrigações 01/30 - 12/30"), QStringLiteral("Obrigações 05/31")};
    for (int n = 0; n < 4; ++n) {
        const QVariantList &l = r.Data[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(l[0].toString(), descricoes[n]);
        EXPECT_EQ(l[1].toInt(), n == 3 ? e.Eq.Operadores[2] : e.Eq.Operadores[0]);
        EXPECT_EQ(l[2].toInt(), e.Eq.Operadores[0]);
        EXPECT_EQ(l[3].toInt(), 2);
        EXPECT_EQ(l[4].toInt(), 1);
        EXPECT_EQ(l[5].toInt(), 3);
        // Three working days from a Thursday: the next Tuesday, same time.
        EXPECT_EQ(l[6].toDateTime(), QDateTime(QDate(2031, 6, 10), QTime(10, 30)));
        EXPECT_FALSE(l[7].isValid());
        EXPECT_TRUE(l[8].toString().startsWith(QStringLiteral("OBRIGACAO")));
        EXPECT_EQ(l[9].toInt(), 1);
        EXPECT_EQ(l[10].toDateTime(), d);
        EXPECT_EQ(l[11].toInt(), e.Eq.Operadores[0]);
        EXPECT_EQ(l[12].toInt(), 1);
    }
    // Of two employees of the sector, the lowest id owns it.
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT MIN(idProprietario) FROM processos p JOIN processos_itens i ON "
                                              "i.idProcesso = p.idProcesso WHERE p.idCliente = %1 AND "
                                              "i.idProcessoBase = %2")
                                   .arg(e.DoisResponsaveis)
                                   .arg(e.Mensal))
                  .toInt(),
              std::min(e.Eq.Operadores[0], e.Eq.Operadores[1]));

    // Again in the same month: nothing.
    EXPECT_EQ(e.Gerar(d.addDays(10)), 0);
    // Two months on: the monthly ones again; the quarterly window still holds
    // June; the annual one is not due in August.
    EXPECT_EQ(e.Gerar(QDateTime(QDate(2031, 8, 1), QTime(8, 0))), 2 + 3);
    EXPECT_EQ(e.Contar(e.Ativo, e.Trimestral), 1);
    // Three months on the quarterly one comes again.
    EXPECT_EQ(e.Gerar(QDateTime(QDate(2031, 9, 1), QTime(8, 0))), 2 + 3 + 2);
    EXPECT_EQ(e.Contar(e.Ativo, e.Trimestral), 2);
    // An annual one is not generated twice within eleven months, even in its month.
    EXPECT_EQ(e.Contar(e.Ativo, e.Anual), 1);

    // A deleted obligation comes back on the next run of the window.
    formteste::Rodar({QStringLiteral("DELETE p FROM processos p JOIN processos_itens i ON i.idProcesso = p.idProcesso "
                                     "WHERE p.idCliente = %1 AND i.idProcessoBase = %2 AND p.descricao = "
                                     "'Obrigações 08/31'")
                          .arg(e.Ativo)
                          .arg(e.Mensal)});
    EXPECT_EQ(e.Gerar(QDateTime(QDate(2031, 9, 20), QTime(8, 0))), 1);
    EXPECT_EQ(e.Contar(e.Ativo, e.Mensal), 3);
}

TEST(Obrigacoes, ModeloEscolhidoEIrregular)
{
    formteste::Preparar();
    Escritorio e;
    const QDateTime d(QDate(2032, 3, 1), QTime(9, 0));
    // Only the chosen template, for every client that has it.
    EXPECT_EQ(e.Gerar(d, e.Trimestral), 2);
    EXPECT_EQ(e.Contar(e.Ativo, e.Trimestral), 1);
    EXPECT_EQ(e.Contar(e.Ativo, e.Mensal), 0);
    // The irregular template only when chosen, and once a month, described by its month.
    EXPECT_EQ(e.Gerar(d, e.Irregular), 2);
    EXPECT_EQ(e.Gerar(d.addDays(3), e.Irregular), 0);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT p.descricao FROM processos p JOIN processos_itens i ON "
                                              "i.idProcesso = p.idProcesso WHERE p.idCliente = %1 AND "
                                              "i.idProcessoBase = %2")
                                   .arg(e.Ativo)
                                   .arg(e.Irregular))
                  .toString(),
              QStringLiteral("Obrigações 02/32"));
    EXPECT_EQ(e.Gerar(d.addMonths(1), e.Irregular), 2);
    // The one-client run.
    auto c = formteste::Conectar();
    TProcessos p(*c);
    p.DtHrOperacao = d;
    p.GerarProcesso(e.Ativo, e.Eq.Operadores[1]);
    c->Commit();
    EXPECT_EQ(p.ProcessosGerados, 2); // monthly and owned; the quarterly one exists
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT idCriador FROM processos WHERE idProcesso = %1").arg(p.Processo))
                  .toInt(),
              e.Eq.Operadores[1]);
}

// The generator, its commit's answer lost after the server stored it: a
// second run of the period makes nothing more, whether the first ended as
// done (a session at once) or said that nobody knew yet (none).
TEST(Obrigacoes, SegundaRodadaDepoisDaRespostaPerdidaNaoGeraDeNovo)
{
    formteste::Preparar();
    Escritorio e;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const auto conexao = formteste::Conectar();
    const auto conectado = testsupport::PelaPonteCortada(ponte, *conexao);
    data::Connection &posto = *conectado;
    QDateTime d(QDate(2034, 6, 1), QTime(9, 0));
    for (const bool semSessao : {false, true}) {
        SCOPED_TRACE(semSessao ? "no session until the next run" : "reconnected at once");
        const int antes = Contar(QStringLiteral("processos p"), e.Meus());
        ponte.RecusarLigacoes(semSessao);
        ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::DepoisDaResposta);
        const QString erro = testsupport::TextoDoErro([&] {
            Rodada(posto, e.Eq.Operadores[0], d);
            posto.Commit();
        });
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(erro.isEmpty(), !semSessao) << erro.toStdString();
        posto.Rollback();
        const int feitos = Contar(QStringLiteral("processos p"), e.Meus());
        EXPECT_GT(feitos, antes);
        EXPECT_EQ(Rodada(posto, e.Eq.Operadores[0], d), 0);
        posto.Commit();
        EXPECT_EQ(Contar(QStringLiteral("processos p"), e.Meus()), feitos);
        d = d.addMonths(1);
    }
}

TEST(Obrigacoes, DuasEstacoesNaoDuplicam)
{
    formteste::Preparar();
    Escritorio e;
    const QDateTime d(QDate(2033, 6, 2), QTime(9, 0));
    auto primeira = formteste::Conectar();
    ASSERT_EQ(Rodada(*primeira, e.Eq.Operadores[0], d), 9);

    // A second workstation that gives up waiting says so and writes nothing.
    {
        auto impaciente = formteste::Conectar();
        impaciente->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        try {
            Rodada(*impaciente, e.Eq.Operadores[1], d);
            ADD_FAILURE() << "no wait";
        } catch (const std::exception &ex) {
            EXPECT_TRUE(QString::fromUtf8(ex.what()).startsWith(QStringLiteral("Outra estação"))) << ex.what();
        }
        impaciente->Rollback();
    }

    // One that waits generates nothing once the first has committed.
    int segunda = -1;
    std::string erro;
    auto c = formteste::Conectar();
    std::thread t([&] {
        try {
            const int n = Rodada(*c, e.Eq.Operadores[1], d);
            c->Commit();
            segunda = n;
        } catch (const std::exception &ex) {
            erro = ex.what();
        }
    });
    QThread::msleep(500);
    primeira->Commit();
    t.join();
    EXPECT_EQ(erro, "");
    EXPECT_EQ(segunda, 0);
    EXPECT_EQ(Contar(QStringLiteral("processos p"), e.Meus()), 9);
}

} // namespace

namespace
{

// A run over the office fixture: every active client of kind J or C gets each
// of its templates once, owned as the rule says; a second run makes nothing.
TEST(Obrigacoes, EscritorioInteiro)
{
    formteste::Preparar();
    auto c = formteste::Conectar();
    fixture::Tamanho t;
    t.Clientes = 30;
    t.Operadores = 4;
    fixture::GeradorEscritorio g(*c, t);
    g.Operadores();
    g.Clientes();
    g.ObrigacoesDeTodos(8);
    QStringList ids;
    for (int id : g.IdsClientes)
        ids << QString::number(id);
    const QString clientes = ids.join(QLatin1Char(','));
    const auto inativar = qScopeGuard([&] {
        formteste::Rodar({QStringLiteral("UPDATE pessoas SET status = 'B' WHERE idPessoa IN (%1)").arg(clientes)});
    });

    // What the rule gives, worked out here from the rows the fixture made.
    std::map<std::pair<int, int>, int> esperado;
    const data::Rows modelos = c->Query(QStringLiteral("SELECT b.idProcessoBase, IFNULL(b.idOperador, 0), "
                                                       "IFNULL(b.idSetor, 0) FROM processos_base b WHERE "
                                                       "b.idProcessoBase IN (%1)")
                                            .arg([&] {
                                                QStringList l;
                                                for (int m : g.IdsObrigacoes)
                                                    l << QString::number(m);
                                                return l.join(QLatin1Char(','));
                                            }()));
    const data::Rows pessoas =
        c->Query(QStringLiteral("SELECT idPessoa, status, tipo FROM pessoas WHERE idPessoa IN (%1)").arg(clientes));
    const data::Rows responsaveis = c->Query(
        QStringLiteral("SELECT idPessoa, idSetor, idFuncionario FROM setores_por_pessoa WHERE idPessoa IN (%1)")
            .arg(clientes));
    for (const QVariantList &p : pessoas.Data) {
        if (!QStringLiteral("EAISP").contains(p[1].toString()) || p[1].toString().size() != 1 ||
            !QStringLiteral("JC").contains(p[2].toString()) || p[2].toString().size() != 1)
            continue;
        for (const QVariantList &m : modelos.Data) {
            // The template's operator, else the lowest employee of its sector.
            int dono = m[1].toInt();
            if (dono == 0)
                for (const QVariantList &r : responsaveis.Data)
                    if (r[0] == p[0] && r[1].toInt() == m[2].toInt() && (dono == 0 || r[2].toInt() < dono))
                        dono = r[2].toInt();
            if (dono > 0)
                esperado[{p[0].toInt(), m[0].toInt()}] = dono;
        }
    }
    ASSERT_GT(esperado.size(), 30u);

    const QDateTime d(g.MesReferencia, QTime(10, 0));
    Rodada(*c, g.IdsOperadores[0], d);
    c->Commit();
    std::map<std::pair<int, int>, int> gerado;
    for (const QVariantList &l :
         c->Query(QStringLiteral("SELECT p.idCliente, i.idProcessoBase, p.idProprietario FROM processos p JOIN "
                                 "processos_itens i ON i.idProcesso = p.idProcesso WHERE p.idCliente IN (%1)")
                      .arg(clientes))
             .Data) {
        const std::pair<int, int> k{l[0].toInt(), l[1].toInt()};
        EXPECT_EQ(gerado.count(k), 0u) << "twice: " << k.first << " " << k.second;
        gerado[k] = l[2].toInt();
    }
    EXPECT_EQ(gerado, esperado);

    EXPECT_EQ(Rodada(*c, g.IdsOperadores[0], d.addDays(5)), 0);
    c->Commit();
    EXPECT_EQ(Contar(QStringLiteral("processos p"), QStringLiteral("p.idCliente IN (%1)").arg(clientes)),
              int(esperado.size()));
}

} // namespace

namespace
{

// The menu's service generates through the same run; a session lost before
// the commit leaves nothing behind, and the next run makes it all.
TEST(Obrigacoes, ServicoDoMenuESessaoPerdida)
{
    formteste::Preparar();
    Escritorio e;
    const QDateTime d(QDate(2034, 6, 1), QTime(9, 0));
    auto c = formteste::Conectar();
    ASSERT_EQ(Rodada(*c, e.Eq.Operadores[0], d), 9);
    testsupport::KillSession(c->ThreadId());
    EXPECT_ANY_THROW(c->Commit());
    c->Rollback();
    EXPECT_EQ(Contar(QStringLiteral("processos p"), e.Meus()), 0);

    RegistrarFormulariosDeProcessos();
    ASSERT_TRUE(ServicosPrincipal().GerarObrigacoes);
    // The menu runs it on the data module's connection and commits it.
    EXPECT_EQ(ServicosPrincipal().GerarObrigacoes(e.Eq.Operadores[0], e.Mensal, d), 2);
    EXPECT_EQ(ServicosPrincipal().GerarObrigacoes(e.Eq.Operadores[0], 0, d), 9 - 2);
    EXPECT_EQ(Contar(QStringLiteral("processos p"), e.Meus()), 0) << "the menu commits, not the service";
    DM1->FDConnection->Rollback();
}

} // namespace

namespace
{

// The office's own account (the rights the start-up check asks for, not
// root) generates, waits on another run's templates, and reads the grid.
TEST(Obrigacoes, ContaDoEscritorio)
{
    formteste::Preparar();
    Escritorio e;
    auto c = formteste::Conectar();
    const testsupport::ContaDoEscritorio conta(*c, QStringLiteral("obrigacoes_op"));
    const auto conectar = [&] {
        auto outra = std::make_unique<data::Connection>();
        outra->Params() = c->Params();
        outra->Connect();
        return outra;
    };
    EXPECT_EQ(Rodada(*c, e.Eq.Operadores[0], QDateTime(QDate(2035, 6, 3), QTime(9, 0))), 9);
    auto outra = conectar();
    outra->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    EXPECT_ANY_THROW(Rodada(*outra, e.Eq.Operadores[1], QDateTime(QDate(2035, 6, 3), QTime(9, 0))));
    outra->Rollback();
    c->Commit();
    EXPECT_EQ(Rodada(*outra, e.Eq.Operadores[1], QDateTime(QDate(2035, 6, 3), QTime(9, 0))), 0);

    ufrmSituacaoObrigacoes::TFiltroObrigacoes f;
    // Generated in June for the month before: "Obrigações 05/35".
    f.Competencia = QDate(2035, 5, 1);
    f.Modelos << ufrmSituacaoObrigacoes::TModeloColuna{e.Mensal, QStringLiteral("M"), 0, 0, 1};
    f.UmModelo = true;
    f.Situacao = ufrmSituacaoObrigacoes::siPendente;
    f.IdPessoa = QString::number(e.Ativo);
    const data::Rows r = outra->Query(ufrmSituacaoObrigacoes::SQLSituacao(f));
    ASSERT_EQ(r.Data.size(), 1);
    EXPECT_EQ(r.Data[0][3].toString().left(4), QStringLiteral("1|1|")) << "created, not read: pending";
}

} // namespace
