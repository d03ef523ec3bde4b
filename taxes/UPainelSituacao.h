// What the status views share of their frame: the grid of captions and
// filter controls, the competence month, the client status and kind items,
// the counter panels with their legends, the selection of the logged
// operator, and the Filtrar/Limpar/Imprimir/Sair bar with Esc closing.
#pragma once

#include "UBuscasSituacao.h"
#include "UFormFilho.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TDBGridEx;
namespace data
{
class DataSet;
class DataSource;
class Field;
class MemTable;
} // namespace data

// "-Todos" and the client status codes; "-Todos" and the client kinds.
QStringList ItensStatusCliente();
QStringList ItensTipoCliente();
// The competence month, shown "MM/yyyy".
QDateEdit *NovaCompetenciaFiltro(QWidget *aDono);
// Runs a filter with the hourglass and the grid's table detached from the
// screen until the end, whatever happens; an error comes back as aOrigem
// ("TfrmX.Filtrar"), ":\r" and its message.
void ExecutarFiltro(data::DataSet &aTabela, const char *aOrigem, const std::function<void()> &aPassos);
// A caption and its control side by side in the filter grid.
void RotuloFiltro(QGridLayout *aGrade, const QString &aTexto, QWidget *aControle, int aLinha, int aColuna);
// The filter panel of the month views: "Empresa", "Mês de compência" and
// "Status" on the first line; "Responsável", the view's own choice
// (aNomeEscolha, captioned aLegendaEscolha) and "Situação" on the second.
struct TPainelMes {
    TButtonEditEx *edtPessoa;
    QDateEdit *dtpCompetencia;
    QComboBox *cbStatus, *cbResponsavel, *cbEscolha, *cbSituacao;
};
TPainelMes NovoPainelMes(QWidget *aDono, QGridLayout *aFiltros, const QString &aNomeEscolha,
                         const QString &aLegendaEscolha);
// A counter panel showing "0" in the colours of what it counts.
QLabel *NovoPainelContador(QWidget *aDono, const QString &aNome, const QColor &aFundo, const QColor &aTexto,
                           int aLargura = 50);

// One situation's legend and counter panel.
struct TItemLegenda {
    QString Legenda, Painel;
    QColor Fundo, Texto;
};
// The legends and their panels in two lines; aPaineis takes the panels in order.
QGridLayout *NovaLegendaContadores(QWidget *aDono, const QList<TItemLegenda> &aItens, std::span<QLabel *> aPaineis);
// A band of filters or counters that scrolls sideways where the window is
// narrower than it (a 1366 x 768 screen), at its own height.
QWidget *FaixaRolante(QWidget *aDono, QLayout *aConteudo);
// A situation filter's item painted in its situation's colours.
void PintarItemFiltro(QComboBox *aCombo, int aItem, const QColor &aFundo, const QColor &aTexto);
// The item whose bracketed code ends it and is the logged operator's; the first when absent.
void SelecionarOperadorLogado(QComboBox *aCombo);
// For the colouring roles of a cell of a month grid: the hidden field beside
// the cell's column that keeps its situation text; none for other roles and
// for the columns before aPrimeira (the client's and the responsible's).
data::Field *CampoSituacaoDaCelula(TDBGridEx *aGrade, data::DataSet &aTabela, int aColuna, int aPapel, int aPrimeira);

class TFormSituacao : public TFormFilho
{
    Q_OBJECT
public:
    explicit TFormSituacao(QWidget *parent = nullptr);
    ~TFormSituacao() override;

    QPushButton *BtnFiltrar = nullptr, *BtnLimpar = nullptr, *BtnPrint = nullptr, *BtnSair = nullptr;
    // The look-ups, replaceable by tests: the chosen row's columns, or nothing.
    TListaAuxiliarFiltro ListaAuxiliar;

    bool FormKeyDown(QKeyEvent *Key) override;

protected:
    // The grid over its in-memory table "cdsSituacao": aCelula answers a
    // cell's data for a column and role, a click on a title runs aTitulo.
    TDBGridEx *NovaGradeSituacao(data::MemTable *&aTabela, data::DataSource *&aFonte,
                                 const std::function<QVariant(int Coluna, int Papel)> &aCelula,
                                 const std::function<void(int Coluna)> &aTitulo);
    // The bar under the grid: "Filtrar", "Limpar" and "Imprimir" run their
    // actions, "Sair" closes.
    QWidget *NovaBarraFiltro(const std::function<void()> &aFiltrar, const std::function<void()> &aLimpar,
                             const std::function<void()> &aImprimir);
};
