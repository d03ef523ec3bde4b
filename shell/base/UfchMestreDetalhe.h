// The base of the record forms that edit a master row together with its
// detail rows: the master's fields on the form, the details in a grid,
// added, edited and deleted through their own record form (Ficha).
//
// Every action commits by itself, so nothing waits uncommitted for the
// operator: a detail's record form commits its row, a detail delete commits,
// Salvar posts and commits the master. Adding the first detail of a new
// master posts and commits the master (the detail refers to its key); when
// the operator then leaves with Cancelar and confirms, that master goes
// again with the details added here, in one committed action. Cancelar on a
// master that existed drops only the master's own pending changes: the
// details saved by their form stay.
//
// A descendant binds DBENumReg to the master's data source and DBGridEx to the
// detail's, lays the master's controls out in Conteudo, sets Ficha, and
// validates the master in its BtnOk handler before calling the base one.
#pragma once

#include "UFormFilho.h"
#include "UMDI.h"

#include <QVariant>
#include <optional>

class QLabel;
class TDBEditEx;
class TGradeDados;
class TGradeMembros;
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
    // The detail rows with Add, Delete and Edit (their buttons sit in lcBotoes).
    TGradeMembros *Membros;
    TGradeDados *DBGridEx;
    QWidget *lcBotoes = nullptr;
    QPushButton *BtnPrint, *BtnLocalizar, *BtnAdd, *BtnDelete, *BtnEdit, *BtnOk, *BtnCancel;
    QWidget *liPrint, *liLocalizar, *liAdd, *liDelete, *liEdit, *liOk, *liCancel;

    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    // The master besides what its controls type into; the details it shows.
    QList<data::DataSet *> DadosEditados() const override;
    QList<data::DataSet *> DadosMostrados() const override;
    // Closed by anything but Salvar or Cancelar, it asks first as Cancelar
    // does, and also for a new master posted for its details.
    bool TrabalhoPendente() const override;
    // Closed by anything but Salvar or Cancelar, a new master posted for its
    // details is removed before the form goes; when that fails the form stays.
    bool PodeFechar() override;

    void BtnAddClick(QObject *Sender);
    void BtnEditClick(QObject *Sender);
    void BtnDeleteClick(QObject *Sender);
    void BtnOkClick(QObject *Sender);
    void BtnCancelClick(QObject *Sender);
    void DBGridExDblClick();

    // Whether Salvar committed the master.
    bool Salvo() const { return FSalvo; }
    // Whether Add posted a new master that Salvar has not kept yet.
    bool MestreNovoPostado() const { return FMestreNovo; }

protected:
    // Whether leaving without saving must be confirmed.
    bool fAlterado = true;
    // Inside the transaction that stores the master (Salvar, or the first
    // detail's Add), after its post and before the commit: rows that must
    // never exist without the master, nor the master without them.
    virtual void MestreGravado() {}
    // The new master now holds work the operator saved for itself (committed
    // by the descendant): leaving without Salvar no longer removes it.
    void ManterMestre() { FMestreNovo = false; }
    // Cancels what is pending, removes a new master left unsaved and resets
    // the detail (and, with FecharQuery, the master).
    void FecharBase() override;
    void showEvent(QShowEvent *event) override;

private:
    // Posts and commits the master before a detail refers to it.
    bool PostarMestre();
    // Removes the master posted by Add with its details, as one committed
    // action. Its commit lost with no session to ask on, the next removal
    // asks first (found stored, it is done).
    void RemoverMestreNovo();
    void Desfazer();

    bool FSalvo = false;
    bool FMestreNovo = false;
    // The removal's own action, apart from the saves of the form.
    QObject FRemocao;
    // The new master's key fields and values, to find it again.
    QString FChaveNomes;
    QVariant FChaveValores;
};
