#include "UfrmDespachante.h"

#include "Connection.h"
#include "EditEx.h"
#include "Prompt.h"
#include "UCodigoBarras.h"
#include "UMensagem.h"

#include <QDialogButtonBox>
#include <QFormLayout>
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
    rbDespachante->setChecked(true);
    l->addWidget(rbDespachante);
    l->addWidget(rbEmail);
    pgEnvio = new QStackedWidget(this);
    auto *pgDespachante = new QWidget(pgEnvio);
    auto *fd = new QFormLayout(pgDespachante);
    edtCodigo = new TEditEx(pgDespachante);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtNome = new TEditEx(pgDespachante);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setReadOnly(true);
    fd->addRow(QStringLiteral("Código"), edtCodigo);
    fd->addRow(QStringLiteral("Nome"), edtNome);
    auto *pgEmail = new QWidget(pgEnvio);
    auto *fe = new QFormLayout(pgEmail);
    edtEmail = new TEditEx(pgEmail);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    fe->addRow(QStringLiteral("Denstinatário"), edtEmail);
    pgEnvio->addWidget(pgDespachante);
    pgEnvio->addWidget(pgEmail);
    l->addWidget(pgEnvio);
    connect(rbEmail, &QRadioButton::toggled, this, [this](bool on) { pgEnvio->setCurrentIndex(on ? 1 : 0); });
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(edtCodigo, &QLineEdit::returnPressed, this, [this] { LerCracha(); });
    connect(edtEmail, &QLineEdit::returnPressed, this, [this] { LerCracha(); });
    l->addWidget(botoes);
}

bool TfrmDespachante::LerCracha()
{
    const TCodigoLido c = LerCodigoBarras(edtCodigo->text(), {codigo::Despachante});
    if (c.Tipo.isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe o código de barras de um despachante."), windowTitle(), ui::MbIconError);
        return false;
    }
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
    return true;
}

void TfrmDespachante::btnOkClick()
{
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
