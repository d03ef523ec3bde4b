/*
 * Window that creates, edits and deletes users and profiles and ticks their rights in a tree.
 * Carregar reads the records into FLista and fills the list; Selecionar or Novo then puts one
 * record into the form and keeps a snapshot of it in FMostrado, which Alterado compares with the
 * form on closing. Gravar collects the form into a request for the user control and reloads after
 * success. Each right is a tree leaf carrying a prefixed key, so the tree must be built before a
 * record is shown.
 */
#include "CadastroUsuarios.h"

#include "Aviso.h"
#include "Prompt.h"
#include "Senhas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace acesso
{

namespace
{
// Item role under which a leaf keeps the key of its right; the group nodes have none and are
// passed over.
constexpr int PapelChave = Qt::UserRole + 1;

ui::PromptButton Mensagem(const QString &texto, ui::PromptFlags flags)
{
    return Aviso(texto, flags, QStringLiteral("Acesso"));
}

// Removes every ampersand, so the menu title "&Arquivo" becomes "Arquivo".
QString SemAtalho(QString s)
{
    return s.remove(QLatin1Char('&'));
}
} // namespace

TfrmCadastroUsuarios::TfrmCadastroUsuarios(TUserControl *controle, QWidget *parent)
    : QWidget(parent), FControle(controle)
{
    setWindowTitle(QStringLiteral("Acesso - Usuários e Perfis"));
    lstUsuarios = new QListWidget(this);
    lstUsuarios->setObjectName(QStringLiteral("lstUsuarios"));
    btNovoUsuario = new QPushButton(QStringLiteral("Novo usuário"), this);
    btNovoPerfil = new QPushButton(QStringLiteral("Novo perfil"), this);
    btApagar = new QPushButton(QStringLiteral("Apagar"), this);
    EditNome = new QLineEdit(this);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditLogin = new QLineEdit(this);
    EditLogin->setObjectName(QStringLiteral("EditLogin"));
    EditEmail = new QLineEdit(this);
    EditEmail->setObjectName(QStringLiteral("EditEmail"));
    // Each takes what its column holds; what goes past it is refused where
    // it is typed or pasted, and said, so that what is stored is what is seen.
    for (auto [e, coluna, padrao] : {std::tuple{EditNome, "nomeExibicao", 30}, std::tuple{EditLogin, "login", 30},
                                     std::tuple{EditEmail, "email", 150}}) {
        e->setMaxLength(FControle->TamanhoDaColuna(QLatin1String(coluna), padrao));
        connect(e, &QLineEdit::inputRejected, this, [e] {
            // The signal also comes for input refused for other reasons; the tip is shown only
            // when the field is full.
            if (e->text().size() >= e->maxLength())
                QToolTip::showText(e->mapToGlobal(QPoint(e->width() / 2, e->height())),
                                   QStringLiteral("O campo aceita no máximo %1 caracteres.").arg(e->maxLength()), e);
        });
    }
    cbPerfil = new QComboBox(this);
    ckMaster = new QCheckBox(QStringLiteral("Administrador (todos os direitos)"), this);
    ckInativo = new QCheckBox(QStringLiteral("Inativo"), this);
    ckNovaSenha = new QCheckBox(QStringLiteral("Gerar nova senha temporária"), this);
    tvDireitos = new QTreeWidget(this);
    tvDireitos->setObjectName(QStringLiteral("tvDireitos"));
    tvDireitos->setHeaderLabel(QStringLiteral("Direitos"));
    btGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(lstUsuarios, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btNovoUsuario);
    botoes->addWidget(btNovoPerfil);
    botoes->addWidget(btApagar);
    esquerda->addLayout(botoes);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome:"), EditNome);
    campos->addRow(QStringLiteral("Login:"), EditLogin);
    campos->addRow(QStringLiteral("E-mail:"), EditEmail);
    campos->addRow(QStringLiteral("Perfil:"), cbPerfil);
    campos->addRow(QString(), ckMaster);
    campos->addRow(QString(), ckInativo);
    campos->addRow(QString(), ckNovaSenha);
    auto *direita = new QVBoxLayout;
    direita->addLayout(campos);
    direita->addWidget(tvDireitos, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btGravar);
    rodape->addWidget(btFechar);
    direita->addLayout(rodape);
    auto *h = new QHBoxLayout(this);
    h->addLayout(esquerda, 1);
    h->addLayout(direita, 2);

    // The tree has to exist before Carregar at the end of the constructor, which ticks its leaves
    // for the first record.
    MontarArvore();
    // The row is also the index into FLista, because Carregar fills both in the same order. A row
    // of -1 means that none is current.
    connect(lstUsuarios, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0 && linha < FLista.size())
            Selecionar(FLista[linha].Id);
    });
    connect(btNovoUsuario, &QPushButton::clicked, this, [this] { Novo(false); });
    connect(btNovoPerfil, &QPushButton::clicked, this, [this] { Novo(true); });
    connect(btApagar, &QPushButton::clicked, this, &TfrmCadastroUsuarios::Apagar);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadastroUsuarios::Gravar);
    // Inside an MDI area the frame must be closed, not just its content. The frame closes this
    // widget in turn, so closeEvent still asks about unsaved changes.
    connect(btFechar, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    Carregar();
}

