// The settings window's page "Cadastro da Empresa": the office's own company
// row, bound to the data module's `zqEmpresa`, with its tax profile and the
// fiscal-device ISSQN choices. Company name, trade name and CNPJ are read-only
// here: the installation creates the row.
#pragma once

#include "UPaginaConfiguracao.h"

class QPushButton;
class TComboBoxEx2;
class TDBCheckBoxEx;
class TDBEditEx;
class TDBMaskEditEx;

class TPaginaEmpresa : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaEmpresa(TfrmConfiguracoes &janela);

    void Preparar() override;
    void Carregar() override;
    // CNPJ, state registration and city.
    bool Validar(TReturnBoolean &r) override;
    // The address, when the office is bound to the SPED.
    bool ValidarSPED(TReturnBoolean &r);
    void GravarBanco(TGravacaoConfiguracao &g) override;

    void btnCidadeClick();
    void cbCRTChange();
    // The code of the chosen CRT item; empty when none is chosen.
    QString CRTEscolhido() const;

    TDBEditEx *DBENumReg, *DBEdit1, *dbEdtCNPJ, *dbeIe, *DBEdit4, *DBEditEx2, *DBEdit5, *DBEdit6, *dbeBairro,
        *dbeLogradouro, *dbeNumero, *DBEdit10, *DBEdit13, *DBEdit14, *DBEditEx22, *DBEditEx4;
    TDBMaskEditEx *DBEditEx1, *DBEdit12, *dbeCep;
    QPushButton *btnCidade;
    TComboBoxEx2 *cbCRT, *cbRegTribISSQN, *cbIndRatISSQN, *cbLucro, *cbPerfil, *cbTpAtividade;
    TDBCheckBoxEx *DBCheckBoxEx1;
};
