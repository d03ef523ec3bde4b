// "Lista de faturamento mensal": a client's monthly figures (purchases,
// sales, services, the state tax office's and the accounts' amounts) over a
// period of months, with their totals; a month whose accounts fall below
// the state tax office's amount is drawn in red. Only a responsible employee
// of the client adds, edits or deletes. Works on the client that the current
// row of DM1->zqPessoas held when the list opened, wherever the client list
// moves afterwards, until the client list asks it for another client.
#pragma once

#include "Currency.h"
#include "UJanelaDoCliente.h"
#include "UlstBase.h"

#include <array>
#include <functional>

class QDateEdit;
class QLabel;

class TlstFaturamentoMensal : public TlstBase, public TJanelaDoCliente
{
    Q_OBJECT
public:
    explicit TlstFaturamentoMensal(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    // Bound to the change of both month pickers.
    void dtpInicioChange();
    void BtnAddClick(QObject *Sender);
    void BtnEditClick(QObject *Sender);
    void BtnDeleteClick(QObject *Sender);

    QDateEdit *dtpInicio, *dtpFim;
    // "Total Compras:" ... "Total Contab.:", in the order of Totais().
    std::array<QLabel *, 6> lblTotais{};
    // Compras, Vendas, Serviços, Lucro, Sefaz, Contabilidade of the period.
    const std::array<Currency, 6> &Totais() const { return FTotais; }

    // Who may change the figures (replaceable in tests); by default the
    // client's responsible employees.
    std::function<bool(qint64 cliente, qint64 operador)> Responsavel;

    // The client the list was opened for (0 when the client list stood on none).
    qint64 Cliente() const { return FCliente.Id; }
    bool PodeTrocarDeCliente() const override;
    void TrocarDeCliente() override;

private:
    void Filtrar();
    void Calcular();
    bool PodeAlterar(const QString &aMensagem);

    bool FRecalcular = false;
    std::array<Currency, 6> FTotais{};
};
