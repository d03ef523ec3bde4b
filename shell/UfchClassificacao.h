// The record form "Ficha de Classificações": the name of a classification
// and its two colours, chosen in the colour dialog and shown on a sample.
#pragma once

#include "UfchBase.h"

class TEditEx;

class TfchClassificacao : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchClassificacao(QWidget *parent = nullptr);

    void FormCreate() override;
    void BitBtn2Click();
    void BitBtn3Click();
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEdit1;
    TEditEx *edtCor;
    QPushButton *BitBtn2, *BitBtn3;

    // The sample's colours, blue-green-red as stored.
    int CorLetra() const { return FCorLetra; }
    int CorRealce() const { return FCorRealce; }

protected:
    void NovoRegistro() override;

private:
    // The sample's colours from the current row (black on white when it has none).
    void LerCores();
    // The colour dialog, shared by both buttons; the colour last chosen, or
    // `atual` when it is cancelled.
    int EscolherCor(int atual);
    void PintarAmostra();

    int FCorLetra = 0;
    int FCorRealce = 0xFFFFFF;
    int FCorDialogo = 0;
};
