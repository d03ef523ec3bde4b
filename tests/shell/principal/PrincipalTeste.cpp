/*
 * Builds the ground the main window tests share and drives the window through its start and
 * log-in. One static state holds the folder, database and test connection for the whole run; the
 * helpers that need the database reach it through Banco, which prepares it on first use. Each test
 * therefore starts with Limpar, not with a new database.
 */
#include "PrincipalTeste.h"

#include "ControleAcesso.h"
#include "JanelaLogin.h"
#include "LinhasAcesso.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UAmbienteAtualizacao.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UPrincipal.h"
#include "UServicosPrincipal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace principalteste
{

namespace
{
struct Estado {
    QTemporaryDir pasta;
    std::unique_ptr<testsupport::TestDatabase> banco;
    std::unique_ptr<data::Connection> conexao;
    // The data module's session holds the tables' locks until it goes, and
    // the database is dropped after it.
    ~Estado()
    {
        // This body runs before the members are destroyed; they then go in reverse order, so the
        // database goes before the folder.
        delete DM1;
        DM1 = nullptr;
        conexao.reset();
    }
};
Estado &Global()
{
    static Estado e;
    return e;
}
} // namespace

void Preparar()
{
    Estado &e = Global();
    if (e.conexao)
        return;
    os::SetProgramFolder(e.pasta.path());
    e.banco = std::make_unique<testsupport::TestDatabase>(QStringLiteral("principal"));
    // Only the unique name is kept: with the database dropped, ChkBanco below has to create it as
    // on a first installation.
    testsupport::TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP DATABASE `%1`").arg(e.banco->Name()));
    testsupport::ApontarInstalacao(e.banco->Name());
    qputenv("ESCRITORIO_SUPORTE_SENHA", "Suporte#Inicial");

    DM1 = new TDM1;
    DM1->VersaoPrograma = QStringLiteral("1.0.0.0");
    DM1->Encerrar = [] {};
    {
        testsupport::ScriptedPrompts prompts;
        DM1->ChkBanco();
    }
    ASSERT_TRUE(ConexaoOK);
    ConfigIni->SetBackupAutomatico(false);
    AmbienteAtualizacao().SemInternet = [] { return true; };

    for (const char *c : {"TfrmManutencaoProcessos", "TlstCriaProcessos", "TlstProtocolos", "TfrmProtocolo",
                          "TlstPessoas", "TlstSetores"})
        RegistrarFormulario(TFormClass(QLatin1String(c), [] { return new FormTeste; }));
    // Set last because a non-null connection is what marks the preparation as done.
    e.conexao = e.banco->Connect();
}

data::Connection &Banco()
{
    Preparar();
    return *Global().conexao;
}

QString PastaPrograma()
{
    return os::ProgramFolder();
}

std::unique_ptr<TfrmPrincipal> NovaJanela()
{
    Preparar();
    auto w = std::make_unique<TfrmPrincipal>();
    w->Encerrar = [] {};
    w->show();
    // Run by hand, so the log-in window is up on return without waiting for the event loop.
    w->TimerInicioTimer();
    return w;
}

void Entrar(TfrmPrincipal &w, const QString &login, const QString &senha)
{
    auto *janela = qobject_cast<acesso::TfrmLoginWindow *>(w.UserControl1->JanelaLogin());
    ASSERT_TRUE(janela);
    janela->EditUsuario->setText(login);
    janela->EditSenha->setText(senha);
    janela->btOK->click();
    ASSERT_TRUE(w.UserControl1->Logado());
    w.Timer1Timer();
}

// A profile is a row of the same kind: its returned id serves as another operator's perfil and as
// the id given to Direito.
int Operador(const QString &login, const QString &senha, int perfil, bool master, bool ehPerfil)
{
    return acessoteste::InserirUsuario(Banco(), login, senha, perfil, master, true, ehPerfil);
}

void Direito(int id, const QString &menu)
{
    acessoteste::InserirDireito(Banco(), id, menu);
}

void Limpar()
{
    data::Connection &c = Banco();
    // Rows that point to others go first, such as items and history before their processes.
    for (const char *t : {"processos_itens", "processos_historico", "processos", "setores_por_operador", "setores",
                          "acesso_logados", "acesso_menu", "acesso_menuex", "logs", "acesso_operadores"})
        c.Exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // The window reads through another session, which sees the deletions only once committed.
    c.Commit();
    IdOperadorLogado.clear();
    TipoProcessoAtual = 0;
}

} // namespace principalteste
