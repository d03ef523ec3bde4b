// "Impostos Pessoas": one client's four regimes and its taxes and
// obligations, pre-ticked from the regimes. It works on the current client
// row of DM1->zqPessoas. "Gerar" writes the client's regimes and sets as one
// committed action and ends the dialog with OK.
//
// The client record uses it so: create it, call MontaComboBox(), set the four
// combos to the record's regime choices (SetItemIndex, or SetIndexByCode with
// the regime ids), exec(); on QDialog::Accepted copy the four combos' choices
// back. The client row is left in edit state.
#pragma once

#include "URegimesFiscais.h"

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <array>

class QPushButton;
class TCheckListBoxEx;
class TComboBoxEx2;

class TfrmImpostosPessoas : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImpostosPessoas(QWidget *parent = nullptr);

    void MontaComboBox();
    void FormShow();
    void cbRegimeFederalChange() { cbRegimeChange(0); }
    void cbRegimeEstadualChange() { cbRegimeChange(1); }
    void cbRegimeMunicipalChange() { cbRegimeChange(2); }
    void cbRegimePessoalChange() { cbRegimeChange(3); }
    // Shows its own error box and keeps the dialog open when the save fails.
    void BtnOkClick();
    void BtnCancelClick();

    TComboBoxEx2 *cbRegimeFederal, *cbRegimeEstadual, *cbRegimeMunicipal, *cbRegimePessoal;
    TCheckListBoxEx *clbFederal, *clbEstadual, *clbMunicipal, *clbPessoal, *clbObrigacoes;
    QPushButton *BtnOk, *BtnCancel;

    std::array<TComboBoxEx2 *, 4> Combos() const
    {
        return {cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal};
    }
    std::array<TCheckListBoxEx *, 4> Listas() const { return {clbFederal, clbEstadual, clbMunicipal, clbPessoal}; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What "Gerar" writes: each sphere's regime (0 for none) and the ticks.
    struct TEscolha {
        std::array<qint64, 4> Regimes{};
        TConjuntosCliente Conjuntos;
        bool operator==(const TEscolha &) const = default;
    };
    TEscolha EscolhaNaTela() const;
    // The choice stored: the client's sets read again, its row back in edit.
    void Gerado();
    void cbRegimeChange(int aEsfera);
    bool FMostrado = false;
    // The client the dialog opened for (the client record's row then).
    const qint64 FIdPessoa;
    // The last "Gerar" while its commit's outcome is not known: the client
    // row's key and fields as posted, and the choice it wrote.
    struct TGerarIncerto {
        QString Campos;
        QVariant Chave;
        QHash<QString, QVariant> Postado;
        TEscolha Escolha;
    } FIncerto;
};

// What the client record's "Gerar" runs: the dialog with the four combos at
// the record's positions (federal, state, municipal, personnel); true with
// the positions chosen when it ends with "Gerar".
bool EscolherRegimesNoDialogo(QWidget *aDono, std::array<int, 4> &aPosicoes);
