/*
 * Asks how a delivery ended and what was noted about it. The constructor builds a group of
 * outcomes, a memo and the OK and Cancelar buttons, and OK accepts the dialog. Nothing is stored
 * here: Saida() and Observacao() take their values straight from the widgets, so the caller reads
 * them from the dialog while it still exists.
 */
#include "UfrmRetorno.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRetorno::TfrmRetorno(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRetorno"));
    setWindowTitle(QStringLiteral("Retorno"));
    auto *l = new QVBoxLayout(this);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Retorno"), this);
    auto *t = new QVBoxLayout(tipo);
    rgTipo = new QButtonGroup(this);
    const QString textos[] = {QStringLiteral("Entregue"), QStringLiteral("Recusado"), QStringLiteral("Fechado"),
                              QStringLiteral("Não Encontrado")};
    // The position in textos becomes the button's id and Saida() casts that id to TRetorno, so the
    // captions must keep the order of the enum's values: "Fechado" is id 2 and comes back as
    // TRetorno(2).
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(textos[i], tipo);
        rgTipo->addButton(r, i);
        t->addWidget(r);
    }
    rgTipo->button(0)->setChecked(true);
    l->addWidget(tipo);
    auto *obs = new QGroupBox(QStringLiteral(" Observações"), this);
    auto *o = new QVBoxLayout(obs);
    mmObs = new QPlainTextEdit(obs);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setTabChangesFocus(true);
    o->addWidget(mmObs);
    l->addWidget(obs);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
}

void TfrmRetorno::keyPressEvent(QKeyEvent *e)
{
    // Enter anywhere but in the memo confirms.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !mmObs->hasFocus()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TRetorno TfrmRetorno::Saida() const
{
    // checkedId() is -1 when no button is checked; max turns that into 0, the outcome the
    // constructor preselects.
    return TRetorno(std::max(0, rgTipo->checkedId()));
}

QString TfrmRetorno::Observacao() const
{
    return ObservacaoDaEstacao(mmObs->toPlainText());
}
