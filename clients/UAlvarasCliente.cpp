/*
 * Keeps six datasets, one per kind of permit, from the opening of a client's record to its save,
 * and merges them with what other workstations stored meanwhile. Carregar puts each dataset on its
 * row, then Marcar and MarcarPendencias keep the starting state that later changes are measured
 * against. Gravar locks the client, reads the stored ids and lists, and posts each row, going
 * through AssumirGravado when a new row's kind turns out to be stored. After a refusal
 * ReporPendencias computes the lists again and moves their starting point.
 */
#include "UAlvarasCliente.h"

#include "Connection.h"
#include "Query.h"
#include "UFuncoesBD.h"
#include "UPendenciasAlvara.h"

#include <QStringList>

namespace
{

// For id 0 the condition is false for every row, so Carregar finds nothing and begins new rows.
QString FiltroDoCliente(qint64 aIdPessoa)
{
    return aIdPessoa ? QStringLiteral("idPessoa = %1").arg(aIdPessoa) : QStringLiteral("(1<>1)");
}

bool Igual(const QVariant &a, const QVariant &b)
{
    return ValoresIguais(a, b);
}

bool ChaveRepetida(unsigned aCodigo)
{
    return aCodigo == data::errors::DupEntry || aCodigo == data::errors::DupEntryWithKeyName ||
           aCodigo == data::errors::DupKey;
}

// The row of the lowest key becomes the current one: the one every save finds.
void IrParaOMaisAntigo(data::Query &q)
{
    // Zero in linha means no row seen yet, so an empty dataset is left where it is. With ids 7, 3
    // and 5 it ends on 3, the same row MIN(idAlvara) picks in LerGravados; the two choices must
    // agree.
    int linha = 0;
    qint64 menor = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 id = q.FieldByName(QStringLiteral("idAlvara"))->AsLargeInt();
        if (!linha || id < menor) {
            linha = q.RecNo();
            menor = id;
        }
    }
    if (linha)
        q.SetRecNo(linha);
}

} // namespace

void TAlvarasCliente::Carregar(qint64 aIdPessoa)
{
    for (int tipo = 0; tipo < TiposAlvara; ++tipo) {
        data::Query *q = FDados[size_t(tipo)];
        SQLAddWhere(*q, FiltroDoCliente(aIdPessoa), true);
        IrParaOMaisAntigo(*q);
        // A client without a permit of a kind gets one, written at the save.
        q->Edit();
        // Edit on a dataset without rows begins an insertion, hence the state test below.
        q->FieldByName(QStringLiteral("tipoAlvara"))->SetValue(tipo);
        // Written as null, not left to the column's default, which reads "Sim".
        if (q->State() == data::DataSetState::Insert)
            q->FieldByName(QStringLiteral("status"))->SetValue(QVariant());
    }
}

// This must follow Carregar, so that the kind and the null answer set there belong to the starting
// values and do not count as changes in AssumirGravado.
void TAlvarasCliente::Marcar()
{
    for (int tipo = 0; tipo < TiposAlvara; ++tipo)
        FIniciais[size_t(tipo)] = ValoresDoRegistro(*FDados[size_t(tipo)]);
}

// The caller owns the transaction: it must be open for the row lock to last beyond the SELECT, and
// an exception here leaves the kinds already posted for the caller to roll back.
void TAlvarasCliente::Gravar(data::Connection &aConexao, qint64 aIdPessoa, const TPendencias &aPendencias)
{
    // Every save of this client waits here for the one before it to end, and
    // then reads what that one stored (committed reads).
    aConexao.Query(QStringLiteral("SELECT idPessoa FROM pessoas WHERE idPessoa = %1 FOR UPDATE").arg(aIdPessoa));
    const TGravados gravados = LerGravados(aConexao, aIdPessoa);

    for (int tipo = 0; tipo < TiposAlvara; ++tipo) {
        data::Query *q = FDados[size_t(tipo)];
        // A kind whose dataset is not in edit is passed over whole, its pending list included.
        if (!q->Editing())
            continue;
        // The row was new when the record opened, but its kind has been stored since; inserting it
        // now would store the kind twice.
        if (q->State() == data::DataSetState::Insert && gravados.Ids.contains(tipo))
            AssumirGravado(tipo, aIdPessoa, gravados.Ids.value(tipo));
        // Carregar sets no client on a new row, so the row gets it here.
        if (q->FieldByName(QStringLiteral("idPessoa"))->IsNull())
            q->FieldByName(QStringLiteral("idPessoa"))->SetValue(aIdPessoa);
        // Read after AssumirGravado, which turns the insertion into an edit, and before Post,
        // which ends either state.
        const bool novo = q->State() == data::DataSetState::Insert;
        try {
            q->Post();
        } catch (const data::DbError &e) {
            // Only another server's row of the same kind, come in after the
            // read above, repeats it: the same as a conflict at the commit.
            if (!novo || !ChaveRepetida(e.Code()))
                throw;
            throw data::DbError(data::errors::Deadlock, data::Connection::ConflictMessage(data::errors::Deadlock));
        }
        // Only what this record added or removed changes the stored items:
        // another workstation's stay, and an untouched list is not written.
        const qint64 id = q->FieldByName(QStringLiteral("idAlvara"))->AsLargeInt();
        // The id is taken after Post because a new row may have no key before it. A row just
        // inserted is not in gravados, so its stored list is empty.
        const QList<qint64> guardadas = gravados.Pendencias.value(id);
        // If the record began with 1 and 2 and now shows 2 and 3, while 1, 2 and 5 are stored,
        // then 1 goes, 3 comes and 5 stays.
        const QList<qint64> lista = CombinarPendencias(guardadas, IdsPendencias(FPendenciasIniciais[size_t(tipo)]),
                                                       IdsPendencias(aPendencias[size_t(tipo)]));
        if (lista != guardadas)
            GravarPendencias(aConexao, id, lista);
    }
}

