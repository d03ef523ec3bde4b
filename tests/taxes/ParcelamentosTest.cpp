// Installment plans: the rounding class against a table of vectors, parcels
// that add up to the plan's amount with their due dates, refusals that write
// nothing, debts that commit and move their generated tax, and installment
// protocols from generation through print and the stations.
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Query.h"
#include "UCodigoBarras.h"
#include "UEstacaoProtocolo.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UParcelamentos.h"
#include "UProtocolosParcelamento.h"
#include "UfchParcelamento.h"
#include "UfrmArquivaImpostos.h"
#include "UfrmBaixaImpostos.h"
#include "UfrmProtocoloParcelamento.h"
#include "UlstTipoParcelamento.h"
#include "UrptProtocoloParcelamento.h"
#include "uCalculo.h"

#include "CorteNoCommit.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Each row goes through both functions. The sign of digito makes no difference to the number of
// places kept: -2 and 2 both mean two decimals, and -1 means one. Rounding takes an exact half to
// the even digit, so 2.5 gives 2 and 3.5 gives 4, while truncation just cuts them to 2 and 3.
TEST(Calculo, ArredondamentoETruncamento)
{
    struct Caso {
        double valor;
        int digito;
        double arredondado, truncado;
    };
    // The awkward rows are those whose binary form lies just under the decimal that was written.
    // 2.675 must still count as a half and rise to 2.68, and 1.15 must not be cut to 1.14. The
    // last row would scale to 1e22, beyond a 64-bit integer, and has to come back unchanged.
    const Caso casos[] = {
        {0.025, -2, 0.02, 0.02},  // half: even kept digit stays
        {0.035, -2, 0.04, 0.03},  // half: odd kept digit rises
        {0.0251, -2, 0.03, 0.02}, // anything beyond the half raises
        {2.675, 2, 2.68, 2.67},   // held as 2.67499999... in binary
        {2.665, 2, 2.66, 2.66},
        {-2.675, 2, -2.68, -2.67}, // by the magnitude, sign kept
        {1000.0 / 3, -2, 333.33, 333.33},
        {1.15, 2, 1.15, 1.15}, // 114.999999... scaled, cut to 115
        {1.159, 2, 1.16, 1.15},
        {2.5, 0, 2, 2},
        {3.5, 0, 4, 3},
        {0.004, 2, 0, 0},
        {123.456, -1, 123.5, 123.4},
        {1e20, 2, 1e20, 1e20},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " digit " << c.digito);
        EXPECT_DOUBLE_EQ(TCalculo::Arredondamento(c.valor, c.digito), c.arredondado);
        EXPECT_DOUBLE_EQ(TCalculo::Truncamento(c.valor, c.digito), c.truncado);
    }
    // Caught by hand rather than with EXPECT_THROW because the start of the message matters too:
    // it names the function and is followed by a carriage return. ADD_FAILURE is reached only if
    // 38 places are accepted.
    try {
        TCalculo::Arredondamento(1, 38);
        ADD_FAILURE() << "38 places accepted";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("TCalculo.Arredondamento: \r")));
    }
    // Not-a-number has no digits to cut, so it must raise an error instead of passing through into
    // an amount.
    EXPECT_THROW(TCalculo::Truncamento(std::nan(""), 2), std::runtime_error);
}

// The quantity is the total divided by the unit value, held to the places of the fourth argument,
// and is then judged by multiplying back to the places of the last one. The mode decides how that
// product is brought to two places, which is why the same 10 and 3 give two different quantities.
TEST(Calculo, Quantidade)
{
    const Currency dez = Currency::FromString("10"), tres = Currency::FromString("3");
    // 3.333 x 3 = 9.999: rounds to 10.00 but cuts to 9.99, one step up then.
    EXPECT_EQ(TCalculo::CalcularQtde(dez, tres, tcArredondamento, 3, 2), Currency::FromString("3,333"));
    // 3.333 x 3 cut to two places is 9.99, short of 10, so the quantity goes up by one unit of its
    // last place. 3.334 x 3 = 10.002 is cut to 10.00 and matches.
    EXPECT_EQ(TCalculo::CalcularQtde(dez, tres, tcTruncamento, 3, 2), Currency::FromString("3,334"));
    EXPECT_EQ(TCalculo::CalcularQtde(Currency::FromString("7.5"), Currency::FromString("2.5"), tcArredondamento, 0, 2),
              tres);
    // A default Currency is zero, and dividing by it must end in a domain_error rather than in
    // some quantity.
    EXPECT_THROW(TCalculo::CalcularQtde(dez, Currency(), tcArredondamento, 3, 2), std::domain_error);
}

TEST(Parcelas, ValoresIguaisEVencimentosDoPlano)
{
    // Every parcel carries the same rounded value, as the authority's guides
    // do; the first falls due on the plan date plus two days (or on the plan
    // date near the month's end), unmoved, then at each following month's end.
    struct Caso {
        const char *valor;
        int qtde;
        QDateTime data;
        const char *parcela;
        // May be shorter than the number of parcels: only the dates listed are compared, and an
        // empty list leaves just the numbering and the value to be checked.
        QList<QDate> vencimentos;
    };
    // The hour counts for the first due date. dia30 stands at midnight, the earliest moment of 30
    // March, and is still just under two whole days from the month's end, so it falls due on the
    // plan date. dia10 is far from the end and gets 10 + 2 = 12 March.
    const QDateTime dia10(QDate(2023, 3, 10), QTime(9, 0)), dia30(QDate(2023, 3, 30), QTime(0, 0));
    const Caso casos[] = {
        {"1000.00", 3, dia10, "333.33", {QDate(2023, 3, 12), QDate(2023, 4, 30), QDate(2023, 5, 31)}},
        {"1000.00", 3, dia30, "333.33", {QDate(2023, 3, 30), QDate(2023, 4, 30), QDate(2023, 5, 31)}},
        {"100.00", 3, dia10, "33.33", {QDate(2023, 3, 12), QDate(2023, 4, 30), QDate(2023, 5, 31)}},
        // 0.025 rounds to 0.02 (half to even), for both parcels.
        {"0.05", 2, dia10, "0.02", {QDate(2023, 3, 12), QDate(2023, 4, 30)}},
        // The month's last day is due that day; 12 March 2023 above stays a Sunday.
        {"10", 1, QDateTime(QDate(2023, 3, 31), QTime(8, 0)), "10", {QDate(2023, 3, 31)}},
        {"0.10", 15, dia10, "0.01", {}},
        // Second-to-last day: due on the plan date; then February's end, leap year.
        {"90",
         3,
         QDateTime(QDate(2024, 1, 30), QTime(8, 0)),
         "30",
         {QDate(2024, 1, 30), QDate(2024, 2, 29), QDate(2024, 3, 31)}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " in " + std::to_string(c.qtde) + " on " +
                     c.data.toString(Qt::ISODate).toStdString());
        // Declared inside the loop so that each row starts with an empty text; an empty recusa
        // after the call is what tells an accepted plan from a refused one.
        QString recusa;
        const QList<TParcelaPlano> p = CalcularParcelas(Currency::FromString(c.valor), c.qtde, c.data, recusa);
        EXPECT_TRUE(recusa.isEmpty()) << recusa.toStdString();
        ASSERT_EQ(p.size(), c.qtde);
        for (int i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Parcela, i + 1);
            EXPECT_EQ(p[i].Valor, Currency::FromString(c.parcela));
            if (i < c.vencimentos.size()) {
                EXPECT_EQ(p[i].Vencimento, c.vencimentos[i]);
            }
        }
    }
    // The other side of the limit that dia30 tests: 29 March at 08:00 plus two days is 31 March at
    // 08:00, still inside the month, so the two days are added and the first parcel falls on the
    // 31st.
    EXPECT_EQ(PrimeiroVencimento(QDateTime(QDate(2023, 3, 31), QTime(8, 0)).addDays(-2)), QDate(2023, 3, 31))
        << "29 March: two whole days before the month's last moment";

    QString recusa;
    struct Recusa {
        const char *valor;
        int qtde;
    };
    // A refusal is an empty list together with a text. The last pair is valid on its face, but
    // 0.01 / 3 = 0.0033 rounds to 0.00, and a parcel worth nothing is refused just like a plan of
    // zero, a negative amount or a count below one.
    for (const Recusa &r : {Recusa{"100", 0}, Recusa{"100", -2}, Recusa{"-5", 2}, Recusa{"0", 1}, Recusa{"0.01", 3}}) {
        SCOPED_TRACE(std::string(r.valor) + " in " + std::to_string(r.qtde));
        EXPECT_TRUE(CalcularParcelas(Currency::FromString(r.valor), r.qtde, dia10, recusa).isEmpty());
        EXPECT_FALSE(recusa.isEmpty());
    }
    // The last two arguments are the parcel's due date and then the plan's date. Due one day
    // earlier is refused; the call at the end of this test shows that the same day is still
    // accepted, so the limit includes the plan date.
    EXPECT_FALSE(
        RecusaParcela(Currency::FromString("10"), Currency(), Currency(), QDate(2023, 3, 9), QDate(2023, 3, 10))
            .isEmpty())
        << "due before the plan";
    EXPECT_FALSE(
        RecusaParcela(Currency::FromString("-1"), Currency(), Currency(), QDate(2023, 4, 9), QDate(2023, 3, 10))
            .isEmpty());
    EXPECT_TRUE(RecusaParcela(Currency::FromString("1"), Currency(), Currency(), QDate(2023, 3, 10), QDate(2023, 3, 10))
                    .isEmpty());
}