// Builds two branches, one for the controlled menu actions and one for the extra rights of the
// screens. An action goes under the title of its nearest QMenu ancestor; without one, its group
// has an empty label.
void TfrmCadastroUsuarios::MontarArvore()
{
    tvDireitos->clear();
    auto *menu = new QTreeWidgetItem(tvDireitos, {QStringLiteral("Menu")});
    QHash<QString, QTreeWidgetItem *> grupos;
    for (QAction *a : FControle->AcoesControladas()) {
        QString grupo;
        for (QObject *p = a->parent(); p; p = p->parent())
            if (auto *m = qobject_cast<QMenu *>(p)) {
                grupo = SemAtalho(m->title());
                break;
            }
        // A reference into the hash: a new group starts as null and is filled in place, so later
        // actions of the same menu find it.
        QTreeWidgetItem *&g = grupos[grupo];
        if (!g)
            g = new QTreeWidgetItem(menu, {grupo});
        auto *i = new QTreeWidgetItem(g, {SemAtalho(a->text())});
        // The key rests on the object name, so a right already granted no longer matches its
        // action once that is renamed. The prefix tells menu rights from screen rights within one
        // tree.
        i->setData(0, PapelChave, QStringLiteral("m:") + a->objectName());
        // Setting a state is what gives the leaf its check box; groups get none and read as
        // unchecked.
        i->setCheckState(0, Qt::Unchecked);
    }
    auto *telas = new QTreeWidgetItem(tvDireitos, {QStringLiteral("Telas")});
    QHash<QString, QTreeWidgetItem *> gruposTela;
    for (const TDireitoExtra &d : FControle->ExtraRights) {
        QTreeWidgetItem *&g = gruposTela[d.Grupo];
        if (!g)
            g = new QTreeWidgetItem(telas, {d.Grupo});
        auto *i = new QTreeWidgetItem(g, {d.Legenda + QStringLiteral(" (") + d.Form + QLatin1Char(')')});
        // Form and component together make the key, as "x:Form/Component", so equal component
        // names on two forms stay apart.
        i->setData(0, PapelChave, QStringLiteral("x:") + d.Form + QLatin1Char('/') + d.Componente);
        i->setCheckState(0, Qt::Unchecked);
    }
    menu->setExpanded(true);
}

// Reloads everything and shows the record with the given id, or the first one if that id is not in
// the list. With no records at all the form opens on a new user.
void TfrmCadastroUsuarios::Carregar(int selecionar)
{
    FLista = FControle->Usuarios(true) + FControle->Usuarios(false);
    // While the list is cleared and refilled its row signal would call Selecionar on a half-filled
    // window. It stays blocked to the end, which is why Selecionar is called directly below.
    const QSignalBlocker bloqueio(lstUsuarios);
    lstUsuarios->clear();
    cbPerfil->clear();
    // Stands first with id 0, so that index 0 can serve as "no profile" elsewhere.
    cbPerfil->addItem(QStringLiteral("(nenhum)"), 0);
    int linha = -1;
    for (int i = 0; i < FLista.size(); ++i) {
        const TUsuario &u = FLista[i];
        lstUsuarios->addItem((u.Perfil ? QStringLiteral("[Perfil] ") : QString()) + u.Nome +
                             (u.Perfil ? QString() : QStringLiteral(" (") + u.Login + QLatin1Char(')')));
        if (u.Perfil)
            cbPerfil->addItem(u.Nome, u.Id);
        if (u.Id == selecionar)
            linha = i;
    }
    if (linha < 0 && !FLista.isEmpty())
        linha = 0;
    lstUsuarios->setCurrentRow(linha);
    if (linha >= 0)
        Selecionar(FLista[linha].Id);
    else
        Novo(false);
}

