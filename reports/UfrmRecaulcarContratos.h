// "Recalcular Contratos": every client in a price band gets as contract value
// the band's percentage of the minimum wage typed here. One statement,
// committed, or nothing.
#pragma once

#include "Currency.h"

#include <QDialog>

class QPushButton;
class TEditEx;
namespace data
{
class Connection;
}

// Writes the new values on the connection without committing.
void RecalcularContratos(data::Connection &c, Currency aSalario);

class TfrmRecalcularContratos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRecalcularContratos(QWidget *parent = nullptr);

    TEditEx *edtSalario;
    QPushButton *BtnEdit, *BtnOk;

    // "Recaulcular": reads the wage, recalculates, commits and closes.
    void BtnEditClick();
    void BtnOkClick();
};