// A client, a tax, a type and plans of the test's own rows.
struct Plano : ::testing::Test {
    // Fixed keys in a range of the tests' own. The same number serves for a client, a tax and a
    // type because these live in different tables.
    static constexpr int Cliente = 88500, Cliente2 = 88501, Imposto = 88500, Tipo = 88500;
    // The test's own session. What it writes stays invisible to Um, which reads through another
    // connection, until it commits; many checks below rely on this to prove that a function did
    // commit.
    std::unique_ptr<data::Connection> c;
    void SetUp() override
    {
        formteste::Preparar();
        c = formteste::Conectar();
        // INSERT IGNORE lets this run before each test although the rows are left in the database
        // by the one before. Plans and parcels, by contrast, are inserted anew by each test with
        // generated keys, so checks must be limited to those keys and not count whole tables.
        Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9811, 'CAIO', 'Caio'), (9812, 'DUDA', 'Duda')"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, cpfCnpj, tipo, status) VALUES "
                              "(%1, 'PADARIA SOL', '11222333000181', 'J', 'A'), (%2, 'OFICINA LUA', "
                              "'11444777000161', 'J', 'A')")
                   .arg(Cliente)
                   .arg(Cliente2),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, tipo) VALUES (%1, 'SIMPLES', 'F')")
                   .arg(Imposto),
               QStringLiteral("INSERT IGNORE INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES "
                              "(%1, 'ORDINARIO')")
                   .arg(Tipo)});
    }
    // A plan with one plan tax of that amount and number of parcels; answers the plan tax.
    qint64 NovoPlano(int cliente, const char *valor, int qtde, const QString &data = QStringLiteral("2023-03-10"),
                     const QString &cod = QStringLiteral("123456"))
    {
        // Written with plain SQL, not through the forms, so a test can create plans that the
        // application would refuse, such as one with zero parcels or an amount of 0. The plan is
        // always stamped 10:00 on the given day.
        c->Exec(QStringLiteral("INSERT INTO parcelamentos (idPessoa, idTipoParcelamento, dtParcelamento, "
                               "codParcelamento) VALUES (%1, %2, '%3 10:00:00', '%4')")
                    .arg(cliente)
                    .arg(Tipo)
                    .arg(data, cod));
        // Taken before the next INSERT, because LastInsertId answers for the latest one only:
        // first the plan's key, which the plan tax needs, and then the plan tax's own key, which
        // is the one returned.
        const qint64 plano = qint64(c->LastInsertId());
        c->Exec(QStringLiteral("INSERT INTO parcelamentos_impostos (idParcelamento, idImposto, qtdeParcelas, "
                               "valorParcelado) VALUES (%1, %2, %3, %4)")
                    .arg(plano)
                    .arg(Imposto)
                    .arg(qtde)
                    .arg(QString::fromLatin1(valor)));
        const qint64 id = qint64(c->LastInsertId());
        // Without this commit the plan would exist only in this session, and neither Um nor the
        // forms, which work on other connections, would find it.
        c->Commit();
        return id;
    }
    QVariant Um(const QString &sql) { return Valor(sql); }
};

// GerarParcelas answers how many parcels it made, and 0 has two meanings: parcels were already
// there, with recusa left empty, or the plan was refused, with recusa filled. Callers have to look
// at both.
TEST_F(Plano, GerarParcelasUmaVezERecusaSemGravar)
{
    const qint64 pi = NovoPlano(Cliente, "1000.00", 3);
    QString recusa;
    EXPECT_EQ(GerarParcelas(*c, pi, recusa), 3);
    // Committed: another connection sees them, each of the same value and due
    // on the plan date plus two days (a Sunday) and the next month ends.
    EXPECT_EQ(Um(QStringLiteral("SELECT GROUP_CONCAT(valor, ' ', dtVencimento ORDER BY parcela) FROM "
                                "parcelamentos_parcela WHERE idParcelamentoImposto = %1")
                     .arg(pi))
                  .toString(),
              QStringLiteral("333.33 2023-03-12,333.33 2023-04-30,333.33 2023-05-31"));
    EXPECT_EQ(GerarParcelas(*c, pi, recusa), 0) << "parcels present: nothing happens";
    EXPECT_TRUE(recusa.isEmpty());
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1").arg(pi))
                  .toInt(),
              3);

    // A plan without parcels and a plan without an amount. Besides writing nothing, the refusal
    // must leave no transaction open, since the same connection goes on to insert the next plan.
    for (const auto &[valor, qtde] : {std::pair{"100.00", 0}, std::pair{"0", 2}}) {
        const qint64 ruim = NovoPlano(Cliente, valor, qtde);
        EXPECT_EQ(GerarParcelas(*c, ruim, recusa), 0);
        EXPECT_FALSE(recusa.isEmpty());
        EXPECT_FALSE(c->InTransaction());
        EXPECT_EQ(
            Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1").arg(ruim))
                .toInt(),
            0);
    }
}

// Walks one debt through its whole life: inserted, moved to another generated tax, contested by a
// second debt, deleted, and removed along with its plan tax. The link is kept on the row in
// impostos_gerados, so after each step that row is read as well as the debt.
TEST_F(Plano, DebitoGravaELigaOImpostoGerado)
{
    const qint64 pi = NovoPlano(Cliente, "0", 1);
    c->Exec(QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, valor) VALUES "
                           "(%1, %2, 'S', 80), (%1, %2, 'S', 90)")
                .arg(Cliente)
                .arg(Imposto));
    // The second key read back: on a cluster node keys step by the number of nodes.
    const qint64 ig1 = qint64(c->LastInsertId());
    const qint64 ig2 =
        c->Scalar(
             QStringLiteral("SELECT MIN(idImpostoGerado) FROM impostos_gerados WHERE idImpostoGerado > %1").arg(ig1))
            .toLongLong();
    c->Commit();
    TDebitoPlano d;
    d.IdParcelamentoImposto = pi;
    // The period is widened to whole months when saved: 15 January to 3 February is stored as 1
    // January to 28 February.
    d.Inicio = QDate(2023, 1, 15);
    d.Fim = QDate(2023, 2, 3);
    d.Valor = Currency::FromString("80");
    d.Multa = Currency::FromString("8");
    d.IdImpostoGerado = ig1;
    QString recusa;
    // An IdParcelamentoDebito of 0 means a new debt and anything else an existing one. The key
    // returned is put back into d, so the next SalvarDebito with the same struct updates this row
    // instead of adding another.
    d.IdParcelamentoDebito = SalvarDebito(*c, d, recusa);
    ASSERT_GT(d.IdParcelamentoDebito, 0) << recusa.toStdString();
    EXPECT_FALSE(c->InTransaction()) << "a debt's save commits";
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT(dtInicio, ' ', dtFim) FROM parcelamentos_debitos WHERE "
                                "idParcelamentoDebito = %1")
                     .arg(d.IdParcelamentoDebito))
                  .toString(),
              QStringLiteral("2023-01-01 2023-02-28"));
    EXPECT_EQ(
        Um(QStringLiteral("SELECT idParcelamentoDebito FROM impostos_gerados WHERE idImpostoGerado = %1").arg(ig1))
            .toLongLong(),
        d.IdParcelamentoDebito);
    // Another generated tax: the first is freed.
    d.IdImpostoGerado = ig2;
    ASSERT_EQ(SalvarDebito(*c, d, recusa), d.IdParcelamentoDebito);
    // An invalid QVariant is how a NULL column reads here, meaning that the generated tax is no
    // longer tied to any debt.
    EXPECT_FALSE(
        Um(QStringLiteral("SELECT idParcelamentoDebito FROM impostos_gerados WHERE idImpostoGerado = %1").arg(ig1))
            .isValid());
    // The total takes the fine in with the value: 80 + 8 = 88.
    EXPECT_EQ(TotalDebitos(*c, pi), Currency::FromString("88"));
    // A generated tax already on another debt is refused and nothing changes.
    TDebitoPlano outro = d;
    // With its key cleared the copy counts as a new debt, while it still points at ig2, which the
    // first debt holds. This sets up the clash.
    outro.IdParcelamentoDebito = 0;
    EXPECT_EQ(SalvarDebito(*c, outro, recusa), 0);
    EXPECT_FALSE(recusa.isEmpty());
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_debitos WHERE idParcelamentoImposto = %1").arg(pi))
                  .toInt(),
              1);
    // The generated tax is dropped first so that the negative value is the only thing left to
    // refuse; otherwise the clash could hide which rule had answered.
    outro.IdImpostoGerado = 0;
    outro.Valor = Currency::FromString("-1");
    EXPECT_EQ(SalvarDebito(*c, outro, recusa), 0);
    EXPECT_EQ(recusa, QStringLiteral("Informe o valor do débito."));
    // Deleting unlinks first, so the key does not refuse it: the debt, then a whole plan tax.
    ApagarDebito(*c, d.IdParcelamentoDebito);
    EXPECT_FALSE(
        Um(QStringLiteral("SELECT idParcelamentoDebito FROM impostos_gerados WHERE idImpostoGerado = %1").arg(ig2))
            .isValid());
    // The debt was deleted above, so its old key leads nowhere. Clearing it makes the save insert
    // a new debt that takes ig2 again, giving ApagarPlanoImposto something to unlink.
    d.IdParcelamentoDebito = 0;
    ASSERT_GT(SalvarDebito(*c, d, recusa), 0);
    ApagarPlanoImposto(*c, pi);
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_debitos WHERE idParcelamentoImposto = %1").arg(pi))
                  .toInt(),
              0);
    EXPECT_FALSE(
        Um(QStringLiteral("SELECT idParcelamentoDebito FROM impostos_gerados WHERE idImpostoGerado = %1").arg(ig2))
            .isValid());
}

// The grid's rows as the desk form hands them over: ordered by client.
std::unique_ptr<data::MemTable> Dados(data::Connection &c, const QList<qint64> &PlanosImpostos)
{
    // Builds the grid in memory with the fields that the tests need. The rows are a snapshot:
    // ultimoProtocolo holds the parcel's latest protocol at the time of reading, and a generation
    // can tell from it whether another desk has protocoled the parcel since then.
    auto t = std::make_unique<data::MemTable>();
    t->AddField(data::FieldDef(QStringLiteral("idPessoa"), data::FieldType::LargeInt));
    t->AddField(data::FieldDef(QStringLiteral("idParcelamentoParcela"), data::FieldType::LargeInt));
    t->AddField(data::FieldDef(QStringLiteral("ultimoProtocolo"), data::FieldType::LargeInt));
    t->CreateDataSet();
    // The keys become the list of an SQL IN, so at least one plan tax must be passed: an empty
    // list would leave IN () and the query would fail.
    QStringList ids;
    for (qint64 id : PlanosImpostos)
        ids << QString::number(id);
    // A parcel without a protocol gets 0 rather than NULL. Ordering by client first keeps each
    // client's parcels together, which a protocol per client depends on, and makes the first
    // protocol belong to the lower client key.
    const data::Rows r = c.Query(
        QStringLiteral("SELECT pa.idPessoa, pp.idParcelamentoParcela, (SELECT IFNULL(MAX(g.idProtocoloParcelamento), "
                       "0) FROM protocolos_parcelamentos_guia g WHERE g.idParcelamentoParcela = "
                       "pp.idParcelamentoParcela) FROM parcelamentos_parcela pp JOIN "
                       "parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto JOIN "
                       "parcelamentos pa ON pa.idParcelamento = pi.idParcelamento WHERE pp.idParcelamentoImposto IN "
                       "(%1) ORDER BY pa.idPessoa, pa.idParcelamento, pp.idParcelamentoParcela")
            .arg(ids.join(',')));
    for (const QVariantList &l : r.Data) {
        t->Append();
        t->FieldByName(QStringLiteral("idPessoa"))->SetAsLargeInt(l[0].toLongLong());
        t->FieldByName(QStringLiteral("idParcelamentoParcela"))->SetAsLargeInt(l[1].toLongLong());
        t->FieldByName(QStringLiteral("ultimoProtocolo"))->SetAsLargeInt(l[2].toLongLong());
        t->Post();
    }
    return t;
}

