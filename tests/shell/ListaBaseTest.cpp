// The base list and record forms on real widgets and the private server:
// adding, editing, deleting, rights, keys, sorting, the stored layout,
// searching through the filter slot and printing.
#include "ButtonEditEx.h"
#include "DatasetModel.h"
#include "Exportar.h"
#include "FormTeste.h"
#include "FormasSetor.h"
#include "Report.h"
#include "ScriptedPrompts.h"
#include "UDireitosForm.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

// Drives the list and record forms for sectors through their buttons, keys and grid headers, then
// checks the widgets, the shared dataset DM1->zqSetores and the database. Each test starts with
// three sectors, opens a list in the MDI area through Abrir, and reaches the record form the list
// opens through FichaAberta. Questions a form will ask have to be scripted before the click or key
// that raises them. Processar lets the event loop run, so a closed form is released only after it.
// TearDown closes the windows before the dataset, then rolls back and deletes the rows.
class ListaBase : public ::testing::Test
{
protected:
    // The sectors these tests make or rename (the ones saved through the forms
    // get their key from the server, so they go by name) and their lists'
    // layouts; every other row stays as it is.
    static void Apagar()
    {
        // The stored layouts go too, or a width or sort order saved by one test would be restored
        // in the next.
        Rodar({"DELETE FROM config_form WHERE form IN ('TlstSetoresTeste', 'TlstSetoresBusca')",
               "DELETE FROM setores WHERE idSetor IN (1, 2, 3, 50) OR nome IN ('JURIDICO', 'RH', 'AUDITORIA', "
               "'DEPARTAMENTO PESSOAL LTDA')"});
    }
    void SetUp() override
    {
        Preparar();
        // Set again for each test, because the layout test changes the operator to 8.
        IdOperadorLogado = QStringLiteral("7");
        // A run that broke off may have left the fixed keys in use, so they are freed before the
        // insert.
        Apagar();
        Rodar({"INSERT INTO setores (idSetor, nome) VALUES (1, 'FISCAL'), (2, 'PESSOAL'), (3, 'CONTABIL')"});
    }
    void TearDown() override
    {
        // Lifts the refusals a test may have set, so they do not reach the forms of the next one.
        SetVerificaDireitoForm({});
        // subWindowList returns a copy, so closing windows does not disturb the loop.
        for (QMdiSubWindow *s : Area()->subWindowList())
            s->close();
        Processar();
        DM1->zqSetores->Close();
        // Pending rows, such as sector 50 of the layout test, are dropped before Apagar deletes
        // the saved ones.
        DM1->FDConnection->Rollback();
        Apagar();
    }
    // Returns null when the form created is not a T. The class name given here is also the form
    // name used for rights and stored layouts.
    template <class T> T *Abrir(const QString &classe)
    {
        auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(classe)));
        Processar();
        return f;
    }
    // Reads the names in the order the list displays them, so callers can check sorting and
    // filtering with one comparison.
    static QStringList Nomes()
    {
        QStringList s;
        data::DataSet *q = DM1->zqSetores;
        for (int r = 0; r < q->DisplayRowCount(); ++r)
            s << q->DisplayTextAt(r, q->FieldByName("nome")->Index());
        return s;
    }
    // Null when the current form is not a sector record form, for instance while the list itself
    // is in front.
    static TfchSetorTeste *FichaAberta() { return dynamic_cast<TfchSetorTeste *>(MDI->FormCriado()); }
    // Selects the old text first, so the typed keys replace it instead of being added to it.
    static void Digitar(TDBEditEx *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
};

} // namespace

