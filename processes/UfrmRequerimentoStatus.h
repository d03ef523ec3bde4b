// "Status do Requerimento": the event to record for the request the station
// loaded, with a remark; "Criado" is not offered as an event.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TRadioGroupEx;
namespace data
{
class Connection;
}

class TfrmRequerimentoStatus : public QDialog
{
    Q_OBJECT
public:
    TfrmRequerimentoStatus(QWidget *parent, data::Connection &Conexao, qint64 IdRequerimento);

    TRadioGroupEx *rgStatus;
    QPlainTextEdit *mmObservacoes;
    QPushButton *BtnOk, *BtnCancel;

    // Writes the chosen event (not committed: the station commits) and closes with OK.
    void BtnOkClick();

private:
    data::Connection &FConexao;
    qint64 FIdRequerimento;
};
