/*
 * Drives the tax, sector, activity code and billing windows through their own click handlers and
 * checks the outcome twice: in the widgets and in the tables, read over a second connection. A
 * fixture commits a few rows under reserved keys before a test and deletes them after it, because
 * the windows work on the shared queries of DM1 and would not see uncommitted rows of another
 * connection. The billing fixture builds on the first one and adds a client, two operators and
 * three months of figures. Messages are scripted before the click that raises them, and a refused
 * save must leave its window open.
 */
#include "UfchCnae.h"
#include "UfchImpostos.h"
#include "UfchSetores.h"
#include "UlstFaturamentoMensal.h"
#include "UlstImpostos.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DatasetModel.h"
#include "Dto.ImpostosLRVT.h"
#include "EscritorioTeste.h"
#include "FormTeste.h"
#include "Query.h"
#include "RegimesTeste.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UfchFaturamentoMensal.h"
#include "uConvert.h"

#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// Needs no database. It pins both forms an enum takes on screen and in code: plain names without
// accents, and labels numbered by position.
TEST(Convert, NamesNumbersAndChoiceItems)
{
    QStringList nomes;
    TConvert<TAnexo>::PopulateListEnum(nomes);
    EXPECT_EQ(nomes, (QStringList{"Sem", "Opcional", "Justificavel", "Obrigatorio"}));
    // The second argument goes with the highest index, not with a count: 2 lists three labels, [0]
    // to [2], and -1 below gives an empty list even though a label is passed.
    EXPECT_EQ(TConvert<TProtocoloAutomatico>::GetList({"Não", "Após Geração", "Após Conferência"}, 2),
              (QStringList{"[0] Não", "[1] Após Geração", "[2] Após Conferência"}));
    EXPECT_TRUE(TConvert<TAnexo>::GetList({"Sem"}, -1).isEmpty());
    EXPECT_EQ(TConvert<TAnexo>::StrConvertEnum("Justificavel"), TAnexo::Justificavel);
    EXPECT_EQ(TConvert<TProtocoloAutomatico>::IntConvertEnum(1), TProtocoloAutomatico::Apos_geracao);
    EXPECT_EQ(TConvert<TAnexo>::EnumConvertStr(TAnexo::Obrigatorio), "Obrigatorio");
    // Caught by hand instead of with EXPECT_THROW because the text is checked too, including its
    // \r\n; ADD_FAILURE covers the case where nothing is thrown.
    try {
        TConvert<TAnexo>::StrConvertEnum("Talvez");
        ADD_FAILURE();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Mensagem(), "O Parâmetro \"Talvez\" passado não \r\n corresponde a um Tipo Enumerado");
    }
    EXPECT_THROW(TConvert<TAnexo>::IntConvertEnum(-1), EConvertError);
}

