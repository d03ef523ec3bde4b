// A record's save that loses its server, or has its commit refused, after
// the post: nothing is stored, the record keeps what was typed, and "Salvar"
// stores it once the server answers again.
#include "FormTeste.h"
#include "FormasSetor.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"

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

const char *const Perdida = "Não foi possivel conectar com o servidor";

struct GravacaoInterrompida : ::testing::Test {
    void SetUp() override { Preparar(); }
    void TearDown() override
    {
        for (QMdiSubWindow *s : Area()->subWindowList())
            s->close();
        Processar();
        DM1->zqSetores->Close();
        Rodar({"DELETE FROM setores WHERE nome LIKE 'INTERROMPIDO%'"});
    }
    // The sector record opened on the current row (edit) or a new one.
    static QPointer<TfchSetorTeste> Abrir(bool novo)
    {
        data::Query *q = DM1->zqSetores;
        if (novo)
            q->Append();
        else
            q->Edit();
        auto *f = dynamic_cast<TfchSetorTeste *>(MDI->CriaForm(FichaSetor));
        Processar();
        return f;
    }
    static void Digitar(TDBEditEx *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // For its scope, each post of the sectors is followed by aDepois.
    struct DepoisDoPost {
        data::DataSet::Handler Antes = DM1->zqSetores->AfterPost;
        explicit DepoisDoPost(std::function<void()> aDepois)
        {
            DM1->zqSetores->AfterPost = [antes = Antes, aDepois](data::DataSet &d) {
                if (antes)
                    antes(d);
                aDepois();
            };
        }
        ~DepoisDoPost() { DM1->zqSetores->AfterPost = Antes; }
    };
};

} // namespace

// The server stopped between the post and the commit, "Repetir" answered
// while it is still down: the record stays open in edit with what was typed
// and says so; "Salvar" with the server still down asks again and keeps it;
// once the server is back, "Salvar" stores it.
TEST_F(GravacaoInterrompida, OServidorParadoNoMeioDoSalvarGuardaODigitadoParaQuandoVoltar)
{
    EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    {
        auto c = escritorio.Conectar();
        c->Exec("INSERT INTO setores (idSetor, nome) VALUES (1, 'FISCAL')");
        c->Commit();
    }
    DM1->zqSetores->Open();
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 1));
    QPointer<TfchSetorTeste> ficha = Abrir(false);
    ASSERT_FALSE(ficha.isNull());
    Digitar(ficha->edtNome, "INTERROMPIDO");
    {
        DepoisDoPost parar([&] { ASSERT_TRUE(escritorio.Servidor().Parar()); });
        ScriptedPrompts prompts;
        prompts.ExpectMessage(Perdida, ui::IdRetry);
        prompts.ExpectMessage("o que foi digitado continua na ficha");
        ficha->BtnOk->click();
        Processar();
    }
    const auto digitado = [&] {
        ASSERT_FALSE(ficha.isNull());
        EXPECT_TRUE(DM1->zqSetores->Active());
        EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Edit);
        EXPECT_EQ(DM1->zqSetores->FieldByName("nome")->AsString(), "INTERROMPIDO");
        EXPECT_EQ(ficha->edtNome->text(), "INTERROMPIDO");
    };
    digitado();
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(Perdida, ui::IdRetry);
        prompts.ExpectMessage(""); // the save's own message: no server
        ficha->BtnOk->click();
        Processar();
    }
    digitado();

    ASSERT_TRUE(escritorio.Servidor().Iniciar()) << escritorio.Servidor().Erro().toStdString();
    EXPECT_EQ(escritorio.Conectar()->Scalar("SELECT nome FROM setores WHERE idSetor = 1").toString(), "FISCAL")
        << "nothing stored";
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(Perdida, ui::IdRetry);
        ficha->BtnOk->click();
        Processar();
    }
    EXPECT_TRUE(ficha.isNull()) << "saved and closed";
    EXPECT_EQ(escritorio.Conectar()->Scalar("SELECT nome FROM setores WHERE idSetor = 1").toString(), "INTERROMPIDO");
}

// The session lost between the post and the commit of a new record and
// reconnected at once: nothing is stored, the record is a new one again with
// what was typed, and the next "Salvar" stores it once.
TEST_F(GravacaoInterrompida, ONovoRegistroCujoCommitFalhouEGravadoUmaVezNoSalvarSeguinte)
{
    DM1->zqSetores->Open();
    const int lidas = DM1->zqSetores->RecordCount();
    QPointer<TfchSetorTeste> ficha = Abrir(true);
    ASSERT_FALSE(ficha.isNull());
    Digitar(ficha->edtNome, "INTERROMPIDO NOVO");
    {
        DepoisDoPost matar([] { testsupport::KillSession(DM1->FDConnection->ThreadId()); });
        ScriptedPrompts prompts;
        prompts.ExpectMessage(Perdida, ui::IdRetry);
        prompts.ExpectMessage("o que foi digitado continua na ficha");
        ficha->BtnOk->click();
        Processar();
    }
    ASSERT_FALSE(ficha.isNull());
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Insert);
    EXPECT_EQ(ficha->edtNome->text(), "INTERROMPIDO NOVO");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'INTERROMPIDO NOVO'").toInt(), 0);
    EXPECT_EQ(DM1->zqSetores->RecordCount(), lidas) << "no row the database does not hold";

    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    ficha->BtnOk->click();
    Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE nome = 'INTERROMPIDO NOVO'").toInt(), 1);
}
