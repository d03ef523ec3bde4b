// The master-detail base form over requests and their items: every action
// commits by itself (the master posted before the first detail, each item by
// its form, a delete, Salvar), so nothing waits uncommitted for the operator;
// Cancelar takes back a new master with its items, or only the master's own
// pending changes of one that existed.
#include "DBEditEx.h"
#include "DatasetModel.h"
#include "FormTeste.h"
#include "FormasRequerimento.h"
#include "PonteCortada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UGradeDados.h"
#include "UfchBase.h"
#include "UfchMestreDetalhe.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

class TfmdRequerimentoTeste : public TfmdMestreDetalhe
{
public:
    explicit TfmdRequerimentoTeste(QWidget *parent = nullptr) : TfmdMestreDetalhe(parent)
    {
        setWindowTitle(QStringLiteral("Requerimento"));
        DBENumReg->SetDataSource(DM1->dsRequerimentos);
        DBENumReg->SetDataField(QStringLiteral("idRequerimento"));
        DBGridEx->SetDataSource(DM1->dsRequerimentosItens);
        Ficha = FichaItem;
    }
};

class MestreDetalhe : public ::testing::Test
{
protected:
    void SetUp() override { SemearRequerimentos(); }
    void TearDown() override { FecharRequerimentos(); }
    // The master in insert (or edit on an existing id) and its form open.
    TfmdRequerimentoTeste *Abrir(qint64 existente = 0)
    {
        data::Query *m = DM1->zqRequerimentos;
        if (existente) {
            EXPECT_TRUE(m->Locate("idRequerimento", existente));
            m->Edit();
        } else {
            m->Append();
            m->FieldByName("descricao")->SetAsString("NOVO PEDIDO");
        }
        auto *f = dynamic_cast<TfmdRequerimentoTeste *>(
            MDI->CriaForm(TFormClass::Of<TfmdRequerimentoTeste>("TfmdRequerimentoTeste")));
        Processar();
        return f;
    }
    // Adds an item through the item form; answers the master's key.
    static qint64 AdicionarItem(TfmdRequerimentoTeste *f, int item, const QString &descricao)
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
        f->BtnAdd->click();
        auto *ficha = dynamic_cast<TfchItemTeste *>(MDI->FormCriado());
        EXPECT_NE(ficha, nullptr);
        if (!ficha)
            return 0;
        Processar();
        const qint64 mestre = DM1->zqRequerimentos->FieldByName("idRequerimento")->AsLargeInt();
        data::Query *d = DM1->zqRequerimentosItens;
        d->FieldByName("idRequerimento")->SetAsLargeInt(mestre);
        d->FieldByName("idItem")->SetAsInteger(item);
        d->FieldByName("descricao")->SetAsString(descricao);
        ficha->BtnOk->click();
        Processar();
        return mestre;
    }
};

} // namespace

TEST_F(MestreDetalhe, CancelRemovesTheNewMasterAndTheItemsAddedToIt)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir();
    ASSERT_NE(f, nullptr);
    const qint64 id = AdicionarItem(f, 1, "RG");
    ASSERT_GT(id, 0) << "the master was posted before the item";
    AdicionarItem(f, 2, "CNH");
    EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Edit) << "back in edit after the item form";
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 2);
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1").arg(id)).toInt(), 2)
        << "each item committed by its form";
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "nothing waits uncommitted for the operator";

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    f->BtnCancel->click();
    ASSERT_FALSE(f.isNull()) << "No keeps the form";
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id)).toInt(), 1);

    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    Tecla(f, Qt::Key_Escape);
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens").toInt(), 1) << "other requests' items untouched";
    EXPECT_FALSE(DM1->zqRequerimentos->Locate("idRequerimento", id)) << "gone from the list's rows too";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