// Keys 851 to 859 belong to these tests. The connection c is the test's own, so what it reads back
// is what a window really committed, not what a shared query still holds in memory.
struct Catalogos : ::testing::Test {
    std::unique_ptr<data::Connection> c;
    void SetUp() override
    {
        // The office takes its keys after the highest in use: seeded while
        // these rows stood, its rows would fall in this test's range.
        escritorioteste::Escritorio();
        c = formteste::Conectar();
        // Clears before inserting as well as after the test, since a run that was cut short leaves
        // rows that would clash with these keys. The call is virtual: under Faturamento it already
        // removes the client and the operators too.
        Apagar();
        c->Exec("INSERT INTO setores (idSetor, nome) VALUES (851, 'FISCAL C'), (852, 'PESSOAL C')");
        // The two rows are opposites. 851 has a value for each code the tax window shows; 852 has
        // a day above 28 and a null competence type, which the window must cope with when it opens
        // the row.
        c->Exec("INSERT INTO impostos (idImposto, nome, tipo, diaBase, tipoCompetencia, intervaloCompetencia, idSetor, "
                "anexo, protocoloAutomatico) VALUES (851, 'TESTE DIA 5', 'F', 5, 2, 3, 851, 2, 1), "
                "(852, 'TESTE DIA 30', 'E', 30, NULL, 12, 851, 0, 0)");
        c->Commit();
        // A query left open by an earlier test would go on showing the rows it read then; closed,
        // it reads the new ones at the next Open.
        for (data::Query *q : {DM1->zqImpostos, DM1->zqSetores, DM1->zqCnaes})
            q->Close();
    }
    void TearDown() override
    {
        // A record still in edit would carry over into the next test through the shared queries,
        // so edits are dropped before the rows under them are deleted.
        for (data::Query *q : DM1->Consultas())
            if (q->Editing())
                q->Cancel();
        // The test's rows go whatever it left half done, so no later test
        // (nor the office seeded after it) meets them.
        c->Rollback();
        Apagar();
    }
    // The tax record of a stored tax, shown.
    static std::unique_ptr<TfchImpostos> EditarImposto(int id)
    {
        // The row is found and put in edit before the window is built, as the window shows
        // whatever record is current. An unknown id gives null, which callers must check before
        // they dereference it.
        DM1->zqImpostos->Open();
        if (!DM1->zqImpostos->Locate("idImposto", id))
            return nullptr;
        DM1->zqImpostos->Edit();
        auto f = std::make_unique<TfchImpostos>();
        f->show();
        return f;
    }
    // Rows that point to a sector go before the sector. Taxes are also matched by name, because
    // one saved through the window gets a key this test does not choose; sectors go by key alone,
    // so a test that stores one under another key deletes it by name itself. An override must end
    // by calling this one, which commits.
    virtual void Apagar()
    {
        c->Exec("DELETE FROM impostos WHERE idImposto BETWEEN 851 AND 859 OR nome LIKE 'TESTE%'");
        c->Exec("DELETE FROM setores_por_pessoa WHERE idSetor BETWEEN 851 AND 859");
        c->Exec("DELETE FROM setores_por_operador WHERE idSetor BETWEEN 851 AND 859");
        c->Exec("DELETE FROM setores WHERE idSetor BETWEEN 851 AND 859");
        c->Commit();
    }
};

TEST_F(Catalogos, ATaxOpensWithItsCodesSelected)
{
    ScriptedPrompts prompts;
    auto fp = EditarImposto(851);
    ASSERT_TRUE(fp);
    TfchImpostos &f = *fp;
    EXPECT_EQ(f.cbTipo->currentText(), "[F] Federal");
    // Day and competence codes are padded to two digits, so the stored 5 reads [05], while
    // attachment and protocol codes keep one digit, as in [2]. The sector's code comes back
    // unpadded.
    EXPECT_EQ(f.cbDiaBase->currentText(), "[05]");
    EXPECT_EQ(f.cbTipoCompetencia->currentText(), "[02] Atual");
    EXPECT_EQ(f.cbIntervaloCompetencia->currentText(), "[03] Trimestral");
    EXPECT_EQ(f.cbSetor->GetCode(), "851");
    EXPECT_EQ(f.cbAnexo->currentText(), "[2] Justificável");
    EXPECT_EQ(f.cbProtocoloAutomatico->currentText(), "[1] Após Geração");
    f.close();
}

