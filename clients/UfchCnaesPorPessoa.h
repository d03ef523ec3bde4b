// "Ficha de Cnaes por Pessoa": an activity code of the client, primary or
// secondary, with the dates it was added and removed. The first code of a
// client is proposed as the primary one; there is only one primary.
#pragma once

#include "UfchSubRegistroCliente.h"

class TDBRadioGroupEx;

class TfchCnaesPorPessoa : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchCnaesPorPessoa(QWidget *parent = nullptr);

    void FormShow() override;
    void DBButtonEditEx2PropertiesButtonClick();
    // Another primary code of the client (removed ones included).
    bool VerificaCnae();

    TDBButtonEditEx *DBButtonEditEx2;
    TDBEditEx *DBEdit1;
    TDBRadioGroupEx *rgTipo;
    TDBDateEditEx *DBDateEdit1, *DBDateEdit2;
    TRadioGroupEx *rgStatus;

protected:
    bool ValidaCampos() override;
    // The next row offered after a save starts as a new one does.
    void DepoisDeGravar() override { Mostrar(); }

private:
    void Mostrar();
};
