// The permits status view: one row per client with its six permits side by
// side (notified, valid, expired or exempt, and their dates; the city hall's
// exemption request, deferral, inactivity declaration and TRC term), counters
// per kind, the pending items per kind, filters and the print of the grid.
//
// The texts, the counting and the statement live apart from the form, so the
// grid, its counters, its "Situação" filter and the benchmark share one rule.
#pragma once

#include "UPainelSituacao.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QTableView;
class TButtonEditEx;
namespace data
{
class Connection;
struct Rows;
} // namespace data

inline constexpr int QtdAlvaras = 6;
// Kinds as `alvaras.tipoAlvara` keeps them.
enum TTipoAlvara { taBombeiro = 0, taVigilancia, taAMA, taSEMACE, taIBAMA, taPrefeitura };

// One kind's row of a client; the defaults are what an absent row counts as.
struct TAlvara {
    int Comunicado = 1; // 0 notified
    int Status = 1;     // 0 the client holds it ("Sim")
    QDate DtProtocolo, DtEmissao, DtValidade;
};

struct TLinhaAlvaras {
    qint64 Id = 0;
    QString RazaoSocial, CpfCnpj, Responsavel, InsMunicipal;
    QVariant Area;
    std::array<TAlvara, QtdAlvaras> Alvaras;
    int LicencaAMA = -1; // tipoLicenca of the AMA row; -1 without one
    int DeclaracaoInatividade = 1, IsencaoTaxa = 1, TermoTRC = 1;
    QDate DtProtocoloIsencao;
    int StatusIsencao = 2;                    // 0 deferred, 1 refused, 2 never answered
    std::array<int, QtdAlvaras> Pendencias{}; // pending items per kind
};

// Valid: an expiry date on or after today (an empty one is not valid).
bool AlvaraValido(const TAlvara &a, const QDate &Hoje);
// "ISENTO" when not held (kinds 0 to 4; the city hall shows "NÃO"), else "SIM" or "NÃO" by validity.
QString TextoAlvara(const TLinhaAlvaras &l, int Tipo, const QDate &Hoje);
QString TextoComunicado(const TAlvara &a);
// The AMA licence's name while the AMA permit is held; empty otherwise.
QString TextoLicenca(const TLinhaAlvaras &l);
// "SIM" for 0, "NÃO" for anything else.
QString TextoSimNao(int Valor);
// "DEFERIDO", "INDEFERIDO" or empty.
QString TextoStatusIsencao(int Valor);

// The counters of a run; Tipo -1 counts every kind.
struct TContadoresAlvaras {
    std::array<int, QtdAlvaras> ComunicadoSim{}, ComunicadoNao{}, Sim{}, Nao{}, Isento{}, Pendencias{};
    int IsencaoTaxaSim = 0, IsencaoTaxaNao = 0, Deferido = 0, Indeferido = 0;
    int Empresas = 0;
    void Contar(const TLinhaAlvaras &l, int Tipo, const QDate &Hoje);
};

// The filters of a run. Letters and codes come from fixed items or look-ups.
struct TFiltroAlvaras {
    QString Tipo, Status; // client kind and status letters; empty for all
    qint64 IdPessoa = 0;
    QString CodCidade;
    qint64 Responsavel = 0;
    int Alvara = -1;      // the chosen kind; -1 for all
    int Comunicado = 0;   // 0 all, 1 "Sim", 2 "Não"
    int Situacao = 0;     // 0 all, 1 "Sim", 2 "Não", 3 "Isento"
    qint64 Pendencia = 0; // a pending-item template
    QDate Hoje = QDate::currentDate();
};

// The view's statement: the client columns, then one row per permit with its
// columns and its number of pending items, in client order.
QString SQLAlvaras(const TFiltroAlvaras &f, data::Connection &Conexao);
// The clients of the statement's rows, each with its permits (absent ones at their defaults).
QList<TLinhaAlvaras> LerAlvaras(const data::Rows &r);
// Counts the clients: every kind for Tipo -1, else only that kind.
TContadoresAlvaras ContarAlvaras(const QList<TLinhaAlvaras> &Linhas, int Tipo, const QDate &Hoje);

// The grid's rows: one client a row, the 42 columns (only the client's and
// the chosen kind's when one is chosen), each cell's text and colours worked
// out when the grid asks for it, so a run costs no more than its reading.
class TModeloAlvaras : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TModeloAlvaras(QObject *parent = nullptr);

    void Carregar(QList<TLinhaAlvaras> Linhas, int Tipo, const QDate &Hoje);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ascending by the column's values (empty ones first).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The column's name ("alvBombeiro"); the column of a name, -1 when not shown.
    QString NomeColuna(int Coluna) const;
    int Coluna(const QString &Nome) const;
    const TLinhaAlvaras &Linha(int i) const { return m_linhas.at(i); }
    QString Texto(int Linha, const QString &Nome) const;
    // The column the rows are sorted by; -1 in the statement's order.
    int ColunaOrdenada() const { return m_ordem; }

private:
    QVariant Valor(int Linha, int Coluna) const;
    QList<TLinhaAlvaras> m_linhas;
    QList<int> m_colunas; // the shown columns of the plan, in order
    QDate m_hoje;
    int m_ordem = -1;
};

class TfrmAlvaras : public TFormSituacao
{
    Q_OBJECT
public:
    explicit TfrmAlvaras(QWidget *parent = nullptr);
    ~TfrmAlvaras() override;

    QComboBox *cbTipo, *cbStatus, *cbResponsavel, *cbAlvara, *cbComunicado, *cbSituacao;
    TButtonEditEx *edtPessoa, *edtCidade, *edtPendencia;
    QTableView *DBGridEx1;
    TModeloAlvaras *zqAlvara;
    QLabel *lblQtdeEmpresas;
    std::array<QLabel *, QtdAlvaras> lPen{};
    QString sIdPessoa, sCodCidade;
    // The date runs compare expiry dates with (the day the form was opened by default).
    QDate Hoje = QDate::currentDate();

    void FormCreate() override;
    void FormClose() override;
    void Filtrar();
    void Limpar();
    void cbAlvaraChange();
    void BtnPrintClick();
    void DBGridEx1TitleClick(int Coluna);
    // The counter panel of that name ("pBombeirosSIM"), as shown.
    QLabel *Painel(const QString &Nome) const;
    void BuscarPessoa();
    void BuscarCidade();
    void BuscarPendencia();

private:
    TFiltroAlvaras FiltroAtual() const;
    TContadoresAlvaras FContagem; // the last run's, for the printout
    int FTipo = -1;
    void MostrarContadores(const TContadoresAlvaras &c);
    QWidget *CriarContadores();
};