// A new tax proposes the irregular interval and no attachment nor protocol;
// the checks come in order; a day outside 1 to 28 must be chosen again.
TEST_F(Catalogos, ANewTaxIsCheckedInOrderAndSavedWithoutACompetenceType)
{
    ScriptedPrompts prompts;
    DM1->zqImpostos->Open();
    DM1->zqImpostos->Append();
    TfchImpostos f;
    f.show();
    f.ContinuarFicha = false;
    EXPECT_EQ(f.cbIntervaloCompetencia->currentText(), "[00] Aleatório");
    EXPECT_EQ(f.cbAnexo->currentText(), "[0] Sem");
    EXPECT_EQ(f.cbProtocoloAutomatico->currentText(), "[0] Não");
    EXPECT_EQ(f.cbTipoCompetencia->ItemIndex(), -1);
    regimesteste::Digitar(f.DBEdit1, "teste novo");
    const struct {
        TComboBoxEx2 *combo;
        const char *mensagem;
    } passos[] = {{f.cbTipo, "Selecione um tipo de imposto."},
                  {f.cbDiaBase, "Selecione um dia base."},
                  {f.cbSetor, "Selecione setor."}};
    // Each round clicks OK with one more field filled: the first message asks for the type, then M
    // is chosen, so the next click gets as far as the day, and so on. Were the checks in another
    // order, the message would not match the scripted one. After the third round nothing is
    // missing and the click below saves.
    for (const auto &p : passos) {
        SCOPED_TRACE(p.mensagem);
        prompts.ExpectMessage(p.mensagem);
        f.BtnOkClick(f.BtnOk);
        EXPECT_TRUE(f.isVisible());
        p.combo->SetIndexByCode(p.combo == f.cbSetor ? "852" : p.combo == f.cbTipo ? "M" : "10", -1);
    }
    f.BtnOkClick(f.BtnOk);
    // CONCAT_WS skips nulls, so seven columns give six parts: M, day 10, interval 0, sector 852,
    // attachment 0, protocol 0. The part left out is the competence type, which is why it gets its
    // own check next.
    EXPECT_EQ(c->Scalar("SELECT CONCAT_WS('/', tipo, diaBase, tipoCompetencia, intervaloCompetencia, idSetor, anexo, "
                        "protocoloAutomatico) FROM impostos WHERE nome = 'TESTE NOVO'"),
              "M/10/0/852/0/0");
    EXPECT_TRUE(c->Scalar("SELECT tipoCompetencia FROM impostos WHERE nome = 'TESTE NOVO'").isNull())
        << "without a competence type the column is null, not its default";
    EXPECT_EQ(DM1->zqImpostos->FieldByName("Setor")->AsString(), "PESSOAL C") << "the list shows the sector at once";

    DM1->zqImpostos->Locate("idImposto", 852);
    DM1->zqImpostos->Edit();
    TfchImpostos g;
    g.show();
    // Row 852 already has a type, so OK passes the first check and stops at the day; the stored 30
    // is not accepted silently.
    EXPECT_EQ(g.cbDiaBase->ItemIndex(), -1) << "a stored 30 is no day to choose";
    prompts.ExpectMessage("Selecione um dia base.");
    g.BtnOkClick(g.BtnOk);
    g.close();
}

// A tax record opened before a sector existed offers it once its list opens
// (stored meanwhile in the sector window), keeps its own sector until the
// operator picks the new one, and saves that one.
TEST_F(Catalogos, ATaxRecordOffersASectorStoredAfterItOpened)
{
    ScriptedPrompts prompts;
    auto fp = EditarImposto(851);
    ASSERT_TRUE(fp);
    TfchImpostos &f = *fp;
    ASSERT_EQ(f.cbSetor->GetCode(), "851");
    DM1->zqSetores->Open();
    DM1->zqSetores->Append();
    {
        TfchSetores s;
        s.show();
        s.ContinuarFicha = false;
        regimesteste::Digitar(s.DBEdit1, "teste sector");
        s.BtnOkClick(s.BtnOk);
    }
    // The key is given at saving, so it is read back by the name, typed in lower case and stored
    // in capitals.
    const QString novo = c->Scalar("SELECT idSetor FROM setores WHERE nome = 'TESTE SECTOR'").toString();
    ASSERT_FALSE(novo.isEmpty());
    // Opening the popup is what brings the new sector in. The items are copied while it is open,
    // and closing it without a choice must leave 851 selected.
    f.cbSetor->showPopup();
    const QStringList oferecidos = f.cbSetor->Items();
    f.cbSetor->hidePopup();
    EXPECT_TRUE(oferecidos.contains("[" + novo + "]  TESTE SECTOR")) << oferecidos.join('|').toStdString();
    EXPECT_EQ(f.cbSetor->GetCode(), "851") << "closed without a choice";
    f.cbSetor->SetIndexByCode(novo, -1);
    f.BtnOkClick(f.BtnOk);
    EXPECT_EQ(c->Scalar("SELECT idSetor FROM impostos WHERE idImposto = 851").toString(), novo);
    // The tax goes back to sector 851 first, so that it no longer points to the sector deleted on
    // the next line.
    c->Exec("UPDATE impostos SET idSetor = 851 WHERE idImposto = 851");
    c->Exec("DELETE FROM setores WHERE nome = 'TESTE SECTOR'");
    c->Commit();
}

