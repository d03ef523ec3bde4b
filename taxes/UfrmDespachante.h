// "Forma de Envio": who takes a protocol out, read from the dispatcher's
// badge ("004" and the operator's id), or the e-mail it went to.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TEditEx;
namespace data
{
class Connection;
}

class TfrmDespachante : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDespachante(data::Connection &Conexao, QWidget *parent = nullptr);

    QRadioButton *rbDespachante, *rbEmail;
    TEditEx *edtCodigo, *edtNome, *edtEmail;
    QStackedWidget *pgEnvio;
    QLabel *lblCracha; // what to scan or type, and where badges come from
    QPushButton *btnOk;

    // The dispatcher's operator id; 0 until a badge is accepted.
    int fDespachante = 0;
    // Reads the badge in edtCodigo; true when it names an active operator.
    bool LerCracha();
    void btnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    data::Connection &FConexao;
};
