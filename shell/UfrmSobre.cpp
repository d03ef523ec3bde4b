/*
 * Shows a small fixed box whose frame, picture and captions are built once in the constructor,
 * while the company and the version are read anew at each show through showEvent and FormShow. The
 * picture is drawn in code, so no image file is needed. "Versões" opens the release notes on top
 * and returns here when they are closed.
 */
#include "UfrmSobre.h"

#include "EditEx.h"
#include "UGlobais.h"
#include "UfrmVersoes.h"
#include "VersionInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The system's picture: its initial on the office blue.
QPixmap Figura()
{
    // The square of 125 is centred in the picture: (249 - 125) / 2 = 62 from the left and (162 -
    // 125) / 2 = 18, rounded down, from the top. A new size needs both offsets worked out again.
    QPixmap p(249, 162);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1f, 0x4e, 0x79));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(62, 18, 125, 125), 18, 18);
    // Text is drawn with the pen, which was switched off to give the square no outline; without
    // this line the letter would not appear.
    g.setPen(Qt::white);
    g.setFont(QFont(QStringLiteral("Arial"), 64, QFont::Bold));
    g.drawText(QRectF(62, 18, 125, 125), Qt::AlignCenter, QStringLiteral("V"));
    return p;
}

} // namespace

TfrmSobre::TfrmSobre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    // The title bar has no close button, which leaves "Sair" and the Esc key that QDialog handles
    // itself.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(361, 341);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    // Goes with the white palette above, so that the window colour is really painted behind the
    // labels.
    setAutoFillBackground(true);

    auto *l = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Figura());
    Image1->setAlignment(Qt::AlignCenter);
    l->addWidget(Image1);
    lblSistema = new QLabel(QStringLiteral("Vestrel"), this);
    lblSistema->setObjectName(QStringLiteral("lblSistema"));
    lblSistema->setAlignment(Qt::AlignCenter);
    lblSistema->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    l->addWidget(lblSistema);
    edtEmpresa = new TEditEx(this);
    edtEmpresa->setObjectName(QStringLiteral("edtEmpresa"));
    edtEmpresa->SetReadOnlyEx(true);
    l->addWidget(edtEmpresa);
    auto *versao = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("Versão Atual: "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lbVersao = new QLabel(this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versao->addWidget(Label3);
    versao->addWidget(lbVersao, 1);
    l->addLayout(versao);
    l->addStretch();
    auto *barra = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Versões"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Sair da lista"));
    BtnOk = new QPushButton(QStringLiteral("Sair"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setToolTip(QStringLiteral("Sair da lista"));
    barra->addWidget(BitBtn1);
    barra->addStretch();
    barra->addWidget(BtnOk);
    l->addLayout(barra);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSobre::BitBtn1Click);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmSobre::BtnOkClick);
}

void TfrmSobre::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmSobre::FormShow()
{
    // Read here and not in the constructor, so a box built before the company data was loaded
    // still shows it when opened.
    edtEmpresa->setText(Empresa.RazaoSocial);
    lbVersao->setText(os::FileVersion());
}

void TfrmSobre::BitBtn1Click()
{
    // A local object is enough because exec() returns only after the window is closed; it is
    // destroyed right after.
    TfrmVersoes versoes;
    versoes.exec();
}

void TfrmSobre::BtnOkClick()
{
    // Closing a QDialog rejects it, so a caller that used exec() gets Rejected, which here means
    // nothing more than closed.
    close();
}