// Closed without Salvar or Cancelar (its window closed, the log-off): a
// master posted only for its items goes only on "Sim", and then does not
// stay behind; "Não" keeps the form with the master and its item.
TEST_F(MestreDetalhe, ClosedWithoutSaveTakesBackTheMasterPostedByAddOnlyOnYes)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir();
    const qint64 id = AdicionarItem(f, 1, "RG");
    ASSERT_GT(id, 0);
    ScriptedPrompts prompts;
    const QString mestre = QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id);
    const QString itens = QString("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1").arg(id);
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    EXPECT_FALSE(f->close());
    Processar();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(Valor(mestre).toInt(), 1);
    EXPECT_EQ(Valor(itens).toInt(), 1);
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    EXPECT_TRUE(f->close());
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(mestre).toInt(), 0);
    EXPECT_EQ(Valor(itens).toInt(), 0);
}

TEST_F(MestreDetalhe, SaveCommitsTheMasterWithItsItems)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir();
    const qint64 id = AdicionarItem(f, 1, "RG");
    AdicionarItem(f, 2, "CNH");
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("PEDIDO FINAL");
    f->BtnOk->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(QString("SELECT descricao FROM requerimentos WHERE idRequerimento = %1").arg(id)).toString(),
              "PEDIDO FINAL");
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1").arg(id)).toInt(), 2);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

// A detail corrected in its grid is the operator's work, typed in the open
// cell or handed to the row: closed by its window, the form asks, "Não" keeps
// the correction, "Sim" lets it go with nothing stored.
TEST_F(MestreDetalhe, ClosedWithACorrectedCellAsksFirst)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    ASSERT_NE(f, nullptr);
    TGradeDados *grade = f->DBGridEx;
    grade->SetCamposEditaveis({QStringLiteral("descricao")});
    grade->setEditTriggers(QAbstractItemView::DoubleClicked);
    const int coluna = grade->DatasetModel()->ColumnOfField(QStringLiteral("descricao"));
    ASSERT_GE(coluna, 0);
    QApplication::setActiveWindow(f->window());
    grade->setFocus();
    const QModelIndex indice = grade->model()->index(0, coluna);
    grade->setCurrentIndex(indice);
    grade->edit(indice); // as a double click opens it
    auto *celula = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(celula && grade->isAncestorOf(celula));
    QTest::keyClick(celula, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(celula, QStringLiteral("CPF CORRIGIDO"));

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    EXPECT_FALSE(f->close()) << "typed in the open cell";
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(celula->text(), QStringLiteral("CPF CORRIGIDO"));
    // Leaving the cell hands the text to the row, still not stored.
    grade->setCurrentIndex(grade->model()->index(0, coluna == 0 ? 1 : 0));
    Processar();
    ASSERT_TRUE(DM1->zqRequerimentosItens->Editing());
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    EXPECT_FALSE(f->close()) << "the row in edit";
    EXPECT_EQ(DM1->zqRequerimentosItens->FieldByName("descricao")->AsString(), QStringLiteral("CPF CORRIGIDO"));
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    EXPECT_TRUE(f->close());
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos_itens WHERE idRequerimento = 10").toString(), "CPF");
}

// Closing commits: the items saved by their form stay when the master's own
// pending changes are cancelled.
TEST_F(MestreDetalhe, CancelOnAnExistingMasterKeepsTheSavedItemsAndEnterSaves)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 1);
    AdicionarItem(f, 2, "CNH");
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("MUDOU");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    f->BtnCancel->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "EXISTENTE");

    f = Abrir(10);
    AdicionarItem(f, 3, "TITULO");
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("ENTER");
    Tecla(f, Qt::Key_Return); // Enter saves
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 3);
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "ENTER");
}

