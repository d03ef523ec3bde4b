// The settings window's page "Ajuste BD": one-off database adjustments (the
// version reset and the two stock recalculations), each committed by itself.
#pragma once

#include "UPaginaConfiguracao.h"

class QPushButton;

class TPaginaAjusteBD : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaAjusteBD(TfrmConfiguracoes &janela);

    void btnLimpezaClick();
    void cxButton1Click();
    void cxButton2Click();

    QPushButton *btnLimpeza, *cxButton1, *cxButton2;

private:
    void RecalcularEstoque(bool multiplo);
};