// Shows a stored record. Login, e-mail, profile, administrator and new password do not apply to a
// profile, so those controls are disabled for one.
void TfrmCadastroUsuarios::Selecionar(int id)
{
    for (const TUsuario &u : FLista)
        if (u.Id == id)
            FAtual = u;
    // Names the target of a save, such as "registro 12" for id 12; Gravar passes it on.
    FAlvo = QStringLiteral("registro %1").arg(FAtual.Id);
    FNovo = false;
    EditNome->setText(FAtual.Nome);
    EditLogin->setText(FAtual.Login);
    EditLogin->setEnabled(!FAtual.Perfil);
    EditEmail->setText(FAtual.Email);
    EditEmail->setEnabled(!FAtual.Perfil);
    // findData gives -1 for a profile that is not in the box, which becomes index 0, "(nenhum)".
    cbPerfil->setCurrentIndex(std::max(0, cbPerfil->findData(FAtual.IdPerfil)));
    cbPerfil->setEnabled(!FAtual.Perfil);
    ckMaster->setChecked(FAtual.Master);
    ckMaster->setEnabled(!FAtual.Perfil);
    ckInativo->setChecked(!FAtual.Ativo);
    ckNovaSenha->setChecked(false);
    ckNovaSenha->setEnabled(!FAtual.Perfil);
    MarcarDireitos(FControle->DireitosDe(id), FControle->DireitosExtrasDe(id));
    // Taken last, once fields and rights are all set; any earlier and the untouched form would
    // count as changed.
    FMostrado = Estado();
}

// Prepares an empty form for a user or a profile; nothing is stored until Gravar.
void TfrmCadastroUsuarios::Novo(bool perfil)
{
    FAtual = TUsuario();
    FAtual.Perfil = perfil;
    // Each new record its own: a save of unknown outcome is never taken for another new one.
    FAlvo = QStringLiteral("novo %1").arg(++FNovos);
    FNovo = true;
    lstUsuarios->clearSelection();
    EditNome->clear();
    EditLogin->clear();
    EditLogin->setEnabled(!perfil);
    EditEmail->clear();
    EditEmail->setEnabled(!perfil);
    cbPerfil->setCurrentIndex(0);
    cbPerfil->setEnabled(!perfil);
    ckMaster->setChecked(false);
    ckMaster->setEnabled(!perfil);
    ckInativo->setChecked(false);
    // A new user gets a temporary password in any case, so the box is ticked and locked; a profile
    // has none.
    ckNovaSenha->setChecked(!perfil);
    ckNovaSenha->setEnabled(false);
    MarcarDireitos({}, {});
    // The snapshot includes the ticked password box, so a new form left untouched closes without a
    // question.
    FMostrado = Estado();
    EditNome->setFocus();
}

// Flattens the form into a list of texts: seven fixed positions for the fields, then the ticked
// rights. The profile counts by its id, not by its name.
QStringList TfrmCadastroUsuarios::Estado() const
{
    QStringList e{EditNome->text(),
                  EditLogin->text(),
                  EditEmail->text(),
                  cbPerfil->currentData().toString(),
                  QString::number(ckMaster->isChecked()),
                  QString::number(ckInativo->isChecked()),
                  QString::number(ckNovaSenha->isChecked())};
    QSet<QString> menus, extras;
    Coletar(menus, extras);
    QStringList direitos = QStringList(menus.cbegin(), menus.cend()) + QStringList(extras.cbegin(), extras.cend());
    // A QSet has no fixed order; unsorted, two equal selections could compare as different.
    direitos.sort();
    return e + direitos;
}

// Compares with what was shown, so an edit that is typed back to its old value is not a change.
bool TfrmCadastroUsuarios::Alterado() const
{
    return Estado() != FMostrado;
}

