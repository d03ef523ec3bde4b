// The client record's sub-record forms (partners, activity codes, fiscal
// printers, their reports, passwords, profit divisions, sectors with their
// responsible employee, amendments) share this base: each edits one row of
// a DM1 detail dataset of DM1->zqPessoas, opened as an MDI child by the form
// opener (registered under its class name, e.g. "TfchSocios").
//
// How the client record uses them:
// - Add: put the member's dataset into insert (Append), open the form by its
//   class name; Edit: the same with Edit. The form reads the client from
//   `Cliente` (by default the current row of DM1->zqPessoas) and writes the
//   client column itself.
// - The form's save is one committed action (post and commit); after an
//   insert it offers the next one. It reports its change, insertion and
//   deletion lines through `Cliente`'s hooks, by default the notice
//   service's pending lines. The record may replace `Cliente` right after
//   opening the form (qobject_cast<TfchSubRegistroCliente *>(MDI->FormCriado())).
// - Delete is the record's own (its member list commits it and reports it).
// Closing a member form puts DM1->zqPessoas back into edit state.
#pragma once

#include "Currency.h"
#include "UfchBase.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class QFormLayout;
class TDBButtonEditEx;
class TDBDateEditEx;
class TRadioGroupEx;
namespace data
{
class DataSource;
class Query;
} // namespace data

// What a sub-record form needs of the client record that opened it.
struct TClienteDoSubRegistro {
    std::function<qint64()> IdCliente;
    // The client's capital (the partners' shares are parts of it); null when empty.
    std::function<std::optional<Currency>()> Capital;
    // The change lines of an edited row, before its post (none for a new row).
    std::function<void(const data::Query &dados)> Alteracoes;
    std::function<void(const QString &rotulo, const QString &codigo, const QString &descricao)> Insercao;
};
// Reads DM1->zqPessoas (its client taken when the sub-record opens) and
// writes to the notice service's pending lines (RegistrarAlteracoes for the
// changes of an edited row).
TClienteDoSubRegistro ClienteDoRegistro();

// The members, for the lines of the notices.
enum class TSubRegistro { Socios, Cnaes, Ecfs, Laudos, Senhas, SociosLucros, Setores, Aditivos };
struct TLinhaSubRegistro {
    QString Rotulo, Codigo, Descricao;
    bool Vazia() const { return Rotulo.isEmpty(); }
};
// The insertion line for the current row of the member's dataset; empty when the member writes none.
TLinhaSubRegistro LinhaDeInsercao(TSubRegistro aMembro, const data::DataSet &aDados);

using TListaAuxiliarCliente = std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)>;

class TfchSubRegistroCliente : public TfchBase
{
    Q_OBJECT
public:
    // aCampoCliente: the row's client column ("idPessoa" or "idEmpresa").
    TfchSubRegistroCliente(QWidget *parent, TSubRegistro aMembro, data::DataSource *aOrigem, const QString &aChave,
                           const QString &aCampoCliente);

    TClienteDoSubRegistro Cliente;
    // The look-up list of the pickers (replaceable: tests pick the row).
    TListaAuxiliarCliente ListaAuxiliar;

    void BtnOkClick(QObject *Sender);
    void FormClose() override;

    data::Query *Dados() const { return FDados; }

protected:
    // The member's own checks; false stops the save (the messages shown).
    virtual bool ValidaCampos() { return true; }
    // Just before the post (the client column is set).
    virtual void AntesDeGravar() {}
    // After each successful save.
    virtual void DepoisDeGravar() {}

    // Bound controls laid out in a form layout.
    TDBEditEx *NovoEdit(QFormLayout *f, const char *nome, const char *campo, const QString &rotulo);
    TDBDateEditEx *NovaData(QFormLayout *f, const char *nome, const char *campo, const QString &rotulo);
    TDBButtonEditEx *NovoSeletor(QFormLayout *f, const char *nome, const char *campo, const QString &rotulo);
    // The status radio ("Ativo"/"Inativo", "Normal"/"Baixada"): the second
    // item means the date field is set; the click sets it to today or clears it.
    TRadioGroupEx *NovoStatus(QFormLayout *f, const QString &primeiro, const QString &segundo, const char *campoData);
    // Shows the status from the date without running the click.
    void MostrarStatus(TRadioGroupEx *aStatus, const char *campoData);
    data::Field *Campo(const QString &aNome) const;
    // The row is new (being inserted).
    bool Novo() const;
    // The client as a number in SQL text.
    QString IdCliente() const { return QString::number(Cliente.IdCliente()); }
    // Shows each failed check's message (error box, the form's caption); true when none failed.
    bool Verificar(std::initializer_list<std::pair<bool, const char *>> aFalhas);

    // Called after the status radio changed the date (partners recompute the capital).
    virtual void StatusAlterado() {}

private:
    TSubRegistro FMembro;
    data::Query *FDados;
    data::DataSource *FOrigem;
    QString FCampoCliente;
    bool FMostrandoStatus = false;
    // The insertion line of a save whose commit's outcome is not known yet:
    // told when the next save finds it stored.
    TLinhaSubRegistro FLinhaIncerta;
};