TEST_F(Catalogos, SectorsAndActivityCodesNeedTheirFields)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Informe o nome do setor.");
    DM1->zqSetores->Open();
    DM1->zqSetores->Append();
    {
        TfchSetores f;
        f.show();
        f.BtnOkClick(f.BtnOk);
        EXPECT_TRUE(f.isVisible());
        f.close();
    }
    // A code the seeded office does not use: its clients' activity codes stay.
    c->Exec("DELETE FROM cnaes WHERE idCnae = 8599698");
    c->Commit();
    DM1->zqCnaes->Open();
    DM1->zqCnaes->Append();
    TfchCnae f;
    f.show();
    f.ContinuarFicha = false;
    // One window serves all three clicks, since a refused save keeps it open: first both fields
    // are empty, then only the description is, then the record is stored, with the description in
    // capitals.
    prompts.ExpectMessage("Preencha o numero do CNAE.");
    f.BtnOkClick(f.BtnOk);
    regimesteste::Digitar(f.DBEdit1, "8599698");
    prompts.ExpectMessage("Preencha o campo Descrição.");
    f.BtnOkClick(f.BtnOk);
    regimesteste::Digitar(f.DBEdit2, "treinamento");
    f.BtnOkClick(f.BtnOk);
    EXPECT_EQ(c->Scalar("SELECT descricao FROM cnaes WHERE idCnae = 8599698"), "TREINAMENTO");
    // The same code again is refused by the key.
    DM1->zqCnaes->Append();
    TfchCnae g;
    g.show();
    regimesteste::Digitar(g.DBEdit1, "8599698");
    regimesteste::Digitar(g.DBEdit2, "OUTRA");
    // Both fields are filled here, so the window's own checks pass and only the duplicate key
    // 8599698 stops the save. The record stays pending until it is cancelled below.
    prompts.ExpectMessage("Já existe um registro com esse código.");
    g.BtnOkClick(g.BtnOk);
    EXPECT_TRUE(g.isVisible());
    g.BtnCancel->click(); // a new record's Cancelar asks nothing
    // The fixture's cleanup does not touch cnaes, so this test removes its own code.
    c->Exec("DELETE FROM cnaes WHERE idCnae = 8599698");
    c->Commit();
}

// Client 861 with figures in three months of the current year; operator 862
// is its responsible employee, 863 is not.
struct Faturamento : Catalogos {
    // The billing list opens on the current year, so the figures must be dated by the clock and
    // not by a fixed year.
    int ano = QDate::currentDate().year();
    void SetUp() override
    {
        // Must come first: it opens c, clears old rows and stores sector 851, which the links
        // below name.
        Catalogos::SetUp();
        c->Exec("INSERT INTO pessoas (idPessoa, razaoSocial, tipo) VALUES (861, 'LOJA', 'J')");
        c->Exec("INSERT INTO acesso_operadores (idOperador, nomeExibicao, login, tipo, status) VALUES "
                "(862, 'RESP', 'resp', 'U', 0), (863, 'OUTRO', 'outro', 'U', 0)");
        c->Exec("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (862, 851)");
        c->Exec("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (861, 851, 862)");
        // January and February fall in the current year, the third row in December of the year
        // before, to show that the period leaves it out. January has vSefaz equal to
        // vContabilidade (40 and 40), February has not (90 and 80); the list's colours depend on
        // that.
        c->Exec(
            QStringLiteral("INSERT INTO faturamento_mensal (idEmpresa, mesCompetencia, vCompras, vVendas, vServicos, "
                           "vSefaz, vContabilidade) VALUES (861, '%1-01-01', 100, 300, 50, 40, 40), "
                           "(861, '%1-02-01', 10, 20, 0, 90, 80), (861, '%2-12-01', 1, 1, 1, 1, 1)")
                .arg(ano)
                .arg(ano - 1));
        c->Commit();
        // From the whole client list, whatever filter a list left on it.
        SQLRemoveWhere(*DM1->zqPessoas);
        DM1->zqPessoas->Open();
        // The billing list takes its client from the current row of this query when it opens, so
        // the query must stand on 861 beforehand.
        ASSERT_TRUE(DM1->zqPessoas->Locate("idPessoa", 861));
        DM1->zqFaturamentoMensal->Close();
    }
    void TearDown() override
    {
        Catalogos::TearDown();
        // The logged operator is a global; left set, it would decide the permission checks of
        // later tests.
        IdOperadorLogado.clear();
    }
    // Clients and operators go first, since they are linked to the sectors; the base call comes
    // last and its commit covers these deletions too. Client 864 is stored by one test only, but
    // is removed here even if that test fails midway.
    void Apagar() override
    {
        regimesteste::ApagarPessoas(*c, 861, 861);
        regimesteste::ApagarPessoas(*c, 864, 864);
        c->Exec("DELETE FROM setores_por_operador WHERE idOperador IN (862, 863)");
        c->Exec("DELETE FROM acesso_operadores WHERE idOperador IN (862, 863)");
        Catalogos::Apagar();
    }
    static QStringList Totais(const TlstFaturamentoMensal &l)
    {
        QStringList r;
        for (const QLabel *t : l.lblTotais)
            r << t->text();
        return r;
    }
};

