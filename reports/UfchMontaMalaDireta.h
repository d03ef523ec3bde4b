// "Ficha de montagem de mala direta": a letter template's description and
// text, with the list of merge fields whose placeholder a double click (or
// Space) puts where the caret last stood in the text.
#pragma once

#include "UfchBase.h"

class TDBMemoEx;
class TListBoxEx;
class QListWidgetItem;

class TfchMontaMalaDireta : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchMontaMalaDireta(QWidget *parent = nullptr);

    TDBEditEx *DBEdit1;
    TDBMemoEx *dbmTexto;
    TListBoxEx *lbCampos;

    // Fills lbCampos with the column names of the merge SELECT.
    void CarregaCampos();
    // Remembers the caret's line and column in the text.
    void dbmTextoExit();
    void lbCamposDblClick();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int FLinha = 0, FColuna = 0;
};