// Follows the protocols of two clients through their stages. The first client has two plans, with
// 2 + 1 parcels, and the second has one parcel, so the counts below also show that plans of one
// client share a protocol.
TEST_F(Plano, ProtocolosGeradosImpressosEPelasEstacoes)
{
    QString recusa;
    const qint64 a1 = NovoPlano(Cliente, "300.00", 2, QStringLiteral("2023-03-10"), QStringLiteral("A-1"));
    const qint64 a2 = NovoPlano(Cliente, "100.00", 1, QStringLiteral("2023-03-10"), QStringLiteral("A-2"));
    const qint64 b1 = NovoPlano(Cliente2, "50.00", 1);
    for (qint64 pi : {a1, a2, b1})
        ASSERT_GT(GerarParcelas(*c, pi, recusa), 0);
    auto dados = Dados(*c, {a1, a2, b1});

    QList<qint64> impressos;
    TProtocolosParcelamentos p(*c);
    p.Operador = 9811;
    // Takes the place of printing: the callback only notes the keys it is handed, so the test can
    // compare them with the protocols made.
    p.Imprimir = [&](const QList<qint64> &ids) { impressos = ids; };
    p.GerarProtocolos(*dados);
    ASSERT_EQ(p.Protocolos.size(), 2) << "one protocol per client";
    EXPECT_EQ(impressos, p.Protocolos);
    EXPECT_FALSE(c->InTransaction());
    // Protocols come in the order of the grid, so pa belongs to the client with three parcels and
    // pb to the other one.
    const qint64 pa = p.Protocolos[0], pb = p.Protocolos[1];
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia WHERE idProtocoloParcelamento = "
                                "%1")
                     .arg(pa))
                  .toInt(),
              3);
    // Making a protocol also writes its first history row, of type 1, signed by the operator set
    // on the object.
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT(tipo, '/', idOperador) FROM protocolos_parcelamentos_historico WHERE "
                                "idProtocoloParcelamento = %1")
                     .arg(pa))
                  .toString(),
              QStringLiteral("1/9811"));

    // The same rows generated again (a lost paper): a further protocol for
    // every parcel, whether the rows were read again or not.
    for (const bool lidasDeNovo : {false, true}) {
        SCOPED_TRACE(lidasDeNovo ? "read again" : "the same grid");
        if (lidasDeNovo)
            dados = Dados(*c, {a1, a2, b1});
        // A new object each time, so nothing is remembered from the earlier generation except what
        // the grid and the database hold. In the first round the grid is the one used before; it
        // passes only because a generation writes its own protocols back into it.
        TProtocolosParcelamentos de_novo(*c);
        de_novo.Operador = 9811;
        de_novo.Imprimir = [](const QList<qint64> &) {};
        de_novo.GerarProtocolos(*dados);
        EXPECT_EQ(de_novo.Protocolos.size(), 2);
    }
    // One generation above and two in the loop make three guides for each parcel. Comparing the
    // lowest count with the highest shows that no parcel was left out or doubled.
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT(MIN(n), '-', MAX(n)) FROM (SELECT COUNT(*) n FROM "
                                "protocolos_parcelamentos_guia g JOIN parcelamentos_parcela pp USING "
                                "(idParcelamentoParcela) WHERE pp.idParcelamentoImposto IN (%1, %2, %3) GROUP BY "
                                "g.idParcelamentoParcela) x")
                     .arg(a1)
                     .arg(a2)
                     .arg(b1))
                  .toString(),
              QStringLiteral("3-3"));

    // Nothing to print says so.
    TrptProtocoloParcelamento vazio(*c);
    // Montar answers false when there is nothing to show, and the print button must then give a
    // message instead of an empty report.
    EXPECT_FALSE(vazio.Montar({}));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
        vazio.BtnImprimirClick();
    }
    // Printed: two plan sections for the first client, two pages, codes that decode.
    TrptProtocoloParcelamento rpt(*c);
    ASSERT_TRUE(rpt.Montar({pa, pb}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("protocolo.pdf"));
    rpt::Exportar(rpt.Relatorio(), rpt::Formato::Pdf, pdf);
    // One page for each protocol.
    EXPECT_EQ(rpttest::PaginasPdf(pdf), 2);
    const QString texto = rpttest::TextoPdf(pdf);
    // The amounts follow from the plans: 300.00 in two parcels gives lines of 150,00, and together
    // with the plan of 100.00 the client's total is 400,00.
    for (const char *t : {"PROTOCOLO DE PARCELAMENTOS", "PADARIA SOL", "COD: A-1", "COD: A-2",
                          "Total Geral:", "R$ 400,00", "R$ 300,00", "150,00", "rescisão de ofício"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
    // The code is a prefix of three digits and the protocol's key filled with zeros to seven, so
    // protocol 42 would print as 0070000042.
    const QString codigo = QStringLiteral("007") + QString::number(pa).rightJustified(7, QLatin1Char('0'));
    EXPECT_TRUE(rpttest::BarrasPdf(pdf).contains(codigo)) << rpttest::BarrasPdf(pdf).join(' ').toStdString();

    // The central, then dispatch by a dispatcher: the row names the dispatcher.
    TPassoEstacao passo;
    passo.Tipo = tpGuias;
    passo.Protocolo = pa;
    passo.Operador = 9811;
    passo.Modo = NaCentral;
    // RegistrarPassoEstacao answers the text of a refusal; an empty one means that the step was
    // recorded.
    EXPECT_TRUE(RegistrarPassoEstacao(*c, passo).isEmpty());
    EXPECT_EQ(EstadoAtualProtocolo(*c, tpGuias, pa), int(eppNaCentral));
    // The struct is reused, so the protocol and the operator stay as they were. On this step the
    // history row must carry the dispatcher's key, 9812, and not that of operator 9811 who
    // recorded it.
    passo.Modo = SaiuParaEntrega;
    passo.Despachante = 9812;
    passo.Observacao = QStringLiteral("Despachante: Duda");
    EXPECT_TRUE(RegistrarPassoEstacao(*c, passo).isEmpty());
    EXPECT_EQ(Um(QStringLiteral("SELECT idOperador FROM protocolos_parcelamentos_historico WHERE "
                                "idProtocoloParcelamento = %1 AND tipo = 3")
                     .arg(pa))
                  .toInt(),
              9812);

    // Nothing has been generated or set on this object, so it has no protocol to move to the
    // central, and the call must throw.
    TProtocolosParcelamentos sem(*c);
    EXPECT_THROW(sem.SetNaCentral(), std::runtime_error) << "no protocol number";
    // Ends whatever transaction the failed call may have left on the shared session.
    c->Rollback();
}

// Today's date is passed in, so the result does not hang on the clock. Only the letter A looks at
// the dates: a payment wins over a past due date, and a parcel due today is not yet late. L, R and
// C decide by themselves, and an unknown letter gives an empty text.
TEST(Parcelas, Situacao)
{
    const QDate hoje(2031, 5, 20), ontem(2031, 5, 19), pago(2031, 5, 1);
    struct Caso {
        const char *letra;
        QDate pagamento, vencimento;
        const char *situacao;
    };
    const Caso casos[] = {
        {"A", {}, hoje, "Ativo"},
        {"A", {}, ontem, "Em Atraso"},
        {"A", pago, ontem, "Pago"},
        {"L", pago, ontem, "Liquidado"},
        {"R", {}, ontem, "Rescindido"},
        {"C", pago, hoje, "Cancelado"},
        {"X", {}, hoje, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SituacaoParcela(QString::fromLatin1(c.letra), c.pagamento, c.vencimento, hoje),
                  QString::fromUtf8(c.situacao))
            << c.letra;
}

// The desk form over parcels due in May and June 2031 of two clients.
struct Mesa : Plano {
    qint64 piA = 0, piB = 0;
    // The order matters to the tests: index 0 and 1 are the first client's parcels, due 15 May and
    // 30 June, and index 2 is the second client's, due 31 May. The grid lists them in the same
    // order, but its rows count from 1.
    QList<qint64> parcelas; // of client A, then B
    TfrmProtocoloParcelamento *f = nullptr;
    void SetUp() override
    {
        Plano::SetUp();
        // The desk signs the protocols it generates with this operator, which lets the tests tell
        // them from those of operator 9812.
        IdOperadorLogado = QStringLiteral("9811");
        // The desk sees only this test's parcels in its period.
        c->Exec(QStringLiteral("DELETE FROM parcelamentos_parcela WHERE dtVencimento BETWEEN '2031-05-01' AND "
                               "'2031-06-30'"));
        // The plans have an amount of 0 and do not go through GerarParcelas: the parcels are
        // inserted directly below, so that their due dates and values are exactly those the period
        // and the corrections need.
        piA = NovoPlano(Cliente, "0", 2, QStringLiteral("2031-05-01"), QStringLiteral("M-A"));
        piB = NovoPlano(Cliente2, "0", 1, QStringLiteral("2031-05-01"), QStringLiteral("M-B"));
        for (const auto &[pi, n, venc] :
             {std::tuple{piA, 1, "2031-05-15"}, std::tuple{piA, 2, "2031-06-30"}, std::tuple{piB, 1, "2031-05-31"}}) {
            c->Exec(QStringLiteral("INSERT INTO parcelamentos_parcela (idParcelamentoImposto, parcela, dtVencimento, "
                                   "valor) VALUES (%1, %2, '%3', 100)")
                        .arg(pi)
                        .arg(n)
                        .arg(QString::fromLatin1(venc)));
            parcelas << qint64(c->LastInsertId());
        }
        c->Commit();
        f = qobject_cast<TfrmProtocoloParcelamento *>(
            MDI->CriaForm(TFormClass::Of<TfrmProtocoloParcelamento>(QStringLiteral("TfrmProtocoloParcelamento"))));
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs,
        // which is why it asks whether f is set.
        ASSERT_NE(f, nullptr);
        // Both dates are set in the middle of a month on purpose. The last parcel falls due on 30
        // June, so it is found only if the search widens the period to whole months.
        f->dtpInicio->SetDate(QDate(2031, 5, 15));
        f->dtpFim->SetDate(QDate(2031, 6, 10));
    }
    void TearDown() override
    {
        // A test that closes the form by itself sets f to null beforehand, or this would touch a
        // form already released.
        if (f)
            f->close();
        formteste::Processar();
    }
    void Corrigir(int linha, const char *campo, const QVariant &valor)
    {
        // Changes the desk's grid in memory only; nothing reaches the database until the save
        // button is pressed. The fields are called multa and juros here, while the table has
        // vMulta and vJuros.
        data::MemTable *t = f->tdmtParcelamentos();
        t->SetRecNo(linha);
        t->Edit();
        t->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        t->Post();
    }
    // Another desk (operator 9812, a session of its own) generates from its
    // grid; answers how many protocols it made.
    qsizetype OutraMesaGera(data::DataSet &grade)
    {
        // Works on the fixture's session and not on the one the form uses, so to the form these
        // protocols come from somewhere else.
        TProtocolosParcelamentos outraMesa(*c);
        outraMesa.Operador = 9812;
        outraMesa.Imprimir = [](const QList<qint64> &) {};
        outraMesa.GerarProtocolos(grade);
        return outraMesa.Protocolos.size();
    }
    QString Parcela(qint64 id)
    {
        // Gives value, fine, interest and due date in one text, such as
        // 100.00/5.00/0.00/2031-05-15, so one comparison also catches a field that should not have
        // changed.
        return Um(QStringLiteral("SELECT CONCAT(valor, '/', vMulta, '/', vJuros, '/', dtVencimento) FROM "
                                 "parcelamentos_parcela WHERE idParcelamentoParcela = %1")
                      .arg(id))
            .toString();
    }
};

TEST_F(Mesa, FiltraCorrigeSemApagarOQueAEstacaoGravouEGera)
{
    // Stands in for the list window where the operator picks a client. The keys are the column
    // titles the form looks up in the chosen row.
    f->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{QStringLiteral("ID"), Cliente},
                           {QStringLiteral("Razão Social"), QStringLiteral("PADARIA SOL")}};
    };
    f->Clicar(f->btnPessoa);
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("[88500] PADARIA SOL"));
    // The pick reset the period: typed again, then widened to whole months.
    f->dtpInicio->SetDate(QDate(2031, 5, 15));
    f->dtpFim->SetDate(QDate(2031, 6, 10));
    f->Clicar(f->btnFiltrar);
    // 15 May to 10 June becomes 1 May to 30 June, and the date boxes show it too.
    EXPECT_EQ(f->dtpInicio->Date(), QDate(2031, 5, 1));
    EXPECT_EQ(f->dtpFim->Date(), QDate(2031, 6, 30));
    // With the client picked only that client's parcels count: two guides of a single plan. After
    // the filter is cleared, the second client adds one of each.
    EXPECT_EQ(f->nQtdeGuias, 2);
    EXPECT_EQ(f->nQtdeParcelamentos, 1);
    f->Clicar(f->btnLimpar);
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("TODOS"));
    f->dtpInicio->SetDate(QDate(2031, 5, 15));
    f->dtpFim->SetDate(QDate(2031, 6, 10));
    f->Clicar(f->btnFiltrar);
    ASSERT_EQ(f->nQtdeGuias, 3);
    EXPECT_EQ(f->nQtdeParcelamentos, 2);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());

    // A station writes off the third parcel with interest after the search.
    formteste::Rodar({QStringLiteral("UPDATE parcelamentos_parcela SET vJuros = 7, dtPagamento = '2031-05-30' WHERE "
                                     "idParcelamentoParcela = %1")
                          .arg(parcelas[2])});
    Corrigir(1, "multa", QVariant::fromValue(Currency::FromString("5")));
    // The new due date lies outside the period searched. The save has to write the row all the
    // same, because it works from the grid and not from a new search.
    Corrigir(2, "dtVencimento", QDate(2031, 7, 31));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja salvar as alterações?"), ui::IdYes);
        p.ExpectMessage(QStringLiteral("Alterações salvas com sucesso."));
        f->Clicar(f->btnSalvar);
    }
    // Only what was typed is written. The third row was not touched, so the interest the station
    // stored after the search remains, although this grid still holds the older value.
    EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/5.00/0.00/2031-05-15"));
    EXPECT_EQ(Parcela(parcelas[1]), QStringLiteral("100.00/0.00/0.00/2031-07-31"));
    EXPECT_EQ(Parcela(parcelas[2]), QStringLiteral("100.00/0.00/7.00/2031-05-31")) << "the station's interest stays";

    // A correction of the parcel the station changed is refused whole.
    Corrigir(1, "juros", QVariant::fromValue(Currency::FromString("1")));
    // Row 3 is the parcel the station changed, and the grid still knows it as it was before. The
    // correction of row 1 has no conflict of its own, yet it must fail together with this one: a
    // save is stored whole or not at all.
    Corrigir(3, "multa", QVariant::fromValue(Currency::FromString("2")));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja salvar as alterações?"), ui::IdYes);
        p.ExpectMessage(QStringLiteral("foram alteradas em outra estação"));
        f->Clicar(f->btnSalvar);
    }
    EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/5.00/0.00/2031-05-15"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // Bad input: a due date before the plan, a negative fine.
    f->Clicar(f->btnFiltrar);
    // The plan dates from 1 May 2031, so 30 April is one day too early. The period was searched
    // again just before, which clears the conflict left over from the refused save.
    Corrigir(1, "dtVencimento", QDate(2031, 4, 30));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja salvar as alterações?"), ui::IdYes);
        p.ExpectMessage(QStringLiteral("anterior à data do parcelamento"));
        f->Clicar(f->btnSalvar);
    }
    EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/5.00/0.00/2031-05-15"));

    // Generating, one protocol per client. Another desk that read the same
    // parcels generated first: this desk's grid then makes nothing and says so.
    f->Clicar(f->btnFiltrar);
    // The other desk reads its grid now and generates one protocol for each client. The form's
    // grid was filled before that and still carries the older last protocols, so all its rows are
    // out of date.
    EXPECT_EQ(OutraMesaGera(*Dados(*c, {piA, piB})), 2);
    int impressos = 0;
    // The viewer is a global hook, and this function refers to a local counter. It has to be taken
    // out again before the test ends, or a later report would write to a variable that is gone.
    rpt::SetVisualizador([&](rpt::Report &) { ++impressos; });
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja gerar os protocolos?"), ui::IdYes);
        p.ExpectMessage(QStringLiteral("foram protocoladas em outra estação desde a busca"));
        f->Clicar(f->btnGerar);
    }
    EXPECT_EQ(impressos, 0);
    // Searched again, and generated twice (a paper lost): further protocols each time.
    f->Clicar(f->btnFiltrar);
    // There is no new search between the two rounds. The second one works because the first
    // updated the grid with the protocols it made, so the desk does not take its own work for
    // another station's.
    for (int vez = 0; vez < 2; ++vez) {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja gerar os protocolos?"), ui::IdYes);
        f->Clicar(f->btnGerar);
    }
    rpt::SetVisualizador({});
    EXPECT_EQ(impressos, 2);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // Two protocols by the other desk and two in each of the two rounds here make six; the attempt
    // that was refused added none.
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(DISTINCT idProtocoloParcelamento) FROM protocolos_parcelamentos_guia "
                                "WHERE idParcelamentoParcela IN (%1, %2, %3)")
                     .arg(parcelas[0])
                     .arg(parcelas[1])
                     .arg(parcelas[2]))
                  .toInt(),
              6);
}