// Other windows commit and roll back the shared connection while the form is
// open: the items are already in the database, and Salvar still commits the
// master's pending changes.
TEST_F(MestreDetalhe, OtherWindowsCommitsAndFailedSavesLoseNothing)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    AdicionarItem(f, 2, "CNH");
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("DEPOIS");

    data::Connection &comum = *DM1->FDConnection;
    comum.Commit(); // another window's save
    try {
        data::Transaction outra(comum); // another window's save that fails halfway
        comum.Exec("INSERT INTO requerimentos (idRequerimento, descricao) VALUES (77, 'OUTRA')");
        comum.Exec("INSERT INTO requerimentos (idRequerimento, descricao) VALUES (77, 'REPETIDA')");
        outra.Commit();
        FAIL() << "the duplicate key must fail";
    } catch (const data::DbError &) {
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = 77").toInt(), 0);

    f->BtnOk->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "DEPOIS");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
}

// Another workstation changes the same rows while the form stays open: no
// lock of this form keeps it waiting, and this form's save of a field the
// other changed is refused until it is pressed again.
TEST_F(MestreDetalhe, AnOpenFormHoldsNoRowLockAnotherWorkstationWaitsOn)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    AdicionarItem(f, 2, "CNH");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdYes);
    DM1->zqRequerimentosItens->Locate("idItem", 1);
    f->BtnDelete->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 1)
        << "the delete committed by itself";
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("AQUI");

    auto outra = Conectar();
    outra->Exec("SET SESSION innodb_lock_wait_timeout = 1");
    EXPECT_NO_THROW({
        outra->Exec("UPDATE requerimentos SET descricao = 'LA' WHERE idRequerimento = 10");
        outra->Exec("UPDATE requerimentos_itens SET descricao = 'CNH2' WHERE idRequerimento = 10 AND idItem = 2");
        outra->Exec("INSERT INTO requerimentos_itens (idRequerimento, idItem, descricao) VALUES (10, 5, 'RG')");
        outra->Commit();
    });
    // Both changed the description: refused by its label, the typing kept;
    // the second "Salvar" writes it over what the refusal showed.
    prompts.ExpectMessage("Outra estação alterou os mesmos dados ao mesmo tempo.");
    f->BtnOk->click();
    Processar();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(prompts.Shown().last().Text.endsWith("ficam os valores desta ficha:\rDescrição"))
        << prompts.Shown().last().Text.toStdString();
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName("descricao")->AsString(), "AQUI");
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "LA");
    f->BtnOk->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "AQUI");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
}

// The server drops the session while the master's changes wait in the form:
// the operator reconnects, Salvar keeps the form open when its post is lost,
// and the next Salvar writes everything; the item saved before stays.
TEST_F(MestreDetalhe, SessionKilledBeforeSaveLosesNothing)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    AdicionarItem(f, 2, "CNH");
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("DEPOIS");
    testsupport::KillSession(DM1->FDConnection->ThreadId());

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    prompts.ExpectMessage("Erro em sttSalvar", ui::IdOk);
    f->BtnOk->click();
    Processar();
    ASSERT_FALSE(f.isNull()) << "a lost post keeps the form with what was typed";
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName("descricao")->AsString(), "DEPOIS");
    f->BtnOk->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "DEPOIS");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
}

// The session lost between the master's post and the commit: nothing is
// stored, the master is back in edit with what was typed, and the next
// Salvar stores it.
TEST_F(MestreDetalhe, ACommitLostAfterTheMastersPostKeepsItForTheNextSalvar)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("DEPOIS");
    const data::DataSet::Handler depois = DM1->zqRequerimentos->AfterPost;
    const auto semGancho = qScopeGuard([depois] { DM1->zqRequerimentos->AfterPost = depois; });
    DM1->zqRequerimentos->AfterPost = [depois](data::DataSet &d) {
        if (depois)
            depois(d);
        testsupport::KillSession(DM1->FDConnection->ThreadId());
    };
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
        prompts.ExpectMessage("o que foi digitado continua na ficha");
        f->BtnOk->click();
        Processar();
    }
    DM1->zqRequerimentos->AfterPost = depois;
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Edit);
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName("descricao")->AsString(), "DEPOIS");
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "EXISTENTE");
    f->BtnOk->click();
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "DEPOIS");
}

