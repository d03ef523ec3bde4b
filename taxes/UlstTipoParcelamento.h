// "Lista de Tipos de Parcelamento" and its record form: the catalogue of the
// installment types a plan is of.
#pragma once

#include "UfchBase.h"
#include "UlstBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TDBEditEx;

class TlstTipoParcelamento : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstTipoParcelamento(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
};

class TfchTipoParcelamento : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchTipoParcelamento(QWidget *parent = nullptr);
    void BtnOkClick(QObject *Sender);

    TDBEditEx *edtDescricao;
};
