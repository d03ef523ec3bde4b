#include "UAplicacao.h"

#include "DataSet.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

void MostrarErro(const std::exception &e, const QString &aLegenda)
{
    if (dynamic_cast<const data::AbortError *>(&e))
        return;
    QString legenda = aLegenda;
    if (legenda.isEmpty())
        if (QWidget *janela = QApplication::activeWindow())
            legenda = janela->windowTitle();
    ExibirMensagem(MensagemErro(e), legenda.isEmpty() ? QStringLiteral("Erro") : legenda, ui::MbIconError);
}

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
}

namespace
{

// A click outside an open list (a combo's, a calendar) closes the list and,
// on this platform, reaches nothing else: a button clicked that way is
// clicked once the list is gone, so that "Salvar" saves at the first click.
void ClicarForaDaLista(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return;
    QWidget *lista = QApplication::activePopupWidget();
    auto *w = qobject_cast<QWidget *>(receiver);
    auto *e = static_cast<QMouseEvent *>(event);
    if (!lista || !w || w->window() != lista || e->button() != Qt::LeftButton)
        return;
    const QPoint ponto = e->globalPosition().toPoint();
    if (lista->geometry().contains(ponto))
        return;
    auto *botao = qobject_cast<QAbstractButton *>(QApplication::widgetAt(ponto));
    if (!botao || botao->window() == lista)
        return;
    QTimer::singleShot(0, botao, [botao] {
        if (!QApplication::activePopupWidget() && botao->isEnabled() && botao->isVisible())
            botao->click();
    });
}

} // namespace

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        ClicarForaDaLista(receiver, event);
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        MostrarErro(e);
    } catch (...) {
        ExibirMensagem(QStringLiteral("Erro desconhecido."), QStringLiteral("Erro"), ui::MbIconError);
    }
    return true;
}
