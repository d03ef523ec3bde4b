// The list "Lista de Feriados": the holidays that move due dates, national,
// of a state or of a city, maintained on the record form "Ficha de Feriados".
#pragma once

#include "UlstBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TlstFeriados : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstFeriados(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
};
