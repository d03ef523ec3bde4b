// The installment-guide status grid over a seeded month: the status of each
// guide from its protocol, payment and archive, the counters, the filters
// (situation, client, client status, type) and the printed list.
#include "UrptSituacaoParcelamento.h"
#include "ufrmSituacaoParcelamento.h"

#include "ButtonEditEx.h"
#include "DBGridEx.h"
#include "DatasetModel.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Checks the status rule on its own, with no database or form, so a failure here separates a wrong
// rule from wrong data feeding the grid.
TEST(SituacaoParcelamento, RegraDaSituacao)
{
    struct Caso {
        int estado;
        bool pago, arquivado;
        TSituacaoGuia esperada;
    };
    // Payment and archive count only once the protocol state is 4. State 7 with both flags true is
    // still in transit, and state 1 with both true is still issued. Within state 4, archived
    // without payment stays delivered, payment alone gives paid, and archived needs both flags.
    const Caso casos[] = {
        {1, true, true, sgEmitido},      {2, true, false, sgEmTransito},  {3, false, false, sgEmTransito},
        {5, false, false, sgEmTransito}, {6, false, false, sgEmTransito}, {7, true, true, sgEmTransito},
        {4, false, false, sgEntregue},   {4, false, true, sgEntregue},    {4, true, false, sgPago},
        {4, true, true, sgArquivado},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SituacaoGuia(c.estado, c.pago, c.arquivado), c.esperada) << c.estado << c.pago << c.arquivado;
}

