// Work items per owner: for every operator who takes work items, how many of
// its items of the current kind are pending, open, concluded and closed, with
// the column totals.
#pragma once

#include "UrptFiltrado.h"

namespace processos
{
class TFiltrosRelatorio;
}

class TrptProcessosPorProprietario : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptProcessosPorProprietario(QWidget *parent = nullptr);

    processos::TFiltrosRelatorio *Filtros = nullptr;

    void BtnPrintClick() override;
    QString Sql() const;
    QString TextoFiltro() const;

private:
    void Montar();
};
