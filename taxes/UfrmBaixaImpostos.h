// "Baixa de Impostos/Guias": the write-off station. A paid guide's code is
// scanned, the payment typed, and "Ok" records it with who and when. A guide
// already written off is shown with its write-off, and corrected only after
// the operator says so.
#pragma once

#include "UEstacaoGuia.h"

class QPlainTextEdit;
class TDateEditEx;

class TfrmBaixaImpostos : public TEstacaoGuia
{
    Q_OBJECT
public:
    explicit TfrmBaixaImpostos(QWidget *parent = nullptr);

    void BtnOkClick();
    // A payment typed over the loaded guide and not recorded: closing by
    // anything but "Sair" or Esc asks first.
    bool TrabalhoPendente() const override;

    TDateEditEx *edtDtPagamento;
    TEditEx *edtMulta, *edtJuros, *edtEncargos, *edtPago, *edtOperadorBaixa, *edtDtBaixa;
    QPlainTextEdit *mmObs;
    bool bImpostoBaixado = false;

protected:
    void GuiaCarregada() override;
    void Esvaziar() override;

private:
    QString TextoBaixa() const;
    // The condition that the stored write-off is still the one loaded.
    QString BaixaLida() const;
    bool AindaComoLida();
    // Reads the guide again, showing what another station recorded.
    void Recarregar();
    // The payment's edits as shown now, and as the guide was loaded.
    QStringList Digitados() const;
    QStringList FCarregados;
};
