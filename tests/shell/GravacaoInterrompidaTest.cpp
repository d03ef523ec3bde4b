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
    // The data module's session through a relay that can cut it, and a
    // session of its own that reads what is stored (the test's helpers
    // would point the data module back at the server while it is away).
    struct PelaPonteDoTeste {
        std::unique_ptr<data::Connection> Leitor = formteste::Conectar();
        testsupport::PonteCortada Ponte;
        testsupport::PelaPonte Pela{Ponte, *DM1->FDConnection, [] { DM1->zqSetores->Close(); }};
        // The sectors stored whose name is like aNome.
        int Contar(const QString &aNome) const
        {
            return Leitor->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome LIKE '%1'").arg(aNome))
                .toInt();
        }
    };
    // "Salvar" with the link cut at its commit and no session to be had
    // afterwards: the operator reads that nobody knows yet whether it was stored.
    static void SalvarSemSaberSeGravou(testsupport::PonteCortada &aPonte, TfchSetorTeste *aFicha,
                                       testsupport::PonteCortada::Corte aCorte);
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

void GravacaoInterrompida::SalvarSemSaberSeGravou(testsupport::PonteCortada &aPonte, TfchSetorTeste *aFicha,
                                                  testsupport::PonteCortada::Corte aCorte)
{
    {
        DepoisDoPost cortar([&] { aPonte.CortarNoCommitQueGrava(aCorte); });
        aPonte.RecusarLigacoes(true);
        ScriptedPrompts prompts;
        prompts.ExpectMessage(Perdida, ui::IdRetry);
        prompts.ExpectMessage("não se sabe ainda se ela foi concluída");
        aFicha->BtnOk->click();
        Processar();
    }
    aPonte.RecusarLigacoes(false);
}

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
// When the server does not take the reconnection, nobody knows yet: the
// record keeps what was typed and the next "Salvar" asks first. Every save
// writes its serialisation row in the same transaction: the count of that
// row's commits tells that the whole save was stored exactly once.
TEST_F(GravacaoInterrompida, OCommitSemRespostaGravaORegistroUmaVez)
{
    using Corte = testsupport::PonteCortada::Corte;
    struct Caso {
        const char *Nome;
        bool Novo;
        Corte Como;
        bool SemReconexao;
    };
    const Caso casos[] = {
        {"novo, o servidor gravou", true, Corte::DepoisDaResposta, false},
        {"novo, o servidor nada recebeu", true, Corte::AntesDoServidor, false},
        {"editado, o servidor gravou", false, Corte::DepoisDaResposta, false},
        {"editado, o servidor nada recebeu", false, Corte::AntesDoServidor, false},
        {"novo, gravado, sem reconexão até o salvar seguinte", true, Corte::DepoisDaResposta, true},
        {"novo, nada recebido, sem reconexão até o salvar seguinte", true, Corte::AntesDoServidor, true},
        {"editado, gravado, sem reconexão até o salvar seguinte", false, Corte::DepoisDaResposta, true},
    };
    // Read apart: the test's own helpers would point the data module back at
    // the server while its session is away.
    const auto leitor = formteste::Conectar();
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &conexao = *DM1->FDConnection;
    const testsupport::PelaPonte pelaPonte(ponte, conexao, [] { DM1->zqSetores->Close(); });
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString chave =
            QStringLiteral("commit-sem-resposta-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString nome = QStringLiteral("INTERROMPIDO %1").arg(n);
        const auto contar = [&](const QString &aNome) {
            return leitor->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores WHERE nome = '%1'").arg(aNome)).toInt();
        };
        Rodar({"INSERT INTO setores (nome) VALUES ('INTERROMPIDO ANTES')"});
        DM1->zqSetores->Close();
        DM1->zqSetores->Open();
        ASSERT_TRUE(caso.Novo || DM1->zqSetores->Locate("nome", "INTERROMPIDO ANTES"));
        const int lidas = DM1->zqSetores->RecordCount();
        QPointer<TfchSetorTeste> ficha = Abrir(caso.Novo);
        ASSERT_FALSE(ficha.isNull());
        Digitar(ficha->edtNome, nome);
        // Salvar, with the messages it shows; the link cut at its commit when asked.
        const auto salvar = [&](bool aCortar, const QList<const char *> &aMensagens) {
            DepoisDoPost junto([&] {
                data::Serializar(conexao, chave);
                if (aCortar)
                    ponte.CortarNoCommit(caso.Como);
            });
            ScriptedPrompts prompts;
            for (const char *m : aMensagens)
                prompts.ExpectMessage(m, m == Perdida ? ui::IdRetry : ui::IdNo);
            ficha->BtnOk->click();
            Processar();
        };
        const char *const outro = "Deseja inserir outro registro?";
        ponte.RecusarLigacoes(caso.SemReconexao);
        if (caso.SemReconexao)
            salvar(true, {Perdida, "confere antes se o registro já foi gravado"});
        else if (caso.Como == Corte::AntesDoServidor)
            salvar(true, {Perdida, "o que foi digitado continua na ficha"});
        else
            salvar(true, caso.Novo ? QList<const char *>{Perdida, outro} : QList<const char *>{Perdida});
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(ponte.Cortes(), n);
        if (caso.SemReconexao || caso.Como == Corte::AntesDoServidor) {
            ASSERT_FALSE(ficha.isNull());
            EXPECT_EQ(DM1->zqSetores->State(), caso.Novo ? data::DataSetState::Insert : data::DataSetState::Edit);
            EXPECT_EQ(ficha->edtNome->text(), nome);
            EXPECT_EQ(contar(nome), caso.Como == Corte::AntesDoServidor ? 0 : 1);
            QList<const char *> mensagens;
            if (caso.SemReconexao)
                mensagens << Perdida;
            if (caso.Novo)
                mensagens << outro;
            salvar(false, mensagens);
        }
        EXPECT_TRUE(ficha.isNull()) << "saved and closed";
        EXPECT_EQ(contar(nome), 1);
        EXPECT_EQ(contar(QStringLiteral("INTERROMPIDO ANTES")), caso.Novo ? 1 : 0);
        EXPECT_EQ(
            leitor->Scalar(QStringLiteral("SELECT vezes FROM serializacao WHERE chave = '%1'").arg(chave)).toInt(), 1)
            << "the save's other writes committed once";
        EXPECT_EQ(DM1->zqSetores->RecordCount(), lidas + (caso.Novo ? 1 : 0));
        EXPECT_TRUE(DM1->zqSetores->Locate("nome", nome)) << "the rows show what is stored";
        EXPECT_FALSE(conexao.CommitUnknown(DM1->zqSetores));
        Rodar({"DELETE FROM setores WHERE nome LIKE 'INTERROMPIDO%'",
               QStringLiteral("DELETE FROM serializacao WHERE chave = '%1'").arg(chave)});
    }
}

