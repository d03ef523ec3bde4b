/*
 * Shows one notice of a borrowed list at a time and writes each "Lido" to the database before the
 * list changes. ListaComunicados and ComunicadoBLL must be set before the dialog is shown, because
 * showEvent resets the position and draws the first notice. Index selects the notice, QtdeLidos
 * counts those marked during this showing, and Exibir brings the text and buttons into line with
 * both list and position.
 */
#include "uFrmExibirComunicados.h"

#include "MemoEx.h"
#include "UFuncoesBD.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "uComunicados.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Without a parent, the window that holds the MDI area is used, if there is one.
TfrmExibirComunicados::TfrmExibirComunicados(QWidget *parent)
    : QDialog(parent ? parent : (MDI && MDI->FormPai() ? MDI->FormPai()->window() : nullptr))
{
    setObjectName(QStringLiteral("frmExibirComunicados"));
    setWindowTitle(QStringLiteral("Comunicados"));
    Memo1 = new TMemoEx(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPixelSize(15);
    Memo1->setFont(fixa);

    auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        // Qt makes dialog buttons auto-default; turned off so that Enter pressed elsewhere in the
        // window does not mark a notice read.
        b->setAutoDefault(false);
        return b;
    };
    btnAnterior = botao("btnAnterior", QStringLiteral("Anterior"), QStringLiteral("Exibe o comunicado anterior"));
    btnLido = botao("btnLido", QStringLiteral("Lido"), QStringLiteral("Marca o comunicado como lido"));
    btnSair = botao("btnSair", QStringLiteral("Sair"), QStringLiteral("Fecha a tela sem ler os comunicados"));
    btnProximo = botao("btnProximo", QStringLiteral("Próximo"), QStringLiteral("Exibe o próximo comunicado"));
    auto *barra = new QHBoxLayout;
    barra->addWidget(btnAnterior);
    barra->addStretch(1);
    barra->addWidget(btnLido);
    barra->addWidget(btnSair);
    barra->addWidget(btnProximo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(barra);
    resize(544, 272);

    connect(btnAnterior, &QPushButton::clicked, this, &TfrmExibirComunicados::btnAnteriorClick);
    connect(btnProximo, &QPushButton::clicked, this, &TfrmExibirComunicados::btnProximoClick);
    connect(btnLido, &QPushButton::clicked, this, [this] {
        // An exception must not escape into Qt's event loop. If the write fails, the message
        // appears and the notice stays unread and on screen.
        try {
            btnLidoClick();
        } catch (const std::exception &e) {
            ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
        }
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExibirComunicados::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Both points are in screen coordinates: a parent at (100, 100) of 1000 x 800 has its centre
    // at (599, 499), and this dialog of 544 x 272 moves to (328, 364).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    Index = 0;
    // Starting from zero fits a list that holds unread notices alone, as NaoLidos returns it.
    QtdeLidos = 0;
    Exibir();
}

void TfrmExibirComunicados::Exibir()
{
    const int total = ListaComunicados ? ListaComunicados->Count() : 0;
    if (total == 0)
        return;
    const TComunicado *atual = ListaComunicados->Objects(Index);
    btnAnterior->setEnabled(Index > 0);
    btnProximo->setEnabled(Index < total - 1);
    // Disabled for a notice already read, so paging back cannot count it twice in QtdeLidos.
    btnLido->setEnabled(!atual->Lido());
    Memo1->setPlainText(atual->Mensagem.join(QLatin1Char('\n')));
}

void TfrmExibirComunicados::btnAnteriorClick()
{
    if (Index > 0)
        --Index;
    Exibir();
}

void TfrmExibirComunicados::btnProximoClick()
{
    if (ListaComunicados && Index < ListaComunicados->Count() - 1)
        ++Index;
    Exibir();
}

// The order matters: the database is written first, and the local mark is set before moving on,
// because on the last notice the position stays and Exibir must see it as read.
void TfrmExibirComunicados::btnLidoClick()
{
    TComunicado *atual = ListaComunicados->Objects(Index);
    ComunicadoBLL->MarcarComoLidoEConfirmar(atual->ID);
    atual->DataLeitura = QDateTime::currentDateTime();
    btnProximoClick();
    // Compares the number marked, not the position: marking the last of three first gives 1 of 3
    // and the viewer stays open.
    if (++QtdeLidos == ListaComunicados->Count())
        accept();
}