// Three clients (one suspended) with plans of two types; guides in every status.
struct GradeParcelamento : ::testing::Test {
    // Runs once before the first test of the suite, so the tests share one set of rows and must
    // leave them unchanged. Statements are collected in order and run together at the end, because
    // later inserts refer to earlier ones.
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        QStringList sql{
            QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (63, 'PARCELAMENTOS')"),
            QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                           "(6399, 'BIA', 'Bia', 'U', 0)"),
            QStringLiteral(
                "INSERT INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('PG-63', 'PASTA 1', 'S', 1)"),
            QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES "
                           "(631, 'SIMPLES', 1, 63)"),
            QStringLiteral("INSERT INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES (6301, 'SIMPLES "
                           "NACIONAL'), (6302, 'PGFN')"),
            QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, cpfCnpj) VALUES "
                           "(63001, 'ALFA PARCELAS', 'J', 'A', 'S', '11222333000181'), "
                           "(63002, 'BETA PARCELAS', 'J', 'A', 'S', '11444777000161'), "
                           "(63003, 'GAMA PARCELAS', 'J', 'S', 'S', '')"),
            QStringLiteral(
                "INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (63001, 63, 6399), "
                "(63002, 63, 6399), (63003, 63, 6399)"),
            QStringLiteral("INSERT INTO parcelamentos (idParcelamento, idPessoa, idTipoParcelamento, dtParcelamento, "
                           "codParcelamento) VALUES (6311, 63001, 6301, '2026-01-10', 'SN-1'), "
                           "(6312, 63002, 6302, '2026-01-10', 'PG-2'), (6313, 63003, 6301, '2026-01-10', 'SN-3')"),
            QStringLiteral("INSERT INTO parcelamentos_impostos (idParcelamentoImposto, idParcelamento, idImposto, "
                           "qtdeParcelas, valorParcelado) VALUES (6321, 6311, 631, 5, 500), (6322, 6312, 631, 2, 200), "
                           "(6323, 6313, 631, 1, 100)"),
        };
        // id, plan tax, number, due date, paid, archive
        const auto parcela = [&](int id, int imposto, int n, const char *vencimento, bool pago,
                                 const char *acervo = "NULL") {
            sql << QStringLiteral("INSERT INTO parcelamentos_parcela (idParcelamentoParcela, idParcelamentoImposto, "
                                  "parcela, dtVencimento, valor, vMulta, vJuros, dtPagamento, vPago, codAcervo) VALUES "
                                  "(%1, %2, %3, '%4', 100, 1.5, 2.25, %5, %6, %7)")
                       .arg(id)
                       .arg(imposto)
                       .arg(n)
                       .arg(QLatin1String(vencimento), pago ? QStringLiteral("'2026-03-28'") : QStringLiteral("NULL"),
                            pago ? QStringLiteral("103.75") : QStringLiteral("0"), QLatin1String(acervo));
        };
        // Adds one protocol holding a single guide, then its history in list order. The client is
        // selected through the guide's plan, so the installment must already be queued: without it
        // the select inserts no protocol row. The expected statuses follow the last state in each
        // list.
        const auto protocolo = [&](int id, int guia, std::initializer_list<int> estados) {
            sql << QStringLiteral("INSERT INTO protocolos_parcelamentos (idProtocoloParcelamento, idPessoa, "
                                  "idResponsavel) SELECT %1, pa.idPessoa, 6399 FROM parcelamentos_parcela pp JOIN "
                                  "parcelamentos_impostos pi USING (idParcelamentoImposto) JOIN parcelamentos pa "
                                  "USING (idParcelamento) WHERE pp.idParcelamentoParcela = %2")
                       .arg(id)
                       .arg(guia)
                << QStringLiteral("INSERT INTO protocolos_parcelamentos_guia (idProtocoloParcelamento, "
                                  "idParcelamentoParcela) VALUES (%1, %2)")
                       .arg(id)
                       .arg(guia);
            for (int e : estados)
                sql << QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, "
                                      "idOperador, tipo) VALUES (%1, 6399, %2)")
                           .arg(id)
                           .arg(e);
        };
        parcela(63101, 6321, 1, "2026-03-10", true); // on no protocol, paid: still printed only
        // State 4 and paid but without an archive, so it is expected as paid; the next guide
        // differs by having an archive and becomes archived.
        parcela(63102, 6321, 2, "2026-03-20", true);
        protocolo(6331, 63102, {1, 2, 3, 4});
        parcela(63103, 6322, 1, "2026-03-15", true, "'PG-63'");
        protocolo(6332, 63103, {1, 2, 3, 4});
        parcela(63104, 6322, 2, "2026-03-25", false);
        // This guide is on two protocols and is expected as two grid rows, one per protocol: the
        // history ending in 3 gives in transit, and the one ending in 4 gives delivered.
        protocolo(6333, 63104, {1, 2, 3, 5, 3}); // refused and sent again
        protocolo(6334, 63104, {1, 2, 3, 4});
        parcela(63105, 6321, 3, "2026-04-10", false); // another month
        parcela(63106, 6323, 1, "2026-03-12", false); // suspended client
        // Due on the last day of March, while the guide 63108 is due on the first, so both ends of
        // the month are covered.
        parcela(63107, 6321, 4, "2026-03-31", true);  // paid while its protocol travels
        protocolo(6335, 63107, {1, 2});
        parcela(63108, 6321, 5, "2026-03-01", false);
        protocolo(6336, 63108, {1});
        formteste::Rodar(sql);
    }

    void SetUp() override
    {
        // The operator must be set before the form is created, because the form is expected to
        // open with this operator already chosen as responsible.
        IdOperadorLogado = QStringLiteral("6399");
        f = dynamic_cast<TfrmSituacaoParcelamento *>(
            MDI->CriaForm(TFormClass::Of<TfrmSituacaoParcelamento>(QStringLiteral("TfrmSituacaoParcelamento"))));
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks the pointer before closing the form.
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        // A day in the middle of the month: guides due before and after the 17th are still
        // expected, so only month and year may count.
        f->dtpCompetencia->setDate(QDate(2026, 3, 17));
    }
    void TearDown() override
    {
        if (f)
            f->close();
        formteste::Processar();
    }

    // (guide, status) of the grid's rows, in order.
    std::vector<std::pair<int, int>> Linhas()
    {
        std::vector<std::pair<int, int>> r;
        data::MemTable *t = f->tdmtParcelamentos;
        for (t->First(); !t->Eof(); t->Next())
            r.emplace_back(t->FieldByName(QStringLiteral("idParcelamentoParcela"))->AsInteger(),
                           t->FieldByName(QStringLiteral("situacao"))->AsInteger());
        return r;
    }

    // The item of a code ("[code] ...").
    static int Indice(QComboBox *c, int codigo)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(QStringLiteral("[%1]").arg(codigo)))
                return i;
        return -1;
    }

    // Each test gets a new fixture object, so this starts null and is filled by SetUp.
    TfrmSituacaoParcelamento *f = nullptr;
};

