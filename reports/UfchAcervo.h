// "Ficha do acervo": one archive place, its dotted code typed by the operator
// (capitals, digits and "." only: a "." separates the levels of the path),
// whether it is in use and its level.
#pragma once

#include "UfchBase.h"

class QKeyEvent;
class TComboBoxEx2;

class TfchAcervo : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchAcervo(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    // True when the key may enter the code box.
    static bool DBENumRegKeyPress(const QKeyEvent &Key);

    TComboBoxEx2 *cbAtivo, *cbTipo;
    TDBEditEx *edtDescricao;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
