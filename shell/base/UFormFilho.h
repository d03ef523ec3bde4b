// What the base list, record and master-detail forms share as children of the
// main window's MDI area: the Tahoma font, maximising on activation, the
// rights component, the button bar, the keys seen before the focused control
// (key preview), click handlers that descendants replace the way the forms'
// events are reassigned, and closing that always ends in MDI.ApagaForm.
//
// The form events are virtual; a descendant overrides the one it needs and
// calls the base one by name. FormCreate runs once, at the first show (the
// form opener names the form after it is built), just before FormShow.
#pragma once

#include "URetratoForm.h"

#include <QCloseEvent>
#include <QHash>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QKeyEvent;
class TDireitosForm;
namespace data
{
class DataSet;
}

// Raises again an error caught in `onde` as onde + "\r" + its text; a silent
// cancel (data::AbortError) and a conflict with another workstation
// (data::errors::Conflict) pass unchanged.
[[noreturn]] void Relancar(const QString &onde);

// The question of a window closed by anything but its own buttons while it
// holds typed work: the window comes to the front and "Deseja sair sem salvar
// as alterações?" is asked; true on "Sim".
bool SairSemSalvar(QWidget *aForm);

// A notice inside a window (what its filters leave out, what a button waits
// for), hidden until it is given a text; aForte for one in bold.
QLabel *NovoAviso(QWidget *aDono, const QString &aNome, bool aForte = false);

// The close of a window outside the record forms that holds typed work (the
// settings windows): its own buttons close it quietly; any other close asks
// first when an input differs from the picture taken once it was filled.
class TSaidaPerguntada
{
public:
    TRetratoForm Retrato;
    // Its own "Salvar" or "Cancelar" is closing it: nothing to ask.
    void PeloBotao() { FSaindo = true; }
    // Answers the close event; true once, when the window really goes.
    bool Fechar(QWidget *aForm, QCloseEvent *e);

private:
    bool FFechando = false;
    bool FSaindo = false;
};

class TFormFilho : public QWidget
{
    Q_OBJECT
public:
    explicit TFormFilho(QWidget *parent = nullptr);
    ~TFormFilho() override;

    TDireitosForm *UCControls1;

    // A button's click handler: Sender is the button, also when a key clicks it.
    using TClique = std::function<void(QObject *Sender)>;
    // Replaces the button's handler; an empty one removes it. A mouse click on
    // the button runs the handler wherever the button was made.
    void SetClique(QAbstractButton *aBotao, TClique aHandler);
    bool TemClique(const QAbstractButton *aBotao) const;
    // Runs the button's handler as a click does; a disabled button still runs
    // it (the handler checks the right and says why it refuses).
    void Clicar(QAbstractButton *aBotao);
    // The form's button of that object name; null when it has none.
    QAbstractButton *Botao(const QString &aNome) const;

    virtual void FormCreate();
    virtual void FormShow();
    // Maximised whenever activated.
    virtual void FormActivate();
    // A key seen before the focused control; true when it was used up.
    virtual bool FormKeyDown(QKeyEvent *Key);
    // The close steps; a descendant adds its own before calling the base
    // one, which runs the base form's (FecharBase). Those run all the same
    // when the descendant's steps throw.
    virtual void FormClose();
    // Asked before the form closes: false keeps it open. The base closes the
    // forms opened for this one first; then, unless the form's own button
    // (Salvar, Cancelar, Sair) closes it, a form holding typed work not yet
    // saved asks "Deseja sair sem salvar as alterações?" and No keeps it.
    virtual bool PodeFechar();
    // Whether the form holds typed work that closing would throw away.
    virtual bool TrabalhoPendente() const { return false; }
    // The form is now as stored: what its inputs hold is nothing to lose.
    // Taken once the form is filled at its first show (what it set itself
    // while loading is not the operator's); a save that keeps the form open
    // on what it stored (the next new record) calls it again. A form that
    // holds work outside its controls marks that here too.
    virtual void ComoGravado();

    // Whether FormCreate has run.
    bool Criado() const { return FCriado; }

