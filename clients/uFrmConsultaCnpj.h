// The picture-code dialog of the company look-up on the tax authority's page
// (caption "Consulta de CNPJ"): the operator reads the code, types it and
// saves; the page's data come back as company data.
#pragma once

#include "uConsultaCnpj.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace br
{
class PaginaReceita;
}

class TfrmConsultaCnpj : public QDialog
{
    Q_OBJECT
public:
    TfrmConsultaCnpj(br::PaginaReceita &aPagina, QWidget *parent);

    void SetCNPJ(const QString &aCnpj) { FCNPJ = aCnpj; }
    const TDadosCnpj &Dados() const { return FDados; }

    QLabel *imgCaptcha;
    QPushButton *lblAtualizarCaptcha;
    QLineEdit *edtCaptcha;
    QPushButton *btnSalvar, *btnSair;
    QTimer *Timer1;

    void AtualizarCaptcha();
    void SalvarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    br::PaginaReceita &FPagina;
    QString FCNPJ;
    TDadosCnpj FDados;
};

// Fetches a fresh picture code into the label, empties the code edit and
// gives it the focus; raises when the picture cannot be had or read.
void CarregarCaptcha(br::PaginaReceita &aPagina, QLabel *aImagem, QLineEdit *aCodigo);
