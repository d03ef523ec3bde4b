// The filter panel the work-item reports and the chart share: client, owner,
// creator, sector, template and period, each with its look-up, the "Limpar"
// button, the conditions they add to a query and the filter line they print.
// Every chosen value is a number taken from a look-up row or a combo code, so
// it reaches SQL as a number and never as typed text. The panel is of its
// window's kind: its template look-up and its conditions are of that kind.
#pragma once

#include "UListasProcessos.h"

#include <QDate>
#include <QObject>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TComboBoxEx2;
class TDateEditEx;
class TrptFiltrado;

namespace processos
{

class TFiltrosRelatorio : public QObject
{
    Q_OBJECT
public:
    // Which filters the form shows.
    enum Filtro { Cliente = 1, Proprietario = 2, Criador = 4, Setor = 8, Modelo = 16 };

    // Builds the controls on `painel`, each named as the forms and tests look it up.
    TFiltrosRelatorio(QWidget *painel, int tipo, int filtros, const QString &legendaModelo = QString());

    QWidget *Painel() const { return m_painel; }
    int Tipo() const { return m_tipo; }

    QLineEdit *edtCodigoPessoa = nullptr, *edtPessoa = nullptr;
    QLineEdit *edtResponsavel = nullptr, *edtCriador = nullptr, *edtProcesso = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *btnProcesso = nullptr;
    QPushButton *btnLimpar = nullptr;
    TComboBoxEx2 *cbSetor = nullptr;
    TDateEditEx *dtpInicio = nullptr, *dtpFim = nullptr;
    QLabel *lblProcessoBase = nullptr;
    QLabel *lblPeriodo = nullptr, *lblDe = nullptr;

    // The chosen ids, 0 for none.
    qint64 IdCliente = 0, IdResponsavel = 0, IdCriador = 0, IdProcessoBase = 0;
    qint64 IdSetor() const;

    TListaAuxiliar ListaAuxiliar;

    void BitBtn1Click(); // client
    void BitBtn2Click(); // owner
    void BitBtn3Click(); // creator
    void btnProcessoClick();
    void btnLimparClick();
    // The operator's sector change clears the owner.
    void cbSetorChange();
    // Fills the sector combo from the database ("- Todos" first).
    void CarregarSetores();
    // The period's caption, and whether "De " stands before the start date.
    void RotuloDoPeriodo(const QString &aRotulo, bool aDe);

    QDate Inicio() const;
    QDate Fim() const;
    // Both dates given and in order; otherwise says so under the caption.
    bool PeriodoValido(const QString &legenda) const;
    // Start + separador + end, in the short date format.
    QString TextoPeriodo(const QString &separador = QStringLiteral(" a ")) const;

    // "AND ..." conditions of the kind and of the chosen client, owner (else
    // sector), creator and template, over work item `pr` and item `pi`. The sector is matched
    // by the owner's membership, so an owner in two sectors counts once.
    QStringList Condicoes(bool comCliente = true, bool comModelo = true) const;
    // The owner belongs to the sector (no leading AND).
    static QString CondicaoSetor(qint64 idSetor, const QString &campoOperador);

Q_SIGNALS:
    void Limpo();

private:
    QString SqlOperadores(bool doSetor) const;
    // The operator look-up; the chosen row, after its id and name went into place.
    std::optional<QVariantMap> EscolherOperador(const QString &legenda, bool doSetor, qint64 &id, QLineEdit *caixa);
    QWidget *m_painel;
    int m_tipo;
};

// Puts a filter panel of the kind with the filters on the report form and
// gives the form, its printed title and its document the caption.
TFiltrosRelatorio *PrepararRelatorio(TrptFiltrado *form, int tipo, int filtros, const QString &legenda,
                                     const QString &legendaModelo = QString());

// The four counted states of the reports and the chart over work item
// `alias`: pending, open, concluded (verification and audit aside) and
// closed, the last three on a period, the first on it only when asked.
// Only work items with items are counted.
struct TContagemEstados {
    QString Pendente, EmAberto, Concluido, Encerrado;
};
TContagemEstados CondicoesContagem(const QString &alias, const QDate &inicio, const QDate &fim, bool pendenteNoPeriodo);

// The four counts over the items (`pi`) of the matching work items (`pr`):
// columns pendente, EmAberto, conferido, encerrado; one line per item
// description when grouped (with column descricao), else one line.
QString SqlContagemItens(const TFiltrosRelatorio &filtros, bool pendenteNoPeriodo, bool agrupado);

// "1  %33,33": the count, a blank and "%" + its share of the total with two
// decimals, the share filled on the left to 7 characters; a zero total gives 0 %.
QString TextoPercentual(qint64 contagem, qint64 total);

} // namespace processos
