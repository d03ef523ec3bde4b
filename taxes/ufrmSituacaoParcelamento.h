// "Controle de Parcelamento": for one month of due dates, where every
// installment guide stands (printed, travelling, delivered, paid, archived),
// from the state of its installment protocol and the payment and archive
// written by the stations; counters per status and a printed list.
//
// The status is derived once, by the server, so that the situation filter
// lists exactly the rows the grid shows under that status.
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
class DataSource;
class MemTable;
struct Rows;
} // namespace data

enum TSituacaoGuia { sgEmitido = 0, sgEmTransito, sgEntregue, sgPago, sgArquivado };
inline constexpr int QtdSituacoesGuia = 5;

// What each status shows: filter item, counter panel, counter caption and colours.
struct TCorSituacaoGuia {
    const char *Filtro;
    const char *Painel;
    const char *Contador;
    QRgb Fundo;     // the counter's panel and the filter item
    QRgb Texto;     // the grid's text; 0: the grid's own colour
    QRgb TextoItem; // the filter item's text
};
extern const std::array<TCorSituacaoGuia, QtdSituacoesGuia> CoresSituacaoGuia;

// The status of a guide from its protocol's latest state (1 when on none),
// its payment date and its archive location.
TSituacaoGuia SituacaoGuia(int Estado, bool Pago, bool Arquivado);

struct TFiltroParcelamento {
    QDate Competencia;        // any day of the month of due dates
    QString Status;           // client status letter; empty for all
    qint64 IdPessoa = 0;      // 0 for all
    int Responsavel = 0;      // employee code; 0 for all
    int TipoParcelamento = 0; // 0 for all
    int Situacao = -1;        // TSituacaoGuia; -1 for all
};
// One row per parcel and per protocol that carries it: client id, name,
// CPF/CNPJ, plan, type, plan code, parcel id, tax, parcel number, value,
// fine, interest, due date, payment date, paid value, status.
QString SQLSituacaoParcelamento(const TFiltroParcelamento &f);

class TfrmSituacaoParcelamento : public TFormSituacao
{
    Q_OBJECT
public:
    explicit TfrmSituacaoParcelamento(QWidget *parent = nullptr);
    ~TfrmSituacaoParcelamento() override;

    TButtonEditEx *edtPessoa;
    QDateEdit *dtpCompetencia;
    QComboBox *cbStatus, *cbResponsavel, *cbTipoParcelamento, *cbSituacao;
    TDBGridEx *DBGridEx1;
    std::array<QLabel *, QtdSituacoesGuia> Contadores{};
    data::MemTable *tdmtParcelamentos;
    data::DataSource *dsParcelamentos;

    QString sIdPessoa;

    void FormCreate() override;
    void Filtrar();
    void Limpar();
    void BuscarPessoa();
    void BtnPrintClick();
    int Contador(TSituacaoGuia s) const;

private:
    QVariant DadosCelula(int Papel) const;
    void CriarCampos();
};
