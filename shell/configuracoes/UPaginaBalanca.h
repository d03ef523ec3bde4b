// The settings window's page "Balanca": the scale of this workstation, in its
// configuration file.
#pragma once

#include "UPaginaConfiguracao.h"

class TComboBoxEx2;

class TPaginaBalanca : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaBalanca(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;
    // The numbers the file keeps as integers.
    bool Validar(TReturnBoolean &r) override;
    void GravarArquivo(TConfigIni &cfg) override;

    TComboBoxEx2 *cmbBalanca, *cmbPortaSerial, *cmbBaudRate, *cmbDataBits, *cmbParity, *cmbStopBits, *cmbHandShaking;
};
