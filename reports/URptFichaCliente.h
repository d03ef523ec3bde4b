// "Fichas de Cliente": each client's registration data on three lines and,
// for companies when "Mostrar Atividade" is ticked, its activity codes.
#pragma once

#include "UrptFiltroClientes.h"

class TrptFichaCliente : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptFichaCliente(QWidget *parent = nullptr);

    QCheckBox *chkMostrarAtividade;
    TDetalheRelatorio *zqCnaes;
    rpt::Band *SubDetailAtividades;

    void cbStatusChange();
    qint64 ClienteEscolhido() const override;
    // Whether the activity block prints.
    bool MostraAtividades() const;
    void BtnPrintClick() override;

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
    QList<QWidget *> SemCliente() const override;
    void ClienteDaLista(const QVariantMap &aLinha) override;

private:
    void MontarRelatorio();
};
