// The list "Operadores por Setor": the sectors each operator works in and
// the person record that is the operator's own (table setores_por_operador).
#pragma once

#include "UlstBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TlstOperadores : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstOperadores(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
};