TEST_F(GradeParcelamento, MesComContadoresECores)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Controle de Parcelamento"));
    EXPECT_EQ(f->cbResponsavel->currentText().trimmed(), QStringLiteral("Bia [6399]"));
    EXPECT_EQ(f->cbStatus->currentText(), QStringLiteral("[A] Ativo"));
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("TODOS"));
    // PGFN comes before SIMPLES NACIONAL although its id is the higher one, so ordering by id
    // would fail here.
    EXPECT_LT(Indice(f->cbTipoParcelamento, 6302), Indice(f->cbTipoParcelamento, 6301)) << "ordered by description";
    f->Filtrar();
    // ALFA's rows come before BETA's, and each client's rows run by due date: 1, 10, 20 and 31
    // March, then 15, 25 and 25. GAMA is absent because the status filter starts on active
    // clients.
    const std::vector<std::pair<int, int>> esperado = {
        {63108, sgEmitido},   {63101, sgEmitido},    {63102, sgPago},    {63107, sgEmTransito},
        {63103, sgArquivado}, {63104, sgEmTransito}, {63104, sgEntregue}};
    EXPECT_EQ(Linhas(), esperado);
    // Indexed by the status value. The sum is 7, the number of rows, so a guide on two protocols
    // is counted twice.
    const int contagem[] = {2, 2, 1, 1, 1};
    for (int s = 0; s < QtdSituacoesGuia; ++s)
        EXPECT_EQ(f->Contador(TSituacaoGuia(s)), contagem[s]) << CoresSituacaoGuia[size_t(s)].Contador;

    data::MemTable *t = f->tdmtParcelamentos;
    ASSERT_TRUE(t->Locate(QStringLiteral("idParcelamentoParcela"), 63103));
    EXPECT_EQ(t->FieldByName(QStringLiteral("CodParcelamento"))->AsString(), QStringLiteral("PG-2"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("tipoParcelamento"))->AsString(), QStringLiteral("PGFN"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Imposto"))->AsString(), QStringLiteral("SIMPLES"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("juros"))->AsCurrency(), Currency::FromString(QStringLiteral("2,25")));
    EXPECT_EQ(t->FieldByName(QStringLiteral("pago"))->AsCurrency(), Currency::FromString(QStringLiteral("103,75")));
    EXPECT_EQ(t->FieldByName(QStringLiteral("dtPagamento"))->AsDate(), QDate(2026, 3, 28));
    data::DatasetModel *m = f->DBGridEx1->DatasetModel();
    // RecNo starts at 1 and model rows at 0. The row must be taken after Locate, which moves the
    // current record.
    const int linha = t->RecNo() - 1;
    EXPECT_EQ(m->data(m->index(linha, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x800080));
    ASSERT_TRUE(t->Locate(QStringLiteral("idParcelamentoParcela"), 63101));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("pago"))->AsCurrency() != Currency()) << "paid, yet on no protocol";
    EXPECT_FALSE(m->data(m->index(t->RecNo() - 1, 1), Qt::ForegroundRole).isValid()) << "printed keeps the default";
}

