// The record form "Ficha de Operadores por Setor": an operator, a sector and,
// optionally, the person record that is the operator's own, each chosen in a
// look-up list.
#pragma once

#include "UfchBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TDBButtonEditEx;
class TDBRadioGroupEx;

class TfchOperadores : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchOperadores(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    void DBButtonEditEx1PropertiesButtonClick();
    void DBButtonEditEx2PropertiesButtonClick();
    void DBButtonEditEx3PropertiesButtonClick();

    TDBButtonEditEx *DBButtonEditEx1, *DBButtonEditEx2, *DBButtonEditEx3;
    TDBRadioGroupEx *DBRadioGroup1;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

private:
    // Writes the picked row's "ID" and name into the number and name fields.
    void Escolher(const QString &legenda, const QStringList &sql, const char *campoNumero, const char *campoNome,
                  const QString &colunaNome);
};
