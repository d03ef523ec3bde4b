// The settings window's page "Geral": general switches, the automatic-backup
// flag of this workstation and the support number.
#pragma once

#include "UPaginaConfiguracao.h"

class QTimeEdit;
class TCheckBoxEx;
class TEditEx;

class TPaginaGeral : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaGeral(TfrmConfiguracoes &janela);

    void Carregar() override;
    // The support number.
    bool Validar(TReturnBoolean &r) override;
    void GravarArquivo(TConfigIni &cfg) override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    void cbEstoqueProducaoClick();
    void edtHorarioFechaCaixaPropertiesChange();

    TEditEx *edtSerial;
    TCheckBoxEx *cbRecalcPrecoVenda, *cbBloquearEstoqueNegativo, *cbObrigadoSPED, *cbBackup, *cbEstoqueProducao,
        *cbModuloProducao, *cbScanntech, *cbGeracaoAuto, *cbObrigatoriedadeLote;
    QTimeEdit *edtHrUltimoCaixa;
    TEditEx *edtWhatsapp;
};
