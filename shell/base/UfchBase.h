// The form every record form derives from. A list puts the shared query into
// insert or edit state and opens the record form, whose controls are bound
// to that query; Salvar (after the descendant's own checks) posts, commits
// and closes, or offers the next new record; Cancelar discards. Enter saves
// and Esc cancels.
//
// A descendant binds DBENumReg to the query's data source and its key field,
// lays its controls out in Conteudo, and in its BtnOk handler validates before
// calling TfchBase::BtnOkClick. A record with lists of member rows (partners,
// activity codes ...) places one TGradeMembros per list with NovosMembros.
#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "UFormFilho.h"
#include "UMDI.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <optional>

class QLabel;
class TDBEditEx;
class TGradeMembros;
struct TOpcoesMembros;
namespace data
{
class Query;
}

class TfchBase : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfchBase(QWidget *parent = nullptr);
    ~TfchBase() override;

    // The record's query: the dataset behind DBENumReg when it is a query.
    data::Query *FDQMestre = nullptr;
    // Insert or edit as opened; browse after a successful save.
    data::DataSetState State = data::DataSetState::Inactive;
    // After saving a new record, offer to insert another.
    bool ContinuarFicha = true;
    // Commit the query's connection after the post.
    bool AutoCommit = true;
    // Read the query again after the post.
    bool AutoRefresh = false;
    // Close the query and blank its filter slot when the form closes.
    bool FecharQuery = false;
    // A report form; the print button is shown only when set at creation.
    std::optional<TFormClass> Relatorio;

    QLabel *lblRegistro;
    TDBEditEx *DBENumReg;
    // Where a descendant lays out its controls.
    QWidget *Conteudo;
    QWidget *lcBotoes = nullptr;
    QPushButton *BtnPrint, *BtnOk, *BtnCancel;
    QWidget *liPrint, *liOk, *liCancel;

    void FormCreate() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    // Its record's query besides what its controls type into.
    QList<data::DataSet *> DadosEditados() const override;
    // Closed by anything but Salvar or Cancelar (its list, the log-off, the
    // window's close button or Ctrl+F4), a record with something typed into
    // it asks first, as Cancelar does.
    bool TrabalhoPendente() const override;

    void BtnOkClick(QObject *Sender);
    void BtnCancelClick(QObject *Sender);

    // A member list of the record, placed in aPagina (Conteudo when null; the
    // caller adds it to that page's layout). Its Add posts and commits the
    // record first, so a new record has its key before a member refers to it.
    TGradeMembros *NovosMembros(const TOpcoesMembros &aOpcoes, QWidget *aPagina = nullptr);
    // Writes the controls into the record's fields, posts with the
    // required-field check and commits; false when the post was refused.
    bool PostarRegistro();
    // Whether the record's dataset still stands on the form's own row: the
    // row it was opened for, or its new row until that is stored. The rows
    // are shared with the list behind, which may re-filter or move them
    // meanwhile; what is typed here must not land on whatever row they show
    // then. When not, says whether the row moved or is gone (nothing is
    // written) and answers false. Every save of a record asks it first.
    bool NaPropriaLinha();
    // The key of the form's own row (several fields: their values in a
    // list); invalid for a new record not stored yet.
    QVariant ChavePropria() const;
    // The row as it stands now is the form's own: a new record just stored
    // (for a sub-record, say) or the next new one appended.
    void GuardarPropriaLinha();

protected:
    // Puts the focus on the form's first control that can take it.
    void FocarPrimeiroControle();
    // After "Sim" to another new record, the new row is appended: a
    // descendant that keeps values outside the row starts them over here.
    virtual void NovoRegistro() {}
    // Cancels a pending edit, puts the master of a detail back into edit and,
    // with FecharQuery, resets the query.
    void FecharBase() override;
    void showEvent(QShowEvent *event) override;

private:
    // The record's controls in reading order, then the button bar.
    void OrdenarTabulacao();

    // The form's row by its key: the key fields' names (';' between them)
    // and their stored values; no values while the row is a new one. Empty
    // names: nothing to tell the row by, so nothing is checked.
    QString FCamposChave;
    std::optional<QVariantList> FChaveLinha;
};

