// "Ficha de protocolos": one delivery protocol seen or changed from the
// protocol list: client, month, responsible, imported purchases and sales,
// notes, the taxes it carries, its latest states and the open amounts of each
// month.
#pragma once

#include "UfchBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class QGroupBox;
class QVBoxLayout;
class TComboBoxEx2;
class TDBDateEditEx;
class TDBMemoEx;
class TEditEx;
class TGradeDados;

// The look-up of clients of the protocol list and record ("Lista auxiliar de Clientes").
QStringList ConsultaClientesProtocolo();

class TfchProtocolos : public TfchBase
{
    Q_OBJECT
    Q_PROPERTY(int Tipo READ GetTipo WRITE SetTipo)
public:
    explicit TfchProtocolos(QWidget *parent = nullptr);

    int GetTipo() const { return fTipo; }
    void SetTipo(int t) { fTipo = t; }

    void FormCreate() override;
    void FormClose() override;
    void btnClienteClick();
    void btnResponsavelClick();
    void BtnOkClick(QObject *Sender);
    // Fills the history panel with as many tiles as its height holds.
    void MostrarHistorico();

    TEditEx *edtCliente;
    QPushButton *btnCliente, *btnResponsavel;
    TDBDateEditEx *edtCompetencia;
    TComboBoxEx2 *cbProprietario;
    TDBEditEx *edtComprasImportadas, *edtVendasImportadas;
    TDBMemoEx *edtObs;
    TGradeDados *grdImpostos;
    QGroupBox *pnlHistorico;
    QGroupBox *gbImpostosEmAberto;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

private:
    int fTipo = 1;
    // The client the protocol belonged to when the form opened (0 when new).
    int FClienteOriginal = 0;
    QVBoxLayout *FTiles = nullptr;
};
