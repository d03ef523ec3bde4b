// The obligation status grid: for one competence month, client by client,
// where each periodic obligation stands (exempt or not due, pending, open,
// concluded, verified, audited, closed), each cell coloured by it, with
// counters per situation, filters and the print of one obligation's column.
//
// A cell is the text "interval|status|deadline|conclusion|" built by the
// server in one statement for the whole grid. The decoding below is the one
// rule: the grid's colours, the counters, the situation filter's condition and
// the printed report all follow it.
#pragma once

#include "UPainelSituacao.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class TButtonEditEx;
class TDBGridEx;
namespace data
{
class Connection;
class DataSource;
class MemTable;
struct Rows;
} // namespace data

// Apart from the tax grid's situations, whose names it shares.
namespace ufrmSituacaoObrigacoes
{

enum TSituacao { siIsento = 0, siPendente, siEmAberto, siConcluido, siConferido, siAuditado, siEncerrado };
inline constexpr int QtdSituacoes = 7;

// The cell of a client without the template.
inline constexpr const char *CelulaVazia = "0|0|        |        |";

struct TObrigacao {
    TSituacao Situacao = siIsento;
    int Tipo = 0; // the status of the month's latest history row other than 4
    QString DataPrazo;
    QString DataConclusao;
};

// What each situation shows: filter item, counter panel, legend, cell colour
// and whether the grid's text is hidden (drawn in the cell's colour).
struct TCorSituacao {
    const char *Filtro;
    const char *Painel;
    const char *Legenda;
    QRgb Celula;
    bool TextoOculto;
};
extern const std::array<TCorSituacao, QtdSituacoes> CoresSituacao;

// Decodes one cell for the competence month of Comp; `Hoje` is the day the
// deadline is compared with (the grid takes the server's, as its filter does). A first or second field that is no
// integer raises "TfrmSituacaoObrigacoes.GetSituacao:\r" + reason; texts shorter than 13 characters are left undecoded.
void GetSituacao(const QString &Value, TObrigacao &Obrigacao, const QDate &Comp,
                 const QDate &Hoje = QDate::currentDate());

// The background and text colours of a printed cell on a band of colour
// `Faixa` (an invalid background: transparent).
std::pair<QColor, QColor> CoresImpressas(const QString &Celula, const QDate &Comp, const QDate &Hoje,
                                         const QColor &Faixa);

// A template column of the grid.
struct TModeloColuna {
    int Id = 0;
    QString Descricao;
    int Setor = 0, Operador = 0;
    int Intervalo = 0;
};

struct TFiltroObrigacoes {
    QDate Competencia;            // any day of the month
    QList<TModeloColuna> Modelos; // the template columns, in order
    bool UmModelo = false;        // one template chosen: the only column
    QString Status;               // client status letter; empty for all
    QString IdPessoa;             // empty for all
    int Responsavel = 0;          // employee code; 0 for all
    int Situacao = -1;            // situation filter (one template); -1 for all
};
// The statement: columns id, name, [responsible,] one cell per template,
// named by position; the template's text is only the column's title.
QString SQLSituacao(const TFiltroObrigacoes &f);
// The condition of the situation filter on a cell column: the decoding's
// rules over the cell's fields, with the server's date as today.
QString CondicaoSituacao(int Situacao, const QString &Coluna, int Mes);

// Rebuilds the grid's table from the statement's rows; answers the number of
// cells in each situation.
std::array<int, QtdSituacoes> PreencherSituacao(data::MemTable &t, const data::Rows &r,
                                                const QList<TModeloColuna> &Modelos, bool UmModelo, const QDate &Comp,
                                                const QDate &Hoje);

} // namespace ufrmSituacaoObrigacoes

class TfrmSituacaoObrigacoes : public TFormSituacao
{
    Q_OBJECT
public:
    explicit TfrmSituacaoObrigacoes(QWidget *parent = nullptr);
    ~TfrmSituacaoObrigacoes() override;

    TButtonEditEx *edtPessoa;
    QDateEdit *dtpCompetencia;
    QComboBox *cbStatus, *cbResponsavel, *cbObrigacao, *cbSituacao;
    TDBGridEx *DBGridEx1;
    std::array<QLabel *, ufrmSituacaoObrigacoes::QtdSituacoes> Contadores{};
    data::MemTable *cdsSituacao;
    data::DataSource *dsSituacao;

    QString sIdPessoa;

    void FormCreate() override;
    void Filtrar();
    void Limpar();
    void cbObrigacaoChange();
    void BtnPrintClick();
    void DBGridEx1TitleClick(int Coluna);
    int Contador(ufrmSituacaoObrigacoes::TSituacao s) const;
    void BuscarPessoa();

private:
    QVariant DadosCelula(int Coluna, int Papel) const;
    bool FUmModelo = false;
    QDate FComp, FHoje;
};