// A correction saved with the link cut at the save's own COMMIT and "Salvar"
// pressed again as the operator does after the error: stored once as typed,
// said saved once; and the next correction of the same parcel is not
// refused as one another station made.
TEST_F(Mesa, CorrecaoComOCommitCortadoGravaUmaVez)
{
    // The form's connection is led through a bridge that can cut the link at a chosen moment. The
    // fixture's own connection does not pass through it, so rows can be prepared and checked while
    // the form's link is down.
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection);
    const QString salvas = QStringLiteral("Alterações salvas com sucesso.");
    int n = 0;
    for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
        SCOPED_TRACE(corte.Nome);
        // Puts the parcel back to no fine and no interest, from outside the form. The search that
        // follows is needed so that the grid knows these values; otherwise the next save would be
        // refused as a conflict.
        Rodar({QStringLiteral("UPDATE parcelamentos_parcela SET vMulta = 0, vJuros = 0 WHERE idParcelamentoParcela = "
                              "%1")
                   .arg(parcelas[0])});
        f->Clicar(f->btnFiltrar);
        ASSERT_EQ(f->nQtdeGuias, 3);
        // A different fine in each round: 1, 2 and so on. A value left by the round before could
        // then not pass for the one just saved.
        const QString valor = QString::number(++n);
        Corrigir(1, "multa", QVariant::fromValue(Currency::FromString(valor)));
        int ditas = 0;
        // The function given here is one press of the button, and ApertarAteGravar gets back the
        // text the operator was shown. Success messages are counted and taken out and the routine
        // question is dropped, so what remains is only what went wrong, which ConferirAvisos
        // compares with the kind of cut.
        const QStringList textos = testsupport::ApertarAteGravar(ponte, corte, [&] {
            testsupport::OperadorSemServidor operador;
            operador.Resposta = ui::IdYes;
            const QString erro = testsupport::TextoDoErro([&] { f->Clicar(f->btnSalvar); });
            // removeAll answers how many it removed. Added up over the presses this must be one:
            // the operator is told once that the corrections were saved, even when the answer to
            // the first COMMIT was lost.
            ditas += int(operador.Outras.removeAll(salvas));
            operador.Outras.removeIf([](const QString &t) { return t.startsWith(QStringLiteral("Deseja")); });
            return (QStringList{erro} + operador.Outras).join(QString()).trimmed();
        });
        testsupport::ConferirAvisos(corte, textos);
        EXPECT_EQ(ditas, 1);
        EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/%1.00/0.00/2031-05-15").arg(valor));
        // A second correction on the same grid row, without a new search. If the grid had not
        // taken over the values stored through the cut, the parcel would look as if another
        // station had changed it, and the save would be refused.
        Corrigir(1, "juros", QVariant::fromValue(Currency::FromString(valor)));
        {
            ScriptedPrompts p;
            p.ExpectMessage(QStringLiteral("Deseja salvar as alterações?"), ui::IdYes);
            p.ExpectMessage(salvas);
            f->Clicar(f->btnSalvar);
        }
        // Both markers are filled by the one argument: in the first round the text is
        // 100.00/1.00/1.00/2031-05-15, so the interest was added and the fine kept.
        EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/%1.00/%1.00/2031-05-15").arg(valor));
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
    }
}

