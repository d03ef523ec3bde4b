// A window of one client's work opened from the client list ("Faturamento
// Mensal", "Imp. Gerados", "Gerar Impostos"). One is open per kind: asked
// again for another client, it turns to that client when it holds no typed
// work; otherwise it stays on its own client and says so inside itself. Its
// rows, its caption (which the main window's title repeats) and its notice
// name one client.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>

class QWidget;

// The client of the client list's current row (0 and no name when none).
struct TClienteDaLista {
    qint64 Id = 0;
    QString RazaoSocial;
};
TClienteDaLista ClienteDaLista();

// A caption that names the window's client: "<legenda> - <client>".
QString LegendaDoCliente(const QString &aLegenda, const TClienteDaLista &aCliente);

namespace data
{
class DataSet;
}

class TJanelaDoCliente
{
public:
    virtual ~TJanelaDoCliente();
    // The client the window shows.
    virtual TClienteDaLista ClienteDaJanela() const { return FCliente; }
    // Nothing typed and no form open over it: it may turn to another client.
    virtual bool PodeTrocarDeCliente() const = 0;
    // Turns to the client list's current client: its rows read again with the
    // window's own filters, its caption naming it.
    virtual void TrocarDeCliente() = 0;
    // Brought forward for aPedido: when that is not the window's own client,
    // a notice at the top of the window, and of the windows it opened (a
    // record form over it comes forward in its place), says whose it still is
    // and why: aMotivo, by default the work open in it.
    void AvisarCliente(const TClienteDaLista &aPedido, const QString &aMotivo = {});
    // The windows it opened that belong to its client: the record forms open
    // over it, and whatever else a window opens for its rows.
    virtual QList<QWidget *> JanelasAbertas() const;
    // What work keeps a window on its client, as its notice says it.
    virtual QString TrabalhoQueSegura() const { return QStringLiteral("algo digitado ou uma ficha aberta"); }

protected:
    // Takes the client list's current client, and the caption naming it.
    void LerClienteDaLista(QWidget *aJanela, const QString &aLegenda);
    // Turns to the client list's current client: aLer reads the rows for
    // FCliente, then the caption names it. When they cannot be read the
    // window stays whole on its own client (caption, rows, the client its
    // actions use) and the error goes on.
    void TrocarPara(QWidget *aJanela, const QString &aLegenda, const std::function<void()> &aLer);
    // A list with no record form open over it and its rows not in edit.
    static bool ListaLivre(const QWidget *aLista, const data::DataSet &aDados);
    TClienteDaLista FCliente;

private:
    // The notice goes once the work that held the window is done (seen when
    // the focus moves: a record form closing, a message answered).
    QMetaObject::Connection FVigiaAviso;
};

// The notice "lblOutroCliente" at the top of a window's column; an empty
// text hides it.
void MostrarAvisoDeCliente(QWidget *aJanela, const QString &aTexto);

// From the client list: the window of class aClasse for its current client,
// opened, turned to that client, or brought forward still on its own. The
// check (the responsible one, say) is made for the client the window will
// show; refused, nothing opens, turns or comes forward.
void AbrirJanelaDoCliente(const QString &aClasse, const std::function<bool(qint64 aCliente)> &aConferir = {});
