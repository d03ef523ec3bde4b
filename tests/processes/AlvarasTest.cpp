// The permits status view: the texts and counters of one client's permits as
// pure rules, and the view over a few seeded clients (its filters, counters,
// pending items, colours and print) read as the operator sees it.
#include "UfchPendenciaBase.h"
#include "UlstPendenciasBase.h"
#include "ufrmAlvaras.h"

#include "ButtonEditEx.h"
#include "DBGridEx.h"
#include "DBMemoEx.h"
#include "DatasetModel.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "GeradorEscritorio.h"
#include "ProcessosTeste.h"
#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using formteste::Rodar;

namespace
{

// A fixed day for the rules and for the form. The seeded dates are set around it: 2026-03-17 is
// still valid and 2026-03-16 has just expired.
const QDate Hoje(2026, 3, 17);

// Status 0 is a permit held and 1 one answered "Não". Left out, the date is null and the permit
// counts as not notified.
TAlvara Alvara(int status, const QDate &validade = {}, int comunicado = 1)
{
    TAlvara a;
    a.Status = status;
    a.DtValidade = validade;
    a.Comunicado = comunicado;
    return a;
}

TEST(Alvaras, TextosEContadoresDeUmCliente)
{
    struct Caso {
        const char *porque;
        TAlvara alvara;
        const char *texto, *prefeitura; // kinds 0 to 4, city hall
    };
    // The expiry day itself is still valid, and a permit held without a date reads as expired.
    // Where the other kinds say ISENTO, the city hall says NÃO.
    const Caso casos[] = {
        {"no row: not held", TAlvara(), "ISENTO", "NÃO"},
        {"held, expires today", Alvara(0, Hoje), "SIM", "SIM"},
        {"held, expired yesterday", Alvara(0, Hoje.addDays(-1)), "NÃO", "NÃO"},
        {"held, no expiry date", Alvara(0), "NÃO", "NÃO"},
        {"answered \"Não\"", Alvara(1, Hoje.addYears(1)), "ISENTO", "NÃO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        TLinhaAlvaras l;
        // The same permit is put in each kind, so the cases can be asked of any of them and a kind
        // with a rule of its own stands out.
        l.Alvaras.fill(c.alvara);
        EXPECT_EQ(TextoAlvara(l, taBombeiro, Hoje), QString::fromUtf8(c.texto));
        EXPECT_EQ(TextoAlvara(l, taIBAMA, Hoje), QString::fromUtf8(c.texto));
        EXPECT_EQ(TextoAlvara(l, taPrefeitura, Hoje), QString::fromUtf8(c.prefeitura));
        // the counters say what the cells say, for one kind and for all
        TContadoresAlvaras um, todos;
        um.Contar(l, taSEMACE, Hoje);
        // -1 counts the row for all kinds at once, while a kind's number counts that kind alone.
        todos.Contar(l, -1, Hoje);
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(um.Sim[taSEMACE], t == "SIM");
        EXPECT_EQ(um.Nao[taSEMACE], t == QStringLiteral("NÃO"));
        EXPECT_EQ(um.Isento[taSEMACE], t == "ISENTO");
        EXPECT_EQ(um.Sim[taBombeiro] + um.Nao[taBombeiro] + um.Isento[taBombeiro] + um.Nao[taPrefeitura], 0)
            << "one kind chosen counts no other";
        EXPECT_EQ(todos.Sim[taPrefeitura], QString::fromUtf8(c.prefeitura) == "SIM");
        EXPECT_EQ(todos.Nao[taPrefeitura], QString::fromUtf8(c.prefeitura) != "SIM");
        EXPECT_EQ(todos.Isento[taPrefeitura], 0) << "the city hall has no exempt counter";
        EXPECT_EQ(todos.ComunicadoNao[taAMA], 1) << "not notified";
    }

    // A fresh row, with no permit held. The licence text depends on the AMA permit, so it stays
    // empty until that one is set.
    TLinhaAlvaras l;
    EXPECT_EQ(TextoLicenca(l), "") << "AMA not held";
    l.Alvaras[taAMA] = Alvara(0, Hoje);
    l.LicencaAMA = 3;
    EXPECT_EQ(TextoLicenca(l), QStringLiteral("Licença de Operação/Regularização"));
    EXPECT_EQ(TextoSimNao(0), "SIM");
    EXPECT_EQ(TextoSimNao(1), QStringLiteral("NÃO"));
    // The exemption deferral never answered counts nowhere.
    const std::pair<int, const char *> isencoes[] = {{0, "DEFERIDO"}, {1, "INDEFERIDO"}, {2, ""}};
    for (const auto &[status, texto] : isencoes) {
        l.StatusIsencao = status;
        EXPECT_EQ(TextoStatusIsencao(status), QString::fromLatin1(texto));
        TContadoresAlvaras c;
        // The deferral is counted with the city hall chosen, so no other kind is needed for it.
        c.Contar(l, taPrefeitura, Hoje);
        EXPECT_EQ(c.Deferido, status == 0);
        EXPECT_EQ(c.Indeferido, status == 1);
    }
}

// Six clients: four active legal persons with permits in every answer, one
// natural person, one inactive, and a supplier that is no client; all of them
// in the care of one employee, whose filter keeps other tests' clients out.
struct Vista : ::testing::Test {
    // Runs once for the suite, and the tests share these rows. The ids in the 97 range are given
    // explicitly so that the expectations can name them.
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // In alvaras 0 means yes and 1 means no for notified, held, exemption asked and deferral.
        // Kind 0 is taBombeiro, 2 is taAMA and 5 is taPrefeitura. Client 97001 has no permit row,
        // so its cells show how an absent row is read.
        Rodar({
            QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                           "(9701, 'BIA', 'Bia', 'U', 0)"),
            QStringLiteral("INSERT INTO cidades (codCidade, uf, cidade) VALUES ('9700001', 'SP', 'ALVORADA'), "
                           "('9700002', 'SP', 'BOA VISTA')"),
            QStringLiteral("INSERT INTO pendencias_base (idPendenciaBase, descricao) VALUES (9701, 'PLANTA BAIXA'), "
                           "(9702, 'LAUDO TECNICO')"),
            QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, codCidade, "
                           "idFuncionarioAlvara) VALUES (97001, 'ALFA ALVARAS', 'J', 'A', 'S', '9700001', 9701), "
                           "(97002, 'BETA ALVARAS', 'J', 'A', 'S', '9700001', 9701), "
                           "(97003, 'CAPA ALVARAS', 'J', 'A', 'S', '9700002', 9701), "
                           "(97004, 'DELTA ALVARAS', 'J', 'A', 'S', '9700002', 9701), "
                           "(97005, 'EPSILON ALVARAS', 'F', 'A', 'S', '9700001', 9701), "
                           "(97006, 'FI ALVARAS', 'J', 'I', 'S', '9700001', 9701), "
                           "(97007, 'GAMA ALVARAS', 'J', 'A', 'N', '9700001', 9701)"),
            // id, client, kind, notified, held, expiry, exemption asked, deferral
            QStringLiteral("INSERT INTO alvaras (idAlvara, idPessoa, tipoAlvara, comunicado, status, dtValidade, "
                           "pedidoIsencao, statusIsencao, tipoLicenca) VALUES "
                           "(97201, 97002, 0, 0, 0, '2026-03-17', 1, NULL, 0), "
                           "(97202, 97002, 5, 1, 0, '2026-03-16', 0, 0, 0), "
                           "(97203, 97003, 0, 1, 0, NULL, 1, NULL, 0), "
                           "(97204, 97003, 5, 1, 1, NULL, 1, 1, 0), "
                           "(97205, 97003, 2, 0, 0, '2026-04-16', 1, NULL, 2), "
                           "(97206, 97004, 0, 1, 0, '2026-03-16', 1, NULL, 0), "
                           "(97207, 97004, 5, 0, 0, '2026-06-25', 1, NULL, 0), "
                           "(97208, 97005, 0, 0, 0, '2027-01-01', 1, NULL, 0), "
                           "(97209, 97006, 0, 0, 0, '2027-01-01', 1, NULL, 0)"),
            QStringLiteral("INSERT INTO alvaras_pendencias (idAlvara, idItem, idPendenciaBase, descricao) VALUES "
                           "(97205, 1, 9701, 'PLANTA BAIXA'), (97206, 1, 9702, 'LAUDO TECNICO'), "
                           "(97208, 1, 9702, 'LAUDO TECNICO')"),
        });
    }

    // The day is set once the form exists and before any Filtrar, so the results don't depend on
    // the date of the run. If the form can't be created, f stays null and the test body is
    // skipped.
    void SetUp() override
    {
        f = dynamic_cast<TfrmAlvaras *>(MDI->CriaForm(TFormClass::Of<TfrmAlvaras>(QStringLiteral("TfrmAlvaras"))));
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        f->Hoje = Hoje;
        Isolar();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there is no form to close.
        if (f)
            f->close();
        // Lets the closing finish before the next test creates its own form.
        formteste::Processar();
    }

    // The clients listed, in id order, with the text of a column.
    std::vector<std::pair<int, QString>> Listados(const QString &coluna)
    {
        std::vector<std::pair<int, QString>> r;
        TModeloAlvaras *m = f->zqAlvara;
        for (int l = 0; l < m->rowCount(); ++l)
            r.emplace_back(m->Texto(l, QStringLiteral("ID")).toInt(), m->Texto(l, coluna));
        // Sorted by id, so that the expectations hold whatever order the grid is showing.
        std::sort(r.begin(), r.end());
        return r;
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (const auto &[id, texto] : Listados(QStringLiteral("ID")))
            ids.push_back(id);
        return ids;
    }
    int Painel(const char *nome) { return f->Painel(QString::fromLatin1(nome))->text().toInt(); }
    // Only this suite's clients: those of its permits' employee.
    void Isolar() { f->cbResponsavel->setCurrentIndex(f->cbResponsavel->findText(QStringLiteral("Bia [9701] "))); }
    void Escolher(int tipo, int comunicado = 0, int situacao = 0)
    {
        // Entry 0 of the box is "all kinds", so a kind sits one place further on, and -1 would
        // choose them all.
        f->cbAlvara->setCurrentIndex(tipo + 1);
        f->cbAlvaraChange();
        // The kind decides what cbSituacao offers, three entries for the city hall, so these two
        // are chosen after it.
        f->cbComunicado->setCurrentIndex(comunicado);
        f->cbSituacao->setCurrentIndex(situacao);
    }

    // Created by MDI and closed in TearDown; the fixture does not delete it.
    TfrmAlvaras *f = nullptr;
};

