// The printed "Controle de Parcelamento": the guides of the grid as filtered,
// each status in its colour, rows striped, and the counters at the end.
#pragma once

#include "UrptSimples.h"
#include "ufrmSituacaoParcelamento.h"

#include <QDate>
#include <array>
#include <vector>

namespace data
{
class DataSet;
}

class TrptSituacaoParcelamento : public TrptSimples
{
    Q_OBJECT
public:
    explicit TrptSituacaoParcelamento(QWidget *parent = nullptr);

    data::DataSet *tdmtParcelamentos = nullptr; // the grid's table, set by the caller
    QDate Competencia;
    // pEmitido ... pArquivado, in the order of the statuses; the caller fills their captions.
    std::array<rpt::Label *, QtdSituacoesGuia> Contadores{};

    void BtnPrintClick() override;

private:
    void DetailBand1BeforePrint();
    std::vector<rpt::FieldElement *> FCampos;
    rpt::Label *FSituacao = nullptr;
    bool gZebrado = false;
};