TEST_F(ListaBase, InsertOpensTheRecordFormWhichSavesCommitsAndOffersAnother)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->FDQMestre, DM1->zqSetores) << "taken from the grid";
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(lista->parentWidget())->isMaximized());

    Tecla(lista, Qt::Key_Insert);
    // A QPointer turns null when the form is destroyed, so the checks can tell a form that stayed
    // open from one that was released.
    QPointer<TfchSetorTeste> ficha = FichaAberta();
    ASSERT_NE(ficha, nullptr);
    Processar();
    EXPECT_EQ(ficha->State, data::DataSetState::Insert);
    EXPECT_FALSE(ficha->liPrint->isVisibleTo(ficha));

    ScriptedPrompts prompts;
    // Answering Yes keeps the same form object and puts it on a new empty row; the No below ends
    // the series.
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdYes);
    Digitar(ficha->edtNome, "JURIDICO");
    ficha->BtnOk->click();
    ASSERT_FALSE(ficha.isNull());
    EXPECT_EQ(ficha->State, data::DataSetState::Insert);
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Insert) << "a new empty row";
    EXPECT_EQ(QApplication::focusWidget(), ficha->edtNome) << "the first control";
    // Valor sees committed rows only, so a count of 1 means the form has committed its save.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'JURIDICO'").toInt(), 1) << "committed";

    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    Digitar(ficha->edtNome, "RH");
    ficha->BtnOk->click();
    // The state is read before Processar, while the closed form still exists.
    EXPECT_EQ(ficha->State, data::DataSetState::Browse);
    Processar();
    EXPECT_TRUE(ficha.isNull()) << "closed and released";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'RH'").toInt(), 1);
    EXPECT_TRUE(Nomes().contains("RH"));
    // Back on the grid, on the row saved: a Space there presses no "Apagar".
    EXPECT_EQ(QApplication::focusWidget(), lista->cxGrid1DBTableView1);
    EXPECT_EQ(DM1->zqSetores->FieldByName("nome")->AsString(), "RH");
    // RecNo counts from 1 and grid rows from 0.
    EXPECT_EQ(lista->cxGrid1DBTableView1->currentIndex().row(), DM1->zqSetores->RecNo() - 1);
    Tecla(lista, Qt::Key_Space);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'RH'").toInt(), 1);
}

TEST_F(ListaBase, RecordFormKeepsTheFormOpenWhenTheSaveFailsAndClosesWithoutQuestionWhenAsked)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    lista->BtnAdd->click();
    QPointer<TfchSetorTeste> ficha = FichaAberta();
    Processar();
    {
        ScriptedPrompts prompts;
        // The refused save leaves the dataset in Insert, so the operator can fill in the name and
        // press OK again.
        prompts.ExpectMessage("O campo Nome está vazio!");
        ficha->BtnOk->click();
        ASSERT_FALSE(ficha.isNull());
        EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Insert);
    }
    // Turns off the question about another record, so the next save closes the form at once.
    ficha->ContinuarFicha = false;
    Digitar(ficha->edtNome, "AUDITORIA");
    ficha->BtnOk->click(); // no question
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'AUDITORIA'").toInt(), 1);
}

TEST_F(ListaBase, EditSavesAndClosesCancelAsksAndNoKeepsTheTypedValue)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    // The record form edits the current row of the shared dataset, so the row is chosen there
    // before F2.
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 2));
    Tecla(lista, Qt::Key_F2);
    QPointer<TfchSetorTeste> ficha = FichaAberta();
    ASSERT_NE(ficha, nullptr);
    Processar();
    EXPECT_EQ(ficha->State, data::DataSetState::Edit);
    EXPECT_EQ(ficha->edtNome->text(), "PESSOAL");

    ScriptedPrompts prompts;
    Digitar(ficha->edtNome, "DEPTO PESSOAL");
    // No keeps both the form and the typed text. Yes, scripted further down, drops the edit, and
    // the database still holds PESSOAL.
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    Tecla(ficha, Qt::Key_Escape);
    ASSERT_FALSE(ficha.isNull());
    EXPECT_EQ(ficha->edtNome->text(), "DEPTO PESSOAL");

    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    Tecla(ficha, Qt::Key_Escape);
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Valor("SELECT nome FROM setores WHERE idSetor = 2").toString(), "PESSOAL");
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Browse);

    // Saving an edit closes without the insert question.
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 2));
    lista->BtnEdit->click();
    ficha = FichaAberta();
    Processar();
    Digitar(ficha->edtNome, "DP");
    ficha->BtnOk->click();
    // Both scripted answers are used up by now, so this save has to close without asking.
    EXPECT_EQ(ficha->State, data::DataSetState::Browse);
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Valor("SELECT nome FROM setores WHERE idSetor = 2").toString(), "DP");

    // A new record is dropped without a question.
    lista->BtnAdd->click();
    ficha = FichaAberta();
    Processar();
    ficha->BtnCancel->click();
    Processar();
    EXPECT_TRUE(ficha.isNull());
    // Three is the number SetUp inserted. This count, like the others without a WHERE, needs a
    // table with no other sectors.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores").toInt(), 3);
}

