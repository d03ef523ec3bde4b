// The settings window's page "NF-e/ NFC-e/ MDF-e": the NF-e emitter, its
// folders (columns of the office row) and emission timing, the NFC-e data.
#pragma once

#include "UPaginaConfiguracao.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TCheckBoxEx;
class TComboBoxEx2;
class TDBEditEx;
class TEditEx;
class TEditNumericEx;
class TRadioGroupEx;
class TSpinEditEx;

class TPaginaNFe : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaNFe(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    void rgEmissorNFeClick();
    void cbNFCeClick();
    void BitBtn9Click();
    void btnImportarConfigUniNfeClick();

    TRadioGroupEx *rgEmissorNFe;
    TDBEditEx *DBEditEx3, *dbeNfeAguardando, *dbeNfeEnviar, *dbeNfeEnviadas, *dbeNfeRetorno, *dbeNfeRecusadas,
        *dbeNFCeIdToken, *dbeNFCeCSC;
    QPushButton *BitBtn9, *btnAgardando, *btnEnviar, *btnEnviadas, *btnRetorno, *btnRecusadas, *btnImportarConfigUniNfe;
    QLabel *lblAguardando;
    TComboBoxEx2 *cbAmbiente, *cbNatOp, *cbVersaoNFe, *cbSSLType;
    TEditNumericEx *edtPrasoCancelamento;
    TEditEx *edtFormatoSubPastas;
    TCheckBoxEx *cbImpSaidaIcms, *cbImpSaidaICmsSt, *cbImpSaidaPis, *cbImpSaidaCofins, *cbImpSaidaIpi, *cbImpSaidaFCPSt,
        *cbImpSaidaFCP, *cbImpSaidaFCPStRet, *cbNFCe, *cbAjustarAguardar;
    QGroupBox *gbNFCe;
    // Says why the natural-of-operation list is empty, when it is.
    QLabel *lblNatOpAusente;
    TSpinEditEx *seAguardarConsulta, *seTentativaEmissao, *seIntervaloEmissao, *seTimeOut;

private:
    // The list comes from a table this schema does not declare: without it the
    // stored choice is kept untouched.
    bool FNatOpDisponivel = false;
};
