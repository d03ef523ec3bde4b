/*
 * Asks how a protocol leaves the office: with a dispatcher identified by a badge, or by e-mail.
 * Two radio buttons choose the page of a stacked widget, and both pages share one "Ok". On the
 * badge page the typed code is decoded to an operator id, which a query must confirm before
 * fDespachante and the name are filled. An event filter catches Enter in the input fields, so a
 * scanner that ends its code with Enter reads the badge without closing the dialog.
 */
#include "UfrmDespachante.h"

#include "Connection.h"
#include "EditEx.h"
#include "Prompt.h"
#include "UCodigoBarras.h"
#include "UMensagem.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmDespachante::TfrmDespachante(data::Connection &Conexao, QWidget *parent) : QDialog(parent), FConexao(Conexao)
{
    setObjectName(QStringLiteral("frmDespachante"));
    setWindowTitle(QStringLiteral("Forma de Envio"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Informe a forma de Envio"), this));
    rbDespachante = new QRadioButton(QStringLiteral("Despachante"), this);
    rbDespachante->setObjectName(QStringLiteral("rbDespachante"));
    rbEmail = new QRadioButton(QStringLiteral("Email"), this);
    rbEmail->setObjectName(QStringLiteral("rbEmail"));
    // Set before the toggled connection exists; it agrees with the stacked widget, which starts on
    // its first page.
    rbDespachante->setChecked(true);
    l->addWidget(rbDespachante);
    l->addWidget(rbEmail);
    pgEnvio = new QStackedWidget(this);
    auto *pgDespachante = new QWidget(pgEnvio);
    auto *fd = new QFormLayout(pgDespachante);
    // What the badge is and where it comes from: the program reads badges but
    // prints none, and the step goes under the dispatcher's name.
    lblCracha =
        new QLabel(QStringLiteral("Leia o crachá do despachante ou digite o código dele: \"004\" seguido do "
                                  "\"Cód. Operador\" de quem leva o protocolo (Acesso > Operadores por "
                                  "Setor): 00412 para o operador 12. O sistema não imprime crachás: o escritório "
                                  "os imprime à parte, com esse código em barras. O envio fica registrado "
                                  "em nome do despachante."),
                   pgDespachante);
    lblCracha->setObjectName(QStringLiteral("lblCracha"));
    lblCracha->setWordWrap(true);
    fd->addRow(lblCracha);
    edtCodigo = new TEditEx(pgDespachante);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtNome = new TEditEx(pgDespachante);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    // The name is filled from the database by LerCracha, so that it matches the id and is not
    // something typed.
    edtNome->setReadOnly(true);
    fd->addRow(QStringLiteral("Código"), edtCodigo);
    fd->addRow(QStringLiteral("Nome"), edtNome);
    auto *pgEmail = new QWidget(pgEnvio);
    auto *fe = new QFormLayout(pgEmail);
    edtEmail = new TEditEx(pgEmail);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    fe->addRow(QStringLiteral("Denstinatário"), edtEmail);
    // The order of these two calls fixes the page numbers used below: 0 for the dispatcher, 1 for
    // the e-mail.
    pgEnvio->addWidget(pgDespachante);
    pgEnvio->addWidget(pgEmail);
    l->addWidget(pgEnvio);
    // One connection covers both buttons: radio buttons under the same parent exclude each other,
    // so choosing the dispatcher also toggles rbEmail, to off.
    connect(rbEmail, &QRadioButton::toggled, this, [this](bool on) { pgEnvio->setCurrentIndex(on ? 1 : 0); });
    auto *botoes = new QDialogButtonBox(this);
    // ActionRole does not make the button box emit accepted, so the dialog closes only if
    // btnOkClick calls accept().
    btnOk = botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::ActionRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancelar"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    edtCodigo->installEventFilter(this);
    edtEmail->installEventFilter(this);
    l->addWidget(botoes);
}

void TfrmDespachante::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The last badge is offered selected: Enter takes it, a scan replaces it.
    edtCodigo->setFocus();
    edtCodigo->selectAll();
}

bool TfrmDespachante::eventFilter(QObject *o, QEvent *e)
{
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; both must be taken,
    // or one of them would reach the dialog's default button.
    if (e->type() == QEvent::KeyPress && (o == edtCodigo || o == edtEmail)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Read here, not passed on to a button: once read the focus is on
            // "Ok", where the next Enter sends. The recipient needs no reading.
            if (o == edtEmail)
                btnOk->setFocus();
            else
                LerCracha();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Two checks in turn: the text must decode as a dispatcher code, then the id must belong to an
// operator of tipo 'U' with status 0. With the label's sample, 00412, the operator looked up is
// 12. Each failure shows its own message and returns false.
bool TfrmDespachante::LerCracha()
{
    const TCodigoLido c = LerCodigoBarras(edtCodigo->text(), {codigo::Despachante});
    if (c.Tipo.isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe o código de barras de um despachante."), windowTitle(), ui::MbIconError);
        return false;
    }
    // An id that is not positive skips the query and yields empty rows, so it ends in the same
    // "not found" message.
    const data::Rows r =
        c.Id > 0 ? FConexao.Query(QStringLiteral("SELECT idOperador, nomeExibicao FROM acesso_operadores WHERE "
                                                 "idOperador = %1 AND tipo = 'U' AND status = 0")
                                      .arg(c.Id))
                 : data::Rows{};
    if (r.IsEmpty()) {
        ExibirMensagem(QStringLiteral("Não despachante foi encontrado com esse código"), windowTitle(),
                       ui::MbIconError);
        return false;
    }
    fDespachante = r.Data[0][0].toInt();
    edtNome->setText(r.Data[0][1].toString());
    btnOk->setFocus();
    return true;
}

void TfrmDespachante::btnOkClick()
{
    // An e-mail needs no operator, so the badge is not read on this path.
    if (rbEmail->isChecked()) {
        accept();
        return;
    }
    LerCracha();
    if (fDespachante <= 0) {
        ExibirMensagem(QStringLiteral("Selecione um despachante."), windowTitle(), ui::MbIconError);
        edtCodigo->setFocus();
        return;
    }
    accept();
}
