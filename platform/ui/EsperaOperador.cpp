#include "EsperaOperador.h"

#include "Prompt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace ui
{

namespace
{

struct Estado {
    std::function<EscritaPendente()> Sonda;
    std::function<void(const EsperaComEscrita &)> Acao;
    quint64 Avisada = 0; // the transaction already reported
    int Permitidas = 0;  // questions asked in the middle of an action
    bool Verificando = false;
    QPointer<QObject> Ganchos;
    // Done when the program waits for the operator, each while its owner lives.
    QList<std::pair<QPointer<const QObject>, std::function<void()>>> AoVoltar;
};

Estado &Atual()
{
    static Estado e;
    return e;
}

QString Nome(const QWidget *w)
{
    const QString titulo = w->windowTitle();
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    return titulo.isEmpty() ? classe : classe + QStringLiteral(" \"") + titulo + QLatin1Char('"');
}

// The window the operator works in: a modal one, else the active child of
// the main window's MDI area, else the active window.
QString JanelaAtual()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return Nome(modal);
    for (QWidget *topo : QApplication::topLevelWidgets()) {
        if (!topo->isVisible())
            continue;
        for (QMdiArea *area : topo->findChildren<QMdiArea *>()) {
            QMdiSubWindow *sub = area->activeSubWindow() ? area->activeSubWindow() : area->currentSubWindow();
            // Without an active one (no window has the focus), the topmost.
            const QList<QMdiSubWindow *> pilha = area->subWindowList(QMdiArea::StackingOrder);
            if (!sub && !pilha.isEmpty())
                sub = pilha.last();
            if (sub && sub->widget())
                return Nome(sub->widget());
        }
    }
    if (QWidget *ativa = QApplication::activeWindow())
        return Nome(ativa);
    return QStringLiteral("(nenhuma janela)");
}

// A modal dialog about to be shown is a wait even when the event loop that
// runs it never blocks (a test answers it at once).
class Ganchos : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show) {
            auto *dialogo = qobject_cast<QDialog *>(objeto);
            if (dialogo && dialogo->isWindow() && dialogo->windowModality() == Qt::ApplicationModal)
                VerificarEspera(QStringLiteral("diálogo ") + Nome(dialogo));
        }
        return false;
    }
};

void InstalarGanchos()
{
    Estado &e = Atual();
    if (e.Ganchos || !qApp)
        return;
    auto *g = new Ganchos(qApp);
    e.Ganchos = g;
    qApp->installEventFilter(g);
    if (QAbstractEventDispatcher *laco = QAbstractEventDispatcher::instance(qApp->thread()))
        QObject::connect(
            laco, &QAbstractEventDispatcher::aboutToBlock, g,
            [] {
                VerificarEspera(QStringLiteral("o programa aguarda o operador (laço de eventos)"));
                // A box's own loop is still inside the action that opened it.
                if (!PerguntaAberta())
                    VoltouAoOperador();
            },
            Qt::DirectConnection);
}

} // namespace

QString EsperaComEscrita::Texto() const
{
    QString t = QStringLiteral("Escrita não confirmada enquanto o programa espera o operador. Janela: ") + Janela +
                QStringLiteral(". Espera: ") + Espera + QStringLiteral(". Comando: ") + Escrita.Primeiro;
    if (Escrita.Comandos > 1)
        t += QStringLiteral(" (%1 comandos; o último: %2)").arg(Escrita.Comandos).arg(Escrita.Ultimo);
    return t;
}

void VigiarEscritas(std::function<EscritaPendente()> sonda)
{
    Atual().Sonda = std::move(sonda);
    Atual().Avisada = 0;
    if (Atual().Sonda)
        InstalarGanchos();
}

void AoEsperarComEscrita(std::function<void(const EsperaComEscrita &)> acao)
{
    Atual().Acao = std::move(acao);
    Atual().Avisada = 0;
}

void VerificarEspera(const QString &espera)
{
    Estado &e = Atual();
    if (!e.Sonda || !e.Acao || e.Permitidas > 0 || e.Verificando)
        return;
    // The action may itself wait (a failure's report, a log that cannot be
    // written): it is not looked at again meanwhile.
    e.Verificando = true;
    struct Fim {
        ~Fim() { Atual().Verificando = false; }
    } fim;
    const EscritaPendente escrita = e.Sonda();
    if (escrita.Comandos == 0 || escrita.Serie == e.Avisada)
        return;
    e.Avisada = escrita.Serie;
    e.Acao({escrita, espera, JanelaAtual()});
}

void AoVoltarAoOperador(const QObject *aDono, std::function<void()> aAcao)
{
    Atual().AoVoltar.append({aDono, std::move(aAcao)});
    InstalarGanchos();
}

void VoltouAoOperador()
{
    Estado &e = Atual();
    e.AoVoltar.removeIf([](const auto &a) { return a.first.isNull(); });
    const auto acoes = e.AoVoltar;
    for (const auto &[dono, acao] : acoes)
        if (dono)
            acao();
}

PermitirEspera::PermitirEspera(PerguntaNoMeioDaAcao) : m_antes(Atual().Permitidas++)
{
}

PermitirEspera::~PermitirEspera()
{
    Atual().Permitidas = m_antes;
}

} // namespace ui
