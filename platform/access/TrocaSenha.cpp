/*
 * Dialog in which the logged-in operator replaces the password. It checks nothing itself: the
 * three fields go to TUserControl::TrocarSenha, whose refusal is shown as it comes, and the dialog
 * is accepted only after a successful change. Any other way out leaves it rejected.
 */
#include "TrocaSenha.h"

#include "Aviso.h"
#include "ControleAcesso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace acesso
{

namespace
{
// The limit of 128 characters matches the log-in window's password field; a longer password
// accepted here could not be typed there.
QLineEdit *Senha(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(128);
    return e;
}

void Aviso(const QString &texto, ui::PromptFlags flags)
{
    acesso::Aviso(texto, flags, QStringLiteral("Trocar Senha"));
}
} // namespace

TfrmTrocaSenha::TfrmTrocaSenha(TUserControl *controle, bool forcada, QWidget *parent)
    : QDialog(parent), FControle(controle)
{
    setObjectName(QStringLiteral("frmTrocaSenha"));
    setWindowTitle(QStringLiteral("Trocar Senha"));
    EditAtual = Senha(this, "EditAtual");
    EditNova = Senha(this, "EditNova");
    EditConfirma = Senha(this, "EditConfirma");
    btGrava = new QPushButton(QStringLiteral("Gravar"), this);
    btGrava->setObjectName(QStringLiteral("btGrava"));
    btGrava->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *v = new QVBoxLayout(this);
    // forcada changes only the wording. Cancelling stays possible, and the log-in window answers
    // it with a Logoff.
    if (forcada)
        v->addWidget(new QLabel(QStringLiteral("Sua senha é temporária: escolha uma nova senha."), this));
    auto *f = new QFormLayout;
    f->addRow(forcada ? QStringLiteral("Senha temporária:") : QStringLiteral("Senha atual:"), EditAtual);
    f->addRow(QStringLiteral("Nova senha:"), EditNova);
    f->addRow(QStringLiteral("Confirme a nova senha:"), EditConfirma);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btGrava);
    h->addWidget(btCancel);
    v->addLayout(h);
    connect(btGrava, &QPushButton::clicked, this, &TfrmTrocaSenha::btGravaClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTrocaSenha::btGravaClick()
{
    QString erro;
    bool ok = false;
    try {
        // An exception leaves ok false and fills erro, so it ends in the same warning as a
        // refusal.
        ok = FControle->TrocarSenha(EditAtual->text(), EditNova->text(), EditConfirma->text(), &erro);
    } catch (const std::exception &e) {
        erro = QStringLiteral("Erro ao gravar a senha.\r") + QString::fromUtf8(e.what());
    }
    // The dialog stays open with its fields untouched, so that the operator can correct them or
    // repeat the same change.
    if (!ok) {
        Aviso(erro, ui::MbIconWarning);
        return;
    }
    Aviso(QStringLiteral("Senha alterada com sucesso."), ui::MbIconInformation);
    accept();
}

} // namespace acesso
