// A member list placed on a record form with names of its own: its Add posts
// and commits the record before the member refers to it, its grid keys act
// only for buttons the operator could press, and read-only takes Add and
// Delete away without giving back what the rights withhold.
#include "DBEditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UfchBase.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

// Binds only the key, so a test fills the other columns straight on the query.
class TfchItemMembro : public TfchBase
{
public:
    explicit TfchItemMembro(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->dsRequerimentosItens);
        DBENumReg->SetDataField(QStringLiteral("idItem"));
    }
};

// A record with one member list, named as a client record names its lists.
class TfchPedidoMembros : public TfchBase
{
public:
    TGradeMembros *Itens;
    explicit TfchPedidoMembros(QWidget *parent = nullptr) : TfchBase(parent)
    {
        setWindowTitle(QStringLiteral("Pedido"));
        DBENumReg->SetDataSource(DM1->dsRequerimentos);
        DBENumReg->SetDataField(QStringLiteral("idRequerimento"));
        // These become the object names of the controls: findChild looks them up, and the rights
        // callback receives the same names.
        TOpcoesMembros o;
        o.Grade = QStringLiteral("dbgItens");
        o.Add = QStringLiteral("btnItensAdd");
        o.Delete = QStringLiteral("btnItensDelete");
        o.Edit = QStringLiteral("btnItensEdit");
        Itens = NovosMembros(o);
        auto *l = new QVBoxLayout(Conteudo);
        l->addWidget(Itens);
        Itens->Grade->SetDataSource(DM1->dsRequerimentosItens);
        // The form that Add and Edit open for a member; the tests recognise it by casting what
        // FormCriado returns.
        Itens->Ficha = TFormClass::Of<TfchItemMembro>(QStringLiteral("TfchItemMembro"));
    }
};

class GradeMembros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preparar();
        // Items are deleted before the requests they refer to and inserted after them, so no item
        // is ever without its request.
        Rodar({"DELETE FROM requerimentos_itens", "DELETE FROM requerimentos",
               "INSERT INTO requerimentos (idRequerimento, descricao) VALUES (10, 'EXISTENTE')",
               "INSERT INTO requerimentos_itens (idRequerimento, idItem, descricao) VALUES (10, 1, 'CPF')"});
        DM1->zqRequerimentos->Open();
        DM1->zqRequerimentosItens->Open();
    }
    void TearDown() override
    {
        // The rights callback outlives a single test, so it is reset here or the next test would
        // inherit it. Forms are then closed and freed by Processar before the queries they show
        // are closed.
        SetVerificaDireitoForm({});
        for (QMdiSubWindow *s : Area()->subWindowList())
            s->close();
        Processar();
        DM1->zqRequerimentosItens->Close();
        DM1->zqRequerimentos->Close();
        DM1->FDConnection->Rollback();
    }
    // Opens the form on a new request: the query is put in insert first, so the form finds the
    // unsaved row. Answers null when the created form is of another class, which callers must
    // check.
    TfchPedidoMembros *Abrir()
    {
        DM1->zqRequerimentos->Append();
        DM1->zqRequerimentos->FieldByName("descricao")->SetAsString("NOVO");
        auto *f = dynamic_cast<TfchPedidoMembros *>(
            MDI->CriaForm(TFormClass::Of<TfchPedidoMembros>(QStringLiteral("TfchPedidoMembros"))));
        Processar();
        return f;
    }
};

TEST_F(GradeMembros, AddPostsTheRecordFirstAndTheMemberFormCommitsItsRow)
{
    ScriptedPrompts prompts;
    QPointer<TfchPedidoMembros> f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->findChild<QAbstractButton *>("btnItensAdd"), nullptr) << "found by its own name";
    f->Itens->BtnAdd->click();
    auto *ficha = dynamic_cast<TfchItemMembro *>(MDI->FormCriado());
    ASSERT_NE(ficha, nullptr);
    // Read after the click because Add is what posts the request; before it the row was only
    // pending.
    const qint64 id = DM1->zqRequerimentos->FieldByName("idRequerimento")->AsLargeInt();
    // Valor reads on another session, so a count of 1 shows that the request was committed and not
    // merely posted.
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos WHERE idRequerimento = %1").arg(id)).toInt(), 1)
        << "the record has its key, committed, before the member refers to it";
    data::Query *d = DM1->zqRequerimentosItens;
    d->FieldByName("idRequerimento")->SetAsLargeInt(id);
    d->FieldByName("idItem")->SetAsInteger(1);
    d->FieldByName("descricao")->SetAsString("RG");
    // Scripted before the click, since the question comes up while the save is still running.
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    ficha->BtnOk->click();
    Processar();
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = %1").arg(id)).toInt(), 1);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

TEST_F(GradeMembros, GridKeysAndReadOnlyFollowWhatTheOperatorMayPress)
{
    // Refuses a single pair: TfchPedidoMembros with btnItensDelete gives false, while the same
    // form with btnItensAdd, or another form with whatever control, gives true. It is installed
    // before Abrir so that the form is created under it.
    SetVerificaDireitoForm(
        [](const QString &form, const QString &c) { return form != "TfchPedidoMembros" || c != "btnItensDelete"; });
    ScriptedPrompts prompts;
    QPointer<TfchPedidoMembros> f = Abrir();
    ASSERT_NE(f, nullptr);
    // Abrir left a new request in insert. Request 10 is used instead because it holds item 1, so a
    // Delete that got through would bring the count below from 1 to 0.
    DM1->zqRequerimentos->Cancel();
    ASSERT_TRUE(DM1->zqRequerimentos->Locate("idRequerimento", 10));
    DM1->zqRequerimentos->Edit();
    TGradeDados *grade = f->Itens->Grade;
    // Tecla sends keys to the focused control, so the grid needs the focus for its own keys to be
    // tested.
    grade->setFocus();
    EXPECT_FALSE(f->Itens->BtnDelete->isEnabled()) << "no right to delete";

    Tecla(f, Qt::Key_Delete); // a key for a disabled button does nothing, says nothing
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM requerimentos_itens WHERE idRequerimento = 10").toInt(), 1);

    f->Itens->SetSomenteLeitura(true);
    EXPECT_FALSE(f->Itens->BtnAdd->isEnabled());
    Tecla(f, Qt::Key_Insert);
    EXPECT_EQ(MDI->FormCriado(), f.data()) << "no member form while read-only";
    prompts.ExpectMessage("Não é possivel inserir registros");
    // Qt's click() does nothing on a disabled button, so Clicar is used to reach the handler and
    // its message.
    f->Clicar(f->Itens->BtnAdd); // the handler refuses a disabled button in words
    EXPECT_EQ(prompts.Pending(), 0);
    // Add comes back because its right was never withheld; Delete stays off because the callback
    // still refuses it.
    f->Itens->SetSomenteLeitura(false);
    EXPECT_TRUE(f->Itens->BtnAdd->isEnabled());
    EXPECT_FALSE(f->Itens->BtnDelete->isEnabled()) << "leaving read-only gives back no right";

    Tecla(f, Qt::Key_F2); // Edit is never read-only
    auto *ficha = dynamic_cast<TfchItemMembro *>(MDI->FormCriado());
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(DM1->zqRequerimentosItens->State(), data::DataSetState::Edit);
    // Nothing was typed, so no question is scripted for this close; the item must still leave
    // edit.
    ficha->close();
    Processar();
    EXPECT_EQ(DM1->zqRequerimentosItens->State(), data::DataSetState::Browse);
}

} // namespace