TEST_F(Faturamento, TheListTotalsThePeriodAndMarksWhatToCheck)
{
    ScriptedPrompts prompts;
    TlstFaturamentoMensal l;
    l.setObjectName("TlstFaturamentoMensal");
    l.show();
    EXPECT_EQ(l.windowTitle(), "Lista de faturamento mensal - LOJA");
    EXPECT_EQ(DM1->zqFaturamentoMensal->RecordCount(), 2);
    // January plus February: purchases 100 + 10, sales 300 + 20, services 50 + 0, then 260, which
    // is sales plus services less purchases (320 + 50 - 110), then Sefaz 40 + 90 and accounting 40
    // + 80.
    EXPECT_EQ(Totais(l), (QStringList{"R$ 110,00", "R$ 320,00", "R$ 50,00", "R$ 260,00", "R$ 130,00", "R$ 120,00"}));
    auto *m = l.cxGrid1DBTableView1->DatasetModel();
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::ForegroundRole).isValid()) << "equal amounts are OK";
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal).toString();
    for (const char *t : {"Val. Serviços", "Sefaz/Fronteira", "Contabilidade"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    // Either picker filters and totals again at once.
    l.dtpInicio->setDate(QDate(ano, 3, 1));
    EXPECT_EQ(DM1->zqFaturamentoMensal->RecordCount(), 0);
    EXPECT_EQ(Totais(l), QStringList(6, "R$ 0,00"));
    l.close();
}

TEST_F(Faturamento, OnlyAResponsibleEmployeeChangesTheFigures)
{
    ScriptedPrompts prompts;
    TlstFaturamentoMensal l;
    l.setObjectName("TlstFaturamentoMensal");
    l.show();
    // Set after the list is shown: the permission is looked up at each click, not once at opening.
    // The count of 3 below includes last December's row, which the list does not show.
    IdOperadorLogado = "863";
    prompts.ExpectMessage("Apenas o Responsável pode Adicionar Faturamento.");
    prompts.ExpectMessage("Apenas o Responsável pode Editar Faturamento.");
    prompts.ExpectMessage("Apenas o Responsável pode Apagar Faturamento.");
    l.BtnAddClick(l.BtnAdd);
    l.cxGrid1DBTableView1CellDblClick();
    l.BtnDeleteClick(l.BtnDelete);
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM faturamento_mensal WHERE idEmpresa = 861").toInt(), 3);

    // A new month is stored as its first day and stays in its own list.
    IdOperadorLogado = "862";
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    l.BtnAddClick(l.BtnAdd);
    auto *f = qobject_cast<TfchFaturamentoMensal *>(MDI->FormCriado());
    ASSERT_NE(f, nullptr);
    // The 17th is picked on purpose; the query below finds the row only if it was stored as 1
    // June.
    f->dtpMes->setDate(QDate(ano, 6, 17));
    regimesteste::Digitar(f->DBEdit3, "1000");
    f->BtnOkClick(f->BtnOk);
    formteste::Processar();
    EXPECT_EQ(c->Scalar(QStringLiteral("SELECT vVendas FROM faturamento_mensal WHERE idEmpresa = 861 AND "
                                       "mesCompetencia = '%1-06-01'")
                            .arg(ano))
                  .toString(),
              "1000.00");
    l.FormActivate();
    EXPECT_EQ(DM1->zqFaturamentoMensal->RecordCount(), 3);
    // 300 + 20 + 1000. Deleting the first row, January, then takes off its 300 and leaves 1020.
    EXPECT_EQ(l.lblTotais[1]->text(), "R$ 1.320,00");

    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdYes);
    DM1->zqFaturamentoMensal->First();
    l.BtnDeleteClick(l.BtnDelete);
    EXPECT_EQ(l.lblTotais[1]->text(), "R$ 1.020,00") << "the totals follow the deletion at once";
    l.close();
}

