// The list "Classificações": the client classifications with the colours in
// which client lists paint the clients of each; its own rows are painted in
// those colours too.
#pragma once

#include "UlstBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class TlstClassificacao : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstClassificacao(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
};
