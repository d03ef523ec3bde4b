// The plain report form: the same printed page as the filtered reports,
// without filters, in a normal dialog with one "Imprimir" button.
#pragma once

#include "UrptCabecalho.h"

#include <QDialog>

class TrptSimples : public QDialog, public TQuickRepEmpresa
{
    Q_OBJECT
public:
    explicit TrptSimples(QWidget *parent = nullptr);

    QPushButton *BtnPrint = nullptr;

    // Prints; throws "Erro ao Imprimir Relatório <caption>.\r<reason>".
    virtual void BtnPrintClick();

protected:
    void FormCreate();
};
