#include "PrincipalTeste.h"

#include "CategoryButtonsEx.h"
#include "ControleAcesso.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UPrincipal.h"
#include "UServicosPrincipal.h"
#include "UTButtonCategory.h"

#include "JanelaLogin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace principalteste;

namespace
{

// Category caption → its buttons' texts, as the side bar shows them.
QMap<QString, QStringList> Lateral(const TfrmPrincipal &w)
{
    QMap<QString, QStringList> m;
    for (TButtonCategory *c : w.CategoryButtonsEx->Categories()) {
        QStringList b;
        for (TButtonItem *i : c->Items())
            b << i->text();
        m.insert(c->Caption(), b);
    }
    return m;
}

QStringList Habilitadas(const TfrmPrincipal &w)
{
    QStringList l;
    for (QAction *a : w.Acoes())
        if (a->isEnabled())
            l << a->objectName();
    return l;
}

class Principal : public ::testing::Test
{
protected:
    void SetUp() override { Limpar(); }
};

TEST_F(Principal, InicioMostraLoginEDireitosDoOperadorNoMenuENaLateral)
{
    const int perfil = Operador(QStringLiteral("Processos"), {}, 0, false, true);
    Direito(perfil, QStringLiteral("Processos2"));
    Direito(perfil, QStringLiteral("ManutenodeProcessos1"));
    const int ana = Operador(QStringLiteral("ana"), QStringLiteral("a1"), perfil);
    Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    Direito(ana, QStringLiteral("TrocaSenha"));
    Direito(ana, QStringLiteral("Pessoas1"));
    Direito(ana, QStringLiteral("Setores1"));
    // A right to an entry whose form is not in this build enables nothing.
    Direito(ana, QStringLiteral("Cnaes1"));
    data::Connection &c = Banco();
    c.Exec(QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (7, 'Pessoal')"));
    c.Exec(QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (%1, 7)").arg(ana));
    c.Commit();

    testsupport::ScriptedPrompts p; // nothing is asked
    auto w = NovaJanela();
    EXPECT_TRUE(w->FormAberto(QStringLiteral("TfrmLoginWindow")));
    EXPECT_TRUE(Habilitadas(*w).isEmpty());
    const QMap<QString, QStringList> antes{{QStringLiteral("Acesso"), {}},
                                           {QStringLiteral("Cadastro"), {}},
                                           {QStringLiteral("Processos"), {}},
                                           {QStringLiteral("Suporte"), {QStringLiteral("Suporte")}}};
    EXPECT_EQ(Lateral(*w), antes);
    // While the log-in window is open the polling changes nothing.
    w->Timer1Timer();
    EXPECT_TRUE(IdOperadorLogado.isEmpty());
    EXPECT_TRUE(w->Timer1->isActive());

    Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(IdOperadorLogado, QString::number(ana));
    EXPECT_EQ(NomeOperadorLogado, QStringLiteral("ana"));
    EXPECT_EQ(IdSetorLogado, QStringLiteral("7"));
    EXPECT_EQ(TipoSetorLogado, 2);
    EXPECT_EQ(w->Paineis[1]->text(), QStringLiteral(" Operador: ana"));
    QStringList esperadas{QStringLiteral("TrocaSenha"), QStringLiteral("Setores1"), QStringLiteral("Pessoas1"),
                          QStringLiteral("Processos2"), QStringLiteral("ManutenodeProcessos1")};
    QStringList habilitadas = Habilitadas(*w);
    habilitadas.sort();
    esperadas.sort();
    EXPECT_EQ(habilitadas, esperadas);
    const QMap<QString, QStringList> depois{
        {QStringLiteral("Acesso"), {QStringLiteral("Trocar Senha")}},
        {QStringLiteral("Cadastro"), {QStringLiteral("Pessoas")}},
        {QStringLiteral("Processos"), {QStringLiteral("Processos"), QStringLiteral("Manutenção de Processos")}},
        {QStringLiteral("Suporte"), {QStringLiteral("Suporte")}}};
    EXPECT_EQ(Lateral(*w), depois);

    // Log-off: everything off, the log-in window back, polling again.
    w->loginLogoutClick();
    EXPECT_TRUE(IdOperadorLogado.isEmpty());
    EXPECT_TRUE(Habilitadas(*w).isEmpty());
    EXPECT_TRUE(w->FormAberto(QStringLiteral("TfrmLoginWindow")));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Paineis[1]->text(), QString()) << "nobody logged in, nobody named";
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_logados")).toInt(), 0);

    // A master: every entry that is in the build.
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    EXPECT_TRUE(w->Acao(QStringLiteral("Fechar1"))->isEnabled());
    EXPECT_TRUE(w->Acao(QStringLiteral("loginLogout"))->isEnabled());
    EXPECT_FALSE(w->Acao(QStringLiteral("Cnaes1"))->isEnabled());
    EXPECT_FALSE(w->Acao(QStringLiteral("RegimesFiscais1"))->isEnabled());
    EXPECT_EQ(w->Acao(QStringLiteral("RegimesFiscais1"))->text(), QStringLiteral("Impostos"));
    EXPECT_EQ(w->Acao(QStringLiteral("Impostos1"))->text(), QStringLiteral("Regimes Fiscais"));
    EXPECT_EQ(
        Lateral(*w).value(QStringLiteral("Acesso")),
        (QStringList{QStringLiteral("Trocar Senha"), QStringLiteral("Login / Logout"), QStringLiteral("Fechar")}));
}

// Every side-bar caption is read whole at the bar's width: no word wider than
// its button, and the button tall enough for the wrapped caption.
TEST_F(Principal, LegendasDaLateralSaoLidasInteiras)
{
    Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    w->resize(1366, 728);
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    QApplication::processEvents();
    int botoes = 0;
    for (TButtonCategory *c : w->CategoryButtonsEx->Categories())
        for (TButtonItem *b : c->Items()) {
            SCOPED_TRACE(b->text().toStdString());
            ++botoes;
            for (const QString &palavra : b->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_LE(b->fontMetrics().horizontalAdvance(palavra), b->width() - 6);
            EXPECT_GE(b->height(), b->heightForWidth(b->width()));
        }
    EXPECT_GE(botoes, 8);
}

// The program ends only from an empty desk. With no window but the log-in
// window it asks (the first button the default, the program's title as the
// caption); with any other window open it refuses, as a warning with the
// window's caption, and closes nothing: what was typed in an open window is
// never thrown away on the way out.
TEST_F(Principal, FecharPerguntaOuRecusaConformeAsTelasAbertas)
{
    Operador(QStringLiteral("ana"), QStringLiteral("a1"), 0, true);
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    const auto pergunta = [&](ui::PromptButton resposta) {
        p.ExpectMessage(QStringLiteral("Deseja encerrar a aplicação?"), resposta);
    };
    const auto conferirPergunta = [&] {
        const ui::PromptRequest &r = p.Shown().last();
        EXPECT_EQ(r.Text, QStringLiteral("Deseja encerrar a aplicação?"));
        EXPECT_EQ(r.Caption, TituloAplicacao());
        EXPECT_EQ(r.Flags.Buttons(), ui::MbYesNo);
        EXPECT_EQ(r.Flags.DefaultButton(), 0) << "\"Sim\" is the default";
    };
    // Only the log-in window: the question; No keeps the program.
    pergunta(ui::IdNo);
    EXPECT_FALSE(w->close());
    conferirPergunta();

    // After the log-in, nothing open: the question again.
    Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
    pergunta(ui::IdNo);
    EXPECT_FALSE(w->close());
    conferirPergunta();

    // One window open, then two: refused without the question, nothing closed.
    QList<QPointer<QWidget>> abertas;
    for (const QString &classe : {QStringLiteral("TlstPessoas"), QStringLiteral("TlstSetores")}) {
        SCOPED_TRACE(classe.toStdString());
        abertas << w->AbrirForm(classe);
        ASSERT_TRUE(abertas.last());
        p.ExpectMessage(QStringLiteral("O sistema não pode ser encerrado.\rUma ou mais telas estão abertas."));
        EXPECT_FALSE(w->close());
        const ui::PromptRequest &r = p.Shown().last();
        EXPECT_EQ(r.Text, QStringLiteral("O sistema não pode ser encerrado.\rUma ou mais telas estão abertas."));
        EXPECT_EQ(r.Caption, LegendaComTitulo(w->windowTitle()));
        EXPECT_EQ(r.Flags.Icon(), ui::MbIconWarning);
        for (const QPointer<QWidget> &a : abertas)
            EXPECT_TRUE(a && !a->property("TMDILiberado").toBool());
    }

    // Once the operator has closed them, the question; Yes ends the program.
    for (const QPointer<QWidget> &a : abertas)
        MDI->ApagaForm(a);
    pergunta(ui::IdYes);
    EXPECT_TRUE(w->close());
    conferirPergunta();
}

// The automatic backup is made at every close; the backup form (a full copy
// saved anywhere) is offered once a day, only to an operator with its right,
// and after a failed automatic backup all the more, the failure said first.
TEST_F(Principal, FecharFazOBackupAutomaticoEOfereceOFormularioUmaVezPorDia)
{
    Operador(QStringLiteral("ana"), QStringLiteral("a1"), 0, true);
    int oferecido = 0;
    ServicosPrincipal().Dialogos.insert(QStringLiteral("TfrmBackup"), [&oferecido](QWidget *) { ++oferecido; });
    ConfigIni->SetBackupAutomatico(true);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString arquivo = PastaPrograma() + QStringLiteral("Backup/") +
                            DM1->FDConnection->Param(QStringLiteral("Database")) + QStringLiteral("_autoBkp_ ") + hoje +
                            QStringLiteral(".sql");
    QFile::remove(arquivo);
    data::Connection &c = Banco();
    c.Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'BACKUP'"));
    c.Commit();
    testsupport::ScriptedPrompts p;
    {
        // Nobody logged in: the dump, but no form.
        auto w = NovaJanela();
        p.ExpectMessage(QStringLiteral("Deseja encerrar a aplicação?"), ui::IdYes);
        EXPECT_TRUE(w->close());
        EXPECT_EQ(oferecido, 0);
        EXPECT_TRUE(QFile::exists(arquivo));
        QFile::remove(arquivo);
    }
    for (int vez = 0; vez < 2; ++vez) {
        auto w = NovaJanela();
        Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
        p.ExpectMessage(QStringLiteral("Deseja encerrar a aplicação?"), ui::IdYes);
        EXPECT_TRUE(w->close());
        if (vez == 0) {
            EXPECT_EQ(oferecido, 1);
            // What the backup form records once a backup is made that day.
            c.Exec(QStringLiteral("INSERT INTO configuracoes (grupo, chave, valor) VALUES ('BACKUP', 'DATA', %1)")
                       .arg(c.Quote(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))));
            c.Commit();
        }
    }
    EXPECT_EQ(oferecido, 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    EXPECT_TRUE(f.readAll().contains("CREATE TABLE `acesso_operadores`"));

    // A failed dump is reported first, and the form is offered even on a day
    // that already had its backup.
    {
        auto w = NovaJanela();
        Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
        DM1->FDConnection->SetParam(QStringLiteral("Password"), QStringLiteral("senha-errada"));
        p.ExpectMessage(QStringLiteral("Deseja encerrar a aplicação?"), ui::IdYes)
            .ExpectMessage(QStringLiteral("Não foi possível fazer o backup automático."));
        EXPECT_TRUE(w->close());
    }
    DM1->FDConnection->SetParam(QStringLiteral("Password"), testsupport::TestServer().Password);
    EXPECT_EQ(oferecido, 2);
    ConfigIni->SetBackupAutomatico(false);
    ServicosPrincipal().Dialogos.remove(QStringLiteral("TfrmBackup"));
}

TEST_F(Principal, QuartaTentativaErradaEncerraSemPerguntar)
{
    Operador(QStringLiteral("ana"), QStringLiteral("a1"));
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    bool encerrado = false;
    w->Encerrar = [&encerrado] { encerrado = true; };
    auto *janela = qobject_cast<acesso::TfrmLoginWindow *>(w->UserControl1->JanelaLogin());
    ASSERT_TRUE(janela);
    for (int i = 1; i <= 3; ++i)
        p.ExpectMessage(QStringLiteral("Tentativa %1 de 4").arg(i));
    p.ExpectMessage(QStringLiteral("O sistema será finalizado."));
    for (int i = 0; i < 4; ++i) {
        janela->EditUsuario->setText(QStringLiteral("ana"));
        janela->EditSenha->setText(QStringLiteral("errada"));
        janela->btOK->click();
    }
    EXPECT_TRUE(encerrado);
    EXPECT_TRUE(w->FormCloseQuery()); // no question any more
}

} // namespace
