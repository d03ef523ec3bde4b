// The dialog of the person look-up (caption "Consulta CPF"): birth date and
// picture code typed by the operator; a fresh picture after every try.
#pragma once

#include "uConsultaCPF.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDateEditEx;
namespace br
{
class PaginaReceita;
}

class TfrmConsultaCPF : public QDialog
{
    Q_OBJECT
public:
    TfrmConsultaCPF(br::PaginaReceita &aPagina, QWidget *parent);

    void SetCPF(const QString &aCpf) { FCPF = aCpf; }
    const TDadosCPF &Dados() const { return FDados; }

    TDateEditEx *edtDataNascimento;
    QLabel *imgCaptcha;
    QPushButton *lblAtualizarCaptcha;
    QLineEdit *edtCaptcha;
    QPushButton *btnConsultar, *btnCancelar;

    void AtualizarCaptcha();
    void ConsultarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Proteger(const std::function<void()> &aAcao);
    br::PaginaReceita &FPagina;
    QString FCPF;
    TDadosCPF FDados;
};
