// The protocol scanning station, opened in one of five modes (first and
// second conference, entry into the central, dispatch, return). A scanner is
// a keyboard: the code arrives as typed text ending in Enter; the station
// loads the protocol, shows its client, contents and history, and "Ok"
// records the mode's step after its dialog.
#pragma once

#include "UEstacaoProtocolo.h"
#include "UFormFilho.h"

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class TEditEx;
class TGradeDados;
namespace data
{
class DataSource;
class Query;
} // namespace data

struct TDespacho {
    int Despachante = 0; // 0: sent by e-mail
    QString Cracha, Nome, Email;
};
struct TResultadoRetorno {
    TRetorno Saida = rtEntregue;
    QString Observacao;
};

class TfrmProtocolo : public TFormFilho
{
    Q_OBJECT
    Q_PROPERTY(int Tipo READ GetTipo WRITE SetTipo)
public:
    explicit TfrmProtocolo(QWidget *parent = nullptr);
    ~TfrmProtocolo() override;

    int GetTipo() const { return int(fTipo); }
    void SetTipo(int t) { fTipo = TTipo(t); }
    Q_INVOKABLE void Execute();

    void CarregarProtocolo();
    void BtnOkClick();
    void Limpar();
    bool FormKeyDown(QKeyEvent *Key) override;
    void FormClose() override;

    QLabel *LabelTipo, *lblDetalhes;
    TEditEx *edtProtocolo, *edtCliente;
    TGradeDados *grdDetalhes;
    QListWidget *lstHistorico;
    QPushButton *BtnOk, *BtnSair;

    TipoProtocolo fTipoProtocolo = tpNenhum;
    QString sProtocolo, sUltimoDespachante;

    // The station's own datasets (copies of the shared ones): a scan here
    // never moves, closes or re-filters the rows the protocol list and the
    // protocol record are working on.
    data::Query *zqProtocolos, *zqProtocolosHistorico, *zqImpostosGeradosPorProtocolo;
    data::Query *zqProtocolosParcelamentos, *zqProtocolosParcelamentosHistorico, *zqProtocolosParcelamentosGuia;

    // The dialogs (replaceable: tests answer them). Empty optional: cancelled.
    std::function<std::optional<QString>()> Confirmar;
    std::function<std::optional<TDespacho>(const QString &ultimoCracha)> Despachar;
    std::function<std::optional<TResultadoRetorno>()> Retornar;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void MostrarHistorico();
    TTipo fTipo = Criacao;
    data::DataSource *dsImpostosGeradosPorProtocolo, *dsProtocolosParcelamentosGuia;
};