// A save left not known yet (the server stored it or not, no session to ask
// on), its record then cancelled: another record saved next on the same list
// is stored once, as typed, and never takes the old save's outcome; the
// first shows as the server has it.
TEST_F(GravacaoInterrompida, ASalvarIncertaCanceladaNaoDecideOSalvarSeguinte)
{
    using Corte = testsupport::PonteCortada::Corte;
    PelaPonteDoTeste ligacao;
    ASSERT_GT(ligacao.Ponte.Porta(), 0);
    auto &ponte = ligacao.Ponte;
    const auto contar = [&](const QString &aNome) { return ligacao.Contar(aNome); };
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        DM1->zqSetores->Close();
        DM1->zqSetores->Open();
        QPointer<TfchSetorTeste> ficha = Abrir(true);
        ASSERT_FALSE(ficha.isNull());
        Digitar(ficha->edtNome, "INTERROMPIDO UM");
        SalvarSemSaberSeGravou(ponte, ficha, corte);
        ASSERT_FALSE(ficha.isNull());
        ficha->BtnCancel->click();
        Processar();
        EXPECT_TRUE(ficha.isNull());

        QPointer<TfchSetorTeste> outra = Abrir(true);
        ASSERT_FALSE(outra.isNull());
        Digitar(outra->edtNome, "INTERROMPIDO DOIS");
        {
            ScriptedPrompts prompts;
            prompts.ExpectMessage(Perdida, ui::IdRetry);
            prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
            outra->BtnOk->click();
            Processar();
        }
        EXPECT_TRUE(outra.isNull()) << "saved and closed";
        EXPECT_EQ(contar("INTERROMPIDO DOIS"), 1);
        EXPECT_EQ(contar("INTERROMPIDO UM"), gravou ? 1 : 0);
        DM1->zqSetores->Refresh();
        EXPECT_TRUE(DM1->zqSetores->Locate("nome", "INTERROMPIDO DOIS"));
        EXPECT_EQ(DM1->zqSetores->Locate("nome", "INTERROMPIDO UM"), gravou) << "the list shows what is stored";
        Rodar({"DELETE FROM setores WHERE nome LIKE 'INTERROMPIDO%'"});
    }
}

