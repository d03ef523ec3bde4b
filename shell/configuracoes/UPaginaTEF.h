// The settings window's page "TEF": the card-payment terminal, in the
// workstation's configuration file and the office-wide keys.
#pragma once

#include "UPaginaConfiguracao.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TCheckBoxEx;
class TComboBoxEx2;
class TEditEx;
class TRadioGroupEx;
class TSpinEditEx;

class TPaginaTEF : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaTEF(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;
    void GravarArquivo(TConfigIni &cfg) override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    void cbTefClick();
    void rgTEFClick();

    TCheckBoxEx *cbTef;
    TRadioGroupEx *rgTEF;
    TComboBoxEx2 *cbMaquinetaTef;
    // Says why the terminal list is empty, when it is.
    QLabel *lblMaquinetaAusente;
    TEditEx *edtCaminhoComprovante, *edtCodigoLojaDTEF, *edtCodigoLojaSITEF, *edtEnderecoIP, *edtNumeroTerminal;
    QPushButton *btnSelecionarCaminhoTef;
    TSpinEditEx *seNumPDV, *sePortaPinpad;
    QGroupBox *gbDPOS, *gbSITEF;

private:
    // The list comes from a table this schema does not declare: without it the
    // stored choice is kept untouched.
    bool FMaquinetaDisponivel = false;
};
