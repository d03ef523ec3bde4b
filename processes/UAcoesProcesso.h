// What an operator does to one work item: read it, conclude and reopen its
// items, verify, audit and close it, write a free history entry with an
// optional file, and the purge of old closed work items. Each action checks
// its preconditions on the rows as they are now (the work item's row is
// locked first, so two workstations acting on it take turns), writes its
// history row with the acting operator, and commits, or rolls back whole on
// an error. The forms ask the operator's questions between the check and the
// action.
#pragma once

#include <QString>
#include <optional>

class QObject;

namespace data
{
class Connection;
}

namespace processos
{

class TAcoesProcesso
{
public:
    TAcoesProcesso(data::Connection &c, int idOperador);

    // Off inside another form's transaction: its own save commits everything.
    bool Commit = true;
    // The button whose action this is: an action whose commit answer was
    // lost asks first at its next press (data::AskEarlierCommit).
    QObject *Dono = nullptr;

    int ContarHistorico(qint64 idProcesso, int status) const;
    // Items whose conclusion is empty.
    int ItensAbertos(qint64 idProcesso) const;

    // A status-2 row when the work item has none; true when written.
    bool MarcarComoLido(qint64 idProcesso);

    // Empty when the item may be concluded; else the refusal shown.
    QString VerificarConcluir(qint64 idProcesso) const;
    // Sets the conclusion of an open item and writes "Concluído item 001";
    // false (nothing written) when the item is missing or already concluded.
    bool ConcluirItem(qint64 idProcesso, qint64 idItem);
    // Clears the item's conclusion, writes "Reaberto item 001" and removes one
    // verification, one audit and one closing row; false when the item is
    // missing. True, sending nothing, when Dono's last reopening of this item
    // was stored after all.
    bool ReabrirItem(qint64 idProcesso, qint64 idItem);

    QString VerificarConferir(qint64 idProcesso) const;
    bool Conferir(qint64 idProcesso);
    QString VerificarAuditar(qint64 idProcesso) const;
    bool Auditar(qint64 idProcesso);
    // Obligations must also be verified and audited first.
    QString VerificarEncerrar(qint64 idProcesso, int tipoProcesso) const;
    bool Encerrar(qint64 idProcesso);

    // Empty when the file can be stored with a history row; else why not
    // (too long a name, unreadable, larger than the server accepts).
    QString VerificarArquivo(const QString &caminho) const;
    // A status-4 row with the text, and the file (when a path is given);
    // answers the new history row's id.
    qint64 InserirHistorico(qint64 idProcesso, const QString &texto, const QString &caminho = QString());

    // Work items of every kind closed more than five years ago.
    int ContarExpurgo() const;
    // Deletes them with their items, history and files, committed as one
    // action; answers how many.
    int Expurgar();

    // Locks the work item's row for this transaction; false when it is gone.
    bool Travar(qint64 idProcesso);
    qint64 Historico(qint64 idProcesso, int status, const QString &descricao);

private:
    template <typename F> auto Acao(F &&f, const QString &alvo = {}) -> decltype(f());
    // A row of a status a work item holds at most once; false when it has one.
    bool UmaVez(qint64 idProcesso, int status, const QString &descricao);

    data::Connection &m_c;
    int m_operador;
};

// The largest statement the server accepts (max_allowed_packet).
qint64 PacoteMaximo(data::Connection &c);

} // namespace processos
