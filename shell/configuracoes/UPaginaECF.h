// The settings window's page "ECF" (hidden): the fiscal printer's port and
// model, neither loaded nor saved; the save only compares them with the
// configuration file.
#pragma once

#include "UPaginaConfiguracao.h"

class TComboBoxEx2;
class TRadioGroupEx;

class TPaginaECF : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaECF(TfrmConfiguracoes &janela);

    // Asks for a restart when the choice differs from the file; never fails.
    void CompararECF();

    TRadioGroupEx *rdgPorta;
    TComboBoxEx2 *cbbECF;
};
