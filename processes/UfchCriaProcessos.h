// "Ficha de Itens de Processos" (and of pending items and obligations): one
// item of a work item, taken from a template, with its deadline in working
// days.
#pragma once

#include "UListasProcessos.h"
#include "UfchBase.h"

class QLabel;
class TDBMemoEx;
class TSpinEditEx;

class TfchCriaProcessos : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchCriaProcessos(QWidget *parent = nullptr);

    TDBMemoEx *DBMemo1;
    TDBEditEx *dbeConclusao, *dbePrazo;
    TSpinEditEx *sePraso;
    QPushButton *btnSelecionarDescricao;
    QLabel *lblProcessoBase;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormShow() override;
    void btnSelecionarDescricaoClick();
    void sePrasoChange();
    void BtnOkClick(QObject *Sender);

    // The work item the item is stored on, kept when the form opens.
    qint64 IdProcesso = 0;
    // The kind of the work item of the creation form that opened it.
    int Tipo() const { return FTipo; }

private:
    int FTipo;
};