TEST_F(GradeParcelamento, FiltrosListamOQueAGradeMostra)
{
    // The first item of the situation box means no filter, so status s sits at index s + 1.
    for (int s = 0; s < QtdSituacoesGuia; ++s) {
        SCOPED_TRACE(CoresSituacaoGuia[size_t(s)].Filtro);
        f->cbSituacao->setCurrentIndex(s + 1);
        f->Filtrar();
        const std::vector<std::pair<int, int>> linhas = Linhas();
        // Without this check an empty grid would pass the loop below without testing anything.
        EXPECT_FALSE(linhas.empty());
        for (const auto &[guia, situacao] : linhas)
            EXPECT_EQ(situacao, s) << guia;
        EXPECT_EQ(f->Contador(TSituacaoGuia(s)), int(linhas.size()));
    }
    f->cbSituacao->setCurrentIndex(0);

    // A chosen client, then back to all.
    f->ListaAuxiliar = [](const QString &legenda, const QStringList &sql) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, QStringLiteral("Busca de Clientes"));
        EXPECT_TRUE(sql.join(QLatin1Char(' ')).contains(QStringLiteral("p.tipo IN ('J', 'C')")));
        return QVariantMap{{QStringLiteral("ID"), 63002}, {QStringLiteral("Razão Social"), QStringLiteral("BETA")}};
    };
    // Moved off the first item beforehand, so that the reset made by the search can be seen.
    f->cbStatus->setCurrentIndex(2);
    f->BuscarPessoa();
    EXPECT_EQ(f->cbStatus->currentIndex(), 0) << "the search clears first";
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("BETA"));
    f->Filtrar();
    const std::vector<std::pair<int, int>> beta = {{63103, sgArquivado}, {63104, sgEmTransito}, {63104, sgEntregue}};
    EXPECT_EQ(Linhas(), beta);
    // Clearing leaves the chosen month alone: the next filter still lists March, with the seven
    // earlier rows plus guide 63106 of the suspended client.
    f->Limpar();
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("TODOS"));
    f->Filtrar();
    EXPECT_EQ(Linhas().size(), 8u) << "all clients, the suspended one included";

    // One type; another responsible.
    f->cbTipoParcelamento->setCurrentIndex(Indice(f->cbTipoParcelamento, 6302));
    f->Filtrar();
    EXPECT_EQ(Linhas(), beta);
    // The type filter has to be lifted first, since the April guide belongs to a plan of the other
    // type.
    f->cbTipoParcelamento->setCurrentIndex(0);
    f->cbResponsavel->setCurrentIndex(0);
    f->dtpCompetencia->setDate(QDate(2026, 4, 1));
    f->Filtrar();
    // Guide 63105 is unpaid and on no protocol, hence issued. It is due on the 10th while the date
    // is set to the 1st, so again only the month matters.
    EXPECT_EQ(Linhas(), (std::vector<std::pair<int, int>>{{63105, sgEmitido}}));
}

TEST_F(GradeParcelamento, Imprime)
{
    f->Filtrar();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("parcelamento.pdf"));
    // Replaces the viewer so that the print button writes a PDF instead of opening a window. The
    // lambda holds a reference to the local path, so it must be removed before this test returns;
    // the empty viewer set after the click does that.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    f->BtnPrint->click();
    rpt::SetVisualizador({});
    const QString texto = rpttest::TextoPdf(pdf);
    // Samples the title, client names, a plan code, status texts, counter labels and the due date
    // of guide 63104 in day/month/year form. The strings are decoded as UTF-8 because of the
    // accented letter.
    for (const char *t : {"Controle de Parcelamento", "ALFA PARCELAS", "BETA PARCELAS", "PG-2", "Em Trânsito",
                          "Arquivado", "Emitido(s)", "Arquivado(s)", "25/03/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // The suspended client stays out of the print as it does out of the grid, since the form still
    // has its initial active filter.
    EXPECT_FALSE(texto.contains(QStringLiteral("GAMA PARCELAS")));
}

} // namespace
