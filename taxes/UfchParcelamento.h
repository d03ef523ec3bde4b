// The record forms of an installment plan, nested as the plan is: the plan
// ("Ficha de Parcelamento") with its taxes, a plan tax ("Ficha de
// Parcelamento Impostos") with its debts and parcels, and a debt
// ("Parcelamento Débitos"). Each level saves and commits by itself; a plan
// tax's parcels are generated from its amount and number of parcels.
#pragma once

#include "UParcelamentos.h"
#include "UfchBase.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

class TComboBoxEx2;
class TDBDateEditEx;
class TDBEditEx;
class TDBRadioGroupEx;
class TEditEx;
class TGradeMembros;

using TListaAuxiliar = std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)>;

class TfchParcelamento : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchParcelamento(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormClose() override;
    void BtnOkClick(QObject *Sender);
    void BitBtn2Click();
    // The checks run before a save and before adding a tax; false after the message.
    bool VerificarPlano();

    TEditEx *edtTipoParcelamento;
    QPushButton *BitBtn2;
    TDBEditEx *DBEditEx1;
    TDBDateEditEx *DBEditEx2;
    TComboBoxEx2 *cbSituacao;
    TDBRadioGroupEx *DBRadioGroup1;
    TGradeMembros *Impostos;
    TListaAuxiliar ListaAuxiliar;
};

class TfchParcelamentoImpostos : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchParcelamentoImpostos(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    void BtnOkClick(QObject *Sender);
    void btnImpostoClick();
    void BtnGerarParcelasClick();
    // Saves the parcel corrected in the grid, committed; a refused correction
    // is said and undone.
    void SalvarParcela();
    bool VerificarImposto();

    TEditEx *edtImposto;
    QPushButton *btnImposto, *BtnGerarParcelas;
    TDBEditEx *edtQtdeParcelas, *edtValorParcelado;
    TGradeMembros *Debitos, *Parcelas;
    // A debt form was opened: the amount is summed again at the next activation.
    bool bCalcular = false;
    TListaAuxiliar ListaAuxiliar;

private:
    void RecalcularValor();
};

class TfchParcelamentoDebitos : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchParcelamentoDebitos(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    void btnImpostoGeradoClick();

    QPushButton *btnImpostoGerado;
    TEditEx *edtImpostoGerado, *edtInicio, *edtFim, *edtValor, *edtMulta, *edtJuros, *edtEncargos;
    TListaAuxiliar ListaAuxiliar;

private:
    void Preencher();
    // The boxes of the debt's values, and a debt's values as they show them.
    std::array<TEditEx *, 6> Caixas() const;
    static QStringList Textos(const TDebitoPlano &aDebito);
    // The values as FLido holds them, into the boxes that still show aAntes's.
    void MostrarLido(const TDebitoPlano &aAntes);
    qint64 FIdImpostoGerado = 0;
    TDebitoPlano FLido; // the debt as opened (as read, for a stored one), for its save to compare with
};
