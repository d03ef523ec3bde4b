// A client's six permits, one row per kind, as a record holds them while it
// is open: each kind's stored row loaded into its dataset (a new row for a
// kind not stored yet), and all six written at the client's save so that two
// workstations saving the same client at once never store a kind twice. The
// client record drives it with the shared datasets; it needs no widgets.
#pragma once

#include "UAlteracoesCliente.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace data
{
class Connection;
class Query;
} // namespace data

constexpr int TiposAlvara = 6;

class TAlvarasCliente
{
public:
    // The datasets of kinds 0 to 5, in that order.
    using TDados = std::array<data::Query *, TiposAlvara>;
    // Each kind's pending items as the record carries them ("001,014").
    using TPendencias = std::array<QString, TiposAlvara>;

    explicit TAlvarasCliente(const TDados &aDados) : FDados(aDados) {}

    // Each dataset on the client's stored row of its kind (the oldest, should
    // older data hold two), in edit; a kind not stored gets a new row with
    // its kind and no answer. aIdPessoa 0: a client not stored yet, no rows.
    void Carregar(qint64 aIdPessoa);
    // What the record began with (the rows' values now; the pending lists as
    // shown): over a row another workstation stored meanwhile, a save writes
    // only what changed since.
    void Marcar();
    void MarcarPendencias(const TPendencias &aPendencias) { FPendenciasIniciais = aPendencias; }

    // Writes the rows in edit and their pending items, without a commit, under
    // the client's row lock: a kind already stored is updated, never inserted
    // again; a permit's items change only by what this record added to or
    // removed from its list, over what is stored then. A kind another
    // workstation stores at the same moment on another server of a cluster
    // ends this save as a conflict (nothing is kept; the next try finds the
    // row).
    void Gravar(data::Connection &aConexao, qint64 aIdPessoa, const TPendencias &aPendencias);

    // After a refused save: the lists to show, each the stored one with this
    // operator's additions and removals over it; what is stored now becomes
    // what the next save compares with.
    TPendencias ReporPendencias(data::Connection &aConexao, qint64 aIdPessoa, const TPendencias &aPendencias);

private:
    // What is stored of the client's permits: each kind's row (the oldest)
    // and each row's pending items in their order.
    struct TGravados {
        QHash<int, qint64> Ids;
        QHash<qint64, QList<qint64>> Pendencias;
    };
    static TGravados LerGravados(data::Connection &aConexao, qint64 aIdPessoa);
    // A row typed as new whose kind is stored meanwhile: the dataset moves to
    // the stored row and takes over what was changed since the record opened.
    void AssumirGravado(int aTipo, qint64 aIdPessoa, qint64 aIdAlvara);
    void GravarPendencias(data::Connection &aConexao, qint64 aIdAlvara, const QList<qint64> &aIds);

    TDados FDados;
    std::array<TValoresRegistro, TiposAlvara> FIniciais;
    TPendencias FPendenciasIniciais;
};