// The client list moves to another client, then closes, under an open
// billing list: the months it adds or edits stay with the client it was
// opened for, and its responsible check asks about that client.
TEST_F(Faturamento, TheListKeepsItsClientWhileTheClientListMovesOn)
{
    c->Exec("INSERT INTO pessoas (idPessoa, razaoSocial, tipo) VALUES (864, 'OUTRA LOJA', 'J')");
    c->Commit();
    ScriptedPrompts prompts;
    IdOperadorLogado = "862";
    auto *l = dynamic_cast<TlstFaturamentoMensal *>(
        MDI->CriaForm(TFormClass::Of<TlstFaturamentoMensal>(QStringLiteral("TlstFaturamentoMensal"))));
    ASSERT_NE(l, nullptr);
    formteste::Processar();
    data::Query *pessoas = DM1->zqPessoas;
    // Client 864 was inserted after the fixture opened this query, so without a refresh Locate
    // would not find it.
    pessoas->Refresh();
    ASSERT_TRUE(pessoas->Locate("idPessoa", 864));
    // Types the sales into the month window just opened and saves it. An invalid date leaves the
    // month as it is, which the edit below uses. An ASSERT in here leaves only the lambda, not the
    // test.
    const auto digitar = [&](const QDate &mes, const char *vendas) {
        auto *f = qobject_cast<TfchFaturamentoMensal *>(MDI->FormCriado());
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        if (mes.isValid())
            f->dtpMes->setDate(mes);
        regimesteste::Digitar(f->DBEdit3, vendas);
        // The list made current meanwhile posts nothing of the open month.
        l->FormActivate();
        EXPECT_TRUE(DM1->zqFaturamentoMensal->Editing());
        f->BtnOkClick(f->BtnOk);
        formteste::Processar();
        l->FormActivate();
    };
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    l->BtnAddClick(l->BtnAdd);
    digitar(QDate(ano, 7, 1), "700");

    SQLRemoveWhere(*pessoas); // the client list closed
    ASSERT_TRUE(DM1->zqFaturamentoMensal->Locate("mesCompetencia", QDate(ano, 1, 1)));
    l->BtnEditClick(l->BtnEdit);
    digitar({}, "333");
    // Not filtered by client on purpose, so a month stored under 864 would show up. IFNULL is
    // needed because CONCAT with a null gives null and GROUP_CONCAT skips it: a row saved without
    // a client would otherwise go unnoticed.
    EXPECT_EQ(c->Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(IFNULL(idEmpresa, 'NULL'), ' ', "
                                       "MONTH(mesCompetencia), ' ', vVendas) ORDER BY mesCompetencia) FROM "
                                       "faturamento_mensal WHERE YEAR(mesCompetencia) = %1")
                            .arg(ano))
                  .toString(),
              "861 1 333.00,861 2 20.00,861 7 700.00");
    // 333 for January as edited, 20 for February and 700 for the new July.
    EXPECT_EQ(l->lblTotais[1]->text(), "R$ 1.053,00");
    l->close();
    formteste::Processar();
}

