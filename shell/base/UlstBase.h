// The form every list of the program derives from: the rows of one master
// query in a read-only grid, the record form (Ficha) opened for adding and
// editing, deleting with confirmation, printing the grid, sorting by a
// clicked header, each operator's grid layout, the operator's rights on the
// buttons and the keys Esc, Insert, Delete, F2 and F3.
//
// A descendant binds the grid (cxGrid1DBTableView1->SetDataSource), sets
// Ficha in its constructor or FormCreate, opens FDQMestre in its FormShow
// before calling TlstBase::FormShow, gives BtnLocalizar a handler
// (SetClique) when it searches, and removes BtnPrint's (SetClique with an
// empty handler) when it prints nothing.
#pragma once

#include "UFormFilho.h"
#include "UMDI.h"

#include <optional>

class TGradeDados;
class TGradeMembros;
namespace data
{
class Query;
}

class TlstBase : public TFormFilho
{
    Q_OBJECT
public:
    explicit TlstBase(QWidget *parent = nullptr);
    ~TlstBase() override;

    // The master query; taken from the grid's data source when not set.
    data::Query *FDQMestre = nullptr;
    // The record form opened by Add and Edit.
    std::optional<TFormClass> Ficha;
    // A report form for descendants; the base does not use it.
    std::optional<TFormClass> Relatorio;

    QWidget *lcBotoes = nullptr;
    QPushButton *BtnPrint, *BtnLocalizar, *BtnAdd, *BtnDelete, *BtnEdit, *BtnOk;
    QWidget *liPrint, *liLocalizar, *liAdd, *liDelete, *liEdit, *liOk;
    // The rows with Add, Delete and Edit (their buttons sit in lcBotoes).
    TGradeMembros *Membros;
    // The grid (grid and view are one widget here).
    TGradeDados *cxGrid1DBTableView1;
    TGradeDados *cxGrid1() const { return cxGrid1DBTableView1; }

    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    // Its master query besides the grid's rows.
    QList<data::DataSet *> DadosMostrados() const override;

    void BtnAddClick(QObject *Sender);
    void BtnEditClick(QObject *Sender);
    void BtnDeleteClick(QObject *Sender);
    void BtnOkClick(QObject *Sender);
    void BtnPrintClick(QObject *Sender);
    void cxGrid1DBTableView1CellDblClick();
    void cxGrid1DBTableView1ColumnHeaderClick(const QString &aCampo);
    // Column moved or resized (the operator's own changes): the layout is stored.
    void cxGrid1DBTableView1ColumnPosChanged();

protected:
    // Result of the last Delete: true when the row was deleted.
    bool fItemDeletado = false;

    void ChamaFicha();
    void SalvarLayout();
    // Restores the operator's layout; once per form, after the first FormShow.
    void CarregarLayout();
    // Stores the layout and resets the master query.
    void FecharBase() override;

    void showEvent(QShowEvent *event) override;

private:
    bool FLayoutCarregado = false;
    class QTimer *FSalvarDepois;
};
