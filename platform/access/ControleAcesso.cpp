/*
 * Holds the connected operator and its rights in memory and turns them into enabled or disabled
 * menu actions and form controls, using a database connection of its own. Logoff clears that state
 * and brings up the login window; Login checks the password, then loads the rights, opens the
 * session row and applies the rights, in that order. Rights questions are answered from the sets
 * loaded at login, so a change saved by GravarCadastro reaches an operator already connected only
 * when those sets are loaded again. Changes to users, rights and passwords run in a
 * data::Transaction, and their log rows are written after the commit.
 */
#include "ControleAcesso.h"

#include "ActionCommit.h"
#include "Aviso.h"
#include "Connection.h"
#include "JanelaLogin.h"
#include "Senhas.h"
#include "TextoBusca.h"
#include "Transaction.h"
#include "TrocaSenha.h"

#include <QAction>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUuid>

namespace acesso
{

namespace
{

// Local time as fourteen digits from year down to second, so comparing two texts compares the
// times; 14:07:09 ends in 140709.
QString Agora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Goes down through the submenus and gathers the actions that have an objectName, which is the key
// their right is stored under. An unnamed action is left out, so the rights never touch it
// directly. The contains test keeps an action placed in two menus from being listed twice.
void ColetarAcoes(const QList<QAction *> &acoes, QList<QAction *> &saida)
{
    for (QAction *a : acoes) {
        if (!a || a->isSeparator())
            continue;
        if (!a->objectName().isEmpty() && !saida.contains(a))
            saida << a;
        if (QMenu *m = a->menu())
            ColetarAcoes(m->actions(), saida);
    }
}

// A menu header follows the rights of what it holds: open only while one of
// its entries is (and, when it is a right of its own, while that is granted),
// so an operator never opens a menu of refused entries. True when any is open.
bool AjustarCabecalhos(const QList<QAction *> &acoes)
{
    bool algum = false;
    for (QAction *a : acoes) {
        if (!a || a->isSeparator())
            continue;
        if (QMenu *m = a->menu()) {
            // Inner menus are settled first, because the header's own state depends on whether
            // anything below it stayed open.
            const bool filhos = AjustarCabecalhos(m->actions());
            // A named header was given its own right just before, so its current state counts. An
            // unnamed one has only the state left by an earlier pass; if that counted, a header
            // once closed would never open again.
            a->setEnabled(filhos && (a->objectName().isEmpty() || a->isEnabled()));
        }
        algum = algum || a->isEnabled();
    }
    return algum;
}

// Builds a user from one row, looking values up by column name, so the query has to select
// kColunas. Users and profiles share the table: tipo "P" is a profile, anything else is read as a
// user.
TUsuario LerUsuario(const data::Rows &r, int i)
{
    TUsuario u;
    u.Id = r.Value(i, QStringLiteral("idOperador")).toInt();
    u.Nome = r.Value(i, QStringLiteral("nomeExibicao")).toString();
    u.Login = r.Value(i, QStringLiteral("login")).toString();
    u.Email = r.Value(i, QStringLiteral("email")).toString();
    u.Master = r.Value(i, QStringLiteral("operadorMaster")).toInt() != 0;
    u.Perfil = r.Value(i, QStringLiteral("tipo")).toString() == QLatin1String("P");
    u.IdPerfil = r.Value(i, QStringLiteral("idGrupoOperadores")).toInt();
    // The column runs the other way round from the field: status 0 is an active user, any other
    // number an inactive one.
    u.Ativo = r.Value(i, QStringLiteral("status")).toInt() == 0;
    u.TrocarSenha = r.Value(i, QStringLiteral("userExpired")).toInt() == 1;
    return u;
}

// The password hash is not in this list, so a TUsuario never carries it; Login, which needs it,
// adds senha to its own query.
const QString kColunas = QStringLiteral(
    "idOperador, nomeExibicao, login, email, operadorMaster, tipo, idGrupoOperadores, status, userExpired");

} // namespace

TUserControl::TUserControl(QObject *parent) : QObject(parent), FConexao(std::make_unique<data::Connection>())
{
}

TUserControl::~TUserControl()
{
    // FecharSessao talks to the database and may throw, and an exception leaving a destructor
    // would end the program.
    try {
        FecharSessao();
    } catch (const std::exception &) {
        // the server may already be gone at the end of the run
    }
    // Deleting a null pointer does nothing, so no test is needed when there is no login window.
    delete FJanela.data();
}

// Takes only the parameters of the main connection. The link itself stays separate, so the commits
// and rollbacks made here do not touch work open on the main one. Nothing connects yet: the next
// Conexao() does.
void TUserControl::SetConexao(const data::Connection &principal)
{
    FConexao->Disconnect();
    FConexao->Params() = principal.Params();
}

// Connects on first use and again after a disconnect, so the methods here ask for the connection
// each time instead of keeping it.
data::Connection &TUserControl::Conexao()
{
    if (!FConexao->Connected())
        FConexao->Connect();
    return *FConexao;
}

void TUserControl::SetMainMenu(QMenuBar *menu)
{
    FMenu = menu;
}

// Collected anew on each call, so actions added to the menu later are covered as well. Without a
// menu the list is empty.
QList<QAction *> TUserControl::AcoesControladas() const
{
    QList<QAction *> acoes;
    if (FMenu)
        ColetarAcoes(FMenu->actions(), acoes);
    return acoes;
}

// True means that at least one user exists, found or just created; false means the table has none
// and the initial login or password is blank. Profiles do not count as users here.
bool TUserControl::CriarUsuarioInicial()
{
    data::Connection &c = Conexao();
    if (c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_operadores WHERE tipo = 'U'")).toInt() > 0)
        return true;
    if (InitialPassword.isEmpty() || InitialLogin.trimmed().isEmpty())
        return false;
    data::Transaction transacao(c);
    // The login also serves as the display name. The row is a master without a profile, and
    // userExpired 0 means its password is not marked as temporary.
    c.Exec(QStringLiteral("INSERT INTO acesso_operadores (nomeExibicao, login, senha, email, operadorMaster, tipo, "
                          "idGrupoOperadores, status, userExpired) VALUES (:login, :login, :senha, :email, 1, 'U', 0, "
                          "0, 0)"),
           {{QStringLiteral("login"), InitialLogin.trimmed()},
            {QStringLiteral("senha"), HashSenha(InitialPassword)},
            {QStringLiteral("email"), InitialEmail.trimmed()}});
    transacao.Commit();
    return true;
}

void TUserControl::Logoff()
{
    for (QAction *a : AcoesControladas())
        a->setEnabled(false);
    if (FMenu)
        AjustarCabecalhos(FMenu->actions());
    // Has to come before FUsuario is reset, because Log takes the user's id from there.
    if (Logado())
        Log(QStringLiteral("Logoff"));
    FecharSessao();
    FUsuario = TUsuario();
    FDireitos.clear();
    FExtras.clear();
    FTentativas = 0;
    // A login window already waiting is kept, so calling Logoff twice does not stack two of them.
    // One whose TMDILiberado property is true no longer counts and is replaced.
    if (!FJanela || FJanela->property("TMDILiberado").toBool()) {
        auto *janela = new TfrmLoginWindow(this);
        FJanela = janela;
        if (Area) {
            QMdiSubWindow *sub = Area->addSubWindow(janela, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->adjustSize();
            const QRect a = Area->viewport()->rect();
            // Centred across, with a third of the free height above: in an area of 1000 by 700, a
            // window of 400 by 250 goes to 300, 150. The max keeps the top left corner visible
            // when the area is smaller than the window.
            sub->move(std::max(0, (a.width() - sub->width()) / 2), std::max(0, (a.height() - sub->height()) / 3));
        }
        janela->show();
        janela->Focar();
    }
}

QWidget *TUserControl::JanelaLogin() const
{
    return FJanela.data();
}

// Checks the login and, when it is accepted, makes that user the current one. Wrong passwords,
// unknown logins and inactive users all add to the same counter, which goes back to zero on
// success or Logoff.
TResultadoLogin TUserControl::Login(const QString &login, const QString &senha)
{
    data::Connection &c = Conexao();
    const data::Rows r = c.Query(
        QStringLiteral("SELECT %1, senha FROM acesso_operadores WHERE tipo = 'U' AND login = :login").arg(kColunas),
        {{QStringLiteral("login"), data::TextoDeBusca(login.trimmed())}});
    c.Rollback(); // nothing of a read stays open
    int achado = -1;
    // The query may bring more than one row for a login; the first whose hash matches the password
    // is the user.
    for (int i = 0; i < r.Data.size(); ++i)
        if (ConfereSenha(senha, r.Value(i, QStringLiteral("senha")).toString())) {
            achado = i;
            break;
        }
    if (achado < 0) {
        ++FTentativas;
        // A wrong password is logged under the first row found for that login, an unknown login
        // under id 0.
        const int id = r.IsEmpty() ? 0 : r.Value(0, QStringLiteral("idOperador")).toInt();
        Log(QStringLiteral("Falha de login: ") + data::TextoDeBusca(login.left(60)), 2, id);
        // With MaxLoginAttempts at 3, the first two failures return Invalido and the third
        // Esgotado.
        return FTentativas >= MaxLoginAttempts ? TResultadoLogin::Esgotado : TResultadoLogin::Invalido;
    }
    const TUsuario u = LerUsuario(r, achado);
    // Tested only after the password matched, so Inativo is answered only to someone who typed the
    // right one.
    if (!u.Ativo) {
        ++FTentativas;
        Log(QStringLiteral("Login de usuário inativo"), 2, u.Id);
        return FTentativas >= MaxLoginAttempts ? TResultadoLogin::Esgotado : TResultadoLogin::Inativo;
    }
    // Set before the calls below, because loading the rights, the session row and the log all read
    // FUsuario.
    FUsuario = u;
    FTentativas = 0;
    CarregarDireitos();
    AbrirSessao();
    Log(QStringLiteral("Login"));
    AplicarDireitos();
    return TResultadoLogin::Ok;
}

void TUserControl::CarregarDireitos()
{
    FDireitos.clear();
    FExtras.clear();
    // A master keeps both sets empty: TemDireito and TemDireitoExtra accept it without looking at
    // them. Code that reads the sets directly would see a master as having no rights.
    if (FUsuario.Master)
        return;
    data::Connection &c = Conexao();
    QString ids = QString::number(FUsuario.Id);
    // User 12 with profile 3 gives "12,3", and the rows of both fall into the same sets, so a
    // right held twice counts once. IdPerfil 0 means no profile.
    if (FUsuario.IdPerfil > 0)
        ids += QLatin1Char(',') + QString::number(FUsuario.IdPerfil);
    const QString filtro = QStringLiteral(" WHERE modulo = %1 AND idOperador IN (%2)").arg(c.Quote(ApplicationID), ids);
    const data::Rows m = c.Query(QStringLiteral("SELECT menu FROM acesso_menu") + filtro);
    for (const QVariantList &l : m.Data)
        FDireitos.insert(l.value(0).toString());
    const data::Rows x = c.Query(QStringLiteral("SELECT nomeForm, menu FROM acesso_menuex") + filtro);
    // The key is form, slash, component. TemDireitoExtra builds it the same way and
    // EscreverDireitos splits it again, so the three must change together.
    for (const QVariantList &l : x.Data)
        FExtras.insert(l.value(0).toString() + QLatin1Char('/') + l.value(1).toString());
    c.Rollback();
}

void TUserControl::AbrirSessao()
{
    data::Connection &c = Conexao();
    FIdLogin = QUuid::createUuid().toString(QUuid::WithBraces);
    // If the insert or the commit throws, the id is cleared again, so FecharSessao does not go
    // looking for a row that was never stored. The guard is dismissed only after the commit.
    auto semSessao = qScopeGuard([this] { FIdLogin.clear(); });
    data::Transaction transacao(c);
    c.Exec(QStringLiteral("INSERT INTO acesso_logados (idLogin, idOperador, modulo, maquina, data) "
                          "VALUES (%1, %2, %3, %4, %5)")
               .arg(c.Quote(FIdLogin), QString::number(FUsuario.Id), c.Quote(ApplicationID.left(50)),
                    c.Quote(QSysInfo::machineHostName().left(50)), c.Quote(Agora())));
    transacao.Commit();
    semSessao.dismiss();
}

// Does nothing when no session is open, so both Logoff and the destructor can call it.
void TUserControl::FecharSessao()
{
    if (FIdLogin.isEmpty())
        return;
    const QString id = FIdLogin;
    // Cleared before the delete: if the server fails here, a later call does not try the same row
    // again.
    FIdLogin.clear();
    data::Connection &c = Conexao();
    data::Transaction transacao(c);
    c.Exec(QStringLiteral("DELETE FROM acesso_logados WHERE idLogin = %1").arg(c.Quote(id)));
    transacao.Commit();
}

// The name is compared exactly, case included, with what was loaded at login. With nobody
// connected the answer is false.
bool TUserControl::TemDireito(const QString &acao) const
{
    return Logado() && (FUsuario.Master || FDireitos.contains(acao));
}

bool TUserControl::TemDireitoExtra(const QString &form, const QString &componente) const
{
    return Logado() && (FUsuario.Master || FExtras.contains(form + QLatin1Char('/') + componente));
}

// An empty text means there is nothing to complain about: the right is held, or nobody is
// connected. Otherwise the message names the right and the place to grant it, which is the profile
// when the user has one and the user's own rights when not.
QString TUserControl::FaltaDireitoExtra(const TDireitoExtra &d) const
{
    if (!Logado() || TemDireitoExtra(d.Form, d.Componente))
        return {};
    const QString perfil = NomePerfil(FUsuario.IdPerfil);
    const QString onde = perfil.isEmpty()
                             ? QStringLiteral("nos direitos deste operador (ou do perfil que lhe for dado)")
                             : QStringLiteral("nos direitos do perfil \"%1\" deste operador").arg(perfil);
    return QStringLiteral("Falta a %1 o direito \"%2\" (em Telas, \"%3\"). Ele é concedido no menu \"Acesso\", "
                          "%4, por um usuário que tenha acesso a esse menu.")
        .arg(FUsuario.Nome.isEmpty() ? FUsuario.Login : FUsuario.Nome, d.Legenda, d.Grupo, onde);
}

void TUserControl::AplicarDireitos()
{
    // An action marked with PropriedadeIndisponivel stays closed even for a master. The headers
    // are adjusted afterwards, since they depend on the states set here.
    for (QAction *a : AcoesControladas())
        a->setEnabled(!a->property(PropriedadeIndisponivel).toBool() && TemDireito(a->objectName()));
    if (FMenu)
        AjustarCabecalhos(FMenu->actions());
}

// Applies the extra rights listed for one form to its children, found at any depth by object name.
// A given nomeForm takes the place of the form's objectName.
void TUserControl::AplicarDireitos(QWidget *form, const QString &nomeForm) const
{
    if (!form)
        return;
    const QString nome = nomeForm.isEmpty() ? form->objectName() : nomeForm;
    for (const TDireitoExtra &d : ExtraRights) {
        // Letter case is ignored only in matching the form. The right itself is looked up with the
        // spelling in ExtraRights, which is the one the stored rows need.
        if (d.Form.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        const bool pode = TemDireitoExtra(d.Form, d.Componente);
        for (QObject *o : form->findChildren<QObject *>(d.Componente)) {
            // The state is set both ways, so a control the form had disabled for its own reasons
            // is enabled again when the right is held.
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setEnabled(pode);
            else if (auto *a = qobject_cast<QAction *>(o))
                a->setEnabled(pode);
        }
    }
}

// Changes the connected user's password. On false, erro, when given, tells why. The earlier
// attempt is settled first, since it decides which password is the current one.
bool TUserControl::TrocarSenha(const QString &atual, const QString &nova, const QString &confirmacao, QString *erro)
{
    auto falha = [&](const QString &m) {
        if (erro)
            *erro = m;
        return false;
    };
    if (!Logado())
        return falha(QStringLiteral("Nenhum usuário conectado."));
    const QString alvo = QString::number(FUsuario.Id);
    // Asked before connecting, so that no session yet says nothing was sent again.
    const data::EarlierCommit antes = data::AskEarlierCommit(*FConexao, &FTrocaDeSenha);
    data::Connection &c = Conexao();
    // A change stored after all has replaced the password typed as the current one.
    if (antes.Stored && antes.Target == alvo) {
        SenhaTrocada();
        // The earlier attempt kept its hash as the result. If the new password typed now matches
        // it, the change asked for is already in place and this counts as success.
        if (ConfereSenha(nova, antes.Result.toString()))
            return true;
        return falha(QStringLiteral("A troca de senha anterior foi gravada: a senha atual já é a nova senha "
                                    "digitada naquela vez."));
    }
    // Read from the table each time, because the user held in memory has no hash.
    const QString hash =
        c.Scalar(QStringLiteral("SELECT senha FROM acesso_operadores WHERE idOperador = %1").arg(FUsuario.Id))
            .toString();
    c.Rollback();
    if (!ConfereSenha(atual, hash))
        return falha(QStringLiteral("A senha atual não confere."));
    if (nova != confirmacao)
        return falha(QStringLiteral("A nova senha e a confirmação não conferem."));
    // The max refuses an empty password even when MinPasswordLength is 0 or negative.
    if (nova.size() < std::max(1, MinPasswordLength))
        return falha(
            QStringLiteral("A nova senha deve ter pelo menos %1 caractere(s).").arg(std::max(1, MinPasswordLength)));
    // Only a temporary password may not be kept; in an ordinary change the same one is accepted.
    if (FUsuario.TrocarSenha && nova == atual)
        return falha(QStringLiteral("A nova senha deve ser diferente da senha temporária."));
    const QString novoHash = HashSenha(nova);
    data::Transaction transacao(c);
    c.Exec(QStringLiteral("UPDATE acesso_operadores SET senha = %1, userExpired = 0 WHERE idOperador = %2")
               .arg(c.Quote(novoHash), QString::number(FUsuario.Id)));
    // Commits with the user id as target and the new hash as result, the two values the top of
    // this method reads if the outcome was in doubt. The commit is done here, so the transaction
    // is released and not committed again.
    data::CommitAction(c, &FTrocaDeSenha, alvo, novoHash);
    transacao.Release();
    SenhaTrocada();
    return true;
}

// What follows a stored change, whether stored now or found to have been stored earlier. The mail
// gets an empty password, so the new one is not sent.
void TUserControl::SenhaTrocada()
{
    FUsuario.TrocarSenha = false;
    Log(QStringLiteral("Senha alterada"));
    EnviarCorreio(TTipoCorreio::AlteracaoSenha, FUsuario, QString());
}

bool TUserControl::TrocaSenhaDialogo(QWidget *parent, bool forcada)
{
    TfrmTrocaSenha dlg(this, forcada, parent);
    return dlg.exec() == QDialog::Accepted;
}

// Mails a temporary password to an active user who forgot theirs. Nobody needs to be connected,
// and without complete mail settings it stops before touching the database.
bool TUserControl::LembrarSenha(const QString &login, QString *erro)
{
    auto falha = [&](const QString &m) {
        if (erro)
            *erro = m;
        return false;
    };
    if (!Correio.Completo())
        return falha(QStringLiteral("O envio de e-mail não está configurado."));
    data::Connection &c = Conexao();
    const data::Rows r =
        c.Query(QStringLiteral("SELECT %1 FROM acesso_operadores WHERE tipo = 'U' AND status = 0 AND login = :login")
                    .arg(kColunas),
                {{QStringLiteral("login"), data::TextoDeBusca(login.trimmed())}});
    c.Rollback();
    if (r.IsEmpty())
        return falha(QStringLiteral("Usuário não encontrado."));
    const TUsuario u = LerUsuario(r, 0);
    if (u.Email.trimmed().isEmpty())
        return falha(QStringLiteral("O usuário não tem e-mail cadastrado."));
    const QString temporaria = SenhaTemporaria();
    // Mail first: a password that could not be delivered must not replace the old one.
    TDadosCorreio d{u.Nome, u.Login, temporaria, u.Email, NomePerfil(u.IdPerfil)};
    QString motivo;
    if (!acesso::EnviarCorreio(Correio, u.Email, TituloCorreio(TTipoCorreio::LembreteSenha),
                               CorpoCorreio(TTipoCorreio::LembreteSenha, d), &motivo))
        return falha(motivo);
    data::Transaction transacao(c);
    // userExpired 1 marks the password as temporary; LerUsuario turns it into TrocarSenha, and a
    // successful TrocarSenha sets it back to 0.
    c.Exec(QStringLiteral("UPDATE acesso_operadores SET senha = %1, userExpired = 1 WHERE idOperador = %2")
               .arg(c.Quote(HashSenha(temporaria)), QString::number(u.Id)));
    transacao.Commit();
    // The id is passed because the user concerned is not the connected one.
    Log(QStringLiteral("Senha temporária enviada por e-mail"), 1, u.Id);
    return true;
}

QList<TUsuario> TUserControl::Usuarios(bool perfis) const
{
    // Conexao() may have to connect, so it is not const; the cast lets this reading method stay
    // const for its callers.
    auto *self = const_cast<TUserControl *>(this);
    data::Connection &c = self->Conexao();
    const data::Rows r =
        c.Query(QStringLiteral("SELECT %1 FROM acesso_operadores WHERE tipo = '%2' ORDER BY nomeExibicao")
                    .arg(kColunas, perfis ? QStringLiteral("P") : QStringLiteral("U")));
    c.Rollback();
    QList<TUsuario> lista;
    for (int i = 0; i < r.Data.size(); ++i)
        lista << LerUsuario(r, i);
    return lista;
}

// The length the database allows for a text column of acesso_operadores. An unknown column, or one
// without a character length, converts to 0 and gives padrao.
int TUserControl::TamanhoDaColuna(const QString &coluna, int padrao) const
{
    auto *self = const_cast<TUserControl *>(this);
    data::Connection &c = self->Conexao();
    const QVariant tamanho =
        c.Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                "DATABASE() AND TABLE_NAME = 'acesso_operadores' AND COLUMN_NAME = :coluna"),
                 {{QStringLiteral("coluna"), coluna}});
    c.Rollback();
    return tamanho.toInt() > 0 ? tamanho.toInt() : padrao;
}

QString TUserControl::NomePerfil(int id) const
{
    // Id 0 stands for no profile and gives an empty name without a query.
    if (id <= 0)
        return {};
    auto *self = const_cast<TUserControl *>(this);
    data::Connection &c = self->Conexao();
    const QString nome =
        c.Scalar(QStringLiteral("SELECT nomeExibicao FROM acesso_operadores WHERE idOperador = %1").arg(id)).toString();
    c.Rollback();
    return nome;
}

// Writes inside the caller's transaction and does not commit. A new record leaves with its id in
// u, which the caller needs to store the rights.
void TUserControl::EscreverUsuario(data::Connection &c, TUsuario &u, const QString &senhaTemporaria)
{
    // What the operator typed goes in as bound values, never into the statement's text.
    const QString campos = QStringLiteral("nomeExibicao = :nome, login = :login, email = :email, operadorMaster = "
                                          ":master, tipo = :tipo, idGrupoOperadores = :perfil, status = :status");
    // A profile is always stored with group 0, so profiles cannot be nested, and a negative
    // profile id is stored as 0.
    const QVariantMap valores = {{QStringLiteral("nome"), u.Nome.trimmed()},
                                 {QStringLiteral("login"), u.Login.trimmed()},
                                 {QStringLiteral("email"), u.Email.trimmed()},
                                 {QStringLiteral("master"), u.Master ? 1 : 0},
                                 {QStringLiteral("tipo"), u.Perfil ? QStringLiteral("P") : QStringLiteral("U")},
                                 {QStringLiteral("perfil"), u.Perfil ? 0 : std::max(0, u.IdPerfil)},
                                 {QStringLiteral("status"), u.Ativo ? 0 : 1},
                                 {QStringLiteral("id"), u.Id}};
    if (u.Id <= 0) {
        // The SET form of INSERT lets both statements share one field list, so a new column is
        // added in a single place.
        c.Exec(QStringLiteral("INSERT INTO acesso_operadores SET ") + campos, valores);
        u.Id = int(c.LastInsertId());
    } else {
        c.Exec(QStringLiteral("UPDATE acesso_operadores SET ") + campos + QStringLiteral(" WHERE idOperador = :id"),
               valores);
    }
    // Without a temporary password the stored one is left alone, so editing a name or a right does
    // not change it. Profiles get none.
    if (!senhaTemporaria.isEmpty() && !u.Perfil)
        c.Exec(QStringLiteral("UPDATE acesso_operadores SET senha = :senha, userExpired = 1 WHERE idOperador = :id"),
               {{QStringLiteral("senha"), HashSenha(senhaTemporaria)}, {QStringLiteral("id"), u.Id}});
}

void TUserControl::DepoisDeGravar(const TUsuario &u, bool novo, const QString &senhaTemporaria)
{
    if (!u.Perfil)
        EnviarCorreio(novo ? TTipoCorreio::InclusaoUsuario : TTipoCorreio::AlteracaoUsuario, u, senhaTemporaria);
    Log((novo ? QStringLiteral("Inclusão de ") : QStringLiteral("Alteração de ")) + u.Login.left(60));
}

// Stores a user or profile with its rights in one transaction, so neither is saved without the
// other. False means the login is taken, with the reason in recusa; database errors are not caught
// here.
bool TUserControl::GravarCadastro(TCadastroUsuario &r, QObject *acao, const QString &alvo, QString *recusa)
{
    r.Aviso.clear();
    const data::EarlierCommit antes = data::AskEarlierCommit(*FConexao, acao);
    data::Connection &c = Conexao();
    // Stored after all: the record exists, and what the window shows now goes over it.
    if (antes.Stored && antes.Target == alvo)
        r.Usuario.Id = antes.Result.toList().value(0).toInt();
    // Work goes on in a copy, so a failed save leaves a new record's id at 0 in r and the next try
    // inserts it again.
    TUsuario u = r.Usuario;
    if (!u.Perfil)
        for (const TUsuario &o : Usuarios(false))
            if (o.Id != u.Id && o.Login.compare(u.Login, Qt::CaseInsensitive) == 0) {
                if (recusa)
                    *recusa = QStringLiteral("Já existe um usuário com o login \"") + u.Login + QStringLiteral("\".");
                return false;
            }
    data::Transaction transacao(c);
    // Comes before the rights, because a new record gets its id here and the rights rows need it.
    EscreverUsuario(c, u, r.SenhaTemporaria);
    EscreverDireitos(c, u.Id, r.Menus, r.Extras);
    // The order in the list matters: a later call reads the id from position 0 and the name for
    // its warning from position 1.
    data::CommitAction(c, acao, alvo, QVariantList{u.Id, u.Nome});
    transacao.Release();
    r.Usuario.Id = u.Id;
    // The save before this one, of another record, is still to be done.
    if (antes.Lost && antes.Target != alvo)
        r.Aviso = QStringLiteral("O cadastro anterior, de \"%1\", não foi gravado no servidor: cadastre-o de novo.")
                      .arg(antes.Result.toList().value(1).toString());
    DepoisDeGravar(u, r.Novo, r.SenhaTemporaria);
    Log(QStringLiteral("Permissões alteradas do usuário %1").arg(u.Id));
    return true;
}

void TUserControl::ApagarUsuario(int id)
{
    data::Connection &c = Conexao();
    data::Transaction transacao(c);
    // Deleting a profile leaves its users in place without one. When id is an ordinary user, no
    // row should point to it and this changes nothing.
    c.Exec(QStringLiteral("UPDATE acesso_operadores SET idGrupoOperadores = 0 WHERE idGrupoOperadores = %1").arg(id));
    c.Exec(QStringLiteral("DELETE FROM acesso_operadores WHERE idOperador = %1").arg(id));
    transacao.Commit();
    Log(QStringLiteral("Exclusão do usuário %1").arg(id));
}

// Only the rows stored for this id, without those of its profile, unlike CarregarDireitos, which
// joins the two.
QSet<QString> TUserControl::DireitosDe(int id) const
{
    auto *self = const_cast<TUserControl *>(this);
    data::Connection &c = self->Conexao();
    const data::Rows r = c.Query(QStringLiteral("SELECT menu FROM acesso_menu WHERE modulo = %1 AND idOperador = %2")
                                     .arg(c.Quote(ApplicationID))
                                     .arg(id));
    c.Rollback();
    QSet<QString> s;
    for (const QVariantList &l : r.Data)
        s.insert(l.value(0).toString());
    return s;
}

QSet<QString> TUserControl::DireitosExtrasDe(int id) const
{
    auto *self = const_cast<TUserControl *>(this);
    data::Connection &c = self->Conexao();
    const data::Rows r =
        c.Query(QStringLiteral("SELECT nomeForm, menu FROM acesso_menuex WHERE modulo = %1 AND idOperador = %2")
                    .arg(c.Quote(ApplicationID))
                    .arg(id));
    c.Rollback();
    QSet<QString> s;
    for (const QVariantList &l : r.Data)
        s.insert(l.value(0).toString() + QLatin1Char('/') + l.value(1).toString());
    return s;
}

// Replaces the rights of one user or profile: the old rows go and the given sets are inserted.
// Only rows of this ApplicationID are touched. It runs in the caller's transaction, so a failure
// half way does not leave the rights deleted.
void TUserControl::EscreverDireitos(data::Connection &c, int id, const QSet<QString> &menus,
                                    const QSet<QString> &extras)
{
    const QString modulo = c.Quote(ApplicationID);
    c.Exec(QStringLiteral("DELETE FROM acesso_menu WHERE modulo = %1 AND idOperador = %2").arg(modulo).arg(id));
    c.Exec(QStringLiteral("DELETE FROM acesso_menuex WHERE modulo = %1 AND idOperador = %2").arg(modulo).arg(id));
    for (const QString &m : menus)
        c.Exec(QStringLiteral("INSERT INTO acesso_menu (idOperador, modulo, menu, keyForm) VALUES (%1, %2, %3, '')")
                   .arg(QString::number(id), modulo, c.Quote(m)));
    for (const QString &e : extras) {
        // "frmA/btB" has its slash at 4, giving form "frmA" and component "btB". An entry without
        // a slash gives -1 and one with an empty form gives 0; both are skipped.
        const qsizetype barra = e.indexOf(QLatin1Char('/'));
        if (barra <= 0)
            continue;
        c.Exec(QStringLiteral("INSERT INTO acesso_menuex (idOperador, modulo, menu, nomeForm, keyForm) "
                              "VALUES (%1, %2, %3, %4, '')")
                   .arg(QString::number(id), modulo, c.Quote(e.mid(barra + 1)), c.Quote(e.left(barra))));
    }
}

void TUserControl::Log(const QString &mensagem, int nivel, int idUsuario)
{
    // A negative idUsuario stands for the connected user; 0 is kept as given, as for an unknown
    // login.
    const int id = idUsuario >= 0 ? idUsuario : FUsuario.Id;
    try {
        data::Connection &c = Conexao();
        // Opens its own transaction on the shared connection, so the methods here call Log after
        // their commit, not in the middle of a change.
        data::Transaction transacao(c);
        // One row per application and user: the latest event replaces the previous one.
        c.Exec(QStringLiteral("INSERT INTO logs (APPLICATIONID, IDUSER, MSG, DATA, NIVEL) VALUES (:app, :id, :msg, "
                              ":data, :nivel) ON DUPLICATE KEY UPDATE MSG = VALUES(MSG), DATA = VALUES(DATA), "
                              "NIVEL = VALUES(NIVEL)"),
               {{QStringLiteral("app"), ApplicationID},
                {QStringLiteral("id"), id},
                {QStringLiteral("msg"), mensagem.left(250)},
                {QStringLiteral("data"), Agora()},
                {QStringLiteral("nivel"), nivel}});
        transacao.Commit();
    } catch (const std::exception &) {
        // The audit must never stop the operator's work.
    }
}

// Tells the user about a change to their record. Missing mail settings or a blank address end it
// quietly, and a failed sending shows a warning instead of throwing, since the change is already
// stored.
void TUserControl::EnviarCorreio(TTipoCorreio tipo, const TUsuario &u, const QString &senha)
{
    if (!Correio.Completo() || u.Email.trimmed().isEmpty())
        return;
    const TDadosCorreio d{u.Nome, u.Login, senha, u.Email, NomePerfil(u.IdPerfil)};
    QString erro;
    // The namespace is needed: inside the class the plain name finds this method and not the free
    // function that sends.
    if (!acesso::EnviarCorreio(Correio, u.Email, TituloCorreio(tipo), CorpoCorreio(tipo, d), &erro))
        Aviso(erro, ui::MbIconWarning, QString());
}

} // namespace acesso
