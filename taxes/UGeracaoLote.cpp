/*
 * Selects the clients of a tax generation run, in id order, and reports its progress either to a
 * callback or in a gauge window.
 */
#include "UGeracaoLote.h"

#include "Connection.h"
#include "UfrmGauge.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QThread>

// The alias must bring its own dot: "p." gives p.status and p.tipo.
QString CondicaoClientesGeracao(const QString &aAlias)
{
    return QStringLiteral("%1status IN ('E', 'A', 'I', 'S', 'P') AND %1tipo IN ('J', 'C')").arg(aAlias);
}

QList<int> ClientesDaGeracao(data::Connection &aConexao)
{
    QList<int> clientes;
    for (const QVariantList &l : aConexao
                                     .Query(QStringLiteral("SELECT idPessoa FROM pessoas WHERE ") +
                                            CondicaoClientesGeracao() + QStringLiteral(" ORDER BY idPessoa"))
                                     .Data)
        clientes.append(l.value(0).toInt());
    return clientes;
}

TProgressoGeracao::TProgressoGeracao(const QString &aTitulo, int aTotal, std::function<void(int, int)> aAviso)
    : FAviso(std::move(aAviso)), FTotal(aTotal)
{
    // Widgets may be created only on the application's main thread, so without a QApplication or
    // on another thread there is no window. The instance is tested before its thread is asked for,
    // as it may be null.
    if (FAviso || !qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    FJanela = std::make_unique<TfrmGauge>();
    FJanela->setWindowTitle(aTitulo);
    FJanela->Prompt->setText(QStringLiteral("Gerando..."));
    FJanela->Gauge->setRange(0, aTotal);
    FJanela->Visualize();
}

TProgressoGeracao::~TProgressoGeracao() = default;

// Takes the total done so far, not an increment.
void TProgressoGeracao::Avancar(int aFeitos)
{
    if (FAviso)
        FAviso(aFeitos, FTotal);
    if (FJanela) {
        FJanela->Gauge->setValue(aFeitos);
        // Lets the window repaint during the run; other pending events are handled here too.
        QCoreApplication::processEvents();
    }
}
