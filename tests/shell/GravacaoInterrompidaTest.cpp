// A record's save that loses its server, or has its commit refused, after
// the post: nothing is stored, the record keeps what was typed, and "Salvar"
// stores it once the server answers again.
#include "FormTeste.h"
#include "FormasSetor.h"
#include "PonteCortada.h"
#include "ScriptedPrompts.h"
#include "Transaction.h"
#include "UMDI.h"

#include <QCoreApplication>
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

// The session dropped during COMMIT itself, the server having done it or not:
// once reconnected, the save finds out which before it sends anything again.
// Stored, the save is done (the record is not sent a second time); not
// stored, the record keeps what was typed and the next "Salvar" stores it.
// Every save writes its serialisation row in the same transaction: the count
// of that row's commits tells that the whole save was stored exactly once.
TEST_F(GravacaoInterrompida, OCommitSemRespostaGravaORegistroUmaVez)
{
    using Corte = testsupport::PonteCortada::Corte;
    struct Caso {
        const char *Nome;
        bool Novo;
        Corte Como;
    };
    const Caso casos[] = {
        {"novo, o servidor gravou", true, Corte::DepoisDaResposta},
        {"novo, o servidor nada recebeu", true, Corte::AntesDoServidor},
        {"editado, o servidor gravou", false, Corte::DepoisDaResposta},
        {"editado, o servidor nada recebeu", false, Corte::AntesDoServidor},
    };
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &conexao = *DM1->FDConnection;
    const auto original = conexao.Params();
    conexao.Disconnect();
    ponte.Apontar(conexao);
    conexao.Connect();
    const auto voltar = qScopeGuard([&] {
        DM1->zqSetores->Close();
        conexao.Disconnect();
        conexao.Params() = original;
        conexao.Connect();
    });
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString chave =
            QStringLiteral("commit-sem-resposta-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString nome = QStringLiteral("INTERROMPIDO %1").arg(n);
        Rodar({"INSERT INTO setores (nome) VALUES ('INTERROMPIDO ANTES')"});
        DM1->zqSetores->Close();
        DM1->zqSetores->Open();
        ASSERT_TRUE(caso.Novo || DM1->zqSetores->Locate("nome", "INTERROMPIDO ANTES"));
        const int lidas = DM1->zqSetores->RecordCount();
        QPointer<TfchSetorTeste> ficha = Abrir(caso.Novo);
        ASSERT_FALSE(ficha.isNull());
        Digitar(ficha->edtNome, nome);
        const auto salvar = [&](bool comCorte) {
            DepoisDoPost junto([&] {
                data::Serializar(conexao, chave);
                if (comCorte)
                    ponte.CortarNoCommit(caso.Como);
            });
            ScriptedPrompts prompts;
            if (comCorte)
                prompts.ExpectMessage(Perdida, ui::IdRetry);
            if (comCorte && caso.Como == Corte::AntesDoServidor)
                prompts.ExpectMessage("o que foi digitado continua na ficha");
            else if (caso.Novo)
                prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
            ficha->BtnOk->click();
            Processar();
        };
        salvar(true);
        EXPECT_EQ(ponte.Cortes(), n);
        if (caso.Como == Corte::AntesDoServidor) {
            ASSERT_FALSE(ficha.isNull());
            EXPECT_EQ(DM1->zqSetores->State(), caso.Novo ? data::DataSetState::Insert : data::DataSetState::Edit);
            EXPECT_EQ(ficha->edtNome->text(), nome);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(nome)).toInt(), 0);
            EXPECT_EQ(DM1->zqSetores->RecordCount(), lidas) << "no row the database does not hold";
            salvar(false);
        }
        EXPECT_TRUE(ficha.isNull()) << "saved and closed";
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(nome)).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = 'INTERROMPIDO ANTES'")).toInt(),
                  caso.Novo ? 1 : 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT vezes FROM serializacao WHERE chave = '%1'").arg(chave)).toInt(), 1)
            << "the save's other writes committed once";
        EXPECT_EQ(DM1->zqSetores->RecordCount(), lidas + (caso.Novo ? 1 : 0));
        EXPECT_TRUE(DM1->zqSetores->Locate("nome", nome)) << "the rows show what is stored";
        EXPECT_FALSE(conexao.CommitUnknown(DM1->zqSetores));
        Rodar({"DELETE FROM setores WHERE nome LIKE 'INTERROMPIDO%'",
               QStringLiteral("DELETE FROM serializacao WHERE chave = '%1'").arg(chave)});
    }
}
