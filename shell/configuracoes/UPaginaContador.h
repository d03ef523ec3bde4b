// The settings window's page "Contador": the office's accountant, columns of
// the office row.
#pragma once

#include "UPaginaConfiguracao.h"

class QPushButton;
class TDBEditEx;

class TPaginaContador : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaContador(TfrmConfiguracoes &janela);

    // Every column, when the office is bound to the SPED.
    bool ValidarSPED(TReturnBoolean &r);
    void btnContCidadeClick();

    TDBEditEx *dbeContNome, *dbeContCpf, *dbeContCrc, *dbeContCnpj, *dbeContFone, *DBEditEx20, *dbeContEmail,
        *DBEditEx13, *DBEditEx12, *dbeContBairro, *dbeContLogradouro, *dbeContNumero, *DBEditEx17, *dbeContCep;
    QPushButton *btnContCidade;
};
