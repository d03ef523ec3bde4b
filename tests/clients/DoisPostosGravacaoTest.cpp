// Two workstations on one record form's row: the other workstation's commit
// comes first, this one's is refused (at its commit on two nodes of a
// cluster, or because the field it writes was changed meanwhile); the record
// keeps what was typed, and the next "Salvar" stores it.
#include "DBEditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UfchSetores.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{

constexpr int Setor = 990501;

QString Nome(data::Connection &c)
{
    return c.Scalar(QStringLiteral("SELECT nome FROM setores WHERE idSetor = %1").arg(Setor)).toString();
}

// Until the server of c shows the sector's name.
void AteONome(data::Connection &c, const char *aNome)
{
    for (int i = 0; Nome(c) != QLatin1String(aNome); ++i) {
        ASSERT_LT(i, 500) << "the sector's name never reached that server: " << aNome;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The sector "ORIGINAL", stored on both workstations' servers, in edit in
// its record form; the record, the form and the sector go at the end.
struct SetorAberto {
    std::unique_ptr<data::Connection> Outra;
    QPointer<TfchSetores> Ficha;

    SetorAberto()
    {
        formteste::Preparar();
        formteste::Rodar({QStringLiteral("DELETE FROM setores WHERE idSetor = %1").arg(Setor),
                          QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (%1, 'ORIGINAL')").arg(Setor)});
        Outra = formteste::ConectarOutroPosto();
        AteONome(*Outra, "ORIGINAL");
        data::Query *q = DM1->zqSetores;
        q->Close();
        q->Open();
        if (!q->Locate(QStringLiteral("idSetor"), Setor))
            return;
        q->Edit();
        Ficha = dynamic_cast<TfchSetores *>(MDI->CriaForm(TFormClass::Of<TfchSetores>(QStringLiteral("TfchSetores"))));
        formteste::Processar();
    }
    ~SetorAberto()
    {
        for (QMdiSubWindow *s : formteste::Area()->subWindowList())
            s->close();
        formteste::Processar();
        DM1->zqSetores->Close();
        formteste::Rodar({QStringLiteral("DELETE FROM setores WHERE idSetor = %1").arg(Setor)});
    }
};

} // namespace

TEST(DoisPostosGravacao, OCommitRecusadoPelaOutraEstacaoGuardaODigitadoParaOSalvarSeguinte)
{
    formteste::Preparar();
    if (!testsupport::SecondServerIsAnotherNode())
        GTEST_SKIP() << "a save refused at its commit needs the other workstation on another node";
    SetorAberto aberto;
    ASSERT_FALSE(aberto.Ficha.isNull());
    const QPointer<TfchSetores> &f = aberto.Ficha;
    auto &outra = aberto.Outra;
    data::Query *q = DM1->zqSetores;
    q->FieldByName(QStringLiteral("nome"))->SetAsString(QStringLiteral("DESTA ESTACAO"));

    // The other workstation stores the same row between this one's post and its commit.
    const data::DataSet::Handler depois = q->AfterPost;
    const auto semGancho = qScopeGuard([q, depois] { q->AfterPost = depois; });
    q->AfterPost = [&outra, depois](data::DataSet &d) {
        if (depois)
            depois(d);
        outra->Exec(QStringLiteral("UPDATE setores SET nome = 'DA OUTRA' WHERE idSetor = %1").arg(Setor));
        outra->Commit();
    };
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Nada foi gravado. Tente novamente."));
        f->BtnOk->click();
        formteste::Processar();
    }
    q->AfterPost = depois;
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(q->State(), data::DataSetState::Edit);
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("DESTA ESTACAO"));
    EXPECT_EQ(f->DBEdit1->text(), QStringLiteral("DESTA ESTACAO"));
    EXPECT_EQ(Nome(*outra), QStringLiteral("DA OUTRA"));

    f->BtnOk->click();
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
    auto aqui = formteste::Conectar();
    EXPECT_EQ(Nome(*aqui), QStringLiteral("DESTA ESTACAO"));
    AteONome(*outra, "DESTA ESTACAO");
}

// The other workstation renames the sector while this record has it open;
// this record's own name, saved then, is refused with the field's label and
// stays typed; the second "Salvar" stores it. On one server and on two nodes.
TEST(DoisPostosGravacao, ONomeQueOutraEstacaoMudouRecusaOSalvarEOSeguinteGrava)
{
    SetorAberto aberto;
    ASSERT_FALSE(aberto.Ficha.isNull());
    const QPointer<TfchSetores> &f = aberto.Ficha;
    data::Query *q = DM1->zqSetores;
    auto aqui = formteste::Conectar();
    aberto.Outra->Exec(QStringLiteral("UPDATE setores SET nome = 'DA OUTRA' WHERE idSetor = %1").arg(Setor));
    aberto.Outra->Commit();
    AteONome(*aqui, "DA OUTRA");
    f->DBEdit1->setFocus();
    f->DBEdit1->selectAll();
    QTest::keyClicks(f->DBEdit1, QStringLiteral("DESTA ESTACAO"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo."));
        f->BtnOk->click();
        formteste::Processar();
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_TRUE(prompts.Shown().first().Text.endsWith(QStringLiteral("ficam os valores desta ficha:\rNome")))
            << prompts.Shown().first().Text.toStdString();
    }
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(q->State(), data::DataSetState::Edit);
    EXPECT_EQ(f->DBEdit1->text(), QStringLiteral("DESTA ESTACAO"));
    EXPECT_EQ(Nome(*aqui), QStringLiteral("DA OUTRA"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());

    f->BtnOk->click();
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Nome(*aqui), QStringLiteral("DESTA ESTACAO"));
}
