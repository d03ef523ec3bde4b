// The settings window's page "NFSe": the service-tax regime of the office's
// municipality, the service-invoice folder and the secondary activities
// (columns of the office row).
#pragma once

#include "UPaginaConfiguracao.h"

class QPushButton;
class TComboBoxEx2;
class TDBEditEx;
class TDBGridEx;
namespace data
{
class DataSource;
class Query;
} // namespace data

class TPaginaNFSe : public TPaginaConfiguracao
{
    Q_OBJECT
public:
    explicit TPaginaNFSe(TfrmConfiguracoes &janela);

    void Carregar() override;
    void GravarBanco(TGravacaoConfiguracao &g) override;

    void MontarTributacaoISS();
    void CarregarCnaesSecundarios();
    void btnCnaesAddClick();
    void btnCnaesDeleteClick();

    TComboBoxEx2 *cbTributacaoISS;
    TDBEditEx *DBEditEx26, *DBEditEx25;
    QPushButton *btnPastaISS, *btnCnaesAdd, *btnCnaesDelete;
    TDBGridEx *dbgCnaes;
    data::Query *zrqCnaes;
    data::DataSource *dsCnaes;

private:
    QStringList CnaesGuardados() const;
    void GuardarCnaes(const QStringList &cnaes);
};
