// The tax status grid: for one competence month, client by client, where each
// tax stands (not due, generated, handed to delivery, delivered, paid on time
// or late, in an installment plan, archived), each cell coloured by it, with
// counters per situation, filters and the print of one tax's column.
//
// A cell is the text "interval|value|paid|state|generated|delivered|payment|"
// built from the month's rows, their protocols and the protocols' histories;
// the decoding and the colours live here so the grid and its printed report
// agree.
#pragma once

#include "Currency.h"
#include "UPainelSituacao.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class TButtonEditEx;
class TDBGridEx;
class TRadioGroupEx;
namespace data
{
class Connection;
class DataSource;
class MemTable;
struct Rows;
} // namespace data

enum TSituacao {
    siSemImposto = 0,
    siPendente,
    siGerado,
    siAEntregar,
    siEntregue,
    siPagoPraso,
    siPagoAtrasado,
    siParcelado,
    siArquivado
};
inline constexpr int QtdSituacoes = 9;

// The state a cell carries for an archived tax. Kept apart from the protocol
// states so that a refused protocol (state 7) is never taken for an archive.
inline constexpr int EstadoArquivado = 10;
// The cell of a client without that tax generated in the month.
inline constexpr const char *CelulaVazia = "0|0.00|0.00|0|        |        |        |";

struct TImposto {
    TSituacao Situacao = siSemImposto;
    int Tipo = 0;
    Currency Valor;
    Currency Pago;
    QString DtGeracao;
    QString DtEntrega;
    QString DtPagamento;
    bool Parcelado = false;
};

// What each situation shows: filter item, counter panel, legend, cell colour
// and the text colours of the grid and of the report.
struct TCorSituacao {
    const char *Filtro;
    const char *Painel;
    const char *Legenda;
    QRgb Celula;
    QRgb TextoGrade;
    QRgb TextoRelatorio; // 0: the band's own colour (hidden)
};
extern const std::array<TCorSituacao, QtdSituacoes> CoresSituacao;

// Decodes one cell for the competence month of Comp. A first or fourth field
// that is no integer raises "TfrmSituacaoImpostos.GetSituacao:\r" + reason;
// unreadable amounts count as 0. Texts shorter than 14 characters are left
// undecoded (Imposto unchanged).
void GetSituacao(const QString &Value, TImposto &Imposto, const QDate &Comp);

// The text a tax cell shows by the "Exibir" choice (0 amount, 1 generated,
// 2 delivered, 3 payment date).
QString TextoCelula(const TImposto &Imposto, int Exibir);

// The grid's field name of a tax: special characters and accents removed,
// blanks turned into "_".
QString NomeCampoImposto(const QString &Nome);

// The grid's read, kept apart from the form so that the benchmark and the
// tests run exactly what the form runs.
struct TFiltroSituacao {
    QDate Competencia;        // any day of the month
    QList<int> Impostos;      // the tax columns, in order
    QList<int> Intervalos;    // their competence intervals, in the same order
    int ImpostoEscolhido = 0; // one tax chosen (its column is the only one); 0 for none
    int SetorImposto = 0;     // the chosen tax's sector, for "Responsável"
    bool SemContrato = false;
    QString Status; // client status letter; empty for all
    QString Tipo;   // "J", "F", "C"; empty for all
    QString IdPessoa, CodCidade, Cnae;
    int Responsavel = 0; // employee code; 0 for all
    int Situacao = -1;   // situation filter (one tax chosen); -1 for all
};
// Reads the grid's rows: columns id, name, [responsible,] tax id and cell,
// one row per client and generated tax of the month (a client without any
// has one row with no tax), a client's rows one after the other in the
// grid's order. The month's rows are found by the competence index and read
// by runs of keys, so no row costs a look-up of its own.
data::Rows LerSituacao(const TFiltroSituacao &f, data::Connection &Conexao);
// The clients the other filters would list that "Sem Contrato" unticked
// leaves out: no contract, or one signed after the month (0 when ticked).
int ClientesSemContrato(const TFiltroSituacao &f, data::Connection &Conexao);
// From this many generated taxes in the month on, LerSituacao reads the
// rows and, on a session of its own, their protocols side by side (unless
// the session holds writes not yet committed).
extern qsizetype SituacaoEmParalelo;
// The month's rows are read for the grid's clients by name only while these
// are at most one in this many of the office's people (0: whatever the share).
extern qsizetype SituacaoParteNomeada;

// Rebuilds the grid's table from the statement's rows, one grid row per
// client and one column per tax (ids and names in column order; a tax with no
// row gets the empty cell), each cell decoded for Comp and shown by the
// "Exibir" choice; answers the number of cells in each situation.
std::array<int, QtdSituacoes> PreencherSituacao(data::MemTable &t, const data::Rows &r, const QList<int> &Ids,
                                                const QStringList &Impostos, bool UmImposto, int Exibir,
                                                const QDate &Comp);

class TfrmSituacaoImpostos : public TFormSituacao
{
    Q_OBJECT
public:
    explicit TfrmSituacaoImpostos(QWidget *parent = nullptr);
    ~TfrmSituacaoImpostos() override;

    QComboBox *cbTipo, *cbStatus, *cbResponsavel, *cbImposto, *cbSituacao;
    TButtonEditEx *edtPessoa, *edtCidade, *edtAtividade;
    QDateEdit *dtpCompetencia;
    QCheckBox *cbSetor, *cbSemContrato;
    TRadioGroupEx *rgExibir;
    TDBGridEx *DBGridEx1;
    std::array<QLabel *, QtdSituacoes> Contadores{};
    // What the run left out and what "Imprimir" waits for, said under the grid.
    QLabel *lblAviso;
    data::MemTable *cdsSituacao;
    data::DataSource *dsSituacao;

    QString sIdPessoa, sCodCidade, sCnae;

    void FormCreate() override;
    void Filtrar();
    void Limpar();
    void cbSetorClick();
    void cbImpostoChange();
    void BtnPrintClick();
    // Sorts by the column's field, ascending, or descending when it already is.
    void DBGridEx1TitleClick(int Coluna);
    // The counter of a situation, as shown.
    int Contador(TSituacao s) const;

    void BuscarPessoa();
    void BuscarCidade();
    void BuscarAtividade();

private:
    QVariant DadosCelula(int Coluna, int Papel) const;
    int PrimeiraColunaImposto() const;
    bool FUmImposto = false;
    QDate FComp;
};
