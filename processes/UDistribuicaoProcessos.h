// Who receives a new work item when its creator leaves the owner to the
// program, and the transfer of work items between operators.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class QObject;

namespace data
{
class Connection;
}

namespace processos
{

struct TOperadorEscolhido {
    int Id = 0;
    QString Login;
};

// The least-loaded operator that takes automatic work items (in the sector,
// when one is given; in any sector with 0): the load counts every work item
// it owns, of every kind and state; equal loads go to the lowest id. Nothing
// when no operator qualifies. The candidates stay locked until the caller's
// transaction ends, so two workstations distributing at once take turns and
// each sees the other's committed work item: store the new work item and
// commit (or roll back) right after.
// `excluir`: a work item being created, left out of the loads.
std::optional<TOperadorEscolhido> DistribuirProcesso(data::Connection &c, int idSetor, qint64 excluir = 0);

// The client's responsible employee for the sector (the first of the sector's
// clients when no client is given), as text; "0" when there is none.
QString GetResponsavel(data::Connection &c, int idSetor, qint64 idCliente);

// The text shown when no operator can receive a work item.
QString SemOperadorDisponivel();

// One pair of the transfer list.
struct TParTransferencia {
    qint64 IdProcesso = 0;
    int IdOperador = 0;
};

// Gives each work item to its target operator and writes a history row per
// work item (the acting operator, status 4, from whom to whom), all in one
// transaction: committed whole, or rolled back whole and the error raised.
// A work item that already has its target is left as it is. `acao`: the
// window that transfers; a transfer whose commit answer was lost is asked
// about first at its next run, and the same pairs found stored are done.
void TransferirProcessos(data::Connection &c, const QList<TParTransferencia> &pares, int idOperadorLogado,
                         QObject *acao = nullptr);

} // namespace processos
