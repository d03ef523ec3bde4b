// "Ficha de Socios": a partner of the client company with its capital share,
// pro-labore, roles and the dates it joined and left.
#pragma once

#include "UfchSubRegistroCliente.h"

class TDBRadioGroupEx;

class TfchSocios : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchSocios(QWidget *parent = nullptr);

    void FormShow() override;
    // Partner picker: any person but the company itself and its current partners.
    void DBButtonEditEx1PropertiesButtonClick();
    // On leaving "Capital $" or "Prolabore": the capital cut to what is left
    // of the company's, and the share; false when the company's capital is
    // below what its partners already hold (the message shown).
    bool DBEditEx6Exit();
    // Cuts the typed capital to what is left of the company's; false (with a
    // message) when nothing can be left because the partners already hold more.
    bool CalculaCapital();

    TDBButtonEditEx *DBButtonEditEx1;
    TDBEditEx *DBEdit2, *DBEdit3, *DBEditEx6, *DBEdit7, *DBEdit8;
    TDBDateEditEx *DBDateEdit1, *DBDateEdit2, *DBDateEdit3;
    TDBRadioGroupEx *rgAdministrador, *rgRespReceita;
    TRadioGroupEx *rgStatus;

protected:
    bool ValidaCampos() override;
    void StatusAlterado() override { DBEditEx6Exit(); }
    void DepoisDeGravar() override { MostrarStatus(rgStatus, "dtRemocao"); }

private:
    // The edit and text whose leaving was last refused.
    QString m_saidaRecusada;
};