// A correction not saved goes only on "Sim" when the desk's window closes
// (its close button, Ctrl+F4, the log-off): "Não" keeps it in the grid.
// Nothing is written.
TEST_F(Mesa, CorrecaoNaoSalvaSoSaiComSimQuandoAJanelaFecha)
{
    f->Clicar(f->btnFiltrar);
    ASSERT_EQ(f->nQtdeGuias, 3);
    Corrigir(1, "multa", QVariant::fromValue(Currency::FromString("5")));
    // The window an operator closes is the MDI frame around the form, so the close request has to
    // start there to reach the form's question in the same way.
    auto *janela = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    ASSERT_TRUE(janela);
    // A QPointer becomes null when the form is destroyed, which is how the test sees whether it
    // was kept or released. A plain pointer would still hold the old address.
    const QPointer<TfrmProtocoloParcelamento> mesa = f;
    f = nullptr; // closed here, released by the form opener
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
        // close() answers false when the form refuses it. Events are then processed before
        // looking, since the release of a form is not immediate and a wrong one would otherwise go
        // unnoticed.
        EXPECT_FALSE(janela->close());
        formteste::Processar();
        ASSERT_TRUE(mesa);
        mesa->tdmtParcelamentos()->SetRecNo(1);
        EXPECT_EQ(mesa->tdmtParcelamentos()->FieldByName(QStringLiteral("multa"))->AsCurrency(),
                  Currency::FromString("5"));
        // The question must come again on the second attempt: the earlier refusal left the
        // correction unsaved. Pending() at 0 shows that both questions were really asked.
        p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
        EXPECT_TRUE(janela->close());
        formteste::Processar();
        EXPECT_FALSE(mesa);
        EXPECT_EQ(p.Pending(), 0);
    }
    EXPECT_EQ(Parcela(parcelas[0]), QStringLiteral("100.00/0.00/0.00/2031-05-15"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

// Two desks on one client's parcels: the other desk protocols one of them
// after this desk's search; this desk's generation makes its protocols
// without it and names it once committed.
TEST_F(Mesa, GerarNomeiaAsParcelasQueOutraMesaProtocolou)
{
    f->Clicar(f->btnFiltrar);
    ASSERT_EQ(f->nQtdeGuias, 3);
    // A grid of its own, read at the same state as the form's. Removing its last row affects only
    // this copy in memory and leaves the first parcel, so the other desk protocols that one and
    // nothing else.
    auto outraGrade = Dados(*c, {piA});
    ASSERT_EQ(outraGrade->RecordCount(), 2);
    outraGrade->Last();
    outraGrade->Delete(); // only the first parcel of PADARIA SOL
    ASSERT_EQ(OutraMesaGera(*outraGrade), 1);
    int impressos = 0;
    rpt::SetVisualizador([&](rpt::Report &) { ++impressos; });
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja gerar os protocolos?"), ui::IdYes);
        // The message names each parcel left out by client, tax, number and due date, so the
        // operator knows what to search for. It comes after the other parcels have been
        // protocoled, not instead of that.
        p.ExpectMessage(QStringLiteral("Os protocolos foram gerados sem as parcelas abaixo, que foram protocoladas em "
                                       "outra estação desde a busca:\rPADARIA SOL: SIMPLES, parcela 1, vencimento "
                                       "15/05/2031\rFiltre novamente para gerar outro protocolo com elas."));
        f->Clicar(f->btnGerar);
    }
    rpt::SetVisualizador({});
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // One print job covers the protocols of both clients.
    EXPECT_EQ(impressos, 1) << "the new protocols were printed";
    // Lists who is responsible for each protocol of a parcel, oldest first. A parcel protocoled
    // twice would give two keys, such as 9812,9811, so a single key also proves that there is only
    // one protocol.
    const auto protocolos = [&](qint64 parcela) {
        return Um(QStringLiteral("SELECT GROUP_CONCAT(p.idResponsavel ORDER BY p.idProtocoloParcelamento) FROM "
                                 "protocolos_parcelamentos_guia g JOIN protocolos_parcelamentos p USING "
                                 "(idProtocoloParcelamento) WHERE g.idParcelamentoParcela = %1")
                      .arg(parcela))
            .toString();
    };
    EXPECT_EQ(protocolos(parcelas[0]), QStringLiteral("9812")) << "only the other desk's protocol";
    EXPECT_EQ(protocolos(parcelas[1]), QStringLiteral("9811"));
    EXPECT_EQ(protocolos(parcelas[2]), QStringLiteral("9811"));
}

// The three nested record forms from an empty plan to one with its tax, a
// debt and generated parcels, each level refusing what is missing.
void Digitar(QLineEdit *e, const QString &texto)
{
    // Uses key events instead of setText, because Qt sends textEdited only for what the user
    // types. Whatever the field does in response to typing then happens here too. The old text is
    // removed first, or the new one would be added to it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
}

TEST_F(Plano, FichasDoPlano)
{
    // zqPessoas is shared by all forms, so this condition narrows it to the test's client and must
    // be taken off at the end, or later tests would see only that client.
    SQLAddWhere(*DM1->zqPessoas, QStringLiteral("p.idPessoa = %1").arg(Cliente), true);
    DM1->zqParcelamentos->Open();
    DM1->zqParcelamentos->Append();
    auto *plano = qobject_cast<TfchParcelamento *>(
        MDI->CriaForm(TFormClass::Of<TfchParcelamento>(QStringLiteral("TfchParcelamento"))));
    ASSERT_NE(plano, nullptr);
    formteste::Processar();
    const auto escolher = [](QVariantMap linha) {
        return [linha](const QString &, const QStringList &) -> std::optional<QVariantMap> { return linha; };
    };
    const auto planos = [&] {
        return Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos WHERE idPessoa = %1").arg(Cliente)).toInt();
    };
    const int antes = planos();
    {
        // Pressing OK on an incomplete plan names one missing item at a time, in a fixed order:
        // type, code, payment type, tax. Each block below supplies the item just asked for and
        // expects the next message.
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione um Tipo de Parcelamento."));
        plano->Clicar(plano->BtnOk);
    }
    plano->ListaAuxiliar =
        escolher({{QStringLiteral("ID"), Tipo}, {QStringLiteral("Descrição"), QStringLiteral("ORDINARIO")}});
    plano->BitBtn2Click();
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe o Código Pagamento."));
        plano->Clicar(plano->BtnOk);
    }
    Digitar(plano->DBEditEx1, QStringLiteral("  "));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe o Código Pagamento."));
        plano->Clicar(plano->BtnOk);
    }
    Digitar(plano->DBEditEx1, QStringLiteral("PLANO-9"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione o Tipo Pagamento."));
        plano->Clicar(plano->BtnOk);
    }
    plano->DBRadioGroup1->SetItemIndex(0);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe um Imposto."));
        plano->Clicar(plano->BtnOk);
    }
    EXPECT_EQ(planos(), antes) << "nothing written by a refusal";

    // Adding a tax saves the plan first.
    plano->Clicar(plano->Impostos->BtnAdd);
    formteste::Processar();
    auto *imposto = qobject_cast<TfchParcelamentoImpostos *>(MDI->FormCriado());
    ASSERT_NE(imposto, nullptr);
    // The tax refers to the plan by its key, so the plan has to be stored first. The count comes
    // from another connection, which means that it was also committed.
    EXPECT_EQ(planos(), antes + 1);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe o Imposto."));
        imposto->Clicar(imposto->BtnGerarParcelas);
    }
    imposto->ListaAuxiliar =
        escolher({{QStringLiteral("ID"), Imposto}, {QStringLiteral("Nome"), QStringLiteral("SIMPLES")}});
    imposto->btnImpostoClick();
    {
        // The tax asks for a debt before it asks for parcels, because the amount to divide comes
        // from the debts.
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe pelo menos um débito."));
        imposto->Clicar(imposto->BtnOk);
    }
    imposto->Clicar(imposto->Debitos->BtnAdd);
    formteste::Processar();
    auto *debito = qobject_cast<TfchParcelamentoDebitos *>(MDI->FormCriado());
    ASSERT_NE(debito, nullptr);
    debito->edtValor->setText(QStringLiteral("0"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe o valor do débito."));
        debito->Clicar(debito->BtnOk);
    }
    debito->edtValor->setText(QStringLiteral("900,00"));
    debito->edtMulta->setText(QStringLiteral("100,00"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        debito->Clicar(debito->BtnOk);
    }
    formteste::Processar();
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "the debt is committed";
    // Called directly to do what returning to the window does: the amount is added up again from
    // the debts, 900 + 100 of fine = 1000.
    imposto->FormActivate();
    EXPECT_EQ(DM1->zqParcelamentosImpostos->FieldByName(QStringLiteral("valorParcelado"))->AsCurrency(),
              Currency::FromString("1000"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe pelo menos uma parcela."));
        imposto->Clicar(imposto->BtnOk);
    }
    Digitar(imposto->edtQtdeParcelas, QStringLiteral("0"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe a quantidade de parcelas."));
        imposto->Clicar(imposto->BtnGerarParcelas);
    }
    Digitar(imposto->edtQtdeParcelas, QStringLiteral("3"));
    imposto->Clicar(imposto->BtnGerarParcelas);
    EXPECT_EQ(DM1->zqParcelamentosParcela->RecordCount(), 3);
    // A parcel corrected in the grid: each cell saved and committed as it is left.
    TGradeDados *grade = imposto->Parcelas->Grade;
    const auto coluna = [grade](const char *campo) {
        return grade->DatasetModel()->ColumnOfField(QString::fromLatin1(campo));
    };
    EXPECT_EQ(formteste::DigitarNaCelula(grade, 0, coluna("vJuros"), QStringLiteral("12,50")), nullptr);
    // Counted from today rather than fixed, because a due date before the plan's own date is
    // refused and a fixed one would be in the past some day.
    const QDate vence = QDate::currentDate().addDays(40);
    EXPECT_EQ(formteste::DigitarNaCelula(grade, 0, coluna("dtVencimento"), vence.toString("dd/MM/yyyy")), nullptr);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Multa e juros não podem ser negativos."));
        EXPECT_EQ(formteste::DigitarNaCelula(grade, 0, coluna("vMulta"), QStringLiteral("-1")), nullptr);
    }
    EXPECT_EQ(formteste::DigitarNaCelula(grade, 0, coluna("Total"), QStringLiteral("1")), nullptr)
        << "the total is not typed";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The 0.00 in the middle shows that the fine of -1 was not stored, while the interest and the
    // date typed before it were. Plans of earlier tests stay in the table, so the newest first
    // parcel of this client is taken.
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT_WS('/', pp.vJuros, pp.vMulta, pp.dtVencimento) FROM "
                                "parcelamentos_parcela pp JOIN parcelamentos_impostos pi USING "
                                "(idParcelamentoImposto) JOIN parcelamentos pa USING (idParcelamento) WHERE "
                                "pa.idPessoa = %1 AND pp.parcela = 1 ORDER BY pp.idParcelamentoParcela DESC LIMIT 1")
                     .arg(Cliente))
                  .toString(),
              QStringLiteral("12.50/0.00/") + vence.toString(Qt::ISODate));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        imposto->Clicar(imposto->BtnOk);
    }
    formteste::Processar();
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        plano->Clicar(plano->BtnOk);
    }
    formteste::Processar();
    // Situation A was not typed anywhere in this test. The two amounts differ by design: the plan
    // holds 1000.00 and its three parcels of 333.33 add up to 999.99.
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT(pa.codParcelamento, '/', pa.situacao, '/', pi.valorParcelado, '/', "
                                "(SELECT SUM(valor) FROM parcelamentos_parcela pp WHERE pp.idParcelamentoImposto = "
                                "pi.idParcelamentoImposto)) FROM parcelamentos pa JOIN parcelamentos_impostos pi USING "
                                "(idParcelamento) WHERE pa.idPessoa = %1 ORDER BY pa.idParcelamento DESC LIMIT 1")
                     .arg(Cliente))
                  .toString(),
              QStringLiteral("PLANO-9/A/1000.00/999.99"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    SQLRemoveWhere(*DM1->zqPessoas);
}

