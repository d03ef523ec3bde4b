// The settings window's page "PIX" (hidden): the instant-payment provider's
// stored values, shown and never saved here.
#pragma once

#include "UPaginaConfiguracao.h"

class TButtonEditEx;
class TComboBoxEx2;
class TEditEx;
class TSpinEditEx;

// Overrides neither save method, so the window's saving loops reach the base versions here.
class TPaginaPIX : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaPIX(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;

    // Derives the row of cbTipoChavePSP from the key's text; connected to textChanged in the
    // constructor.
    void edtChavePixPSPPropertiesChange();

    // These pointers have no initial value; the constructor body sets them all.
    TComboBoxEx2 *cbPSP, *cbAmbientePSP, *cbNivelLogPSP, *cbTipoChavePSP;
    TSpinEditEx *cbTimeOutPSP, *seCobrancaExpiracao, *seProxyPortaPSP;
    TEditEx *edtProxyHostPSP, *edtProxyUserPSP, *edtProxySenhaPSP, *edtChavePixPSP, *edtConsumerKeyPSP,
        *edtConsumerSecretPSP, *edtAccessKeyPSP, *edtDeveloperApplicationKeyPSP, *edtSenhaCertificadoPSP;
    TButtonEditEx *edtArqLogPSP, *edtArquivoChavePrivadaPSP, *edtArquivoCertificadoPSP;
};
