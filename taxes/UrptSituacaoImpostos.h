// The printed column of one tax of the status grid: client, responsible and
// the tax's cell in its situation's colour, rows striped, and the counters of
// the grid beside the legend.
#pragma once

#include "UrptSimples.h"

#include <QColor>
#include <QDate>
#include <array>
#include <functional>
#include <utility>

namespace data
{
class DataSet;
}

// One line of a status report's legend: the colour sample, the caption and
// the counter "0" named after its panel on the grid.
struct TLinhaLegenda {
    rpt::Label *Amostra, *Legenda, *Contador;
};
TLinhaLegenda NovaLinhaLegenda(rpt::Band *aResumo, int aLinha, const QColor &aCor, const QString &aLegenda,
                               const QString &aPainel);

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
    // The legend beside them: each line's caption and colour sample.
    std::array<rpt::Label *, 9> Legendas{}, Amostras{};
    // How a printed cell is coloured: its background (invalid: transparent)
    // and text colour, given the band's colour. Empty: the tax rules. A
    // caller that hands another kind of cell sets its own rule.
    std::function<std::pair<QColor, QColor>(const QString &Celula, const QColor &Faixa)> Cores;
    // Positions in cdsImpostos of the responsible's shown field and of the
    // tax's shown field (its cell text follows it); -1: not printed.
    int ColunaResponsavel = 4, ColunaImposto = 6;
    rpt::Label *qrlImpostoT = nullptr;
    rpt::FieldElement *qrdbID = nullptr, *qrdbRazaoSocial = nullptr, *qrdbResponsavel = nullptr, *qrdbImposto = nullptr;

    void BtnPrintClick() override;

private:
    void DetailBand1BeforePrint();
    bool gZebrado = false;
    bool FImprimeCelula = false;
};