// Two operators on one debt of a plan, the other on its own workstation (the
// cluster's second node when the tests run on one): the record opened from a
// list read before shows what is stored; the amount both changed is refused
// by its label, the typing kept, and the second "Salvar" stores it; a value
// changed only there stays, and changes of different values merge.
TEST_F(Plano, DoisPostosCorrigemOMesmoDebito)
{
    const qint64 pi = NovoPlano(Cliente, "0", 1);
    TDebitoPlano d;
    d.IdParcelamentoImposto = pi;
    d.Inicio = d.Fim = QDate(2023, 1, 1);
    d.Valor = Currency::FromString("900");
    d.Multa = Currency::FromString("10");
    QString recusa;
    const qint64 debito = SalvarDebito(*c, d, recusa);
    ASSERT_GT(debito, 0) << recusa.toStdString();
    // Value, fine, interest and charges in one text, starting as 900.00 10.00 0.00 0.00. It comes
    // back empty once the debt is deleted, which the last part of the test waits for.
    const auto linha = [&] {
        return Um(QStringLiteral("SELECT CONCAT_WS(' ', valor, vMulta, vJuros, vEncargos) FROM parcelamentos_debitos "
                                 "WHERE idParcelamentoDebito = %1")
                      .arg(debito))
            .toString();
    };
    auto outra = formteste::ConectarOutroPosto();
    // What the other workstation committed, once this one's server shows it;
    // read first, as a record is (on a cluster's other node the read waits for
    // what this workstation committed).
    const auto daOutra = [&](const QString &set) {
        outra->Scalar(
            QStringLiteral("SELECT valor FROM parcelamentos_debitos WHERE idParcelamentoDebito = %1").arg(debito));
        outra->Exec(
            QStringLiteral("UPDATE parcelamentos_debitos SET %1 WHERE idParcelamentoDebito = %2").arg(set).arg(debito));
        // Read inside the other session's transaction, so it already shows the change. The loop
        // below then waits until this workstation's server gives the same text, for up to 500 x 10
        // ms = 5 seconds.
        const QString depois = outra
                                   ->Scalar(QStringLiteral("SELECT CONCAT_WS(' ', valor, vMulta, vJuros, vEncargos) "
                                                           "FROM parcelamentos_debitos WHERE idParcelamentoDebito = %1")
                                                .arg(debito))
                                   .toString();
        outra->Commit();
        for (int i = 0; linha() != depois; ++i) {
            ASSERT_LT(i, 500) << "never arrived: " << set.toStdString();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };

    SQLAddWhere(*DM1->zqPessoas, QStringLiteral("p.idPessoa = %1").arg(Cliente), true);
    // A scope guard and not a call at the end: a failed ASSERT returns at once, and the condition
    // would stay on the shared query for the tests that follow.
    auto semFiltro = qScopeGuard([] { SQLRemoveWhere(*DM1->zqPessoas); });
    DM1->zqParcelamentos->Open();
    const qint64 planoId =
        Um(QStringLiteral("SELECT idParcelamento FROM parcelamentos_impostos WHERE idParcelamentoImposto = %1").arg(pi))
            .toLongLong();
    ASSERT_TRUE(DM1->zqParcelamentos->Locate(QStringLiteral("idParcelamento"), planoId));
    DM1->zqParcelamentos->Edit();
    QPointer<TfchParcelamento> plano = qobject_cast<TfchParcelamento *>(
        MDI->CriaForm(TFormClass::Of<TfchParcelamento>(QStringLiteral("TfchParcelamento"))));
    ASSERT_FALSE(plano.isNull());
    formteste::Processar();
    ASSERT_TRUE(DM1->zqParcelamentosImpostos->Locate(QStringLiteral("idParcelamentoImposto"), pi));
    plano->Clicar(plano->Impostos->BtnEdit);
    formteste::Processar();
    QPointer<TfchParcelamentoImpostos> imposto = qobject_cast<TfchParcelamentoImpostos *>(MDI->FormCriado());
    ASSERT_FALSE(imposto.isNull());
    // The debt is located again before each opening because the window closes after a save. The
    // QPointer tells afterwards whether the window closed or stayed open.
    const auto abrirDebito = [&] {
        EXPECT_TRUE(DM1->zqParcelamentosDebitos->Locate(QStringLiteral("idParcelamentoDebito"), debito));
        imposto->Clicar(imposto->Debitos->BtnEdit);
        formteste::Processar();
        return QPointer<TfchParcelamentoDebitos>(qobject_cast<TfchParcelamentoDebitos *>(MDI->FormCriado()));
    };
    // "Salvar" that stores with no box and closes the record.
    const auto salvarSemCaixa = [&](const QPointer<TfchParcelamentoDebitos> &ficha, const char *fica) {
        // No message is announced, so any box would show up in Shown(). A null pointer means that
        // the record closed, and the row is compared last.
        ScriptedPrompts p;
        ficha->Clicar(ficha->BtnOk);
        formteste::Processar();
        EXPECT_TRUE(p.Shown().isEmpty());
        EXPECT_TRUE(ficha.isNull());
        EXPECT_EQ(linha(), QString::fromLatin1(fica));
    };

    // The debts' grid was read before the other's change: the record is read again.
    daOutra(QStringLiteral("valor = 950"));
    QPointer<TfchParcelamentoDebitos> f = abrirDebito();
    ASSERT_FALSE(f.isNull());
    // The grid behind still holds 900,00; the record must show the 950 the other workstation
    // stored, because the later comparison starts from what was read on opening.
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("950,00"));
    // The other workstation now changes the value, which is also typed here, and the interest,
    // which is left alone here. Only the first is a conflict, so only "Valor" may be named.
    daOutra(QStringLiteral("valor = 1000, vJuros = 5"));
    f->edtValor->setText(QStringLiteral("1.200,00"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo."));
        f->Clicar(f->BtnOk);
        formteste::Processar();
        ASSERT_EQ(p.Shown().size(), 1);
        // ExpectMessage above was satisfied with the beginning of the text, so the whole of it is
        // compared here: the connection's general conflict message followed by the labels of the
        // fields both sides changed.
        EXPECT_EQ(p.Shown().first().Text,
                  data::Connection::ConflictMessage(data::errors::Deadlock) +
                      QStringLiteral("\rOutra estação também alterou estes campos; ao salvar de novo, ficam os "
                                     "valores desta ficha:\rValor"));
    }
    ASSERT_FALSE(f.isNull()) << "the record stays open";
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("1.200,00"));
    EXPECT_EQ(f->edtJuros->text(), QStringLiteral("5,00")) << "left as read, it shows what is stored now";
    EXPECT_EQ(linha(), QStringLiteral("1000.00 10.00 5.00 0.00")) << "nothing written over the other's";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // "Salvar" again, deliberately: over what the refusal showed.
    salvarSemCaixa(f, "1200.00 10.00 5.00 0.00");

    // Different values of the debt, one here and one there: both stay.
    f = abrirDebito();
    ASSERT_FALSE(f.isNull());
    // The fine is changed there and the charges here. The save must write only the charges, or it
    // would put the old fine of 10 back over the 20 just stored.
    daOutra(QStringLiteral("vMulta = 20"));
    f->edtEncargos->setText(QStringLiteral("3,00"));
    salvarSemCaixa(f, "1200.00 20.00 5.00 3.00");

    // Gone meanwhile: refused, nothing stored again.
    f = abrirDebito();
    ASSERT_FALSE(f.isNull());
    outra->Scalar(
        QStringLiteral("SELECT valor FROM parcelamentos_debitos WHERE idParcelamentoDebito = %1").arg(debito));
    outra->Exec(QStringLiteral("DELETE FROM parcelamentos_debitos WHERE idParcelamentoDebito = %1").arg(debito));
    outra->Commit();
    for (int i = 0; !linha().isEmpty(); ++i) {
        ASSERT_LT(i, 500);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    f->edtValor->setText(QStringLiteral("1.300,00"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Este débito não existe mais: foi apagado por outra estação."));
        f->Clicar(f->BtnOk);
        formteste::Processar();
    }
    // The save must not turn into an insert: a debt deleted elsewhere stays deleted, whatever was
    // typed here.
    EXPECT_TRUE(linha().isEmpty());
    testsupport::OperadorSemServidor sair; // "Sim" to leaving without saving
    sair.Resposta = ui::IdYes;
    // Closed from the innermost window outwards, because the debt was opened from the tax and the
    // tax from the plan. A window already released has a null pointer and is skipped.
    for (QWidget *w : {static_cast<QWidget *>(f.data()), static_cast<QWidget *>(imposto.data()),
                       static_cast<QWidget *>(plano.data())})
        if (w) {
            w->close();
            formteste::Processar();
        }
}

// The interest of a parcel typed in its cell while the server is out of
// reach: the save is refused and the cell keeps it; "Cancelar" on the tax and
// on the plan, each confirmed, leave no query in edit, and the next window,
// on the server back, moves through the parcels and saves one without
// storing the interest cancelled.
TEST_F(Plano, JurosRecusadoSemServidorECanceladoNaoEGravadoDepois)
{
    // An office with a server of its own, which this test can stop and start without touching the
    // one the other tests use. The fixture's rows are not on it, so client, tax, type and plan are
    // inserted again.
    formteste::EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    qint64 id = 0;
    {
        auto e = escritorio.Conectar();
        e->Exec(QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, cpfCnpj, tipo, status) VALUES (%1, "
                               "'PADARIA SOL', '11222333000181', 'J', 'A')")
                    .arg(Cliente));
        e->Exec(
            QStringLiteral("INSERT INTO impostos (idImposto, nome, tipo) VALUES (%1, 'SIMPLES', 'F')").arg(Imposto));
        e->Exec(QStringLiteral("INSERT INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES (%1, "
                               "'ORDINARIO')")
                    .arg(Tipo));
        e->Exec(QStringLiteral("INSERT INTO parcelamentos (idPessoa, idTipoParcelamento, dtParcelamento, "
                               "codParcelamento, tipoPagamento) VALUES (%1, %2, NOW(), 'SEM SERVIDOR', 0)")
                    .arg(Cliente)
                    .arg(Tipo));
        e->Exec(QStringLiteral("INSERT INTO parcelamentos_impostos (idParcelamento, idImposto, qtdeParcelas, "
                               "valorParcelado) VALUES (%1, %2, 3, 300)")
                    .arg(qint64(e->LastInsertId()))
                    .arg(Imposto));
        id = qint64(e->LastInsertId());
        QString recusa;
        GerarParcelas(*e, id, recusa);
        ASSERT_TRUE(recusa.isEmpty()) << recusa.toStdString();
        e->Commit();
    }
    // Opens a new connection at each call, since the server is stopped in between. IFNULL is
    // needed because GROUP_CONCAT leaves out NULL values, and the text would then no longer show
    // one entry for each parcel.
    const auto juros = [&] {
        return escritorio.Conectar()
            ->Scalar(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(vJuros, 0) ORDER BY parcela SEPARATOR '/') FROM "
                                    "parcelamentos_parcela WHERE idParcelamentoImposto = %1")
                         .arg(id))
            .toString();
    };
    const QString antes = juros();
    // The plan and its tax opened for editing, as the client record opens them.
    const auto abrir = [&]() -> QPair<QPointer<TfchParcelamento>, QPointer<TfchParcelamentoImpostos>> {
        SQLAddWhere(*DM1->zqPessoas, QStringLiteral("p.idPessoa = %1").arg(Cliente), true);
        DM1->zqParcelamentos->Open();
        EXPECT_FALSE(DM1->zqParcelamentos->IsEmpty());
        DM1->zqParcelamentos->Edit();
        QPointer<TfchParcelamento> plano = qobject_cast<TfchParcelamento *>(
            MDI->CriaForm(TFormClass::Of<TfchParcelamento>(QStringLiteral("TfchParcelamento"))));
        formteste::Processar();
        if (!plano)
            return {};
        EXPECT_TRUE(DM1->zqParcelamentosImpostos->Locate(QStringLiteral("idParcelamentoImposto"), id));
        plano->Clicar(plano->Impostos->BtnEdit);
        formteste::Processar();
        return {plano, qobject_cast<TfchParcelamentoImpostos *>(MDI->FormCriado())};
    };
    auto [plano, imposto] = abrir();
    ASSERT_TRUE(plano && imposto);
    ASSERT_EQ(DM1->zqParcelamentosParcela->RecordCount(), 3);
    TGradeDados *grade = imposto->Parcelas->Grade;
    const int colJuros = grade->DatasetModel()->ColumnOfField(QStringLiteral("vJuros"));
    // Stopped only now, with the windows open and the parcels read, so that the first thing to
    // fail is the saving of the cell.
    ASSERT_TRUE(escritorio.Servidor().Parar());
    {
        // "Repetir" to every lost-server question, as long as the server stays down.
        testsupport::OperadorSemServidor operador;
        formteste::DigitarNaCelula(grade, 0, colJuros, QStringLiteral("77,70"));
        EXPECT_GE(operador.Perguntas, 1);
        ASSERT_EQ(operador.Outras.size(), 1) << operador.Outras.join(" | ").toStdString();
        EXPECT_TRUE(operador.Outras[0].contains(QStringLiteral("servidor"))) << operador.Outras[0].toStdString();
    }
    // The row stays in edit with the interest typed, so the operator can try again. It is also the
    // danger the rest of the test looks at: an edit left open would be stored by the next move or
    // save.
    ASSERT_TRUE(DM1->zqParcelamentosParcela->Editing());
    EXPECT_EQ(DM1->zqParcelamentosParcela->FieldByName(QStringLiteral("vJuros"))->AsCurrency(),
              Currency::FromString("77,70"));
    // The tax holds the interest typed: its "Cancelar" asks; the plan, with
    // nothing of its own changed, closes at once.
    for (TfchBase *f : std::initializer_list<TfchBase *>{imposto, plano}) {
        ScriptedPrompts p;
        if (f == imposto)
            p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
        // The tax is cancelled before the plan it belongs to. A question from the plan would not
        // be expected here, because only the parcel's row holds an unsaved change.
        f->Clicar(f->BtnCancel);
        formteste::Processar();
    }
    EXPECT_TRUE(imposto.isNull());
    EXPECT_TRUE(plano.isNull());
    // Looks at all the queries of the data module and not only at the parcels, because they are
    // shared by the windows and outlive them: one left in edit would carry its values into the
    // next window.
    for (const data::Query *q : DM1->Consultas())
        EXPECT_FALSE(q->Active() && q->Editing()) << q->Name().toStdString() << " left in edit";

    ASSERT_TRUE(escritorio.Servidor().Iniciar()) << escritorio.Servidor().Erro().toStdString();
    {
        // Records whatever boxes appear while the windows open on the restarted server; there must
        // be none besides lost-connection questions.
        testsupport::OperadorSemServidor operador;
        std::tie(plano, imposto) = abrir();
        ASSERT_TRUE(plano && imposto);
        EXPECT_EQ(operador.Outras, QStringList());
    }
    // The earlier grid went with its window, so the pointer has to be taken again from the new
    // one.
    grade = imposto->Parcelas->Grade;
    // Row 1 is the second parcel, while the interest was typed on row 0. Reaching it moves the
    // query off the first parcel, the moment when a forgotten edit would have been stored.
    EXPECT_EQ(formteste::DigitarNaCelula(grade, 1, grade->DatasetModel()->ColumnOfField(QStringLiteral("vMulta")),
                                         QStringLiteral("1,00")),
              nullptr);
    EXPECT_EQ(juros(), antes) << "the interest cancelled with its windows is never stored";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The fine is stored: nothing is left to lose, nothing is asked.
    for (TfchBase *f : std::initializer_list<TfchBase *>{imposto, plano}) {
        ScriptedPrompts p;
        f->Clicar(f->BtnCancel);
        formteste::Processar();
    }
    SQLRemoveWhere(*DM1->zqPessoas);
}