TAlvarasCliente::TGravados TAlvarasCliente::LerGravados(data::Connection &aConexao, qint64 aIdPessoa)
{
    TGravados g;
    for (const QVariantList &l : aConexao
                                     .Query(QStringLiteral("SELECT tipoAlvara, MIN(idAlvara) FROM alvaras WHERE "
                                                           "idPessoa = %1 GROUP BY tipoAlvara")
                                                .arg(aIdPessoa))
                                     .Data)
        g.Ids.insert(l.value(0).toInt(), l.value(1).toLongLong());
    // The order by idItem matters: Gravar compares lists with their order, and a different one
    // would count as a change and be written again.
    for (const QVariantList &l :
         aConexao
             .Query(QStringLiteral("SELECT ap.idAlvara, ap.idPendenciaBase FROM alvaras_pendencias ap JOIN alvaras a "
                                   "ON a.idAlvara = ap.idAlvara WHERE a.idPessoa = %1 ORDER BY ap.idAlvara, ap.idItem")
                        .arg(aIdPessoa))
             .Data)
        g.Pendencias[l.value(0).toLongLong()] << l.value(1).toLongLong();
    return g;
}

TAlvarasCliente::TPendencias TAlvarasCliente::ReporPendencias(data::Connection &aConexao, qint64 aIdPessoa,
                                                              const TPendencias &aPendencias)
{
    const TGravados gravados = LerGravados(aConexao, aIdPessoa);
    TPendencias r;
    for (int tipo = 0; tipo < TiposAlvara; ++tipo) {
        // A kind not stored looks up -1, which has no entry, and so starts from an empty list.
        const QList<qint64> guardadas = gravados.Pendencias.value(gravados.Ids.value(tipo, -1));
        r[size_t(tipo)] = ListaPendencias(CombinarPendencias(
            guardadas, IdsPendencias(FPendenciasIniciais[size_t(tipo)]), IdsPendencias(aPendencias[size_t(tipo)])));
        // This must come after the combination above, which still needs the old starting list.
        // Began with 1, typed 1 and 2, stored 1 and 3: the list shows 1, 2 and 3, the start
        // becomes 1 and 3, and the next save adds just 2.
        FPendenciasIniciais[size_t(tipo)] = ListaPendencias(guardadas);
    }
    return r;
}

void TAlvarasCliente::AssumirGravado(int aTipo, qint64 aIdPessoa, qint64 aIdAlvara)
{
    data::Query &q = *FDados[size_t(aTipo)];
    // Copied before Cancel, which discards the row being inserted and what was typed in it.
    const TValoresRegistro digitados = ValoresDoRegistro(q);
    const TValoresRegistro &iniciais = FIniciais[size_t(aTipo)];
    q.Cancel();
    SQLAddWhere(q, FiltroDoCliente(aIdPessoa), true);
    // Stopping here keeps Edit from opening some other row, or a new one, and giving it the typed
    // values.
    if (!q.Locate(QStringLiteral("idAlvara"), aIdAlvara))
        throw std::runtime_error("O alvará gravado por outra estação não foi encontrado.");
    q.Edit();
    for (const auto &f : q.Fields()) {
        // The key must remain the stored row's, or the post would not update that row.
        if (f->InKey() || f->Calculated() || f->ReadOnly())
            continue;
        const QVariant v = digitados.value(f->FieldName());
        // A field untouched since Marcar keeps the other workstation's value: if just dtEmissao
        // was typed, the stored answer remains.
        if (!Igual(v, iniciais.value(f->FieldName())))
            f->SetValue(v);
    }
}

void TAlvarasCliente::GravarPendencias(data::Connection &aConexao, qint64 aIdAlvara, const QList<qint64> &aIds)
{
    // The list is replaced whole, so an empty aIds just removes the items. Returning then also
    // avoids an empty IN(), which MySQL rejects.
    aConexao.Exec(QStringLiteral("DELETE FROM alvaras_pendencias WHERE idAlvara = %1").arg(aIdAlvara));
    if (aIds.isEmpty())
        return;
    QStringList lista;
    for (qint64 id : aIds)
        lista << QString::number(id);
    // The variable lives as long as the connection, so without this reset the numbering would go
    // on from the previous permit's last item.
    aConexao.Exec(QStringLiteral("SET @Id = 0"));
    // Item numbers count from 1 for each permit, and the description is copied from
    // pendencias_base at this moment. An id not found there gives no row.
    aConexao.Exec(QStringLiteral("INSERT INTO alvaras_pendencias(idAlvara, idItem, idPendenciaBase, descricao) "
                                 "SELECT %1, (@Id:=@Id+1), idPendenciaBase, descricao FROM pendencias_base "
                                 "WHERE idPendenciaBase IN(%2) ORDER BY idPendenciaBase")
                      .arg(aIdAlvara)
                      .arg(lista.join(QStringLiteral(", "))));
}
