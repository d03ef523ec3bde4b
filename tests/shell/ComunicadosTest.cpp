// Notices to the employees responsible for a client, and their viewer; the
// progress dialog of the generators.
#include "FormTeste.h"
#include "MemoEx.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UfrmGauge.h"
#include "uComunicados.h"
#include "uFrmExibirComunicados.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace formteste;

namespace
{

// Client 7701 served by Ana (7702, the one saving) and Beto (7703) in sector
// 7701 and by Caio (7704) in sector 7702: rows of this suite alone.
class Comunicados : public ::testing::Test
{
protected:
    // The notices class is a singleton whose connection and current operator are static, so they
    // survive from test to test. All of them are set again here and pending lines are dropped;
    // Ana, 7702, is the one saving unless a test changes it.
    void SetUp() override
    {
        Preparar();
        Apagar();
        Rodar({"INSERT INTO pessoas (idPessoa, razaoSocial) VALUES (7701, 'CLIENTE UM')",
               "INSERT INTO acesso_operadores (idOperador, nomeExibicao, login) VALUES (7702, 'ANA', 'ana7702'), "
               "(7703, 'BETO', 'beto7703'), (7704, 'CAIO', 'caio7704')",
               "INSERT INTO setores (idSetor, nome) VALUES (7701, 'FISCAL'), (7702, 'PESSOAL')",
               "INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES "
               "(7701, 7701, 7702), (7701, 7701, 7703), (7701, 7702, 7704)"});
        bll = TComunicadoBLL::GetInstance();
        TComunicadoBLL::Conector = DM1->FDConnection;
        TComunicadoBLL::IdOperadorAtual = 7702;
        TComunicadoBLL::NomeOperadorAtual = "ANA";
        bll->ClearMensagem();
    }
    void TearDown() override
    {
        // Closes whatever a test left open on the shared connection before the rows are deleted.
        DM1->FDConnection->Rollback();
        Apagar();
    }
    static void Apagar()
    {
        // Notices and sector links are removed before the people, sectors and operators they point
        // to.
        Rodar({"DELETE FROM comunicados WHERE idOperador BETWEEN 7702 AND 7704",
               "DELETE FROM setores_por_pessoa WHERE idPessoa = 7701", "DELETE FROM pessoas WHERE idPessoa = 7701",
               "DELETE FROM setores WHERE idSetor IN (7701, 7702)",
               "DELETE FROM acesso_operadores WHERE idOperador BETWEEN 7702 AND 7704"});
    }
    // Leading space so that it can be appended straight after WHERE or AND.
    static constexpr const char *Nossos = " idOperador BETWEEN 7702 AND 7704";
    TComunicadoBLL *bll = nullptr;
};

} // namespace