// Any answer but yes keeps the window open with its edits.
void TfrmCadastroUsuarios::closeEvent(QCloseEvent *event)
{
    if (Alterado() && Mensagem(QStringLiteral("Deseja sair sem salvar as alterações?"),
                               ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Sets every leaf one way or the other, so no tick of the record shown before remains; two empty
// sets clear the tree.
void TfrmCadastroUsuarios::MarcarDireitos(const QSet<QString> &menus, const QSet<QString> &extras)
{
    for (QTreeWidgetItemIterator it(tvDireitos); *it; ++it) {
        const QString chave = (*it)->data(0, PapelChave).toString();
        // The sets hold names without the prefix, so mid(2) turns "m:actSair" into "actSair"
        // before the lookup.
        if (chave.startsWith(QLatin1String("m:")))
            (*it)->setCheckState(0, menus.contains(chave.mid(2)) ? Qt::Checked : Qt::Unchecked);
        else if (chave.startsWith(QLatin1String("x:")))
            (*it)->setCheckState(0, extras.contains(chave.mid(2)) ? Qt::Checked : Qt::Unchecked);
    }
}

// The inverse of MarcarDireitos. It only adds to the sets, so the caller must pass them empty.
void TfrmCadastroUsuarios::Coletar(QSet<QString> &menus, QSet<QString> &extras) const
{
    for (QTreeWidgetItemIterator it(tvDireitos); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        const QString chave = (*it)->data(0, PapelChave).toString();
        if (chave.startsWith(QLatin1String("m:")))
            menus.insert(chave.mid(2));
        else if (chave.startsWith(QLatin1String("x:")))
            extras.insert(chave.mid(2));
    }
}

// Checks the form, saves it and reloads; returns true only when the record was stored. After a
// refusal or an error the form keeps its contents, so the user can correct them and try again.
bool TfrmCadastroUsuarios::Gravar()
{
    // Starts from the record shown, so values that have no control in the form are carried along
    // unchanged.
    TUsuario u = FAtual;
    u.Nome = EditNome->text().trimmed();
    // For a profile the user-only values are emptied here whatever the controls hold.
    u.Login = u.Perfil ? QString() : EditLogin->text().trimmed();
    u.Email = u.Perfil ? QString() : EditEmail->text().trimmed();
    u.IdPerfil = u.Perfil ? 0 : cbPerfil->currentData().toInt();
    u.Master = !u.Perfil && ckMaster->isChecked();
    u.Ativo = !ckInativo->isChecked();
    // Tested after trimming, so a name made of blanks is refused as well.
    if (u.Nome.isEmpty()) {
        Mensagem(QStringLiteral("Informe o nome."), ui::MbIconWarning);
        EditNome->setFocus();
        return false;
    }
    if (!u.Perfil && u.Login.isEmpty()) {
        Mensagem(QStringLiteral("Informe o login."), ui::MbIconWarning);
        EditLogin->setFocus();
        return false;
    }
    TCadastroUsuario r;
    r.Novo = FNovo;
    // The condition covers the whole test: a profile never gets a password, a new user always
    // does, and an existing user only when the box is ticked.
    r.SenhaTemporaria = !u.Perfil && (r.Novo || ckNovaSenha->isChecked()) ? SenhaTemporaria() : QString();
    Coletar(r.Menus, r.Extras);
    r.Usuario = u;
    QString recusa;
    try {
        const bool gravou = FControle->GravarCadastro(r, this, FAlvo, &recusa);
        // Found stored by the save before: this window is on that record now.
        FAtual.Id = r.Usuario.Id;
        if (!gravou) {
            Mensagem(recusa, ui::MbIconWarning);
            EditLogin->setFocus();
            return false;
        }
    } catch (const std::exception &e) {
        // The id is taken over after an error just as after a normal return, so the next attempt
        // carries it. FAlvo is unchanged too, and still names the same target.
        FAtual.Id = r.Usuario.Id;
        Mensagem(QStringLiteral("Erro ao gravar o usuário.\r") + QString::fromUtf8(e.what()), ui::MbIconError);
        return false;
    }
    // A notice here does not mean failure: the record is stored and the method goes on.
    if (!r.Aviso.isEmpty())
        Mensagem(r.Aviso, ui::MbIconWarning);
    // The password is shown on screen unless the mail settings are complete and the user has an
    // e-mail; if either is missing, the operator has to pass it on. This comes before the reload
    // because the password is held only in the local request.
    if (!r.SenhaTemporaria.isEmpty() && !(FControle->Correio.Completo() && !u.Email.isEmpty()))
        Mensagem(QStringLiteral("Senha temporária de ") + u.Login + QStringLiteral(": ") + r.SenhaTemporaria +
                     QStringLiteral("\rInforme-a ao usuário: ela deverá ser trocada no primeiro acesso."),
                 ui::MbIconInformation);
    // Selects the saved record by its id, which ends the state of a new record and takes a fresh
    // snapshot, so the window no longer counts as changed.
    Carregar(r.Usuario.Id);
    return true;
}

// Works on the record shown, not on the list's selection. An id of 0 or less has nothing stored to
// delete, and the connected user is refused before the question is asked.
void TfrmCadastroUsuarios::Apagar()
{
    if (FAtual.Id <= 0)
        return;
    if (FAtual.Id == FControle->CurrentUser().Id) {
        Mensagem(QStringLiteral("O usuário conectado não pode ser apagado."), ui::MbIconWarning);
        return;
    }
    if (Mensagem(QStringLiteral("Deseja apagar \"") + FAtual.Nome + QStringLiteral("\"?"),
                 ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    try {
        FControle->ApagarUsuario(FAtual.Id);
    } catch (const std::exception &e) {
        // An operator still named by business rows cannot go: mark it inactive instead.
        Mensagem(
            QStringLiteral("Não foi possível apagar: o usuário tem registros no sistema.\rMarque-o como inativo.\r") +
                QString::fromUtf8(e.what()),
            ui::MbIconWarning);
        return;
    }
    // Without the reload, FLista and FAtual would still hold the deleted record.
    Carregar();
}

} // namespace acesso
