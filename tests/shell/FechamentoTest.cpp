// What a window leaves behind when it closes: its own edit cancelled before
// its close steps, the base's steps run whatever the descendant's threw, and
// the edit of another open window left to that window.
#include "DBEditLink.h"
#include "FieldLink.h"
#include "FormTeste.h"
#include "FormasSetor.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

// A sector record whose own close step fails before it reaches the base's.
class TfchSetorFalha : public TfchSetorTeste
{
public:
    using TfchSetorTeste::TfchSetorTeste;
    void FormCreate() override
    {
        TfchSetorTeste::FormCreate();
        FecharQuery = true;
    }
    void FormClose() override { throw std::runtime_error("FALHA NO FECHAMENTO"); }
};

struct Fechamento : ::testing::Test {
    void SetUp() override
    {
        Preparar();
        Rodar({"INSERT IGNORE INTO setores (idSetor, nome) VALUES (7701, 'FECHAMENTO')"});
        DM1->zqSetores->Open();
        ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 7701));
    }
    void TearDown() override
    {
        for (QMdiSubWindow *s : Area()->subWindowList())
            s->close();
        Processar();
        if (DM1->zqSetores->Editing())
            DM1->zqSetores->Cancel();
        SQLRemoveWhere(*DM1->zqSetores);
        Rodar({"DELETE FROM setores WHERE idSetor = 7701"});
    }
    static void Digitar(TDBEditEx *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
};

} // namespace

// Closed by its window (the log-off) with a name typed, "Sim": the descendant's
// step throws, the operator reads it, and the base still cancels the edit and
// resets the query; nothing typed is stored by the next save.
TEST_F(Fechamento, OPassoDoDescendenteQueFalhaNaoImpedeODaBase)
{
    DM1->zqSetores->Edit();
    QPointer<TfchSetorTeste> ficha =
        dynamic_cast<TfchSetorTeste *>(MDI->CriaForm(TFormClass::Of<TfchSetorFalha>("TfchSetorFalha")));
    Processar();
    ASSERT_FALSE(ficha.isNull());
    Digitar(ficha->edtNome, "DIGITADO NA JANELA FECHADA");
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
        prompts.ExpectMessage("FALHA NO FECHAMENTO");
        ficha->close();
        Processar();
    }
    EXPECT_TRUE(ficha.isNull());
    EXPECT_FALSE(DM1->zqSetores->Editing());
    EXPECT_FALSE(DM1->zqSetores->Active()) << "the base's reset ran";
    EXPECT_EQ(Valor("SELECT nome FROM setores WHERE idSetor = 7701").toString(), "FECHAMENTO");
}

// A list closed while a record it did not open edits the same rows: the
// record keeps its edit and what was typed, and no box is shown; the record's
// own "Cancelar" then leaves nothing in edit.
TEST_F(Fechamento, AEdicaoDeOutraJanelaFicaComEla)
{
    ScriptedPrompts prompts;
    QPointer<TlstSetoresTeste> lista =
        dynamic_cast<TlstSetoresTeste *>(MDI->CriaForm(TFormClass::Of<TlstSetoresTeste>("TlstSetoresTeste")));
    Processar();
    ASSERT_FALSE(lista.isNull());
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 7701));
    DM1->zqSetores->Edit();
    QPointer<TfchSetorTeste> ficha = dynamic_cast<TfchSetorTeste *>(MDI->CriaForm(FichaSetor));
    Processar();
    ASSERT_FALSE(ficha.isNull());
    Digitar(ficha->edtNome, "DA OUTRA JANELA");
    ficha->edtNome->Binding()->Link()->Commit();

    lista->close();
    Processar();
    EXPECT_TRUE(lista.isNull());
    ASSERT_FALSE(ficha.isNull());
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Edit);
    EXPECT_EQ(DM1->zqSetores->FieldByName("nome")->AsString(), "DA OUTRA JANELA");

    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    ficha->Clicar(ficha->BtnCancel);
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_FALSE(DM1->zqSetores->Editing());
}
