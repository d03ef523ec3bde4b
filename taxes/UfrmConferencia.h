// "Confirmação": the station's question before a conference or the entry into
// the central, with the observation recorded on the history row.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TfrmConferencia : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConferencia(QWidget *parent = nullptr);
    QPlainTextEdit *mmObs;
    QString Observacao() const;
};
