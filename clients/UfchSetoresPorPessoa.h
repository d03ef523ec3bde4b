// "Ficha de Setores por Pessoa": an office sector serving the client and its
// responsible employee. A client has one employee per sector, and an
// employee serves a client in one sector only.
#pragma once

#include "UfchSubRegistroCliente.h"

class TComboBoxEx2;

class TfchSetoresPorPessoa : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchSetoresPorPessoa(QWidget *parent = nullptr);

    void FormCreate() override;
    // The sectors the client has no employee for yet (and the row's own).
    void MontaComboSetor();
    // Employee picker among the operators of the selected sector.
    void BitBtn1Click();

    TComboBoxEx2 *cbSetor;
    TDBButtonEditEx *BitBtn1;

protected:
    bool ValidaCampos() override;
    void DepoisDeGravar() override { MontaComboSetor(); }
};
