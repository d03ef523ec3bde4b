#include "UfrmMensagemTime.h"

#include "uHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

QLabel *Picture(QWidget *parent, const char *name, const QPixmap &pixmap)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(pixmap);
    l->setFixedSize(pixmap.size());
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The assistant's portraits stand as tall pictures of the matching standard icon.
QPixmap Portrait(QStyle::StandardPixmap icon)
{
    QPixmap canvas(128, 256);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawPixmap(16, 64, QApplication::style()->standardIcon(icon).pixmap(96, 96));
    return canvas;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFixedSize(98, 29);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QWidget *Bar(QWidget *parent, const char *name, std::initializer_list<QPushButton *> buttons)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(name));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (QPushButton *b : buttons) {
        b->setParent(bar);
        row->addWidget(b);
    }
    return bar;
}

} // namespace

TfrmMensagemTime::TfrmMensagemTime(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMensagemTime"));
    setMinimumSize(200, 140);

    lMensagem = new QLabel(this);
    lMensagem->setObjectName(QStringLiteral("lMensagem"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    lMensagem->setFont(font);
    lMensagem->setTextFormat(Qt::PlainText);

    m_pictures = new QWidget(this);
    auto *pictureColumn = new QVBoxLayout(m_pictures);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    QStyle *style = QApplication::style();
    imgAviso = Picture(m_pictures, "imgAviso", style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    imgPergunta = Picture(m_pictures, "imgPergunta", style->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(64, 64));
    imgPelumiCheck = Picture(m_pictures, "imgPelumiCheck", Portrait(QStyle::SP_DialogApplyButton));
    imgPelumiAlerta = Picture(m_pictures, "imgPelumiAlerta", Portrait(QStyle::SP_MessageBoxWarning));
    imgPelumiAnota = Picture(m_pictures, "imgPelumiAnota", Portrait(QStyle::SP_FileDialogDetailedView));
    imgPelumiBlock = Picture(m_pictures, "imgPelumiBlock", Portrait(QStyle::SP_BrowserStop));
    imgPelumiSurpresa = Picture(m_pictures, "imgPelumiSurpresa", Portrait(QStyle::SP_MessageBoxInformation));
    imgPelumiConvida = Picture(m_pictures, "imgPelumiConvida", Portrait(QStyle::SP_DialogYesButton));
    imgPelumiAnalisa = Picture(m_pictures, "imgPelumiAnalisa", Portrait(QStyle::SP_FileDialogContentsView));
    for (QLabel *l : {imgAviso, imgPergunta, imgPelumiCheck, imgPelumiAlerta, imgPelumiAnota, imgPelumiBlock,
                      imgPelumiSurpresa, imgPelumiConvida, imgPelumiAnalisa})
        pictureColumn->addWidget(l, 0, Qt::AlignTop | Qt::AlignHCenter);
    pictureColumn->addStretch();

    BtnSair = Button(this, "BtnSair", QStringLiteral("Sair"), QStringLiteral("Sair"));
    BtnCancel = Button(this, "BtnCancel", QStringLiteral("Cancelar"), QStringLiteral("Cancelar e Sair"));
    BtnOk = Button(this, "BtnOk", QStringLiteral("Ok"), QStringLiteral("Salvar e Sair"));
    lcMensagem = Bar(this, "lcMensagem", {BtnSair});
    lcPergunta = Bar(this, "lcPergunta", {BtnOk, BtnCancel});

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_pictures, 0, Qt::AlignTop);
    top->addWidget(lMensagem, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(lcMensagem);
    column->addWidget(lcPergunta);

    TimerFechar = new QTimer(this);
    TimerFechar->setObjectName(QStringLiteral("TimerFechar"));
    TimerFechar->setInterval(1000);
    connect(TimerFechar, &QTimer::timeout, this, &TfrmMensagemTime::TimerFecharTimer);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmMensagemTime::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TfrmMensagemTime::BtnCancelClick);
    connect(BtnSair, &QPushButton::clicked, this, &TfrmMensagemTime::BtnSairClick);
}

void TfrmMensagemTime::SetMensagem(const QString &v)
{
    m_mensagem = v;
    lMensagem->setText(QString(v).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

QLabel *TfrmMensagemTime::PictureOf(TTipoPelumi p) const
{
    switch (p) {
    case tpelCheck:
        return imgPelumiCheck;
    case tpelAlerta:
        return imgPelumiAlerta;
    case tpelAnota:
        return imgPelumiAnota;
    case tpelBlock:
        return imgPelumiBlock;
    case tpelSurpresa:
        return imgPelumiSurpresa;
    case tpelConvida:
        return imgPelumiConvida;
    case tpelAnalisa:
        return imgPelumiAnalisa;
    case tpelNenhum:
        break;
    }
    return nullptr;
}

void TfrmMensagemTime::SetCountdownCaptions(int seconds)
{
    BtnOk->setText(QStringLiteral("Ok (%1s)").arg(seconds));
    BtnSair->setText(QStringLiteral("Sair (%1s)").arg(seconds));
}

void TfrmMensagemTime::showEvent(QShowEvent *event)
{
    const bool aviso = m_tipo == tmtAviso || m_tipo == tmtAvisoAutomatico;
    QLabel *character = PictureOf(m_pelumi);

    if (m_monoEspacado) {
        QFont mono = lMensagem->font();
        mono.setFamily(QStringLiteral("Courier New"));
        mono.setStyleHint(QFont::Monospace);
        lMensagem->setFont(mono);
    }
    // Beside a portrait the text wraps in a fixed column, centred vertically.
    lMensagem->setWordWrap(character != nullptr);
    if (character)
        lMensagem->setFixedWidth(219);
    lMensagem->setAlignment(Qt::AlignLeft | (character ? Qt::AlignVCenter : Qt::AlignTop));

    imgAviso->setVisible(aviso && !character);
    imgPergunta->setVisible(!aviso && !character);
    for (QLabel *l : {imgPelumiCheck, imgPelumiAlerta, imgPelumiAnota, imgPelumiBlock, imgPelumiSurpresa,
                      imgPelumiConvida, imgPelumiAnalisa})
        l->setVisible(l == character);

    m_contador = 0;
    if (m_intervalo != 0) {
        TimerFechar->start();
        if (m_tipo == tmtAviso)
            BtnSair->setEnabled(false);
        if (m_tipo == tmtPergunta)
            BtnOk->setEnabled(false);
        SetCountdownCaptions(m_intervalo);
        BtnCancel->setEnabled(!m_bloquearTudo);
    }
    lcMensagem->setVisible(aviso);
    lcPergunta->setVisible(!aviso);
    adjustSize();

    switch (m_tipo) {
    case tmtPergunta:
        TControleHelper::SetFocusSeguro(BtnCancel);
        break;
    case tmtPerguntaAutomatico:
        TControleHelper::SetFocusSeguro(BtnOk);
        break;
    case tmtAvisoAutomatico:
        TControleHelper::SetFocusSeguro(BtnSair);
        break;
    case tmtAviso:
        break;
    }
    QDialog::showEvent(event);
}

void TfrmMensagemTime::TimerFecharTimer()
{
    if (m_intervalo == 0)
        return;
    ++m_contador;
    if (m_contador % m_intervalo != 0) {
        SetCountdownCaptions(m_intervalo - m_contador);
        return;
    }
    TimerFechar->stop();
    if (m_tipo == tmtPerguntaAutomatico) {
        BtnOk->click();
    } else if (m_tipo == tmtAvisoAutomatico) {
        BtnSair->click();
    } else {
        BtnSair->setEnabled(true);
        BtnOk->setEnabled(true);
        BtnCancel->setEnabled(true);
        BtnSair->setText(QStringLiteral("Sair"));
        BtnOk->setText(QStringLiteral("Ok"));
        TControleHelper::SetFocusSeguro(lcPergunta->isHidden() ? BtnSair : BtnOk);
    }
}

void TfrmMensagemTime::BtnOkClick()
{
    if (BtnOk->isEnabled())
        done(mrOk);
}

void TfrmMensagemTime::BtnCancelClick()
{
    if (BtnCancel->isEnabled())
        done(mrCancel);
}

void TfrmMensagemTime::BtnSairClick()
{
    if (!BtnSair->isEnabled())
        return;
    TimerFechar->stop();
    done(mrCancel);
}

void TfrmMensagemTime::done(int r)
{
    TimerFechar->stop();
    QDialog::done(r);
}

void TfrmMensagemTime::keyPressEvent(QKeyEvent *event)
{
    const bool pergunta = m_tipo == tmtPergunta || m_tipo == tmtPerguntaAutomatico;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (pergunta ? BtnOk : BtnSair)->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        (pergunta ? BtnCancel : BtnSair)->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmMensagemTime::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