// Enter saves only from controls where it has no use of its own: not from a
// memo, a combo box, a button edit, a grid, nor a text, date or number edit.
TEST_F(ListaBase, EnterSavesExceptInMemosCombosButtonEditsGridsAndTextEdits)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 1));
    lista->BtnEdit->click();
    QPointer<TfchSetorTeste> ficha = FichaAberta();
    Processar();
    auto *memo = new QPlainTextEdit(ficha->Conteudo);
    auto *combo = new QComboBox(ficha->Conteudo);
    combo->setEditable(true);
    auto *botao = new TButtonEditEx(ficha->Conteudo);
    auto *grade = new TGradeDados(ficha->Conteudo);
    auto *numero = new QSpinBox(ficha->Conteudo);
    auto *marca = new QCheckBox(ficha->Conteudo);
    // Leaves a change waiting, so that an unwanted save would show as the dataset leaving Edit.
    Digitar(ficha->edtNome, "TRIBUTARIO");
    for (QWidget *w :
         {static_cast<QWidget *>(ficha->edtNome), static_cast<QWidget *>(memo), static_cast<QWidget *>(combo),
          static_cast<QWidget *>(botao), static_cast<QWidget *>(grade), static_cast<QWidget *>(numero)}) {
        // The name edit is already in the form's layout; only the added controls have to be
        // placed.
        if (w != ficha->edtNome)
            ficha->Conteudo->layout()->addWidget(w);
        w->show();
        w->setFocus();
        // Names the widget that really has the focus, which in a compound control may be an inner
        // one.
        SCOPED_TRACE(QApplication::focusWidget()->metaObject()->className());
        Tecla(ficha, Qt::Key_Return);
        Processar();
        ASSERT_FALSE(ficha.isNull());
        EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Edit);
    }
    // A check box has no use for Enter, so here it must save. This comes last because it closes
    // the form.
    ficha->Conteudo->layout()->addWidget(marca);
    marca->show();
    marca->setFocus();
    Tecla(ficha, Qt::Key_Return);
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Valor("SELECT nome FROM setores WHERE idSetor = 1").toString(), "TRIBUTARIO");
}

TEST_F(ListaBase, DeleteAsksFirstAndCommits)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 3));
    ScriptedPrompts prompts;
    // The first answer is No, and the count must stay at three before the deletion is tried for
    // real.
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdNo);
    lista->BtnDelete->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores").toInt(), 3);

    // The Delete key belongs to the grid, not to the list.
    lista->cxGrid1DBTableView1->setFocus();
    // No answer is scripted for this key, so a list that took it as a request to delete would ask
    // an unexpected question.
    Tecla(lista, Qt::Key_Delete);

    // Returns to sector 3 in case the keys above moved the current row.
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 3));
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdYes);
    lista->BtnDelete->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE idSetor = 3").toInt(), 0);
    // The open list must drop the deleted row by itself, without being opened again.
    EXPECT_EQ(Nomes(), QStringList({"FISCAL", "PESSOAL"}));
}

// Closing tells a dataset that is already closed by the error's type, not by
// its text: that one passes in silence, any other is reported.
TEST_F(ListaBase, ClosingPassesOverAClosedDatasetAndReportsOtherErrors)
{
    // The first handler calls First on a dataset that has just closed, which raises the error for
    // a closed dataset. The second raises another type of error whose text contains CLOSE, so a
    // check by text could take it for the first.
    const struct {
        data::DataSet::Handler afterClose;
        QString reported; // empty: nothing is shown
    } cases[] = {
        {[](data::DataSet &q) { q.First(); }, {}},
        {[](data::DataSet &) { throw std::runtime_error("Lock wait timeout on CLOSE"); }, "Lock wait timeout"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reported.toStdString());
        auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
        // Set once the list is open, so that it runs for the close under test.
        DM1->zqSetores->AfterClose = c.afterClose;
        ScriptedPrompts prompts;
        if (!c.reported.isEmpty())
            prompts.ExpectMessage(c.reported);
        QPointer<QWidget> aberta = lista;
        lista->close();
        Processar();
        // TearDown closes the same dataset again, and a handler left in place would raise its
        // error there.
        DM1->zqSetores->AfterClose = nullptr;
        // The form has to go in both cases, whether or not the error was reported.
        EXPECT_TRUE(aberta.isNull());
    }
}