TEST_F(Vista, TodosOsTiposContadoresECores)
{
    // What the form starts with, before a test touches it: active legal persons, and no kind
    // chosen, which is why "Comunicado" is disabled.
    EXPECT_EQ(f->cbTipo->currentText(), QStringLiteral("[J] Jurídica"));
    EXPECT_EQ(f->cbStatus->currentText(), QStringLiteral("[A] Ativo"));
    EXPECT_FALSE(f->cbComunicado->isEnabled());
    f->Filtrar();
    // 97005 is a natural person, 97006 is inactive and 97007 is not a client, so four of the seven
    // seeded people remain.
    EXPECT_EQ(Ids(), (std::vector<int>{97001, 97002, 97003, 97004})) << "active legal persons that are clients";
    EXPECT_EQ(f->lblQtdeEmpresas->text(), QStringLiteral("Total: 4"));
    using Linha = std::vector<std::pair<int, QString>>;
    // 97001 has no row, 97002 expires on the day itself, 97003 is held without a date and 97004
    // expired the day before.
    EXPECT_EQ(
        Listados(QStringLiteral("alvBombeiro")),
        (Linha{{97001, "ISENTO"}, {97002, "SIM"}, {97003, QStringLiteral("NÃO")}, {97004, QStringLiteral("NÃO")}}));
    // The same four for the city hall: no row, expired the day before, answered "Não", and valid
    // until June.
    EXPECT_EQ(Listados(QStringLiteral("alvPrefeitura")), (Linha{{97001, QStringLiteral("NÃO")},
                                                                {97002, QStringLiteral("NÃO")},
                                                                {97003, QStringLiteral("NÃO")},
                                                                {97004, "SIM"}}));
    // Index 2 is 97003, since the list comes sorted by id. Its AMA permit is the one with a
    // licence type of 2.
    EXPECT_EQ(Listados(QStringLiteral("TipoLicenca"))[2].second, QStringLiteral("Licença de Operação/Renovação"));
    // Empty has two origins here: 97001 has no city hall row, and the row of 97004 has a null
    // deferral.
    EXPECT_EQ(Listados(QStringLiteral("StatusIsencao")),
              (Linha{{97001, ""}, {97002, "DEFERIDO"}, {97003, "INDEFERIDO"}, {97004, ""}}));
    EXPECT_EQ(Listados(QStringLiteral("Rensposável"))[0].second, QStringLiteral("Bia"));

    // For each kind the answers add up to the four clients listed: Bombeiro 1 + 2 + 1. Client
    // 97001, without any row, is counted as not notified and as not having asked for the
    // exemption.
    const std::pair<const char *, int> contagem[] = {{"pBombeirosSIM", 1},
                                                     {"pBombeirosNAO", 2},
                                                     {"pBombeirosISENTO", 1},
                                                     {"pComunicadoBomSIM", 1},
                                                     {"pComunicadoBomNAO", 3},
                                                     {"pAMASIM", 1},
                                                     {"pAMAISENTO", 3},
                                                     {"pComunicadoAMASIM", 1},
                                                     {"pPrefeituraSIM", 1},
                                                     {"pPrefeituraNAO", 3},
                                                     {"pComunicadoPreSIM", 1},
                                                     {"pIsencaoTaxaSIM", 1},
                                                     {"pIsencaoTaxaNAO", 3},
                                                     {"pStatusIsencaoDEFERIDO", 1},
                                                     {"pStatusIsencaoINDEFERIDO", 1},
                                                     {"pVigilanciaISENTO", 4},
                                                     {"pIBAMANAO", 0}};
    for (const auto &[nome, n] : contagem)
        EXPECT_EQ(Painel(nome), n) << nome;
    // These count pending items: one on the AMA permit of 97003 and one on the Bombeiro permit of
    // 97004.
    EXPECT_EQ(f->lPen[taAMA]->text(), "1");
    EXPECT_EQ(f->lPen[taBombeiro]->text(), "1") << "the natural person's item is filtered out";
    EXPECT_EQ(f->lPen[taPrefeitura]->text(), "0");

    // Colours: the status green or red; the exemption request yellow or dark grey with white text.
    QAbstractItemModel *m = f->DBGridEx1->model();
    // Finds the client's row by id and the column by name, then asks the grid's model for the
    // colour. Rows of zqAlvara and of the grid are taken to be in the same order. An unlisted
    // client is reported as a failure and gives an invalid colour.
    const auto cor = [&](int id, const char *coluna, int papel) {
        for (int l = 0; l < m->rowCount(); ++l)
            if (f->zqAlvara->Linha(l).Id == id)
                return m->data(m->index(l, f->zqAlvara->Coluna(QString::fromLatin1(coluna))), papel).value<QColor>();
        ADD_FAILURE() << id;
        return QColor();
    };
    EXPECT_EQ(cor(97002, "alvBombeiro", Qt::BackgroundRole), QColor(0x00D500));
    EXPECT_EQ(cor(97003, "alvBombeiro", Qt::BackgroundRole), QColor(0xFF4A4A));
    EXPECT_EQ(cor(97001, "alvBombeiro", Qt::BackgroundRole), QColor(Qt::white)) << "ISENTO stays white";
    EXPECT_EQ(cor(97002, "alvIsencaoTaxa", Qt::BackgroundRole), QColor(0xF2F200));
    EXPECT_EQ(cor(97003, "alvIsencaoTaxa", Qt::BackgroundRole), QColor(0x2A2A2A));
    EXPECT_EQ(cor(97003, "alvIsencaoTaxa", Qt::ForegroundRole), QColor(Qt::white));
    EXPECT_EQ(cor(97003, "StatusIsencao", Qt::BackgroundRole), QColor(0xFF4A4A));

    // Sorting by the name, then a click on the same column does nothing.
    f->DBGridEx1TitleClick(f->zqAlvara->Coluna(QStringLiteral("alvBombeiro")));
    EXPECT_EQ(f->zqAlvara->Texto(0, QStringLiteral("alvBombeiro")), QStringLiteral("ISENTO"));
    EXPECT_EQ(f->zqAlvara->Texto(3, QStringLiteral("alvBombeiro")), QStringLiteral("SIM"));
    f->DBGridEx1TitleClick(f->zqAlvara->Coluna(QStringLiteral("DtValidadeBombeiro")));
    // 97001 and 97003 both lack a date, and 97001 comes out ahead. The 16th and then the 17th
    // follow them.
    EXPECT_EQ(f->zqAlvara->Linha(0).Id, 97001) << "empty dates first";
    EXPECT_EQ(f->zqAlvara->Texto(3, QStringLiteral("DtValidadeBombeiro")), QStringLiteral("17/03/2026"));

    // Printed with every kind: a line per client with each kind's situation, and the counters.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("alvaras.pdf"));
    // Sends the report to a file instead of a viewer. Both printings below write to the same path,
    // so the text has to be read between them.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    f->Clicar(f->BtnPrint);
    QString texto = rpttest::TextoPdf(pdf);
    for (const char *trecho :
         {"Alvarás", "97001", "ALFA ALVARAS", "DELTA ALVARAS", "ISENTO", "17/03/2026", "Total: 4", "INDEFERIDO 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho;
    // One kind: the grid's columns as shown.
    Escolher(taPrefeitura);
    // The new kind reaches the grid, and so the printed columns, through Filtrar.
    f->Filtrar();
    f->Clicar(f->BtnPrint);
    // The viewer set above refers to local variables of this test, so it has to be removed before
    // they go out of scope.
    rpt::SetVisualizador({});
    texto = rpttest::TextoPdf(pdf);
    for (const char *trecho : {"Termo TRC", "DELTA ALVARAS", "25/06/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho;
}

TEST_F(Vista, FiltrosDeUmTipoListamOQueACelulaMostra)
{
    struct Caso {
        int tipo, comunicado, situacao;
        std::vector<int> ids;
        const char *porque;
    };
    // The numbers are positions in the boxes, where 0 filters nothing. For "Comunicado" 1 is yes
    // and 2 is no; for "Situação" 1 is valid, 2 not valid and 3 exempt. The city hall has no 3,
    // and clients without a row fall under 2.
    const Caso casos[] = {
        {taBombeiro, 0, 1, {97002}, "valid: expires today"},
        {taBombeiro, 0, 2, {97003, 97004}, "expired, or held without expiry"},
        {taBombeiro, 0, 3, {97001}, "not held: no row at all"},
        {taBombeiro, 1, 0, {97002}, "notified"},
        {taBombeiro, 2, 0, {97001, 97003, 97004}, "not notified, absent rows included"},
        {taPrefeitura, 0, 1, {97004}, "valid"},
        {taPrefeitura, 0, 2, {97001, 97002, 97003}, "expired or not held"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        Escolher(c.tipo, c.comunicado, c.situacao);
        // Choosing in the boxes does not list anything by itself in this test; Filtrar applies the
        // choices.
        f->Filtrar();
        EXPECT_EQ(Ids(), c.ids);
        const QString coluna = c.tipo == taPrefeitura ? QStringLiteral("alvPrefeitura") : QStringLiteral("alvBombeiro");
        if (c.situacao > 0) {
            // The filter and the cell text must agree on each client listed: with the third entry,
            // "Isento", the cells have to read ISENTO.
            for (const auto &[id, texto] : Listados(coluna))
                EXPECT_EQ(texto, f->cbSituacao->itemText(c.situacao).toUpper()) << id;
        }
    }
    Escolher(taPrefeitura);
    // The three are the entry that filters nothing, valid and not valid.
    EXPECT_EQ(f->cbSituacao->count(), 3) << "no \"Isento\" for the city hall";
    f->Filtrar();
    EXPECT_EQ(Painel("pPrefeituraNAO"), 3);
    EXPECT_EQ(Painel("pBombeirosNAO"), 0) << "one kind chosen: the others show 0";
    EXPECT_EQ(f->lPen[taAMA]->text(), "0");
    EXPECT_EQ(f->DBGridEx1->model()->columnCount(), 16) << "client columns and the chosen kind's";
    // Coluna answers -1 for a column that is not in the grid, which is how a kind left out can be
    // recognised.
    EXPECT_EQ(f->zqAlvara->Coluna(QStringLiteral("alvBombeiro")), -1);

    // A pending item filters by any permit carrying it, whatever kind is chosen.
    Escolher(taBombeiro);
    // Takes the place of the look-up window and returns the row an operator would pick, under the
    // column names the form reads.
    f->ListaAuxiliar = [](const QString &legenda, const QStringList &) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar de Pendências"));
        return QVariantMap{{QStringLiteral("ID"), 9701}, {QStringLiteral("Descrição"), QStringLiteral("PLANTA BAIXA")}};
    };
    f->BuscarPendencia();
    EXPECT_EQ(f->edtPendencia->text(), QStringLiteral("[9701] PLANTA BAIXA"));
    f->Filtrar();
    // Item 9701 hangs on the AMA permit of 97003, although Bombeiro is the kind chosen.
    EXPECT_EQ(Ids(), std::vector<int>{97003});

    // A city code goes in as a value.
    f->Limpar();
    EXPECT_FALSE(f->cbSituacao->isEnabled());
    // Limpar clears the filters, the employee's among them, so the suite's clients have to be
    // singled out again.
    Isolar();
    f->edtCidade->setText(QStringLiteral("X - Y"));
    // Compared as a value, this text equals no city code and the list is empty. Joined into the
    // SQL as text, its OR would make the condition true and list clients.
    f->sCodCidade = QStringLiteral("9700001' OR '1'='1");
    f->Filtrar();
    EXPECT_TRUE(Ids().empty());
    f->sCodCidade = QStringLiteral("9700002");
    f->Filtrar();
    // The plain code of the second city then gives its two clients, so the empty list before was
    // due to the value and not to the filter as such.
    EXPECT_EQ(Ids(), (std::vector<int>{97003, 97004}));
}

TEST_F(Vista, BuscaDeClienteListaOsAtivosJuridicos)
{
    QStringList sql;
    // Keeps the SQL the form hands to the look-up, so that it can be run below, and answers as if
    // 97003 had been picked.
    f->ListaAuxiliar = [&](const QString &, const QStringList &s) -> std::optional<QVariantMap> {
        sql = s;
        return QVariantMap{{QStringLiteral("ID"), 97003}, {QStringLiteral("Razão Social"), "CAPA ALVARAS"}};
    };
    // Moved off its initial entry, so that the next check can tell whether BuscarPessoa puts it
    // back.
    f->cbTipo->setCurrentIndex(0);
    f->BuscarPessoa();
    EXPECT_EQ(f->cbTipo->currentText(), QStringLiteral("[J] Jurídica")) << "cleared first";
    // The quoted "%%" marks where the searched text goes. The pattern used here matches the names
    // of all seven seeded people, so leaving three of them out is the work of the query's own
    // conditions.
    const data::Rows r = formteste::Conectar()->Query(
        sql.join(QLatin1Char('\n')).replace(QStringLiteral("\"%%\""), QStringLiteral("'%ALVARAS%'")));
    QList<int> ids;
    for (const QVariantList &l : r.Data)
        ids << l[0].toInt();
    EXPECT_EQ(ids, (QList<int>{97001, 97002, 97003, 97004}));
    f->Filtrar();
    // The client picked in the look-up becomes a filter of the view.
    EXPECT_EQ(Ids(), std::vector<int>{97003});
}

// The templates' list: a new template saved and committed by the record
// form, then found by the look-up.
TEST_F(Vista, ListaDePendenciasBase)
{
    auto *l = dynamic_cast<TlstPendenciasBase *>(
        MDI->CriaForm(TFormClass::Of<TlstPendenciasBase>(QStringLiteral("TlstPendenciasBase"))));
    ASSERT_NE(l, nullptr);
    formteste::Processar();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Lista de Pendências Base"));
    // The list, the record form and this test work on the same query, so a row appended here is
    // the one the form fills in.
    data::Query *q = DM1->zqPendenciasBase;
    // At least the two seeded templates; other tests may have added more.
    EXPECT_GE(q->RecordCount(), 2);
    // The new row has to be open before the record form is created, as OK saves the row the query
    // is on.
    q->Append();
    {
        // The block ends the record form before the result is looked up.
        TfchPendenciaBase ficha;
        ficha.show();
        ficha.ContinuarFicha = false;
        ficha.DBMemo1->setPlainText(QStringLiteral("ALVARA DE CONSTRUCAO"));
        ficha.BtnOkClick(ficha.BtnOk);
    }
    const QVariant id = formteste::Valor(
        QStringLiteral("SELECT idPendenciaBase FROM pendencias_base WHERE descricao = 'ALVARA DE CONSTRUCAO'"));
    ASSERT_TRUE(id.isValid()) << "committed: another connection reads it";
    // Leaves the new row, so that finding it again is the work of the look-up and not a position
    // left over from saving.
    q->First();
    l->ListaAuxiliar = [&](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
        EXPECT_TRUE(sql.join(' ').contains("pendencias_base"));
        return QVariantMap{{QStringLiteral("ID"), id}};
    };
    l->BtnLocalizarClick(l->BtnLocalizar);
    // The query must have moved to the id the look-up returned.
    EXPECT_EQ(q->FieldByName(QStringLiteral("idPendenciaBase"))->AsString(), id.toString());
    l->close();
    formteste::Processar();
}

// Over the fixture's permits, in every answer: each kind's counters and the
// "Situação" and "Comunicado" filters of that kind select the same clients.
TEST(AlvarasEscritorio, ContadoresEFiltrosConcordam)
{
    formteste::Preparar();
    auto c = formteste::Conectar();
    fixture::Tamanho t;
    t.Clientes = 60;
    fixture::GeradorEscritorio g(*c, t);
    // The generator takes its operators and clients from these lists, so both are filled before
    // Alvaras is called.
    g.IdsOperadores = processosteste::NovaEquipe(3).Operadores;
    for (int i = 0; i < t.Clientes; ++i)
        g.IdsClientes << processosteste::NovoCliente(QStringLiteral("CLIENTE ALVARA %1").arg(i));
    g.Alvaras();
    // The permits have to be committed already, since nothing here commits them before the status
    // update.
    EXPECT_FALSE(c->InTransaction());
    // Its clients apart from other tests' by a status of their own.
    QStringList ids;
    for (int id : g.IdsClientes)
        ids << QString::number(id);
    // One status for exactly these 60 clients. The filter below asks for it, and the total of 60
    // at the end shows that no other client came in.
    c->Exec(QStringLiteral("UPDATE pessoas SET status = 'E' WHERE idPessoa IN (%1)").arg(ids.join(',')));
    c->Commit();

    // Read once, so the filters and the counters judge expiry by the same day even if midnight
    // passes during the run.
    const QDate hoje = QDate::currentDate();
    // One reading of the view: the filter becomes SQL, and the result becomes rows ready for
    // counting. The date and the status stay the same; the kind and its two filters vary.
    const auto linhas = [&](int tipo, int comunicado, int situacao) {
        TFiltroAlvaras f;
        f.Hoje = hoje;
        f.Status = QStringLiteral("E");
        f.Alvara = tipo;
        f.Comunicado = comunicado;
        f.Situacao = situacao;
        return LerAlvaras(c->Query(SQLAlvaras(f, *c)));
    };
    // Read with no kind and no filter. The counters taken from these rows are what the filtered
    // readings are compared with.
    const QList<TLinhaAlvaras> todas = linhas(-1, 0, 0);
    const TContadoresAlvaras todos = ContarAlvaras(todas, -1, hoje);
    for (int k = 0; k < QtdAlvaras; ++k) {
        SCOPED_TRACE(k);
        const size_t i = size_t(k);
        // Here the database does the selecting, while the counter comes from the rules in code;
        // equal numbers mean that both judge a permit alike.
        EXPECT_EQ(linhas(k, 0, 1).size(), todos.Sim[i]);
        EXPECT_EQ(linhas(k, 0, 2).size(), todos.Nao[i]);
        // The city hall has no exempt answer, so there is neither a filter nor a counter to
        // compare.
        if (k != taPrefeitura) {
            EXPECT_EQ(linhas(k, 0, 3).size(), todos.Isento[i]);
        }
        EXPECT_EQ(linhas(k, 1, 0).size(), todos.ComunicadoSim[i]);
        EXPECT_EQ(linhas(k, 2, 0).size(), todos.ComunicadoNao[i]);
        // A product above 0 needs each factor above 0. Without this, the comparisons could hold
        // merely as 0 against 0.
        EXPECT_GT(todos.Sim[i] * todos.Nao[i] * todos.ComunicadoSim[i], 0) << "every answer is there";
        // One kind chosen counts the same for that kind.
        const TContadoresAlvaras um = ContarAlvaras(linhas(k, 0, 0), k, hoje);
        EXPECT_EQ(um.Sim[i], todos.Sim[i]);
        EXPECT_EQ(um.Pendencias[i], todos.Pendencias[i]);
    }
    EXPECT_EQ(todos.Empresas, 60);
    // Again a product, so that granted, refused and requested exemptions must each occur at least
    // once.
    EXPECT_GT(todos.Deferido * todos.Indeferido * todos.IsencaoTaxaSim, 0);
}

} // namespace
