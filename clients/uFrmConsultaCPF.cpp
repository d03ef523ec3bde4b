/*
 * Asks the page held by FPagina for a person's data. The caller gives the CPF with SetCPF before
 * the dialog runs; showing it fetches a picture, and ConsultarClick checks both inputs, sends them
 * and fills FDados just before accept. Dados is therefore worth reading only after the dialog was
 * accepted. Calls to the page go through Proteger, so an exception becomes an error box and the
 * dialog stays open for another try.
 */
#include "uFrmConsultaCPF.h"

#include "DateEditEx.h"
#include "PaginaReceita.h"
#include "Prompt.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"
#include "uFrmConsultaCnpj.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConsultaCPF::TfrmConsultaCPF(br::PaginaReceita &aPagina, QWidget *parent) : QDialog(parent), FPagina(aPagina)
{
    setObjectName(QStringLiteral("frmConsultaCPF"));
    setWindowTitle(QStringLiteral("Consulta CPF"));
    edtDataNascimento = new TDateEditEx(this);
    edtDataNascimento->setObjectName(QStringLiteral("edtDataNascimento"));
    imgCaptcha = new QLabel(this);
    imgCaptcha->setObjectName(QStringLiteral("imgCaptcha"));
    imgCaptcha->setAlignment(Qt::AlignCenter);
    lblAtualizarCaptcha = new QPushButton(QStringLiteral("Atualizar Captcha"), this);
    lblAtualizarCaptcha->setObjectName(QStringLiteral("lblAtualizarCaptcha"));
    lblAtualizarCaptcha->setFlat(true);
    edtCaptcha = new QLineEdit(this);
    edtCaptcha->setObjectName(QStringLiteral("edtCaptcha"));
    // textEdited fires for the operator's edits and not for setText, so the upper-casing does not
    // call itself again. setText moves the cursor to the end, hence the position saved before and
    // put back after; without it, typing in the middle of the code would jump.
    connect(edtCaptcha, &QLineEdit::textEdited, edtCaptcha, [this](const QString &t) {
        const int pos = edtCaptcha->cursorPosition();
        edtCaptcha->setText(t.toUpper());
        edtCaptcha->setCursorPosition(pos);
    });
    btnConsultar = new QPushButton(QStringLiteral("Consultar"), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    btnConsultar->setToolTip(QStringLiteral("Salvar e Sair"));
    btnConsultar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar e Sair"));
    btnCancelar->setAutoDefault(false);

    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Data de Nascimento:"), edtDataNascimento);
    l->addLayout(f);
    l->addWidget(imgCaptcha);
    l->addWidget(lblAtualizarCaptcha);
    auto *f2 = new QFormLayout;
    f2->addRow(QStringLiteral("Insira o Captcha:"), edtCaptcha);
    l->addLayout(f2);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnConsultar);
    b->addWidget(btnCancelar);
    l->addLayout(b);

    connect(lblAtualizarCaptcha, &QPushButton::clicked, this, [this] { Proteger([this] { AtualizarCaptcha(); }); });
    connect(btnConsultar, &QPushButton::clicked, this, [this] { ConsultarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns normally after a failure too, so a caller that needs the outcome keeps a flag of its
// own, as ConsultarClick does with achou.
void TfrmConsultaCPF::Proteger(const std::function<void()> &aAcao)
{
    try {
        aAcao();
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

void TfrmConsultaCPF::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Goes before the birth date lines, because loading the picture gives the focus to the code
    // edit; the last setFocus wins and the operator starts at the date.
    Proteger([this] { AtualizarCaptcha(); });
    edtDataNascimento->SetDate(QDate());
    edtDataNascimento->setFocus();
}

void TfrmConsultaCPF::AtualizarCaptcha()
{
    CarregarCaptcha(FPagina, imgCaptcha, edtCaptcha);
}

void TfrmConsultaCPF::ConsultarClick()
{
    const QDate nascimento = edtDataNascimento->Date();
    if (!nascimento.isValid()) {
        ExibirMensagem(QStringLiteral("É necessario digitar a data de nascimento para fazer a consulta."),
                       windowTitle(), ui::MbIconInformation);
        edtDataNascimento->setFocus();
        return;
    }
    if (edtCaptcha->text().trimmed().isEmpty()) {
        ExibirMensagem(QStringLiteral("É necessario digitar o Captcha para fazer a consulta."), windowTitle(),
                       ui::MbIconInformation);
        edtCaptcha->setFocus();
        return;
    }
    // Stays false both when the page finds nothing and when Proteger caught an exception; either
    // way the dialog stays open and a new picture is fetched.
    bool achou = false;
    Proteger([&] {
        achou = FPagina.ConsultaCpf(FCPF, nascimento.toString(QStringLiteral("dd/MM/yyyy")), edtCaptcha->text());
    });
    if (achou) {
        const auto &p = FPagina.Dados();
        // Filled by position: the order here must follow the members of TDadosCPF.
        FDados = {p.value(QStringLiteral("Nome")),
                  p.value(QStringLiteral("Situacao")),
                  p.value(QStringLiteral("Emissao")),
                  p.value(QStringLiteral("CodCtrlControle")),
                  p.value(QStringLiteral("DigitoVerificador")),
                  p.value(QStringLiteral("DataInscricao")),
                  p.value(QStringLiteral("DataNascimento"))};
        accept();
        return;
    }
    // A fresh picture after a refused try: the page takes each one once.
    Proteger([this] { AtualizarCaptcha(); });
}
