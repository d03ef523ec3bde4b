/*
 * Gets a company's data from the tax authority's page with a code the operator reads from a
 * picture. The caller sets the CNPJ first; showing the dialog starts Timer1, which fetches the
 * picture through CarregarCaptcha, and SalvarClick sends the code and copies the answer into
 * FDados before accept. Dados is thus meaningful only after acceptance. CarregarCaptcha is a free
 * function because the CPF dialog loads its picture with it too.
 */
#include "uFrmConsultaCnpj.h"

#include "PaginaReceita.h"
#include "Prompt.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Throws before touching either widget, so a failed load leaves the old picture and the typed text
// in place. Callers must catch, as both dialogs do.
void CarregarCaptcha(br::PaginaReceita &aPagina, QLabel *aImagem, QLineEdit *aCodigo)
{
    QPixmap p;
    if (!p.loadFromData(aPagina.Captcha(), "PNG"))
        throw std::runtime_error("A imagem do captcha não pôde ser lida.");
    aImagem->setPixmap(p);
    aCodigo->clear();
    aCodigo->setFocus();
}

TfrmConsultaCnpj::TfrmConsultaCnpj(br::PaginaReceita &aPagina, QWidget *parent) : QDialog(parent), FPagina(aPagina)
{
    setObjectName(QStringLiteral("frmConsultaCnpj"));
    setWindowTitle(QStringLiteral("Consulta de CNPJ"));
    imgCaptcha = new QLabel(this);
    imgCaptcha->setObjectName(QStringLiteral("imgCaptcha"));
    imgCaptcha->setAlignment(Qt::AlignCenter);
    imgCaptcha->setScaledContents(true);
    lblAtualizarCaptcha = new QPushButton(QStringLiteral("Atualizar Captcha"), this);
    lblAtualizarCaptcha->setObjectName(QStringLiteral("lblAtualizarCaptcha"));
    lblAtualizarCaptcha->setFlat(true);
    auto *rotulo = new QLabel(QStringLiteral("Digite o Captcha"), this);
    edtCaptcha = new QLineEdit(this);
    edtCaptcha->setObjectName(QStringLiteral("edtCaptcha"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setToolTip(QStringLiteral("Salvar e Sair"));
    btnSalvar->setAutoDefault(false);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setToolTip(QStringLiteral("Sair da lista"));
    btnSair->setAutoDefault(false);
    // Fires once, 100 ms after each show, so the window can appear before the picture is fetched.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);

    auto *l = new QVBoxLayout(this);
    l->addWidget(imgCaptcha);
    l->addWidget(lblAtualizarCaptcha);
    l->addWidget(rotulo);
    l->addWidget(edtCaptcha);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnSalvar);
    b->addWidget(btnSair);
    l->addLayout(b);
    // The size is frozen before any picture is loaded; the label then scales the picture instead
    // of the window growing. Each side is the larger of the two: a hint of 350 x 200 gives 350 x
    // 240.
    setFixedSize(sizeHint().expandedTo(QSize(320, 240)));

    // Turns a member function into a slot that shows its exceptions. The inner lambda copies the
    // pointer acao, since it runs long after the constructor's locals are gone.
    auto protegido = [this](void (TfrmConsultaCnpj::*acao)()) {
        return [this, acao] {
            try {
                (this->*acao)();
            } catch (const std::exception &e) {
                // The dialog stays open for another try.
                ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
            }
        };
    };
    connect(Timer1, &QTimer::timeout, this, protegido(&TfrmConsultaCnpj::AtualizarCaptcha));
    connect(lblAtualizarCaptcha, &QPushButton::clicked, this, protegido(&TfrmConsultaCnpj::AtualizarCaptcha));
    connect(edtCaptcha, &QLineEdit::returnPressed, this, protegido(&TfrmConsultaCnpj::SalvarClick));
    connect(btnSalvar, &QPushButton::clicked, this, protegido(&TfrmConsultaCnpj::SalvarClick));
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConsultaCnpj::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Timer1->start();
}

void TfrmConsultaCnpj::AtualizarCaptcha()
{
    CarregarCaptcha(FPagina, imgCaptcha, edtCaptcha);
}

void TfrmConsultaCnpj::SalvarClick()
{
    if (edtCaptcha->text().trimmed().isEmpty())
        return;
    // A false answer keeps the dialog open with the same picture; an exception leaves through the
    // wrapper made in the constructor. In both cases FDados is untouched.
    if (!FPagina.ConsultaCnpj(FCNPJ, edtCaptcha->text(), true)) {
        ExibirMensagem(QStringLiteral("É necessário digitar o captcha."), windowTitle(), ui::MbIconInformation);
        edtCaptcha->setFocus();
        return;
    }
    const auto &p = FPagina.Dados();
    // Clears an earlier answer first, because the page fills only part of the structure; the
    // members not assigned below stay as Reset leaves them.
    FDados.Reset();
    FDados.Situacao = p.value(QStringLiteral("Situacao"));
    FDados.Tipo = p.value(QStringLiteral("EmpresaTipo"));
    FDados.Porte = p.value(QStringLiteral("Porte"));
    FDados.RazaoSocial = p.value(QStringLiteral("RazaoSocial"));
    FDados.NomeFantasia = p.value(QStringLiteral("Fantasia"));
    FDados.Uf = p.value(QStringLiteral("UF"));
    FDados.Municipio = p.value(QStringLiteral("Cidade"));
    FDados.Bairro = p.value(QStringLiteral("Bairro"));
    FDados.Logradouro = p.value(QStringLiteral("Endereco"));
    FDados.Numero = p.value(QStringLiteral("Numero"));
    FDados.Complemento = p.value(QStringLiteral("Complemento"));
    FDados.Cep = p.value(QStringLiteral("CEP"));
    FDados.Telefone = p.value(QStringLiteral("Telefone"));
    FDados.Email = p.value(QStringLiteral("EndEletronico"));
    // A text that does not fit the pattern, an empty one included, gives an invalid QDate.
    FDados.Abertura = QDate::fromString(p.value(QStringLiteral("Abertura")), QStringLiteral("dd/MM/yyyy"));
    accept();
}
