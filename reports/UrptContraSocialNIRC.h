// "Contrato Social Nirc": each client company's registration (NIRC, its
// date, the capital) with its partners, administrators first and active
// partners before removed ones.
#pragma once

#include "UrptFiltroClientes.h"

class TrptContratoSocialNIRC : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptContratoSocialNIRC(QWidget *parent = nullptr);

    TEditEx *edtCodSocio, *edtSocio;
    QPushButton *BitBtn5; // partner look-up
    TDetalheRelatorio *zqSocios;

    void btnLimparClick() override;
    void BitBtn5Click();

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
    QList<QWidget *> SemCliente() const override;
};
