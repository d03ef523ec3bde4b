// The listing of work items: each matching work item with its items, grouped
// by owner, with the item counters of each work item and, per owner, its
// open, closed and total work items.
#pragma once

#include "UrptFiltrado.h"

class QCheckBox;
class TComboBoxEx2;
namespace processos
{
class TFiltrosRelatorio;
}

class TrptProcessos : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptProcessos(QWidget *parent = nullptr);

    processos::TFiltrosRelatorio *Filtros = nullptr;
    TComboBoxEx2 *cbStatus = nullptr;
    QCheckBox *chkPularPagina = nullptr, *chkSomenteAbertos = nullptr;
    rpt::Band *qrProprietario = nullptr, *qrProcesso = nullptr;

    void BtnPrintClick() override;
    void cbStatusChange();
    // One row per item (one row with no item for a work item whose items the
    // open-only option leaves out), ordered by owner, work item and item.
    QString Sql() const;

private:
    void Montar();
    void MontarProcesso(double largura);
    void MontarRodapes(double largura);
    // Per owner: the listed work items open and closed, and their items.
    qint64 m_abertos = 0, m_fechados = 0, m_itensAbertos = 0, m_itensFechados = 0;
};