TEST_F(ListaBase, ActionsWithoutTheRightAreRefusedWithTheirMessages)
{
    // Refuses three buttons of this one form and allows everything else. It is set before the list
    // opens, because the buttons are already disabled when Abrir returns.
    SetVerificaDireitoForm([](const QString &form, const QString &componente) {
        return form != "TlstSetoresTeste" || !QStringList({"BtnAdd", "BtnEdit", "BtnDelete"}).contains(componente);
    });
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    EXPECT_FALSE(lista->BtnAdd->isEnabled());
    EXPECT_TRUE(lista->BtnOk->isEnabled());

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Não é possivel inserir registros");
    // The key does not pass through the disabled button, so the right has to be checked again when
    // the action runs.
    Tecla(lista, Qt::Key_Insert);
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Browse) << "nothing appended";
    prompts.ExpectMessage("Não é possivel editar registros");
    Tecla(lista, Qt::Key_F2);
    prompts.ExpectMessage("Não é possivel Apagar registros");
    // A disabled button ignores click(), so the action is started through the form's own Clicar.
    lista->Clicar(lista->BtnDelete);
    // The list is still the current form, so none of the refused actions opened a record form.
    EXPECT_EQ(MDI->FormCriado(), lista);
    ASSERT_EQ(prompts.Shown().size(), 3);
    EXPECT_TRUE(prompts.Shown()[0].Caption.startsWith("Erro"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores").toInt(), 3);
}

TEST_F(ListaBase, EditOnAnEmptyListSaysSoAndTheSearchUsesTheFilterSlot)
{
    auto *lista = Abrir<TlstSetoresBusca>("TlstSetoresBusca");
    EXPECT_TRUE(lista->liLocalizar->isVisibleTo(lista));

    ScriptedPrompts prompts;
    // The answer is used as a prefix: PES becomes LIKE 'PES%', which matches PESSOAL alone.
    prompts.ExpectInput("Informe o nome", "PES");
    Tecla(lista, Qt::Key_F3);
    EXPECT_EQ(Nomes(), QStringList({"PESSOAL"}));
    EXPECT_TRUE(DM1->zqSetores->SQL().at(5).contains("LIKE 'PES%'"));

    prompts.ExpectInput("Informe o nome", "NADA");
    lista->BtnLocalizar->click();
    EXPECT_TRUE(Nomes().isEmpty());
    // The second search left no rows, so F2 has no record to edit and shows this message instead
    // of a form.
    prompts.ExpectMessage("Não existe registro para exibir.");
    Tecla(lista, Qt::Key_F2);

    // Closing leaves the query closed and unfiltered.
    Tecla(lista, Qt::Key_Escape);
    Processar();
    EXPECT_FALSE(MDI->FindForm("TlstSetoresBusca"));
    EXPECT_FALSE(DM1->zqSetores->Active());
    // The query is shared, so a filter left in its slot would narrow the next list opened on it.
    EXPECT_TRUE(DM1->zqSetores->SQL().at(5).isEmpty());
}

TEST_F(ListaBase, AListWithoutSearchShowsNoSearchButtonAndOneWithoutPrintingNoPrintButton)
{
    // Takes the click action away from the print button; the form is then expected to hide the
    // button, since it would do nothing.
    struct SemImpressao : TlstSetoresTeste {
        SemImpressao() { SetClique(BtnPrint, {}); }
    };
    auto *lista = Abrir<SemImpressao>("SemImpressao");
    EXPECT_FALSE(lista->liLocalizar->isVisibleTo(lista));
    EXPECT_FALSE(lista->liPrint->isVisibleTo(lista));
    // No prompt is scripted, so F3 on a list without a search has to pass quietly.
    Tecla(lista, Qt::Key_F3); // nothing to run
}

TEST_F(ListaBase, HeaderClicksSortAscendingDescendingAndAscendingAgain)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    TGradeDados *g = lista->cxGrid1DBTableView1;
    // The model's column number also serves as the header section in the clicks below.
    const int coluna = g->DatasetModel()->ColumnOfField("nome");
    const struct {
        const char *indice;
        QStringList nomes;
    } passos[] = {{"nome", {"CONTABIL", "FISCAL", "PESSOAL"}},
                  {"nome:D", {"PESSOAL", "FISCAL", "CONTABIL"}},
                  {"nome", {"CONTABIL", "FISCAL", "PESSOAL"}}};
    for (const auto &p : passos) {
        // Emits the header's signal directly, which stands for a mouse click on that column.
        g->horizontalHeader()->sectionClicked(coluna);
        // The suffix ":D" marks descending order. The third step shows that a further click goes
        // back to ascending rather than removing the sort.
        EXPECT_EQ(DM1->zqSetores->IndexFieldNames(), p.indice);
        EXPECT_EQ(Nomes(), p.nomes);
    }
}