// Three kinds of change are collected as text lines, and CriarPorCliente turns them into one
// notice for each other employee responsible for the client. It writes inside the transaction of
// the caller, who decides whether the notices are kept.
TEST_F(Comunicados, EachOtherResponsibleEmployeeGetsTheNoticeOnceInTheClientsTransaction)
{
    // SetUp has already obtained the instance, so constructing a second one has to throw.
    EXPECT_THROW(TComunicadoBLL(), std::runtime_error);
    EXPECT_EQ(TComunicadoBLL::GetInstance(), bll);

    bll->AddMensagemAlteracao("pessoas", "razaoSocial", "D'AVILA", "DAVILA");
    bll->AddMensagemInsersao("socios", "12", "JOSE");
    bll->AddMensagemDelecao("cnaes_por_pessoa", "4711302", "COMERCIO");
    bll->CriarPorCliente(7701, "CLIENTE UM");
    // The pending lines are emptied as soon as the notices are written, before any commit, so a
    // later save cannot send them twice.
    EXPECT_TRUE(bll->Mensagem().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE") + Nossos).toInt(), 0)
        << "the client form commits";
    DM1->FDConnection->Commit();

    auto c = Conectar();
    const data::Rows r = c->Query(QStringLiteral("SELECT idOperador, mensagem, dtCriacao FROM comunicados WHERE") +
                                  Nossos + " ORDER BY idOperador");
    // Three employees are linked to the client; leaving out 7702, the current operator, gives two
    // rows.
    ASSERT_EQ(r.Data.size(), 2) << "Beto and Caio, never Ana";
    EXPECT_EQ(r.Value(0, "idOperador").toInt(), 7703);
    EXPECT_EQ(r.Value(1, "idOperador").toInt(), 7704);
    EXPECT_TRUE(r.Value(0, "dtCriacao").toDateTime().isValid());
    // The whole text is fixed here: two heading lines, then one line per change in the order
    // added, each ended by CR LF. The apostrophe of D'AVILA is doubled in the stored message,
    // because the old value is shown quoted.
    EXPECT_EQ(r.Value(0, "mensagem").toString(), "CLIENTE 7701 - CLIENTE UM\r\n"
                                                 "ALTERADO POR: 7702 - ANA\r\n"
                                                 "CAMPO ALTERADO: pessoas.razaoSocial DE 'D''AVILA' PARA 'DAVILA'\r\n"
                                                 "socios ADICIONADO(A): 12 - JOSE\r\n"
                                                 "cnaes_por_pessoa REMOVIDO(A): 4711302 - COMERCIO\r\n");
}

TEST_F(Comunicados, OnlyTheSaverResponsibleMeansNoNoticeButTheLinesAreCleared)
{
    Rodar({"DELETE FROM setores_por_pessoa WHERE idPessoa = 7701 AND idFuncionario <> 7702"});
    bll->AddMensagem("QUALQUER");
    bll->CriarPorCliente(7701, "CLIENTE UM");
    EXPECT_TRUE(bll->Mensagem().isEmpty());
    // Counted on DM1's own connection, so even a notice written but not yet committed would show
    // up.
    EXPECT_EQ(DM1->FDConnection->Scalar(QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE") + Nossos).toInt(), 0);
    bll->CriarPorCliente(7701, "CLIENTE UM"); // nothing pending: nothing to do
}

TEST_F(Comunicados, ViewerPagesMarksReadAndClosesAfterTheLast)
{
    // Operator 7703 gets three unread notices in date order plus 7705, which the update marks as
    // read; 7704 belongs to someone else. NaoLidos must therefore return exactly three.
    Rodar({"INSERT INTO comunicados (idComunicado, idOperador, dtCriacao, mensagem) VALUES "
           "(7701, 7703, '2026-01-01 08:00:00', 'PRIMEIRO\r\nLINHA 2\r\n'), "
           "(7702, 7703, '2026-01-02 08:00:00', 'SEGUNDO\r\n'), (7703, 7703, '2026-01-03 08:00:00', 'TERCEIRO\r\n'), "
           "(7704, 7704, '2026-01-01 08:00:00', 'DO CAIO\r\n'), (7705, 7703, '2026-01-04 08:00:00', 'JA LIDO\r\n')",
           "UPDATE comunicados SET dtLeitura = NOW() WHERE idComunicado = 7705"});
    TComunicadoBLL::IdOperadorAtual = 7703;
    TListaComunicados lista = bll->NaoLidos();
    ASSERT_EQ(lista.Count(), 3);

    TfrmExibirComunicados v;
    v.ComunicadoBLL = bll;
    v.ListaComunicados = &lista;
    v.show();
    // The stored text ends in CR LF, but the viewer shows neither that final break nor the
    // carriage returns.
    EXPECT_EQ(v.Memo1->toPlainText(), "PRIMEIRO\nLINHA 2");
    EXPECT_FALSE(v.btnAnterior->isEnabled());
    EXPECT_TRUE(v.btnProximo->isEnabled());
    // Two steps take the viewer from index 0 to index 2, the last notice, where going further is
    // disabled.
    v.btnProximo->click();
    v.btnProximo->click();
    EXPECT_EQ(v.Memo1->toPlainText(), "TERCEIRO");
    EXPECT_FALSE(v.btnProximo->isEnabled());
    // Elsewhere a mark moves on to the following notice; here none follows, so the index stays 2
    // and the button is disabled for the notice now read.
    v.btnLido->click(); // the last one: stays on it
    // The mark is stored at once, not held while the viewer waits.
    EXPECT_EQ(Valor(QStringLiteral("SELECT dtLeitura IS NOT NULL FROM comunicados WHERE idComunicado = 7703")).toInt(),
              1);
    // An open transaction would keep the row locked for as long as the operator leaves the viewer
    // open.
    EXPECT_FALSE(bll->Conector->HoldsTransaction());
    EXPECT_EQ(v.Index, 2);
    EXPECT_FALSE(v.btnLido->isEnabled());
    // Back to index 0; marking that one then advances to SEGUNDO, the only one still unread.
    v.btnAnterior->click();
    v.btnAnterior->click();
    v.btnLido->click();
    EXPECT_EQ(v.Memo1->toPlainText(), "SEGUNDO");
    EXPECT_TRUE(v.isVisible());
    v.btnLido->click(); // the third read: the viewer closes
    EXPECT_FALSE(v.isVisible());
    DM1->FDConnection->Commit();
    // Of the five rows, 7705 was read beforehand and three were marked in the viewer, which leaves
    // 7704.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE dtLeitura IS NULL AND") + Nossos).toInt(), 1)
        << "Caio's";
}

TEST_F(Comunicados, SairLeavesThemUnreadForTheNextReminder)
{
    Rodar({"INSERT INTO comunicados (idComunicado, idOperador, dtCriacao, mensagem) VALUES "
           "(7701, 7703, NOW(), 'UM\r\n'), (7702, 7703, NOW(), 'DOIS\r\n')"});
    TComunicadoBLL::IdOperadorAtual = 7703;
    int vistos = 0;
    // Scheduled before ShowComunicados because that call blocks in a modal loop; the timer fires
    // inside the loop, finds the viewer and closes it with Sair.
    QTimer::singleShot(0, [&] {
        auto *v = qobject_cast<TfrmExibirComunicados *>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        vistos = v->ListaComunicados->Count();
        v->btnSair->click();
    });
    bll->ShowComunicados();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(DM1->FDConnection
                  ->Scalar(QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE dtLeitura IS NULL AND") + Nossos)
                  .toInt(),
              2);
    // Nothing was inserted for 7704. No timer is set this time, so a viewer opened by mistake
    // would hold the test here.
    TComunicadoBLL::IdOperadorAtual = 7704;
    bll->ShowComunicados(); // none: no viewer
}

TEST(Gauge, ShowsCaptionPromptAndProgressWindowModalOverTheMainWindow)
{
    Preparar();
    auto *g = new TfrmGauge;
    // The dialog takes the top-level window of the main form as its parent, which is what lets it
    // be modal to that window; Preparar has to come first so that MDI exists.
    EXPECT_EQ(g->parentWidget(), MDI->FormPai()->window());
    g->setWindowTitle("Gerando Impostos");
    g->Prompt->setText(QString::fromUtf8("Gerando..."));
    g->Gauge->setMinimum(0);
    // With a range of 0 to 3 each step is a third, so three steps give 3/3, shown as 100%.
    g->Gauge->setMaximum(3);
    g->Gauge->setValue(0);
    g->Visualize();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), g);
    for (int i = 0; i < 3; ++i)
        g->SetpIt();
    EXPECT_EQ(g->Gauge->text(), "100%");
    g->close();
    delete g;
}
