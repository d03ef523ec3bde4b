/*
 * Takes an event kind and a remark and hands both to Registrar, the function that writes the
 * event. The constructor sets a default writer for the given connection and request, which the
 * caller may replace before showing the dialog. "Ok" keeps the writer's answer in Aviso and
 * accepts; an exception from the writer skips the accept.
 */
#include "UfrmRequerimentoStatus.h"

#include "RadioGroupEX.h"
#include "UMensagem.h"
#include "URequerimentos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRequerimentoStatus::TfrmRequerimentoStatus(QWidget *parent, data::Connection &Conexao, qint64 IdRequerimento)
    : QDialog(parent)
{
    // The connection is captured by reference, so it must outlive the dialog; the id is copied.
    Registrar = [&Conexao, IdRequerimento](int Tipo, const QString &Descricao) {
        return RegistrarEventoRequerimento(Conexao, nullptr, IdRequerimento, Tipo, Descricao);
    };
    setWindowTitle(QStringLiteral("Status do Requerimento"));
    rgStatus = new TRadioGroupEx(this);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->setTitle(QStringLiteral("Tipo de Retorno"));
    for (const char *item : {"Criado", "Entregue", "Transferido", "Devolvido", "Andamento", "Cancelado"})
        rgStatus->AddItem(QString::fromLatin1(item));
    rgStatus->SetItemIndex(0);
    mmObservacoes = new QPlainTextEdit(this);
    mmObservacoes->setObjectName(QStringLiteral("mmObservacoes"));
    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(rgStatus);
    l->addWidget(new QLabel(QStringLiteral(" Observações"), this));
    l->addWidget(mmObservacoes, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    l->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRequerimentoStatus::BtnOkClick()
{
    const int indice = rgStatus->ItemIndex();
    // Index 0 is "Criado", preselected, so pressing "Ok" without choosing writes nothing. The
    // other entries are passed as index plus one: "Entregue" (1) goes as 2, "Cancelado" (5) as 6.
    if (indice <= 0) {
        ExibirMensagem(QStringLiteral("Status não disponível"), windowTitle(), ui::MbIconInformation);
        return;
    }
    Aviso = Registrar(indice + 1, mmObservacoes->toPlainText());
    accept();
}