// The layout goes through a session of its own: what the operator has pending
// on the shared connection is neither committed nor rolled back by it.
TEST_F(ListaBase, LayoutIsStoredPerOperatorWithoutTouchingTheSharedTransactionAndRestoredOnce)
{
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    TGradeDados *g = lista->cxGrid1DBTableView1;
    const int nome = g->DatasetModel()->ColumnOfField("nome");
    DM1->FDConnection->Exec("INSERT INTO setores (idSetor, nome) VALUES (50, 'PENDENTE')");
    // One width change and two sort clicks follow, each a change to the layout, and they end on
    // the descending order.
    g->horizontalHeader()->resizeSection(nome, 230);
    g->horizontalHeader()->sectionClicked(nome);
    g->horizontalHeader()->sectionClicked(nome);
    // The two counts belong together. Seen from outside, the pending row must be missing, or the
    // layout was committed through the shared connection; seen from that connection, it must still
    // be there, or it was rolled back.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE idSetor = 50").toInt(), 0) << "not committed";
    EXPECT_EQ(DM1->FDConnection->Scalar("SELECT COUNT(*) FROM setores WHERE idSetor = 50").toInt(), 1)
        << "not rolled back";
    // One row after three changes means the layout is replaced, not added again.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM config_form WHERE idOperador = 7 AND form = 'TlstSetoresTeste' "
                    "AND objeto = 'cxGrid1DBTableView1'")
                  .toInt(),
              1);
    DM1->FDConnection->Rollback();
    lista->close();
    Processar();

    // A new form has to take both width and order from the store, since the old one was closed.
    lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    g = lista->cxGrid1DBTableView1;
    EXPECT_EQ(g->horizontalHeader()->sectionSize(nome), 230);
    EXPECT_EQ(DM1->zqSetores->IndexFieldNames(), "nome:D") << "the stored order";
    EXPECT_EQ(Nomes().first(), "PESSOAL");
    // The operator's own change is not undone by later paints.
    g->horizontalHeader()->resizeSection(nome, 120);
    // Repaints are forced because a layout applied again on painting would bring back 230 over the
    // operator's 120.
    lista->repaint();
    g->viewport()->repaint();
    Processar();
    EXPECT_EQ(g->horizontalHeader()->sectionSize(nome), 120);

    // Another operator has a layout of his own.
    lista->close();
    Processar();
    // The operator is part of the layout's key, so the form opened next must not pick up the width
    // saved for 7.
    IdOperadorLogado = QStringLiteral("8");
    lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    EXPECT_NE(lista->cxGrid1DBTableView1->horizontalHeader()->sectionSize(nome), 230);
}