// A parcel's label code at the write-off station, then at the archive.
TEST_F(Plano, ParcelaBaixadaEArquivadaPeloCodigo)
{
    Rodar({QStringLiteral("INSERT IGNORE INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('PARC-1', "
                          "'GAVETA PARCELAS', 'S', 'A')")});
    IdOperadorLogado = QStringLiteral("9811");
    const qint64 pi = NovoPlano(Cliente, "90.00", 3);
    QString recusa;
    ASSERT_EQ(GerarParcelas(*c, pi, recusa), 3);
    const qint64 parcela =
        Um(QStringLiteral(
               "SELECT MIN(idParcelamentoParcela) FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1")
               .arg(pi))
            .toLongLong();
    // Enters the code as a reader does, by keys followed by Return. It takes the base class of
    // both stations, so the write-off and the archive are driven in the same way.
    const auto escanear = [](TEstacaoGuia *f, const QString &codigo) {
        f->edtImpostos->clear();
        QTest::keyClicks(f->edtImpostos, codigo);
        QTest::keyClick(f->edtImpostos, Qt::Key_Return);
    };
    auto *baixa = dynamic_cast<TfrmBaixaImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"))));
    ASSERT_NE(baixa, nullptr);
    escanear(baixa, CodigoBarras(codigo::Parcela, parcela));
    EXPECT_EQ(baixa->edtCliente->text(), QStringLiteral("PADARIA SOL"));
    baixa->edtDtPagamento->SetDate(QDate(2023, 3, 11));
    // Each parcel is 90 / 3 = 30.00, so 31,50 is the parcel with its interest of 1,50.
    baixa->edtPago->setText(QStringLiteral("31,50"));
    baixa->edtJuros->setText(QStringLiteral("1,50"));
    baixa->Clicar(baixa->BtnOk);
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT_WS('/', dtPagamento, vPago, vJuros, idOperadorBaixa) FROM "
                                "parcelamentos_parcela WHERE idParcelamentoParcela = %1")
                     .arg(parcela))
                  .toString(),
              QStringLiteral("2023-03-11/31.50/1.50/9811"));
    // A wrong paid value is corrected at the station once the operator says so.
    {
        ScriptedPrompts p;
        // The first message comes on scanning a parcel that is already paid, the second on OK. The
        // interest is not typed again and must still be 1.50 afterwards, while the date and the
        // paid value change.
        p.ExpectMessage(QStringLiteral("Guia já baixada.\rPagamento em 11/03/2023, valor pago 31,50"));
        p.ExpectMessage(QStringLiteral("Esta guia já está baixada, deseja alterar as informações?"), ui::IdYes);
        escanear(baixa, CodigoBarras(codigo::Parcela, parcela));
        baixa->edtPago->setText(QStringLiteral("30,00"));
        baixa->edtDtPagamento->SetDate(QDate(2023, 3, 12));
        baixa->Clicar(baixa->BtnOk);
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(Um(QStringLiteral("SELECT CONCAT_WS('/', dtPagamento, vPago, vJuros, idOperadorBaixa) FROM "
                                "parcelamentos_parcela WHERE idParcelamentoParcela = %1")
                     .arg(parcela))
                  .toString(),
              QStringLiteral("2023-03-12/30.00/1.50/9811"));
    baixa->close();
    auto *arquivo = dynamic_cast<TfrmArquivaImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos"))));
    ASSERT_NE(arquivo, nullptr);
    // Answers the archive's list window with the drawer inserted at the start of the test.
    arquivo->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{QStringLiteral("Cod. Acervo"), QStringLiteral("PARC-1")}};
    };
    escanear(arquivo, CodigoBarras(codigo::Parcela, parcela));
    arquivo->Clicar(arquivo->btnAcervo);
    arquivo->Clicar(arquivo->BtnOk);
    EXPECT_EQ(
        Um(QStringLiteral("SELECT codAcervo FROM parcelamentos_parcela WHERE idParcelamentoParcela = %1").arg(parcela))
            .toString(),
        QStringLiteral("PARC-1"));
    arquivo->close();
    formteste::Processar();
}

// Two desks that read the same parcels generating at once: the second waits
// for the first and then leaves out every parcel it put on a protocol.
TEST_F(Plano, DuasEstacoesNaoProtocolamAMesmaParcela)
{
    QString recusa;
    const qint64 pi = NovoPlano(Cliente2, "60.00", 2);
    ASSERT_EQ(GerarParcelas(*c, pi, recusa), 2);
    // This workstation holds the parcels while the other one starts.
    c->Query(QStringLiteral("SELECT idParcelamentoParcela FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1 "
                            "FOR UPDATE")
                 .arg(pi));
    // Starts with a key that cannot exist, so that an empty list at the end proves that the thread
    // finished and assigned its own result.
    QList<qint64> daOutra{-1};
    std::thread t([&] {
        // The thread has a session of its own. Its grid is a plain read, which the row locks do
        // not hold up, so it sees the parcels without a protocol; its generation then has to wait
        // for the locks.
        auto minha = formteste::Conectar();
        auto dados = Dados(*minha, {pi});
        TProtocolosParcelamentos p(*minha);
        p.Operador = 9812;
        p.Imprimir = [](const QList<qint64> &) {};
        p.GerarProtocolos(*dados);
        daOutra = p.Protocolos;
    });
    // Time for the other side to read its grid and reach the locked parcels. If it read only after
    // the generation below, it would know the new protocols and make further ones, as for a lost
    // paper.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto dados = Dados(*c, {pi});
    TProtocolosParcelamentos p(*c);
    p.Operador = 9811;
    p.Imprimir = [](const QList<qint64> &) {};
    p.GerarProtocolos(*dados);
    // Joined before daOutra is read, because the thread writes to it.
    t.join();
    EXPECT_EQ(p.Protocolos.size(), 1);
    EXPECT_TRUE(daOutra.isEmpty());
    // Two parcels and two guides: one for each, all on the protocol made here.
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia g JOIN parcelamentos_parcela pp "
                                "USING (idParcelamentoParcela) WHERE pp.idParcelamentoImposto = %1")
                     .arg(pi))
                  .toInt(),
              2);
}

