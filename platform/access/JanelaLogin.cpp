/*
 * Asks for user and password and passes them to the TUserControl, which decides the outcome and
 * keeps the count of attempts. The window turns each result into a message, a forced password
 * change or its own removal, and reports to the rest of the program only through the controller's
 * signals. Cancelling does not close it: the button and the title bar's close both just emit
 * LoginCancelado, and the receiver decides what follows.
 */
#include "JanelaLogin.h"

#include "Aviso.h"
#include "ControleAcesso.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace acesso
{

namespace
{
// Fixes the title for this window's messages. The qualified call is needed: an unqualified one
// would find this two-argument function first and hide the one it forwards to.
void Aviso(const QString &texto, ui::PromptFlags flags)
{
    acesso::Aviso(texto, flags, QStringLiteral("Login"));
}
} // namespace

TfrmLoginWindow::TfrmLoginWindow(TUserControl *controle, QWidget *parent) : QWidget(parent), FControle(controle)
{
    setObjectName(QStringLiteral("frmLoginWindow"));
    setProperty("TMDIClasse", QStringLiteral("TfrmLoginWindow"));
    setWindowTitle(QStringLiteral("Login"));

    EditUsuario = new QLineEdit(this);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    EditUsuario->setMaxLength(30);
    EditSenha = new QLineEdit(this);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setMaxLength(128);
    btOK = new QPushButton(QStringLiteral("Entrar"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setAutoDefault(true);
    BtCancela = new QPushButton(QStringLiteral("Sair"), this);
    BtCancela->setObjectName(QStringLiteral("BtCancela"));
    lbEsqueci = new QPushButton(QStringLiteral("Esqueci a senha"), this);
    lbEsqueci->setObjectName(QStringLiteral("lbEsqueci"));
    lbEsqueci->setFlat(true);
    lbEsqueci->setCursor(Qt::PointingHandCursor);
    // Read once, here: the mail settings must be in place before the window is created, or the
    // button stays hidden.
    lbEsqueci->setVisible(controle->Correio.Completo());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário:"), EditUsuario);
    form->addRow(QStringLiteral("Senha:"), EditSenha);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbEsqueci);
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(BtCancela);
    auto *titulo = new QLabel(QStringLiteral("Informe seu usuário e senha"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addLayout(form);
    v->addLayout(botoes);
    setMinimumWidth(340);

    connect(btOK, &QPushButton::clicked, this, &TfrmLoginWindow::btOKClick);
    connect(BtCancela, &QPushButton::clicked, this, &TfrmLoginWindow::BtCancelaClick);
    connect(lbEsqueci, &QPushButton::clicked, this, &TfrmLoginWindow::lbEsqueciClick);
    connect(EditUsuario, &QLineEdit::returnPressed, this, [this] { EditSenha->setFocus(); });
    connect(EditSenha, &QLineEdit::returnPressed, this, &TfrmLoginWindow::btOKClick);
}

void TfrmLoginWindow::Focar()
{
    EditUsuario->setFocus();
}

void TfrmLoginWindow::btOKClick()
{
    TResultadoLogin r;
    try {
        r = FControle->Login(EditUsuario->text(), EditSenha->text());
    } catch (const std::exception &e) {
        // The typed password stays in its field after an exception, so the operator can simply try
        // again; once Login returns a result, the field is cleared.
        Aviso(QStringLiteral("Erro ao efetuar o login.\r") + QString::fromUtf8(e.what()), ui::MbIconError);
        return;
    }
    EditSenha->clear();
    switch (r) {
    case TResultadoLogin::Ok:
        // Login has already opened the session when a temporary password is accepted. If the
        // forced change is not completed, Logoff must end that session, or the operator would be
        // working with the temporary password.
        if (FControle->CurrentUser().TrocarSenha && !FControle->TrocaSenhaDialogo(this, true)) {
            FControle->Logoff(); // the window stays: the temporary password was not replaced
            return;
        }
        // The window leaves the MDI area before the signal, so that receivers do not find it still
        // open. Fechar only schedules the deletion, which keeps this object and FControle valid
        // for the emit.
        Fechar();
        Q_EMIT FControle->LoginEfetuado();
        return;
    case TResultadoLogin::Esgotado:
        Aviso(QStringLiteral("Número máximo de tentativas de acesso excedido.\rO sistema será finalizado."),
              ui::MbIconError);
        // The window stays open here; ending the program is left to whoever receives the signal.
        Q_EMIT FControle->TentativasEsgotadas();
        return;
    case TResultadoLogin::Inativo:
        Aviso(QStringLiteral("Usuário inativo. Procure o administrador do sistema."), ui::MbIconWarning);
        break;
    case TResultadoLogin::Invalido:
        Aviso(QStringLiteral("Usuário ou senha inválidos.\rTentativa %1 de %2.")
                  .arg(FControle->Tentativas())
                  .arg(FControle->MaxLoginAttempts),
              ui::MbIconWarning);
        break;
    }
    EditSenha->setFocus();
}

void TfrmLoginWindow::BtCancelaClick()
{
    Q_EMIT FControle->LoginCancelado();
}

void TfrmLoginWindow::lbEsqueciClick()
{
    // A name of blanks alone is stopped here, before the controller is asked for a new password.
    if (EditUsuario->text().trimmed().isEmpty()) {
        Aviso(QStringLiteral("Informe o usuário."), ui::MbIconWarning);
        EditUsuario->setFocus();
        return;
    }
    QString erro;
    if (FControle->LembrarSenha(EditUsuario->text(), &erro))
        Aviso(QStringLiteral("A senha foi enviada para o seu email."), ui::MbIconInformation);
    else
        Aviso(erro, ui::MbIconWarning);
}

void TfrmLoginWindow::Fechar()
{
    // Set before anything else, because closeEvent refuses every close while it is false.
    FFechando = true;
    setProperty("TMDILiberado", true);
    // Inside an MDI area the parent is the subwindow, and deleting that takes this widget with it.
    // The deletion is deferred because this runs within a click handler of one of the window's own
    // children.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        sub->hide();
        sub->mdiArea()->removeSubWindow(sub);
        sub->deleteLater();
    } else {
        hide();
        deleteLater();
    }
}

void TfrmLoginWindow::closeEvent(QCloseEvent *e)
{
    // Only a log-in or "Sair" closes the window.
    if (FFechando) {
        e->accept();
        return;
    }
    // A close requested from outside is refused and treated like "Sair".
    e->ignore();
    Q_EMIT FControle->LoginCancelado();
}

} // namespace acesso
