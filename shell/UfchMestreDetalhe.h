// The base of the record forms that edit a master row together with its
// detail rows: the master's fields on the form, the details in a grid,
// added, edited and deleted through their own record form (Ficha).
//
// The whole edit is one transaction on the master's connection: adding the
// first detail of a new master posts the master (so the detail can refer to
// its key), the detail forms opened here post without committing, Salvar
// posts the master and commits everything, and leaving any other way
// (Cancelar, Esc, closing the window) rolls back what the form wrote.
//
// A descendant binds DBENumReg to the master's data source and DBGridEx to the
// detail's, lays the master's controls out in Conteudo, sets Ficha, and
// validates the master in its BtnOk handler before calling the base one.
#pragma once

#include "UFormFilho.h"
#include "UMDI.h"

#include <optional>

class QLabel;
class TDBEditEx;
class TGradeDados;
namespace data
{
class Query;
}

class TfmdMestreDetalhe : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfmdMestreDetalhe(QWidget *parent = nullptr);
    ~TfmdMestreDetalhe() override;

    data::Query *FDQMestre = nullptr;
    data::Query *FDQDetalhe = nullptr;
    // The record form of a detail row.
    std::optional<TFormClass> Ficha;
    // A report form; the print button is shown only when set at creation.
    std::optional<TFormClass> Relatorio;
    // Also close the master query and blank its filter slot when the form closes.
    bool FecharQuery = false;

    QLabel *lblRegistro;
    TDBEditEx *DBENumReg;
    // Where a descendant lays out the master's controls.
    QWidget *Conteudo;
    TGradeDados *DBGridEx;
    QWidget *lcBotoes = nullptr;
    QPushButton *BtnPrint, *BtnLocalizar, *BtnAdd, *BtnDelete, *BtnEdit, *BtnOk, *BtnCancel;
    QWidget *liPrint, *liLocalizar, *liAdd, *liDelete, *liEdit, *liOk, *liCancel;

    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    void FormClose() override;

    void BtnAddClick(QObject *Sender);
    void BtnEditClick(QObject *Sender);
    void BtnDeleteClick(QObject *Sender);
    void BtnOkClick(QObject *Sender);
    void BtnCancelClick(QObject *Sender);
    void DBGridExDblClick();

    // Whether Salvar committed the edit.
    bool Salvo() const { return FSalvo; }

protected:
    // Whether leaving without saving must be confirmed.
    bool fAlterado = true;

private:
    // Opens Ficha on the detail row; the detail form posts without committing.
    void AbrirFicha();
    void Desfazer();

    bool FSalvo = false;
};
