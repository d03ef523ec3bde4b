// "Protocolo Parcelamento": the desk where the parcels of installment plans are
// found by due-date period, client, type and situation; their value, fine,
// interest and due date corrected; sent to the parcel labels; and gathered
// into installment protocols.
#pragma once

#include "UFormFilho.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class TDateEditEx;
class TEditEx;
class TDBGridEx;
namespace data
{
class DataSource;
class MemTable;
} // namespace data

class TfrmProtocoloParcelamento : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmProtocoloParcelamento(QWidget *parent = nullptr);
    ~TfrmProtocoloParcelamento() override;

    TEditEx *edtPessoa, *edtTipoParcelamento;
    QPushButton *btnPessoa, *btnTipoParcelamento;
    TDateEditEx *dtpInicio, *dtpFim;
    QComboBox *cbSituacao;
    QPushButton *btnFiltrar, *btnLimpar, *btnSalvar, *btnGerar, *btnEtiquetas, *btnBuscar, *btnCancelar;
    QLabel *lblQtdeParcelamentos, *lblQtdeGuias;
    TDBGridEx *grdParcelas;
    data::MemTable *tdmtParcelamentos() const { return FParcelas.get(); }
    int nQtdeParcelamentos = 0, nQtdeGuias = 0;

    // The chosen client and type; 0 for "TODOS".
    qint64 FIdPessoa = 0, FIdTipo = 0;

    void Filtrar();
    void Limpar();
    void Salvar();
    void Gerar();
    void Etiquetas();
    void BuscarPessoa();
    void BuscarTipo();
    bool FormKeyDown(QKeyEvent *Key) override;
    // A parcel corrected in the grid and not saved: closing by anything but
    // "Cancelar" or Esc asks first.
    bool TrabalhoPendente() const override;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

private:
    void CriarTabela();
    void CalcularLinha(data::DataSet &D);
    // The grid lets the operator change only value, fine, interest and due date.
    void Travar(bool Sim);
    // The rows of Gravadas (parcel id -> value, fine, interest, due date as
    // stored) read those as what the search read.
    void GuardarLidos(const QVariantMap &Gravadas);
    QStringList FSoLeitura;
    QString Condicoes() const;
    // The message naming the parcels a generation left out, as the grid shows them.
    QString TextoDeixadas(const QList<qint64> &Deixadas, bool NenhumGerado) const;

    std::unique_ptr<data::MemTable> FParcelas;
    data::DataSource *FFonte;
};

// "Ativo", "Em Atraso", "Pago", "Liquidado", "Rescindido", "Cancelado" of a
// parcel from its plan's letter, payment and due date seen on Hoje.
QString SituacaoParcela(const QString &Letra, const QDate &Pagamento, const QDate &Vencimento, const QDate &Hoje);
