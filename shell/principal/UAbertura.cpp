/*
 * Builds the whole opening window in the constructor: a framed white panel with a gradient banner,
 * two contact lines and a status line at the bottom. Nothing here shows the window or changes the
 * status later; that is done from outside through the public Label1. Each widget hangs from a Qt
 * parent, so destroying the window frees them all.
 */
#include "UAbertura.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// Stays null until other code assigns it; the constructor does not store itself here.
TfrmAbertura *frmAbertura = nullptr;

TfrmAbertura::TfrmAbertura(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbertura"));
    setFixedSize(748, 478);
    QFont tahoma(QStringLiteral("Tahoma"));
    setFont(tahoma);
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setLineWidth(3);
    // QLabel derives from QFrame, so without the #Panel1 selector the white background would reach
    // the labels too.
    painel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: white; }"));
    auto *fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(painel);

    Image1 = new QLabel(painel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(718, 366);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, "
                                         "stop:1 #2e86c1); color: white;"));
    Image1->setText(QStringLiteral("<div style='font-size:44px; font-weight:bold'>Larvanto</div>"
                                   "<div style='font-size:18px'>Gestão de escritório contábil</div>"));
    auto *v = new QVBoxLayout(painel);
    // 718 of picture, 24 of side margins and 6 of frame add up to the fixed width of 748.
    v->setContentsMargins(12, 12, 12, 6);
    v->addWidget(Image1, 0, Qt::AlignHCenter);
    QFont contato(QStringLiteral("Monospace"));
    contato.setStyleHint(QFont::Monospace);
    contato.setBold(true);
    contato.setPixelSize(21);
    for (const char *linha : {"Suporte técnico", "suporte@escritorio.local"}) {
        auto *l = new QLabel(QString::fromUtf8(linha), painel);
        l->setFont(contato);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    v->addStretch();
    // Until the start-up writes its first step, a status of its own rather than a placeholder.
    Label1 = new QLabel(QStringLiteral("Iniciando"), painel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont status(QStringLiteral("Tahoma"));
    status.setPixelSize(16);
    Label1->setFont(status);
    v->addWidget(Label1);

    // Without a screen the position is left alone. rect() already has its final size here because
    // setFixedSize ran first.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}
