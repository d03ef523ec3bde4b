// Two workstations on one record form's row, each on its own node of a
// cluster: the other workstation's commit comes first, this one's is refused
// at commit; the record keeps what was typed, and the next "Salvar" stores it.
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

} // namespace

TEST(DoisPostosGravacao, OCommitRecusadoPelaOutraEstacaoGuardaODigitadoParaOSalvarSeguinte)
{
    formteste::Preparar();
    if (!testsupport::SecondServerIsAnotherNode())
        GTEST_SKIP() << "a save refused at its commit needs the other workstation on another node";
    formteste::Rodar({QStringLiteral("DELETE FROM setores WHERE idSetor = %1").arg(Setor),
                      QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (%1, 'ORIGINAL')").arg(Setor)});
    const auto apagar = qScopeGuard([] {
        for (QMdiSubWindow *s : formteste::Area()->subWindowList())
            s->close();
        formteste::Processar();
        DM1->zqSetores->Close();
        formteste::Rodar({QStringLiteral("DELETE FROM setores WHERE idSetor = %1").arg(Setor)});
    });
    auto outra = formteste::ConectarOutroPosto();
    for (int i = 0; Nome(*outra) != QLatin1String("ORIGINAL"); ++i) {
        ASSERT_LT(i, 500) << "the sector never reached the other node";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    data::Query *q = DM1->zqSetores;
    q->Close();
    q->Open();
    ASSERT_TRUE(q->Locate(QStringLiteral("idSetor"), Setor));
    q->Edit();
    QPointer<TfchSetores> f =
        dynamic_cast<TfchSetores *>(MDI->CriaForm(TFormClass::Of<TfchSetores>(QStringLiteral("TfchSetores"))));
    ASSERT_FALSE(f.isNull());
    formteste::Processar();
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
    for (int i = 0; Nome(*outra) != QLatin1String("DESTA ESTACAO"); ++i) {
        ASSERT_LT(i, 500) << "the retry never reached the other node";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