// A save left not known yet while the window stays open past what the
// server keeps of its saves (the session's clock moved 92 days on): the next
// "Salvar" says it can no longer be known, never that it was not stored,
// stores nothing and keeps what was typed; "Cancelar" leaves.
TEST_F(GravacaoInterrompida, ASalvarIncertaDeMesesAtrasNaoEDitaNaoGravada)
{
    PelaPonteDoTeste ligacao;
    ASSERT_GT(ligacao.Ponte.Porta(), 0);
    DM1->zqSetores->Close();
    DM1->zqSetores->Open();
    QPointer<TfchSetorTeste> ficha = Abrir(true);
    ASSERT_FALSE(ficha.isNull());
    Digitar(ficha->edtNome, "INTERROMPIDO ANTIGO");
    SalvarSemSaberSeGravou(ligacao.Ponte, ficha, testsupport::PonteCortada::Corte::AntesDoServidor);
    ASSERT_FALSE(ficha.isNull());
    const QMetaObject::Connection relogio = QObject::connect(DM1->FDConnection, &data::Connection::AfterConnect, [] {
        DM1->FDConnection->Exec(QStringLiteral("SET SESSION timestamp = UNIX_TIMESTAMP() + 92 * 86400"));
    });
    const auto semRelogio = qScopeGuard([&] { QObject::disconnect(relogio); });
    for (int vez = 0; vez < 2; ++vez) {
        ScriptedPrompts prompts;
        if (vez == 0)
            prompts.ExpectMessage(Perdida, ui::IdRetry); // the link cut before
        prompts.ExpectMessage("não é mais possível saber");
        ficha->BtnOk->click();
        Processar();
        ASSERT_EQ(prompts.Shown().size(), vez == 0 ? 2 : 1);
        const QString texto = prompts.Shown().last().Text;
        EXPECT_FALSE(texto.contains("não foi gravad")) << texto.toStdString();
        ASSERT_FALSE(ficha.isNull()) << "the record stays open";
        EXPECT_EQ(ficha->edtNome->text(), QStringLiteral("INTERROMPIDO ANTIGO"));
        EXPECT_EQ(ligacao.Contar("INTERROMPIDO ANTIGO"), 0);
    }
    ficha->BtnCancel->click();
    Processar();
    EXPECT_TRUE(ficha.isNull());
}

// A save left not known yet that the server did store, and the operator
// changing the record again before pressing "Salvar" once more: the first
// save is not sent twice, and what was typed after it is stored too.
TEST_F(GravacaoInterrompida, OQueFoiDigitadoDepoisDaSalvarIncertaTambemEGravado)
{
    using Corte = testsupport::PonteCortada::Corte;
    PelaPonteDoTeste ligacao;
    ASSERT_GT(ligacao.Ponte.Porta(), 0);
    auto &ponte = ligacao.Ponte;
    data::Connection &conexao = *DM1->FDConnection;
    const auto contar = [&](const char *aPadrao) { return ligacao.Contar(QString::fromUtf8(aPadrao)); };
    for (const bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "new record" : "edited record");
        Rodar({"INSERT INTO setores (nome) VALUES ('INTERROMPIDO ANTES')"});
        DM1->zqSetores->Close();
        DM1->zqSetores->Open();
        ASSERT_TRUE(novo || DM1->zqSetores->Locate("nome", "INTERROMPIDO ANTES"));
        QPointer<TfchSetorTeste> ficha = Abrir(novo);
        ASSERT_FALSE(ficha.isNull());
        Digitar(ficha->edtNome, "INTERROMPIDO PRIMEIRO");
        SalvarSemSaberSeGravou(ponte, ficha, Corte::DepoisDaResposta);
        ASSERT_FALSE(ficha.isNull());
        EXPECT_EQ(contar("INTERROMPIDO PRIMEIRO"), 1) << "the server stored the first save";
        Digitar(ficha->edtNome, "INTERROMPIDO DEPOIS");
        {
            ScriptedPrompts prompts;
            prompts.ExpectMessage(Perdida, ui::IdRetry);
            if (novo)
                prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
            ficha->BtnOk->click();
            Processar();
        }
        EXPECT_TRUE(ficha.isNull()) << "saved and closed";
        EXPECT_EQ(contar("INTERROMPIDO DEPOIS"), 1);
        EXPECT_EQ(contar("INTERROMPIDO PRIMEIRO"), 0) << "the later change went over the stored row";
        EXPECT_EQ(contar("INTERROMPIDO%"), novo ? 2 : 1) << "nothing stored twice";
        EXPECT_FALSE(conexao.CommitUnknown(ficha));
        Rodar({"DELETE FROM setores WHERE nome LIKE 'INTERROMPIDO%'"});
    }
}
