// The analytic report of work items: per item description, how many items
// lie in each state (pending, open, concluded, closed) with their share of
// the line's total, and the same over every description in the summary.
#pragma once

#include "UrptFiltrado.h"

namespace data
{
class Query;
}
namespace processos
{
class TFiltrosRelatorio;
}

class TrptProcessosAnalitico : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptProcessosAnalitico(QWidget *parent = nullptr);

    processos::TFiltrosRelatorio *Filtros = nullptr;
    data::Query *zqTotal = nullptr;
    rpt::Label *qrlColuna = nullptr;

    void BtnPrintClick() override;
    // The detail query (one line per description) and the totals query.
    QString SqlDetalhe() const;
    QString SqlTotal() const;
    QString TextoFiltro() const;

private:
    void Montar();
};
