// "Relação de Contratos": the clients with their contract number, date,
// monthly value and price band, one line each, with the total value and the
// number of clients; filtered by kind, by having a band or not, and by status.
#pragma once

#include "UrptFiltrado.h"

class QComboBox;
class TCheckListBoxEx;
namespace data
{
class Connection;
}

// The filters as the statement takes them; codes come from fixed items.
struct TFiltroContratos {
    QString Tipo;       // "F", "J", "C"; empty for all
    int Situacao = 0;   // 0 all, 1 with a band, 2 without
    QStringList Status; // status letters ticked; empty for all
};
// The base statement's lines followed by one line per active filter.
QStringList SQLRelacaoContrato(const QStringList &aBase, const TFiltroContratos &f, data::Connection &c);

class TrptRelacaoContrato : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptRelacaoContrato(QWidget *parent = nullptr);

    QComboBox *cbTipo, *cbSituacao;
    TCheckListBoxEx *clbStatus;

    void BtnPrintClick() override;

private:
    void Montar();
};