// The bold "Registro Nº" over the read-only edit of the record's key.
void CriarNumeroRegistro(QWidget *aForm, QLabel *&aRotulo, TDBEditEx *&aEdit);
// The record forms' column: the key under its label, Conteudo, the member rows
// when given (they stretch, else Conteudo does) and the button bar.
void MontarColunaRegistro(QWidget *aForm, QLabel *aRotulo, TDBEditEx *aEdit, QWidget *aConteudo, QWidget *aMembros,
                          QWidget *aBarra);
// A control shown when the form opened keeps its place when a choice hides
// it later, so that no field moves under the operator's pointer.
void ReterEspacoOculto(QWidget *aRaiz);
// Whether something was typed into the dataset's row, in its fields or in
// the form's controls bound to it.
bool AlteradoNoForm(const QWidget *aForm, const data::DataSet *aDataSet);
// A save of a record: aDados posted with the required-field check and
// aDepois (the save's other writes) run in one transaction, committed here
// unless aConfirmar is false (the caller commits). False when the post was
// refused (its message shown; the record still in edit). When anything after
// the post fails (a write, the commit refused, the session lost), the whole
// transaction is rolled back, the record is back in edit or insert with what
// was typed, over the row as stored now, and the error goes on, saying so.
// A session lost during the commit itself may have stored it: the new
// session is asked, by the transaction's own commit mark, before anything is
// sent again; stored, the save succeeded. With no session to ask on, the next
// save of the same action (aAcao: the form that saves, never a shared
// dataset) asks first: found stored, it is not sent again; found not stored,
// it is sent again over the row as stored now, and a field another
// workstation changed meanwhile is said first. No other save asks.
bool GravarRegistro(data::Query &aDados, QObject *aAcao, const std::function<void()> &aDepois = {},
                    bool aConfirmar = true);
// The window of aAcao is cancelled or closed: its save of unknown outcome is
// forgotten.
void EsquecerGravacaoIncerta(data::Query *aDados, const QObject *aAcao);
// The error of an action asked again while its last commit's outcome is
// still not known (aMotivo: why the server could not tell), followed by
// aDepois: what the operator does now (by default, that nothing typed is
// lost and that the next save asks first).
data::DbError GravacaoAindaIncerta(const QString &aMotivo = {}, const QString &aDepois = {});
// What the error of a save refused after its post adds for the operator:
// with aIncerto (its commit's outcome not known), that nothing is lost and
// the next save asks first; after a link lost, that nothing was stored and
// the typed work is kept; otherwise nothing.
QString ComplementoDaRecusa(const std::exception &aErro, bool aIncerto);
// Before an action (aAcao) stores again: what became of its last commit
// whose answer was lost with no session to ask on; none when it has no such
// commit. Still not known (no session now either), it raises
// GravacaoAindaIncerta (with aDepois) after aPrefixo, and the next try asks
// again.
std::optional<data::Connection::CommitOutcome>
ConferirGravacao(data::Connection &aConexao, QObject *aAcao, const QString &aPrefixo = {}, const QString &aDepois = {});
// A save whose commit lost its answer, found stored at the next press: the
// record is read again as stored, on the row the save posted (aCampos and
// aChave, as Locate takes them), and what was typed into it since aPostado
// goes over it, in edit, for the same press to save. aMaisAlterado: the save
// holds more than the record (ticks, choices) and that changed since too.
// False when nothing changed since: the save is done, the record on the
// stored row (the rows read again when they can be). Raises, saying what
// was not stored, when something changed since and the row cannot be read
// again or is no longer listed.
bool ReporDepoisDoGravado(data::Query &aDados, const QString &aCampos, const QVariant &aChave,
                          const QHash<QString, QVariant> &aPostado, bool aMaisAlterado = false);
// An action's save whose commit lost its answer was found not stored: what
// is typed goes over the row as stored now (the record left in edit or
// insert), and a field another workstation changed meanwhile is said, as a
// conflict, before anything goes over it.
void ReporSobreOGravado(data::Query &aDados);
// From the handler of a save that failed after its post, the transaction
// already rolled back: puts back what aDigitado kept and raises the error
// again, saying that the typed work is still there (or that the record is
// gone, when another workstation removed it, or the fields it changed too).
// aAcao: the action whose commit may be of unknown outcome.
namespace data
{
class SavedEdit;
}
[[noreturn]] void RecusarGravacao(data::SavedEdit &aDigitado, const QObject *aAcao);
// The dataset a data-aware edit is bound to; null when none.
data::DataSet *DataSetDoControle(const TDBEditEx *aEdit);
