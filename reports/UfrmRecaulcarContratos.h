// "Recalcular Contratos": every client in a price band gets as contract value
// the band's percentage of the minimum wage typed here, after the operator
// confirms; each responsible employee of the changed clients is told who
// changed what through one notice listing them. One committed action, or
// nothing.
#pragma once

#include "Currency.h"

#include <QDialog>

class QPushButton;
class TEditEx;
namespace data
{
class Connection;
}

// The clients the recalculation rewrites.
int ContratosComFaixa(data::Connection &c);
// Writes the notices (one per responsible employee) and the new values on the
// connection without committing; the number of clients rewritten.
int RecalcularContratos(data::Connection &c, Currency aSalario, int aIdOperador, const QString &aNomeOperador);

class TfrmRecalcularContratos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRecalcularContratos(QWidget *parent = nullptr);

    TEditEx *edtSalario;
    QPushButton *BtnEdit, *BtnOk;

    // "Recaulcular": reads the wage, asks, recalculates, commits and closes.
    void BtnEditClick();
    void BtnOkClick();
};
