// One list of member rows with its Adicionar, Apagar and Editar buttons: the
// grid, the record form (Ficha) opened for a new or the current row, deleting
// with the question and its own commit, the operator's rights on the buttons
// (a handler acts only for an enabled, visible button), the keys of the grid
// and a read-only state. The list form, the master-detail form and any record
// form with member lists use it.
//
// A record form (TfchBase) with several member lists places one per list with
// NovosMembros, each with its own object names (the access rights find the
// buttons by them), in the page that shows it; for instance the partners and
// the activity codes of a client record, in its constructor:
//
//     TOpcoesMembros o;
//     o.Grade = "dbgSocios";
//     o.Add = "btnObjetoAdd"; o.Delete = "btnObjetoDelete"; o.Edit = "btnObjetoEdit";
//     Socios = NovosMembros(o, abaEmpresa);   // Add posts and commits the client first
//     abaEmpresaLayout->addWidget(Socios);
//     Socios->Grade->SetDataSource(DM1->dsSocios);
//     Socios->Ficha = TFormClass::Of<TfchSocios>("TfchSocios");
//     o.Grade = "dbgCnaes"; o.Add = "btnCnaesAdd"; o.Delete = "btnCnaesDelete"; o.Edit = "btnCnaesEdit";
//     Cnaes = NovosMembros(o, abaEmpresa);
//     ...
// and in FormShow, after the rights were applied:
//     Socios->SetSomenteLeitura(!BtnOk->isEnabled());
// A list without keys or double click (the profit divisions) sets
// TOpcoesMembros::Teclas to false; one without buttons calls SetBotoesVisiveis(false).
// Insert, Delete and F2 in a list's grid act only on that list's buttons, and
// only while the button is enabled and visible.
//
// The buttons run through the form's click handlers (TFormFilho::SetClique),
// so a descendant may put checks before or work after them as for any button.
// The member form commits its own row (TfchBase.BtnOkClick); a delete commits
// by itself: nothing is left pending while the operator works.
#pragma once

#include "UMDI.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class TFormFilho;
class TGradeDados;
namespace data
{
class DataSet;
}

struct TOpcoesMembros {
    // Object names of the grid and of the three buttons.
    QString Grade = QStringLiteral("cxGrid1DBTableView1");
    QString Add = QStringLiteral("BtnAdd");
    QString Delete = QStringLiteral("BtnDelete");
    QString Edit = QStringLiteral("BtnEdit");
    // The form's own button bar to put the buttons in (the list and
    // master-detail forms); null: a bar of the member list's own, under its grid.
    QHBoxLayout *Barra = nullptr;
    // Insert, Delete and F2 in the grid and a double click act on this list's
    // buttons. Off where the form's own key map does it.
    bool Teclas = true;
};

class TGradeMembros : public QWidget
{
    Q_OBJECT
public:
    TGradeMembros(TFormFilho *aForm, const TOpcoesMembros &aOpcoes, QWidget *parent = nullptr);
    // The form's one list (list and master-detail forms): the buttons BtnAdd,
    // BtnDelete and BtnEdit in the form's bar, the keys left to the form's key map.
    static TGradeMembros *DoForm(TFormFilho *aForm, QHBoxLayout *aBarra, const QString &aGrade);
    ~TGradeMembros() override;

    TGradeDados *Grade;
    QPushButton *BtnAdd, *BtnDelete, *BtnEdit;
    // The layout item of each button (hidden to take the button away).
    QWidget *liAdd, *liDelete, *liEdit;
    // The member rows' record form.
    std::optional<TFormClass> Ficha;
    // Runs before a row is appended (the owner record posted first, so that
    // the member can refer to its key); false stops the Add.
    std::function<bool()> AntesDeAdicionar;
    // Opens the record form for Add and Edit; empty: AbrirFicha.
    std::function<void()> ChamaFicha;
    // Edit's refusal on an empty list.
    QString MensagemSemRegistro = QStringLiteral("Não existe registro para exibir.");

    // The member rows: the one set, else the grid's dataset.
    data::DataSet *DataSet() const;
    void SetDataSet(data::DataSet *aDataSet) { FDataSet = aDataSet; }

    // The buttons' work; each refuses with its error box when the sending
    // button is disabled or hidden. Adicionar and Editar open Ficha; Apagar
    // asks, deletes and commits, and answers whether the row was deleted.
    void Adicionar(QObject *Sender);
    void Editar(QObject *Sender);
    bool Apagar(QObject *Sender);
    // Opens Ficha on the row made current (in insert or edit); when no form
    // opens, the row's pending change is dropped.
    void AbrirFicha();

    // Read-only: Adicionar and Apagar are disabled (Editar still shows a row).
    // Leaving it gives back what the operator's rights allow.
    void SetSomenteLeitura(bool aSim);
    bool SomenteLeitura() const { return FSomenteLeitura; }
    // Shows or hides the three buttons.
    void SetBotoesVisiveis(bool aSim);
    // Whether Insert, Delete and F2 in the grid, and a double click on it,
    // act on the buttons (set at creation by TOpcoesMembros::Teclas).
    void SetTeclas(bool aSim);
    void SetDuploClique(bool aSim);
    // Hands the grid and the buttons to a form that keeps pointers of its own to them.
    void Expor(TGradeDados *&aGrade, QPushButton *&aAdd, QPushButton *&aDelete, QPushButton *&aEdit, QWidget *&aLiAdd,
               QWidget *&aLiDelete, QWidget *&aLiEdit) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool TeclaNaGrade(QKeyEvent *aTecla);
    // Ficha is open already: brought forward, true.
    bool FichaJaAberta();
    bool PodeAgir(QObject *Sender) const;
    // The rows the record form saves are read again whole when it is gone.
    void RelerAoFechar(QWidget *aFicha);
    // Once the record form is gone, the focus is on the grid again.
    void VoltarAGradeAoFechar(QWidget *aFicha);
    void FocarGrade();

    TFormFilho *FForm;
    data::DataSet *FDataSet = nullptr;
    bool FSomenteLeitura = false;
    QMetaObject::Connection FDuploClique;
};
