// The master-detail base form over requests and their items: the master is
// posted before the first detail, and saving or leaving acts on both at once.
#include "DBEditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UCControls.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UfchBase.h"
#include "UfchMestreDetalhe.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

// The record form of an item: the test fills the fields itself.
class TfchItemTeste : public TfchBase
{
public:
    explicit TfchItemTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->dsRequerimentosItens);
        DBENumReg->SetDataField(QStringLiteral("idItem"));
    }
};

class TfmdRequerimentoTeste : public TfmdMestreDetalhe
{
public:
    explicit TfmdRequerimentoTeste(QWidget *parent = nullptr) : TfmdMestreDetalhe(parent)
    {
        setWindowTitle(QStringLiteral("Requerimento"));
        DBENumReg->SetDataSource(DM1->dsRequerimentos);
        DBENumReg->SetDataField(QStringLiteral("idRequerimento"));
        DBGridEx->SetDataSource(DM1->dsRequerimentosItens);
        Ficha = TFormClass::Of<TfchItemTeste>(QStringLiteral("TfchItemTeste"));
    }
};

class MestreDetalhe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preparar();
        Rodar({"DELETE FROM requerimentos_itens", "DELETE FROM requerimentos",
               "INSERT INTO requerimentos (idRequerimento, descricao) VALUES (10, 'EXISTENTE')",
               "INSERT INTO requerimentos_itens (idRequerimento, idItem, descricao) VALUES (10, 1, 'CPF')"});
        DM1->zqRequerimentos->Open();
    }
    void TearDown() override
    {
        SetVerificaDireito({});
        for (QMdiSubWindow *s : Area()->subWindowList())
            s->close();
        Processar();
        DM1->zqRequerimentosItens->Close();
        DM1->zqRequerimentos->Close();
        DM1->FDConnection->Rollback();
    }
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
    EXPECT_EQ(DM1->zqRequerimentos->State(), data::DataSetState::Edit) << "back in edit after the item form";
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 1);
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id)).toInt(), 0)
        << "nothing committed before Salvar";

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    Tecla(f, Qt::Key_Escape);
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens").toInt(), 1);
    EXPECT_FALSE(DM1->zqRequerimentos->Locate("idRequerimento", id)) << "gone from the list's rows too";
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
}

TEST_F(MestreDetalhe, EditedMasterKeepsItsOldItemsWhenLeftAndEnterSaves)
{
    QPointer<TfmdRequerimentoTeste> f = Abrir(10);
    EXPECT_EQ(DM1->zqRequerimentosItens->RecordCount(), 1);
    AdicionarItem(f, 2, "CNH");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdNo);
    f->BtnCancel->click();
    ASSERT_FALSE(f.isNull());
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    f->BtnCancel->click();
    Processar();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 1);

    f = Abrir(10);
    AdicionarItem(f, 3, "TITULO");
    Tecla(f, Qt::Key_Return); // Enter saves
    Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 2);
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
    SetVerificaDireito(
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