// The session dies while the debt's save waits to link its generated tax:
// the debt written just before is not left behind.
TEST_F(Plano, DebitoDeSessaoPerdidaNaoFica)
{
    const qint64 pi = NovoPlano(Cliente2, "0", 1);
    c->Exec(QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, valor) VALUES (%1, %2, 'S', "
                           "70)")
                .arg(Cliente2)
                .arg(Imposto));
    const qint64 ig = qint64(c->LastInsertId());
    c->Commit();
    // Holds the generated tax from this session, so that the save below inserts its debt and then
    // stops at the link, with its transaction half done.
    c->Query(
        QStringLiteral("SELECT idImpostoGerado FROM impostos_gerados WHERE idImpostoGerado = %1 FOR UPDATE").arg(ig));
    auto w = formteste::Conectar();
    TDebitoPlano d;
    d.IdParcelamentoImposto = pi;
    d.Inicio = d.Fim = QDate(2023, 1, 1);
    d.Valor = Currency::FromString("70");
    d.IdImpostoGerado = ig;
    QString recusa;
    // Ends the saving session after 300 ms, while it is waiting. The server undoes the work of a
    // session that dies, and the save must neither commit in part nor hide the error.
    std::thread morte = testsupport::KillSessionAfter(w->ThreadId(), 300);
    EXPECT_ANY_THROW(SalvarDebito(*w, d, recusa));
    morte.join();
    // Releases the generated tax only after the other session has ended; released earlier, the
    // save could go through and there would be nothing to test.
    c->Rollback();
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_debitos WHERE idParcelamentoImposto = %1").arg(pi))
                  .toInt(),
              0);
    EXPECT_FALSE(
        Um(QStringLiteral("SELECT idParcelamentoDebito FROM impostos_gerados WHERE idImpostoGerado = %1").arg(ig))
            .isValid());
}

// A debt, a guide protocol's "Na Central" and a generation from the desk's
// grid, each with the link cut at its own COMMIT and pressed again as an
// operator does after the error: the action's rows stored once, never
// twice, and the operator told what happened. The plan's total follows the
// debt stored once: 900,00 and 350,00.
TEST_F(Plano, AcoesComOCommitCortadoGravamUmaVez)
{
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const auto conectado = testsupport::PelaPonteCortada(ponte, *c);
    data::Connection &posto = *conectado;
    const auto contar = [&](const QString &sql) { return Um(sql).toInt(); };
    QString recusa;
    // Shared by the steps of all the paths, which capture them by reference. Preparar sets them
    // anew in each round, so a round does not depend on the one before.
    qint64 pi = 0, protocolo = 0;
    std::unique_ptr<data::MemTable> grade;
    QList<qint64> impressos;
    // One action in three steps: Preparar makes fresh rows, Apertar is one press of the button and
    // returns what the operator would read, and Conferir looks at what was stored. The object
    // passed to Apertar stands for the window and remains the same through the presses of a round.
    struct Caminho {
        const char *Nome;
        std::function<void()> Preparar;
        std::function<QString(QObject &)> Apertar;
        std::function<void()> Conferir;
    };
    const auto debito = [&](qint64 id, const char *valor) {
        TDebitoPlano d;
        d.IdParcelamentoDebito = id;
        d.IdParcelamentoImposto = pi;
        d.Inicio = d.Fim = QDate(2023, 1, 1);
        d.Valor = Currency::FromString(QString::fromLatin1(valor));
        return d;
    };
    const Caminho caminhos[] = {
        {"débito",
         [&] {
             pi = NovoPlano(Cliente, "0", 1);
             ASSERT_GT(SalvarDebito(*c, debito(0, "900"), recusa), 0);
         },
         [&](QObject &ficha) {
             return testsupport::TextoDoErro([&] {
                 // Built again at each press with key 0, as a form does that has not learnt of its
                 // save. Only Acao says that it is the same action repeated; without it a second
                 // press would look like a second debt.
                 TDebitoPlano d = debito(0, "350");
                 d.Acao = &ficha;
                 ASSERT_GT(SalvarDebito(posto, d, recusa), 0) << recusa.toStdString();
             });
         },
         [&] {
             EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_debitos WHERE idParcelamentoImposto = "
                                             "%1 AND valor = 350")
                                  .arg(pi)),
                       1);
             // The debt of 900 stored beforehand plus a single 350 makes 1250; stored twice it
             // would be 1600.
             EXPECT_EQ(TotalDebitos(*c, pi), Currency::FromString("1250"));
         }},
        {"Na Central",
         [&] {
             c->Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos (idPessoa, idResponsavel) VALUES (%1, 9811)")
                         .arg(Cliente));
             protocolo = qint64(c->LastInsertId());
             // The protocol's first stage is dated an hour back, so the step under test comes
             // clearly after it.
             c->Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, "
                                    "idOperador, tipo, dtHrRegistro) VALUES (%1, 9811, 1, NOW() - INTERVAL 1 HOUR)")
                         .arg(protocolo));
             c->Commit();
         },
         [&](QObject &estacao) {
             TPassoEstacao passo;
             passo.Modo = NaCentral;
             passo.Tipo = tpGuias;
             passo.Protocolo = protocolo;
             passo.Operador = 9811;
             passo.Acao = &estacao;
             QString recusada;
             const QString erro = testsupport::TextoDoErro([&] { recusada = RegistrarPassoEstacao(posto, passo); });
             // An exception and a refusal both count as what the operator sees. A repeated press
             // that was refused because the step is already there would show up in this text.
             return erro + recusada;
         },
         [&] {
             EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_historico WHERE "
                                             "idProtocoloParcelamento = %1 AND tipo = 2")
                                  .arg(protocolo)),
                       1);
         }},
        {"gerar da mesa",
         [&] {
             pi = NovoPlano(Cliente2, "200.00", 2);
             ASSERT_EQ(GerarParcelas(*c, pi, recusa), 2);
             // Read once for each round and kept through the presses, like the grid on an open
             // desk. After a lost answer the database may hold the protocol while the grid does
             // not know it.
             grade = Dados(*c, {pi});
             impressos.clear();
         },
         [&](QObject &mesa) {
             TProtocolosParcelamentos p(posto);
             p.Operador = 9811;
             p.Acao = &mesa;
             p.Imprimir = [&](const QList<qint64> &ids) { impressos << ids; };
             const QString erro = testsupport::TextoDoErro([&] { p.GerarProtocolos(*grade); });
             // Deixadas holds parcels left out because another desk protocoled them. After a lost
             // answer the desk's own protocol must not be mistaken for such a case, so any entry
             // here counts as a complaint.
             return erro + (p.Deixadas.isEmpty() ? QString() : QStringLiteral("parcelas deixadas"));
         },
         [&] {
             EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia g JOIN "
                                             "parcelamentos_parcela pp USING (idParcelamentoParcela) WHERE "
                                             "pp.idParcelamentoImposto = %1")
                                  .arg(pi)),
                       2);
             // Printing belongs after the COMMIT is known to have worked: a press that failed
             // prints nothing, and the one that finds the work stored prints the protocol that
             // exists.
             EXPECT_EQ(impressos.size(), 1) << "printed once";
             const QString visto = QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia WHERE "
                                                  "idProtocoloParcelamento = %1");
             ASSERT_FALSE(impressos.isEmpty());
             EXPECT_EQ(contar(visto.arg(impressos.constFirst())), 2);
             for (grade->First(); !grade->Eof(); grade->Next())
                 EXPECT_EQ(grade->FieldByName(QStringLiteral("ultimoProtocolo"))->AsLargeInt(), impressos.constFirst())
                     << "the grid knows the protocol it made";
         }},
    };
    for (const Caminho &caminho : caminhos)
        for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
            SCOPED_TRACE(std::string(caminho.Nome) + ", " + corte.Nome);
            caminho.Preparar();
            QObject acao; // the form, the station or the desk that presses
            const QStringList textos =
                testsupport::ApertarAteGravar(ponte, corte, [&] { return caminho.Apertar(acao); });
            testsupport::ConferirAvisos(corte, textos);
            caminho.Conferir();
            // Nothing may remain in doubt for this action. The object is destroyed at the end of
            // the round, so a doubt kept under its address could be taken up by the next one.
            EXPECT_FALSE(posto.CommitUnknown(&acao));
            EXPECT_FALSE(posto.InTransaction());
        }
}

// The parcel generator after a lost commit answer, the server having stored
// it: a second run from the plan tax finds the parcels and makes none.
TEST_F(Plano, GerarParcelasDeNovoDepoisDaRespostaPerdidaNaoGeraOutras)
{
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const auto conectado = testsupport::PelaPonteCortada(ponte, *c);
    data::Connection &posto = *conectado;
    for (const bool semSessao : {false, true}) {
        SCOPED_TRACE(semSessao ? "no session until the next run" : "reconnected at once");
        const qint64 pi = NovoPlano(Cliente, "300.00", 3);
        QString recusa;
        // Set before the cut so that it already holds when the connection tries to come back. In
        // the first round reconnecting works at once; in the second it fails until the links are
        // accepted again.
        ponte.RecusarLigacoes(semSessao);
        ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::DepoisDaResposta);
        const QString erro = testsupport::TextoDoErro([&] { GerarParcelas(posto, pi, recusa); });
        ponte.RecusarLigacoes(false);
        // With a new session the generator can find out that its parcels were stored, and reports
        // no error. Without one it cannot know, so it has to raise an error even though the
        // parcels are there.
        EXPECT_EQ(erro.isEmpty(), !semSessao) << erro.toStdString();
        // The existing parcels answer the doubt: the second run finds them and makes none, so
        // pressing again after the error does no harm.
        EXPECT_EQ(GerarParcelas(posto, pi, recusa), 0);
        EXPECT_TRUE(recusa.isEmpty());
        EXPECT_EQ(
            Um(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1").arg(pi))
                .toInt(),
            3);
    }
}

TEST_F(Plano, TipoDeParcelamentoExigeDescricao)
{
    auto *lista = qobject_cast<TlstTipoParcelamento *>(
        MDI->CriaForm(TFormClass::Of<TlstTipoParcelamento>(QStringLiteral("TlstTipoParcelamento"))));
    ASSERT_NE(lista, nullptr);
    formteste::Processar();
    lista->Clicar(lista->BtnAdd);
    formteste::Processar();
    auto *ficha = qobject_cast<TfchTipoParcelamento *>(MDI->FormCriado());
    ASSERT_NE(ficha, nullptr);
    // Blanks alone count as no description, so the record must refuse them as it would an empty
    // field and stay open for the correction typed next.
    Digitar(ficha->edtDescricao, QStringLiteral("   "));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe a descrição do tipo de parcelamento."));
        ficha->Clicar(ficha->BtnOk);
    }
    Digitar(ficha->edtDescricao, QStringLiteral("Transacao tributaria"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        ficha->Clicar(ficha->BtnOk);
    }
    formteste::Processar();
    EXPECT_EQ(
        Um(QStringLiteral("SELECT COUNT(*) FROM tipo_parcelamento WHERE descricao = 'TRANSACAO TRIBUTARIA'")).toInt(),
        1);
    lista->close();
    formteste::Processar();
}

} // namespace
