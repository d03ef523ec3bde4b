// The record form "Ficha de Feriados": a holiday's description, date, kind
// and place (the state of a state holiday, the city of a municipal one).
#pragma once

#include "UfchBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TComboBoxEx2;
class TDBDateEditEx;
class TEditEx;

class TfchFeriados : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchFeriados(QWidget *parent = nullptr);

    void FormCreate() override;
    void btnCidadeClick();
    void BtnOkClick(QObject *Sender);

    TDBEditEx *edtDescricao;
    TDBDateEditEx *edtDtFeriado;
    TComboBoxEx2 *cbTipo;
    TEditEx *edtUF, *edtCidade;
    QPushButton *btnCidade;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

private:
    QString FCodUfCid;
};
