// The chart of the work items of the current kind: five bars, the total and
// the items pending, open, concluded and closed over a period, recalculated
// on "Calcular", and exportable as a picture.
#pragma once

#include "UFormFilho.h"

#include <array>

class QBarSet;
class QChartView;
class QLabel;
namespace processos
{
class TFiltrosRelatorio;
}

class TfrmProcessosAnalitico : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmProcessosAnalitico(QWidget *parent = nullptr);

    processos::TFiltrosRelatorio *Filtros = nullptr;
    QPushButton *btnCalcularGrafico = nullptr, *BtnSair = nullptr;
    QChartView *DBChart1 = nullptr;
    // TOTAL, PENDENTES, EM ABERTO, CONCLUIDO, ENCERRADO, one bar each.
    std::array<QBarSet *, 5> Series{};

    void btnCalcularGraficoClick();
    // The query of the four sums.
    QString Sql() const;
    // The value each bar shows now.
    std::array<qint64, 5> Valores() const;
    // Saves the chart as a picture of the given size (PNG by the extension).
    bool ExportarImagem(const QString &arquivo, const QSize &tamanho = QSize(800, 500)) const;

    bool FormKeyDown(QKeyEvent *Key) override;
};