// "Cancelar" takes back the master posted for its item, and the server goes
// away before the removal commits: nothing is removed, the master and its
// item stay in the form's rows (none closed), and closing the window still
// asks; once the server is back the removal goes through.
TEST_F(MestreDetalhe, ARemovalThatLosesTheServerLeavesTheMasterOpenAndAsksOnClosing)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir();
    const qint64 id = AdicionarItem(f, 1, "RG");
    ASSERT_GT(id, 0);
    data::Connection &c = *DM1->FDConnection;
    const QString porta = c.Param(QStringLiteral("Port"));
    const auto devolver = qScopeGuard([&c, porta] { c.SetParam(QStringLiteral("Port"), porta); });
    const data::DataSet::Handler depois = DM1->zqRequerimentos->AfterDelete;
    const auto semGancho = qScopeGuard([depois] { DM1->zqRequerimentos->AfterDelete = depois; });
    DM1->zqRequerimentos->AfterDelete = [&c, depois](data::DataSet &d) {
        if (depois)
            depois(d);
        c.SetParam(QStringLiteral("Port"), QStringLiteral("1"));
        testsupport::KillSession(c.ThreadId());
    };
    const QString mestre = QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id);
    {
        testsupport::OperadorSemServidor operador;
        operador.Resposta = ui::IdYes; // to leave without saving
        f->BtnCancel->click();
        Processar();
        EXPECT_GE(operador.Perguntas, 1);
        ASSERT_EQ(operador.Outras.size(), 2) << operador.Outras.join('|').toStdString();
        EXPECT_TRUE(operador.Outras[1].contains("perdida")) << operador.Outras[1].toStdString();
    }
    DM1->zqRequerimentos->AfterDelete = depois;
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(Valor(mestre).toInt(), 1);
    ASSERT_TRUE(DM1->zqRequerimentos->Active());
    ASSERT_TRUE(DM1->zqRequerimentosItens->Active());
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName("idRequerimento")->AsLargeInt(), id);
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 1);

    c.SetParam(QStringLiteral("Port"), porta);
    testsupport::OperadorSemServidor operador;
    operador.Resposta = ui::IdYes;
    EXPECT_TRUE(f->close());
    Processar();
    EXPECT_EQ(operador.Outras, QStringList{"Deseja sair sem salvar as alterações?"});
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(mestre).toInt(), 0);
}

