// The printed column of one tax of the status grid: client, responsible and
// the tax's cell in its situation's colour, rows striped, and the counters of
// the grid beside the legend.
#pragma once

#include "UrptSimples.h"

#include <QDate>
#include <array>

namespace data
{
class DataSet;
}

class TrptSituacaoImpostos : public TrptSimples
{
    Q_OBJECT
public:
    explicit TrptSituacaoImpostos(QWidget *parent = nullptr);

    data::DataSet *cdsImpostos = nullptr; // the grid's table, set by the caller
    QDate Comp;
    // pSemImposto ... pArquivado, in the order of the situations; the caller
    // fills their captions.
    std::array<rpt::Label *, 9> Contadores{};
    rpt::Label *qrlImpostoT = nullptr;
    rpt::FieldElement *qrdbID = nullptr, *qrdbRazaoSocial = nullptr, *qrdbResponsavel = nullptr, *qrdbImposto = nullptr;

    void BtnPrintClick() override;

private:
    void DetailBand1BeforePrint();
    bool gZebrado = false;
};
