// "Ficha da Ecf": a fiscal printer of the client (cash-register code, serial,
// make, model, the accredited firm that sealed it, sealing and write-off dates).
#pragma once

#include "UfchSubRegistroCliente.h"

class TfchEcfs : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchEcfs(QWidget *parent = nullptr);

    void FormShow() override;
    // Accredited-firm picker.
    void BitBtn2Click();

    TDBEditEx *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    TDBButtonEditEx *DBButtonEditEx1;
    TDBDateEditEx *DBDateEdit1, *DBDateEdit2;
    TRadioGroupEx *rgStatus;

protected:
    bool ValidaCampos() override;
    void DepoisDeGravar() override { MostrarStatus(rgStatus, "dtBaixa"); }
};