// The removal of a master posted for its item, by "Cancelar" or by closing
// the window, with the link cut at the removal's own commit, the server
// having done it or not: the master and its item are removed once, and the
// form goes only then; until then it stays with both, says what became of
// the removal and, with no session to ask on, that nobody knows yet, and the
// next try asks first.
TEST_F(MestreDetalhe, ARemovalWhoseCommitLostItsAnswerIsDoneOnceBeforeTheFormGoes)
{
    using Corte = testsupport::PonteCortada::Corte;
    // Como: the window closed, not "Cancelar".
    using Caso = testsupport::CasoDeCorte<bool>;
    const Caso casos[] = {
        {"Cancelar, removed", false, Corte::DepoisDaResposta, false},
        {"Cancelar, never got", false, Corte::AntesDoServidor, false},
        {"Cancelar, removed, no session", false, Corte::DepoisDaResposta, true},
        {"Cancelar, never got, no session", false, Corte::AntesDoServidor, true},
        {"window, removed, no session", true, Corte::DepoisDaResposta, true},
        {"window, never got", true, Corte::AntesDoServidor, false},
    };
    // Read apart: the test's own helpers would point the data module back at
    // the server while its session is away.
    const auto leitor = Conectar();
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection, [] {
        DM1->zqRequerimentosItens->Close();
        DM1->zqRequerimentos->Close();
    });
    DM1->zqRequerimentos->Open();
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        ++n;
        QPointer<TfmdRequerimentoTeste> f = Abrir();
        ASSERT_NE(f, nullptr);
        const qint64 id = AdicionarItem(f, 1, "RG");
        ASSERT_GT(id, 0);
        const auto guardados = [&] {
            return leitor
                ->Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1) + "
                                        "(SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1)")
                             .arg(id))
                .toInt();
        };
        // The boxes of one try, "Sim" to leaving without saving.
        const auto sair = [&] {
            QStringList caixas = testsupport::CaixasDe([&] {
                if (caso.Como)
                    f->close();
                else
                    f->BtnCancel->click();
                Processar();
            });
            caixas.removeAll(QStringLiteral("Deseja sair sem salvar as alterações?"));
            return caixas;
        };
        ponte.RecusarLigacoes(caso.SemReconexao);
        ponte.CortarNoCommitQueGrava(caso.Onde);
        const QStringList primeira = sair();
        EXPECT_EQ(ponte.Cortes(), n);
        if (caso.SemReconexao || caso.Onde == Corte::AntesDoServidor) {
            ASSERT_FALSE(f.isNull()) << "stays until the removal is done";
            EXPECT_EQ(DM1->zqRequerimentos->FieldByName("idRequerimento")->AsLargeInt(), id);
            if (caso.SemReconexao) {
                testsupport::UmaCaixaCom(primeira, {QStringLiteral("ao cancelar de novo o sistema confere antes")});
                testsupport::UmaCaixaCom(sair(), {QStringLiteral("não se sabe ainda")});
                ASSERT_FALSE(f.isNull());
                ponte.RecusarLigacoes(false);
                EXPECT_EQ(guardados(), caso.Onde == Corte::DepoisDaResposta ? 0 : 2);
            } else {
                testsupport::UmaCaixaCom(primeira, {QStringLiteral("Nada foi removido")});
                EXPECT_EQ(guardados(), 2);
            }
            const QStringList segunda = sair();
            EXPECT_TRUE(segunda.isEmpty()) << segunda.join('|').toStdString();
        } else {
            EXPECT_TRUE(primeira.isEmpty()) << primeira.join('|').toStdString();
        }
        ponte.RecusarLigacoes(false);
        EXPECT_TRUE(f.isNull()) << "gone once removed";
        EXPECT_EQ(guardados(), 0);
        EXPECT_FALSE(DM1->zqRequerimentos->Locate("idRequerimento", id)) << "gone from the list's rows too";
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
    }
}

TEST_F(MestreDetalhe, RequiredMasterFieldStopsTheFirstItemAndDeleteLeavesTheMasterInEdit)
{
    data::Field *descricao = DM1->zqRequerimentos->FieldByName("descricao");
    descricao->SetRequired(true);
    QPointer<TfmdRequerimentoTeste> f = Abrir();
    descricao->Clear();
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("está vazio!");
        f->BtnAdd->click();
        EXPECT_EQ(MDI->FormCriado(), f.data()) << "no item form";
        EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Insert);
    }
    descricao->SetRequired(false);
    f->BtnCancel->click(); // a master opened for insert leaves without a question
    Processar();
    EXPECT_TRUE(f.isNull());

    f = Abrir(10);
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdNo);
    f->BtnDelete->click();
    EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Edit);
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdYes);
    f->BtnDelete->click();
    EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Edit);
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 0);
    f->BtnOk->click();
    Processar();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 0);
}

TEST_F(MestreDetalhe, SaveWithoutTheRightSaysNothingWasSaved)
{
    SetVerificaDireitoForm(
        [](const QString &form, const QString &c) { return form != "TfmdRequerimentoTeste" || c != "BtnOk"; });
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    EXPECT_FALSE(f->BtnOk->isEnabled());
    DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("MUDOU");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Nada foi salvo");
    Tecla(f, Qt::Key_Return);
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT descricao FROM requerimentos WHERE idRequerimento = 10").toString(), "EXISTENTE");
}
