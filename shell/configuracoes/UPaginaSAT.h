// The settings window's page "SAT/MFe" (always hidden): the fiscal-device
// settings, kept in the configuration file and the database.
#pragma once

#include "UPaginaConfiguracao.h"

class QGroupBox;
class QPushButton;
class TCheckBoxEx;
class TComboBoxEx2;
class TEditEx;
class TRadioGroupEx;
class TSpinEditEx;

// Has no GravarArquivo of its own: GravarBanco carries the file's values too, through the
// TSatConfig in its argument.
class TPaginaSAT : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaSAT(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    // These three adjust the network groups to the current choice. They read the controls and take
    // no arguments, so Carregar can call them as well as the Change signals.
    void rgRedeTipoInterClick();
    void rgRedeTipoLanClick();
    void cbRedeProxyChange();

    TRadioGroupEx *rgEquipamentoSAT, *rgRedeTipoInter, *rgRedeTipoLan;
    TComboBoxEx2 *cbModeloSat, *cbAmbienteSAT, *cbRedeSeg, *cbRedeProxy;
    TSpinEditEx *seNumeroCaixa, *sePagCod, *seRedeProxyPorta;
    // The constructor sets these pointers; before that they hold no valid value.
    TEditEx *edtDiretorioXML, *edtIntegradorInput, *edtIntegradorOutput, *edtLog, *edtNomeDLL, *edtCodigoAtivacao,
        *edtVersaoEnt, *edtAssinatura, *edtRedeSSID, *edtRedeCodigo, *edtRedeIP, *edtRedeMask, *edtRedeGW, *edtRedeDNS1,
        *edtRedeDNS2, *edtRedeUsuario, *edtRedeSenha, *edtRedeProxyIP, *edtRedeProxyUser, *edtRedeProxySenha;
    QPushButton *btnDiretorioXML, *btnIntegradorInput, *btnIntegradorOutput, *btnArqLog, *btnNomeDLL;
    // Groups shown, hidden or enabled by the three handlers above.
    QGroupBox *gbWifi, *gbPPPoE, *gbIPFix, *gbProxy;
    TCheckBoxEx *cbImprimir1Linha, *cbDeliveryVFPe;
};
