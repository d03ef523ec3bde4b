// Access control of the program (our stand-in for the access-control pack):
// the log-in, operators and their profiles, rights per main-menu action and per
// form control (by objectName), open sessions, the audit log, password changes
// and the account mails. It works on its own connection, so that its commits
// never make another form's pending work durable.
//
// Tables and column roles:
//   acesso_operadores  users (tipo "U") and profiles (tipo "P"); a user points
//                      to its profile through idGrupoOperadores; operadorMaster
//                      grants every right; status 0 is active; senha holds an
//                      Argon2id hash; userExpired 1 asks for a new password at
//                      the next log-in (temporary passwords).
//   acesso_menu        one row per granted main-menu action (menu = objectName).
//   acesso_menuex      one row per granted form control (nomeForm, menu).
//   acesso_logados     one row per open session.
//   logs               the last audit event per application and user.
#pragma once

#include "Correio.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QMdiArea;
class QMenuBar;
class QWidget;

namespace data
{
class Connection;
}

namespace acesso
{

struct TUsuario {
    int Id = 0;
    QString Nome, Login, Email;
    bool Master = false;
    bool Perfil = false; // the row is a profile, not a user
    int IdPerfil = 0;    // the user's profile (0: none)
    bool Ativo = true;
    bool TrocarSenha = false;
};

// A right on a control of a form: form name, control name, the caption shown
// in the rights editor and its group.
struct TDireitoExtra {
    QString Form, Componente, Legenda, Grupo;
};

// A user or profile with its own rights, as the operators' window saves them.
struct TCadastroUsuario {
    TUsuario Usuario;        // Id 0: not stored yet
    QString SenhaTemporaria; // users only: stored as a temporary password
    QSet<QString> Menus, Extras;
    bool Novo = false; // new to the operator (its mail says so)
    // Said after the save: the window's save before, of unknown outcome,
    // turned out not stored and was of another record.
    QString Aviso;
};

enum class TResultadoLogin { Ok, Invalido, Inativo, Esgotado };

// Actions marked with this property stay disabled whatever the rights (their
// form is not part of this build).
inline constexpr const char *PropriedadeIndisponivel = "acessoIndisponivel";

class TUserControl : public QObject
{
    Q_OBJECT
public:
    explicit TUserControl(QObject *parent = nullptr);
    ~TUserControl() override;

    // The connection whose parameters the component's own connection copies.
    void SetConexao(const data::Connection &principal);
    data::Connection &Conexao();

    QString ApplicationID = QStringLiteral("LRVT");
    int MaxLoginAttempts = 4;
    int MinPasswordLength = 1;
    // The first user, created on a database without users (installation settings).
    QString InitialLogin = QStringLiteral("Suporte");
    QString InitialEmail, InitialPassword;
    TConfigCorreio Correio; // the mails go out only when complete
    QList<TDireitoExtra> ExtraRights;
    QPointer<QMdiArea> Area; // where the log-in window opens

    // Every action with an objectName under the menu bar is under control.
    void SetMainMenu(QMenuBar *menu);
    QList<QAction *> AcoesControladas() const;

    // Creates the first user when no user exists and a password was given;
    // false when the database has no user and none could be created.
    bool CriarUsuarioInicial();

    // Disables every controlled action, ends the session and shows the log-in window.
    void Logoff();
    // Checks a log-in; on success opens the session and applies the rights.
    // The attempts are counted from the last Logoff.
    TResultadoLogin Login(const QString &login, const QString &senha);
    bool Logado() const { return FUsuario.Id > 0; }
    const TUsuario &CurrentUser() const { return FUsuario; }
    QString IdLogin() const { return FIdLogin; }
    int Tentativas() const { return FTentativas; }
    QWidget *JanelaLogin() const;

    bool TemDireito(const QString &acao) const;
    bool TemDireitoExtra(const QString &form, const QString &componente) const;
    // What the logged operator lacks to use a declared control (one of
    // ExtraRights), in its words: the right as the rights editor shows it and
    // who can grant it (in "Acesso", on the operator's profile); empty when
    // nothing is missing.
    QString FaltaDireitoExtra(const TDireitoExtra &direito) const;
    // Enables the controlled actions the operator has a right to and disables the rest.
    void AplicarDireitos();
    // Applies the extra rights declared for the form (named by `nomeForm`, or
    // the form's objectName) to its controls; undeclared controls are untouched.
    void AplicarDireitos(QWidget *form, const QString &nomeForm = QString()) const;

    // Password change of the logged-in operator; false with the reason. A
    // change whose commit answer was lost is asked about first at the next
    // try: found stored, it is done (and said done), never refused for a
    // current password that the change itself replaced.
    bool TrocarSenha(const QString &atual, const QString &nova, const QString &confirmacao, QString *erro);
    // The password change dialog (forced: the temporary password must be replaced).
    bool TrocaSenhaDialogo(QWidget *parent, bool forcada = false);
    // Gives the user a new temporary password and mails it; false with the reason.
    bool LembrarSenha(const QString &login, QString *erro);

    // Operators and profiles.
    QList<TUsuario> Usuarios(bool perfis) const;
    // Characters the operators' text column holds (`padrao` when it cannot be read).
    int TamanhoDaColuna(const QString &coluna, int padrao) const;
    void ApagarUsuario(int id);
    // A user's or profile's own rows.
    QSet<QString> DireitosDe(int id) const;
    QSet<QString> DireitosExtrasDe(int id) const; // "form/componente"
    // Inserts (Id 0) or updates a user or profile, a non-empty password
    // stored as a temporary one (mailed when the mails are on), and its
    // rights, as one action, committed whole or undone
    // whole. `acao` is the window that saves and `alvo` names the record it
    // is on: a commit of unknown outcome is asked about at the window's next
    // save, and a record found stored by it then is that record, updated with
    // what the window shows now, never inserted again (r.Usuario.Id takes its
    // id as soon as it is known, also when an error follows). False with the
    // reason, nothing written, for a login another user has.
    bool GravarCadastro(TCadastroUsuario &r, QObject *acao, const QString &alvo, QString *recusa);

    // Writes the audit event of the current operator (or of `idUsuario`).
    void Log(const QString &mensagem, int nivel = 0, int idUsuario = -1);

Q_SIGNALS:
    void LoginEfetuado();
    void TentativasEsgotadas();
    void LoginCancelado();

private:
    void CarregarDireitos();
    void AbrirSessao();
    void FecharSessao();
    void EnviarCorreio(TTipoCorreio tipo, const TUsuario &u, const QString &senha);
    QString NomePerfil(int id) const;
    // The writes of GravarCadastro, left to it to commit.
    void EscreverUsuario(data::Connection &c, TUsuario &u, const QString &senhaTemporaria);
    void EscreverDireitos(data::Connection &c, int id, const QSet<QString> &menus, const QSet<QString> &extras);
    void DepoisDeGravar(const TUsuario &u, bool novo, const QString &senhaTemporaria);
    void SenhaTrocada();

    std::unique_ptr<data::Connection> FConexao;
    QPointer<QMenuBar> FMenu;
    TUsuario FUsuario;
    QString FIdLogin;
    int FTentativas = 0;
    QSet<QString> FDireitos;
    QSet<QString> FExtras;
    QPointer<QWidget> FJanela;
    // The password change as an action: its commit of unknown outcome outlives the dialog.
    QObject FTrocaDeSenha;
};

} // namespace acesso
