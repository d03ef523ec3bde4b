// "Listagem Simples de Clientes": code, name, CPF/CNPJ with its punctuation,
// RG/IE and municipal registration of the persons the filters select (any
// role, by "Grupo"), with their count at the end. Opens on the logged-in
// operator's clients when that operator is responsible for some.
#pragma once

#include "UrptFiltroClientes.h"

class TrptListagemClientes : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptListagemClientes(QWidget *parent = nullptr);

    TComboBoxEx2 *cbGrupos, *cbResponsavel;

    void btnLimparClick() override;

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
};