// The billing list re-filtered or moved (by another window, say) under an
// open month: Salvar writes only onto the month the form was opened for, or
// says plainly that it is gone or that the list moved, and writes nothing.
TEST_F(Faturamento, TheRecordSavesOnlyOntoItsOwnMonth)
{
    IdOperadorLogado = "862";
    TlstFaturamentoMensal l;
    l.setObjectName("TlstFaturamentoMensal");
    l.show();
    data::Query *q = DM1->zqFaturamentoMensal;
    const QString vendas = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(MONTH(mesCompetencia), ' ', vVendas) ORDER BY "
                                          "mesCompetencia) FROM faturamento_mensal WHERE idEmpresa = 861 AND "
                                          "YEAR(mesCompetencia) = %1")
                               .arg(ano);
    // Mover runs between opening the month and saving it. With January open, a start of 1 February
    // removes it from the list; with February open, a new end date keeps it listed but leaves the
    // list on another month. These two get different messages.
    struct Caso {
        const char *Nome;
        int Mes; // the month opened; 0 for a new one
        std::function<void()> Mover;
        const char *Mensagem; // null: saved
        const char *Gravado;
    } casos[] = {
        {"re-filtered away", 1, [&] { l.dtpInicio->setDate(QDate(ano, 2, 1)); },
         "O registro desta ficha não está mais na lista", "1 300.00,2 20.00"},
        {"re-filtered onto another month", 2, [&] { l.dtpFim->setDate(QDate(ano, 11, 30)); },
         "Outra tela mudou a lista desta ficha", "1 300.00,2 20.00"},
        {"a new month dropped", 0,
         [&] {
             q->Cancel();
             l.dtpFim->setDate(QDate(ano, 11, 30));
         },
         "O registro desta ficha não está mais na lista", "1 300.00,2 20.00"},
        {"re-filtered, still on its month", 1, [&] { l.dtpFim->setDate(QDate(ano, 10, 31)); }, nullptr,
         "1 999.00,2 20.00"},
    };
    // The case that saves must stay last: it turns January into 999, while the ones before it
    // expect 300.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.Nome);
        {
            // With signals blocked, the two dates are reset without filtering in between; the
            // explicit call below then filters once, even when neither date has changed.
            const QSignalBlocker b1(l.dtpInicio), b2(l.dtpFim);
            l.dtpInicio->setDate(QDate(ano, 1, 1));
            l.dtpFim->setDate(QDate(ano, 12, 31));
        }
        l.dtpInicioChange();
        ScriptedPrompts prompts;
        if (k.Mes == 0) {
            l.BtnAddClick(l.BtnAdd);
        } else {
            ASSERT_TRUE(q->Locate("mesCompetencia", QDate(ano, k.Mes, 1)));
            l.BtnEditClick(l.BtnEdit);
        }
        // A QPointer turns null when the window is destroyed, which is how the end of the loop
        // tells a finished save from a refused one.
        QPointer<TfchFaturamentoMensal> f = qobject_cast<TfchFaturamentoMensal *>(MDI->FormCriado());
        ASSERT_TRUE(f);
        formteste::Processar();
        k.Mover();
        regimesteste::Digitar(f->DBEdit3, "999");
        if (k.Mensagem)
            prompts.ExpectMessage(QString::fromUtf8(k.Mensagem));
        f->BtnOkClick(f->BtnOk);
        formteste::Processar();
        EXPECT_EQ(c->Scalar(vendas).toString(), QString::fromUtf8(k.Gravado));
        EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM faturamento_mensal WHERE idEmpresa = 861").toInt(), 3);
        // Holds for refused saves as well: none may leave a transaction open on the shared
        // connection.
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
        // A refused save leaves the window open with the typed 999, so cancelling asks first; Yes
        // discards it. Either way the window must be gone before the next case opens its own.
        if (f) {
            EXPECT_NE(k.Mensagem, nullptr) << "only a refused save keeps the form";
            prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
            f->BtnCancelClick(f->BtnCancel);
            formteste::Processar();
        }
        EXPECT_FALSE(f);
    }
    l.close();
}

} // namespace
