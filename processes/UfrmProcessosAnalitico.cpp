/*
 * Draws five bars that sum up the work items of the window's kind for the period and filters
 * chosen. The constructor builds the filter panel, the two buttons and the chart with its bars at
 * zero; nothing is queried until "Calcular" is clicked. That click checks the period, runs the
 * query composed from the panel, works out the total and replaces the bar values in place. The
 * figures are kept in the bar sets alone: Valores() reads them back and ExportarImagem() draws the
 * same scene, so both give what was last calculated.
 */
#include "UfrmProcessosAnalitico.h"

#include "Connection.h"
#include "DateEditEx.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UModeloProcessos.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QValueAxis>

TfrmProcessosAnalitico::TfrmProcessosAnalitico(QWidget *parent) : TFormFilho(parent)
{
    setObjectName(QStringLiteral("frmProcessosAnalitico"));
    auto *corpo = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *painel = new QWidget(this);
    const int tipo = processos::TipoDaJanela(this);
    Filtros = new processos::TFiltrosRelatorio(
        painel, tipo,
        processos::TFiltrosRelatorio::Proprietario | processos::TFiltrosRelatorio::Criador |
            processos::TFiltrosRelatorio::Setor | processos::TFiltrosRelatorio::Modelo,
        processos::PorTipo(tipo, QStringLiteral("Processo Base"), QStringLiteral("Pendência Base"),
                           QStringLiteral("Obrigação Base"), QStringLiteral("Processo Base")));
    Filtros->dtpInicio->setObjectName(QStringLiteral("dtpInicioGrafico"));
    Filtros->dtpFim->setObjectName(QStringLiteral("dtpFimGrafico"));
    topo->addWidget(painel);
    auto *botoes = new QVBoxLayout;
    btnCalcularGrafico = new QPushButton(QStringLiteral("Calcular"), this);
    btnCalcularGrafico->setObjectName(QStringLiteral("btnCalcularGrafico"));
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addWidget(btnCalcularGrafico);
    botoes->addWidget(BtnSair);
    botoes->addStretch();
    topo->addLayout(botoes);
    topo->addStretch();
    corpo->addLayout(topo);

    auto *grafico = new QChart;
    grafico->legend()->setVisible(true);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    auto *serie = new QBarSeries(grafico);
    // The order is shared with btnCalcularGraficoClick(): bar 0 is the total and bars 1 to 4 take
    // columns 0 to 3 of the query's row. Moving an entry here means moving the sums too, and the
    // entries must stay as many as Series holds.
    const std::pair<const char *, QColor> barras[] = {{"TOTAL", Qt::white},
                                                      {"PENDENTES", Qt::red},
                                                      {"EM ABERTO", Qt::yellow},
                                                      {"CONCLUIDO", Qt::green},
                                                      {"ENCERRADO", Qt::blue}};
    // Each set gets one value, at index 0, because the later replace(0, ...) and at(0) work on a
    // value that already exists.
    for (size_t i = 0; i < Series.size(); ++i) {
        Series[i] = new QBarSet(QString::fromLatin1(barras[i].first), serie);
        Series[i]->setColor(barras[i].second);
        Series[i]->setBorderColor(Qt::black);
        Series[i]->setLabelColor(Qt::black);
        *Series[i] << 0;
        serie->append(Series[i]);
    }
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // The series and the axis both have to be in the chart before attachAxis() can join them.
    grafico->addSeries(serie);
    auto *eixo = new QValueAxis(grafico);
    eixo->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(eixo, Qt::AlignLeft);
    serie->attachAxis(eixo);
    DBChart1 = new QChartView(grafico, this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setMinimumSize(400, 250);
    corpo->addWidget(DBChart1, 1);

    setWindowTitle(processos::PorTipo(
        tipo, QStringLiteral("Processos Analítico - Gráfico"), QStringLiteral("Pendências Analítico - Gráfico"),
        QStringLiteral("Obrigações Analítico - Gráfico"), QStringLiteral("Analítico - Gráfico")));
    SetClique(btnCalcularGrafico, [this](QObject *) { Proteger([this] { btnCalcularGraficoClick(); }); });
    SetClique(BtnSair, [this](QObject *) { close(); });
}

QString TfrmProcessosAnalitico::Sql() const
{
    return processos::SqlContagemItens(*Filtros, true, false);
}

void TfrmProcessosAnalitico::btnCalcularGraficoClick()
{
    // A refused period ends the click here, with the bars unchanged.
    if (!Filtros->PeriodoValido(windowTitle()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives the cursor back on every way out, an exception from the query included.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Read everything first: a failed query leaves the bars as they were.
    const data::Rows r = DM1->FDConnection->Query(Sql());
    // The total is added up here instead of queried, so it agrees with the bars beside it: sums 3,
    // 4, 10 and 2 give {19, 3, 4, 10, 2}. An empty result leaves all five at zero.
    std::array<qint64, 5> v{};
    if (!r.IsEmpty())
        for (size_t i = 0; i < 4; ++i) {
            v[i + 1] = r.Data[0][int(i)].toLongLong();
            v[0] += v[i + 1];
        }
    qint64 maior = 0;
    for (size_t i = 0; i < Series.size(); ++i) {
        Series[i]->replace(0, double(v[i]));
        maior = std::max(maior, v[i]);
    }
    // The axis ends a tenth plus one above the tallest bar, which leaves room for the labels drawn
    // outside the bar ends: 19 gives 19 + 1 + 1 = 21. With every bar at zero it still runs from 0
    // to 1.
    if (auto *eixo = qobject_cast<QValueAxis *>(DBChart1->chart()->axes(Qt::Vertical).value(0)))
        eixo->setRange(0, double(std::max<qint64>(1, maior + maior / 10 + 1)));
}

std::array<qint64, 5> TfrmProcessosAnalitico::Valores() const
{
    std::array<qint64, 5> v{};
    for (size_t i = 0; i < Series.size(); ++i)
        v[i] = qint64(Series[i]->at(0));
    return v;
}

bool TfrmProcessosAnalitico::ExportarImagem(const QString &arquivo, const QSize &tamanho) const
{
    QPixmap imagem(tamanho);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The chart on screen is itself resized to the picture, and the scene rectangle with it, so
    // source and target have the same size and nothing is scaled.
    DBChart1->chart()->resize(tamanho);
    DBChart1->scene()->setSceneRect(QRectF(QPointF(0, 0), tamanho));
    DBChart1->scene()->render(&p, QRectF(QPointF(0, 0), tamanho), QRectF(QPointF(0, 0), tamanho));
    p.end();
    const bool ok = imagem.save(arquivo);
    // The chart goes back to the size of its view whether or not the picture was saved; otherwise
    // the window would keep showing it at the picture's size.
    DBChart1->chart()->resize(DBChart1->viewport()->size());
    DBChart1->scene()->setSceneRect(QRectF(QPointF(0, 0), DBChart1->viewport()->size()));
    return ok;
}

bool TfrmProcessosAnalitico::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape) {
        Clicar(BtnSair);
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}
