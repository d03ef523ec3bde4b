// "Status do Requerimento": the event to record for the request the station
// loaded, with a remark; "Criado" is not offered as an event.
#pragma once

#include <QDialog>
#include <functional>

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

    // Writes the chosen event, committed, and closes with OK; on an error it
    // stays open with the choice and the remark, for "Ok" again.
    void BtnOkClick();
    // Writes and commits the event (kind, remark); answers what to say once
    // the dialog is closed. The station sets its own step; by default the
    // event is an action of no window, kept for no next try.
    std::function<QString(int, const QString &)> Registrar;
    QString Aviso;
};
