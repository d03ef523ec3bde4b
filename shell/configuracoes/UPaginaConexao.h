// The settings window's page "Conexão": the workstation's database server
// (local configuration file) and the office's server numbering.
#pragma once

#include "UPaginaConfiguracao.h"

class TEditEx;
class TEditNumericEx;
class TSpinEditEx;

class TPaginaConexao : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaConexao(TfrmConfiguracoes &janela);

    void Carregar() override;
    // The server numbering that getId can use.
    bool Validar(TReturnBoolean &r) override;
    void GravarArquivo(TConfigIni &cfg) override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    TEditEx *edtConexao, *edtLocalHostName, *edtLocalDataBase, *edtLocalUser, *EdtLocalPassword;
    TEditNumericEx *edtLocalPort;
    TSpinEditEx *seQtdeServidores, *seIdServidor;
};
