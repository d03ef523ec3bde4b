// "Retorno": the outcome of a delivery and its observation.
#pragma once

#include "UEstacaoProtocolo.h"

#include <QDialog>

class QButtonGroup;
class QPlainTextEdit;

class TfrmRetorno : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRetorno(QWidget *parent = nullptr);
    QButtonGroup *rgTipo;
    QPlainTextEdit *mmObs;
    TRetorno Saida() const;
    QString Observacao() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