    // The shared datasets whose record this window edits: those its
    // data-aware controls type into and its grids edit in their cells; a
    // record form adds its record's.
    virtual QList<data::DataSet *> DadosEditados() const;
    // The datasets it edits or only shows (a list's rows, a grid of details).
    virtual QList<data::DataSet *> DadosMostrados() const;
    // Adds the dataset to the list unless it is there (or null).
    static void Juntar(QList<data::DataSet *> &aLista, data::DataSet *aDados);

protected:
    // The base form's own close steps (cancel, restore the master, reset the
    // filter): run once, from the base FormClose a descendant calls, or
    // after the descendant's FormClose when that threw before reaching it.
    virtual void FecharBase() {}
    // Whether another open window (not one closing) edits the dataset.
    bool EditadoEmOutraJanela(const data::DataSet *aDados) const;
    // Closes the form as its own button decided (the operator already chose
    // what becomes of the typed work): nothing more is asked.
    void Sair();
    // The sending control is enabled and visible on the form: what a rights
    // check of a handler asks before acting.
    bool PodeAgir(QObject *Sender) const;
    // The bottom button bar (40 pixels), its buttons right-aligned.
    QHBoxLayout *NovaBarraBotoes(QWidget *&aBarra);
    // The buttons every base form names, labels and hints the same way.
    enum class TBotaoPadrao { Imprimir, Localizar, Salvar, Cancelar };
    QPushButton *NovoBotao(QHBoxLayout *aBarra, TBotaoPadrao aBotao, QWidget *&aItem);
    // A 90 x 29 button in its own layout item, added to the bar.
    QPushButton *NovoBotao(QHBoxLayout *aBarra, const QString &aNome, const QString &aTexto, const QString &aDica,
                           QWidget *&aItem);
    // Runs a handler at the event loop's edge: an error reaches the operator
    // as an error box with the form's caption.
    void Proteger(const std::function<void()> &aAcao);
    // Writes what the operator typed in the data-aware controls bound to the
    // dataset (all of them when null) into their fields now. A date edit
    // holding a date that does not exist is refused ("Data inválida", the
    // focus on it) and the caller stops silently (data::AbortError); so is a
    // whole-number spin edit holding no whole number ("12.5"), and so is a
    // code picker whose field cannot read its text.
    void GravarControles(const data::DataSet *aDataSet = nullptr);
    // The keys of the lists and master-detail forms (Insert, F2, F3, and Delete
    // while a TDBGridEx has the focus) and the extra ones given, each clicking
    // the form's button of that name when it has one; nothing while a
    // data-aware memo has the focus. True when a button was clicked.
    bool ClicarPelaTecla(QKeyEvent *Key, const QHash<int, QString> &aExtras);
    // The control that has the focus inside this form; null when none.
    QWidget *ControleAtivo() const;
    // Enter on a focused button of the form with a click handler clicks it,
    // as Space does (a station worked from the keyboard). True when it did.
    bool EnterNoBotao(QKeyEvent *Key);
    // Whether a text edit under aRaiz (a grid's open cell) holds what the
    // operator typed and its field has not taken yet.
    static bool DigitadoEm(const QWidget *aRaiz);
    // Whether the operator changed an input of the form since ComoGravado:
    // a text, a choice, a check box or check list, a row its data-aware
    // controls edit. Before the form was first shown, its bound rows only.
    bool EntradasAlteradas() const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A member list builds its buttons on the form and runs them through it.
    friend class TGradeMembros;

    QHash<const QAbstractButton *, TClique> FCliques;
    // Lets the button's click run Clicar, once however often it is asked.
    void LigarClique(QAbstractButton *aBotao);
    bool FCriado = false;
    bool FFechando = false;
    bool FSaindo = false; // closed by its own button: nothing to ask
    bool FBaseFechada = false;
    void FecharBaseUmaVez();
    // Before any close step: what this window left in edit in the datasets it
    // edits or shows, unless another open window edits them, is cancelled;
    // what its own Salvar did not store goes with it.
    void DescartarEdicoes();
    TRetratoForm FRetrato;
};
