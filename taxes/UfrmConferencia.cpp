#include "UfrmConferencia.h"

#include "UEstacaoProtocolo.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConferencia::TfrmConferencia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConferencia"));
    setWindowTitle(QStringLiteral("Confirmação"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Deseja confirmar a ação?"), this));
    auto *grupo = new QGroupBox(QStringLiteral(" Observações"), this);
    auto *g = new QVBoxLayout(grupo);
    mmObs = new QPlainTextEdit(grupo);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    // Tab leaves the note for "Sim", where Enter confirms.
    mmObs->setTabChangesFocus(true);
    g->addWidget(mmObs);
    l->addWidget(grupo);
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *sim = botoes->addButton(QStringLiteral("Sim"), QDialogButtonBox::AcceptRole);
    sim->setObjectName(QStringLiteral("btnSim"));
    botoes->addButton(QStringLiteral("Não"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnNao"));
    sim->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
    // The note first: a scan typed here by mistake shows in it, and is not
    // lost on a button that Enter would then press.
    mmObs->setFocus();
}

QString TfrmConferencia::Observacao() const
{
    return ObservacaoDaEstacao(mmObs->toPlainText());
}