// A list first shown empty fits its columns to the first rows saved through
// it, unless the operator has set a width by then.
TEST_F(ListaBase, AnEmptyListFitsItsColumnsToTheFirstRowsUnlessTheOperatorSetThem)
{
    // The same name stands in Apagar's list; change both together, or the row stays in the table
    // after the tests.
    const QString longo = QStringLiteral("DEPARTAMENTO PESSOAL LTDA");
    for (const bool operadorMexeu : {false, true}) {
        SCOPED_TRACE(operadorMexeu ? "operator resized first" : "untouched");
        // Each round has to open on an empty table, and the first round leaves its saved row
        // behind.
        Apagar();
        auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
        TGradeDados *g = lista->cxGrid1DBTableView1;
        const int nome = g->DatasetModel()->ColumnOfField("nome");
        // A width of 60 is too narrow for the long name, so a fit made in spite of the operator
        // would show as a wider column.
        if (operadorMexeu)
            g->horizontalHeader()->resizeSection(nome, 60);
        const int antes = g->horizontalHeader()->sectionSize(nome);

        ScriptedPrompts prompts;
        prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
        lista->BtnAdd->click();
        Processar();
        auto *ficha = FichaAberta();
        ASSERT_NE(ficha, nullptr);
        Digitar(ficha->edtNome, longo);
        ficha->BtnOk->click();
        Processar();
        Processar();
        ASSERT_EQ(Nomes(), QStringList{longo});
        const int largura = g->horizontalHeader()->sectionSize(nome);
        // With an operator's width the column must not move at all. Without one it must be at
        // least as wide as the name drawn in the grid's font.
        if (operadorMexeu)
            EXPECT_EQ(largura, antes);
        else
            EXPECT_GE(largura, g->fontMetrics().horizontalAdvance(longo)) << "was " << antes;
        lista->close();
        Processar();
    }
}

TEST_F(ListaBase, AnUnreadableLayoutIsReportedAndTheListStillWorks)
{
    // Stored under the module, operator, form and grid name that the list looks up, so the restore
    // finds this text and fails to read it.
    Rodar({"INSERT INTO config_form (modulo, idOperador, form, objeto, config) VALUES ('" + CodigoModulo +
           "', 7, 'TlstSetoresTeste', 'cxGrid1DBTableView1', 'lixo sem forma')"});
    ScriptedPrompts prompts;
    // A part of the message is enough to match it.
    prompts.ExpectMessage("não pôde ser restaurado");
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(Nomes().size(), 3);
    // Only one message is scripted, so a second report on repainting would be unexpected.
    lista->repaint();
    Processar(); // reported once
}

TEST_F(ListaBase, CtrlTabDoesNotSwitchChildWindowsWhileAListHasTheFocus)
{
    // Without a second child window Ctrl+Tab would have nowhere to go, and the test would pass for
    // the wrong reason.
    auto *outra = new QWidget;
    Area()->addSubWindow(outra)->show();
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(lista->parentWidget());
    Area()->setActiveSubWindow(sub);
    lista->cxGrid1DBTableView1->setFocus();
    Tecla(lista, Qt::Key_Tab, Qt::ControlModifier);
    // Qt delivers Shift+Tab as Key_Backtab, so the backward switch is sent with that key.
    Tecla(lista, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    Processar();
    EXPECT_EQ(Area()->activeSubWindow(), sub);
}

TEST_F(ListaBase, PrintShowsTheGridOnLandscapePagesWithTitleAndPageNumbers)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("lista.pdf");
    // Replaces the preview window with an export to PDF, so the click prints without waiting for
    // anybody.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    auto *lista = Abrir<TlstSetoresTeste>("TlstSetoresTeste");
    lista->BtnPrint->click();
    // The viewer refers to local variables of this test, so it is removed before they go out of
    // scope.
    rpt::SetVisualizador({});

    QProcess texto;
    // Needs pdftotext on the machine; the final "-" sends the text to standard output. If the
    // program cannot start, waitForFinished returns false and the test stops.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    // Covers the title, the column heading, the three rows and the page footer.
    for (const char *esperado : {"Setores", "Nome", "FISCAL", "PESSOAL", "CONTABIL", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(esperado)) << esperado << "\n" << t.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    // pdfinfo gives the page size in points of 1/72 inch: 842 by 595 is about 297 by 210 mm.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("842 x 595")) << "A4 landscape";
}
