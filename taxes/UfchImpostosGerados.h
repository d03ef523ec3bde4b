// "Ficha de impostos gerados": one generated tax of the client, its tax,
// occurrence, competence months, due date, value, payment and archive code.
// A tax added here belongs to the client of the list the form was opened
// from (else the client current when it opened), whatever the client list
// shows by the time it is saved.
#pragma once

#include "UfchBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class QDateEdit;
class TComboBoxEx2;
class TDBButtonEditEx;
class TDBDateEditEx;
class TDBMemoEx;
namespace data
{
class Query;
}

class TfchImpostosGerados : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchImpostosGerados(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    void edtCodAcervoButtonClick();

    TDBDateEditEx *edtDtGeracao, *edtDtVencimento, *edtDtPagamento;
    TComboBoxEx2 *cbImposto, *cbOcorrencia;
    QDateEdit *dtpCompetenciaInicio, *dtpCompetenciaFim;
    TDBEditEx *edtValor, *edtMulta, *edtJuros, *edtEncargos, *edtPago;
    TDBButtonEditEx *edtCodAcervo;
    TDBMemoEx *mmObs;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

    // The client a tax added here is stored on (0: none).
    qint64 Cliente() const { return FCliente; }

private:
    // The Portuguese refusal when another row holds the client's tax of that
    // period; empty when none does.
    static QString ImpostoRepetido(data::Query &q);
    // The controls not bound to the record (tax, months, occurrence) as the
    // record holds them, and the payment as stored.
    void ControlesDoRegistro();

    QDate FPagamentoAntes;
    qint64 FCliente = 0;
};
