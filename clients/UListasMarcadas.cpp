/*
 * Fills check lists from SQL rows and moves ticks between them and sets of codes. An item's code
 * lives only in its text, written by ItemDeCatalogo and read back by CodigoDoItem, so the two
 * formats must agree.
 */
#include "UListasMarcadas.h"

#include "CheckListBoxEx.h"
#include "Connection.h"

void PreencherLista(TCheckListBoxEx *aLista, data::Connection &c, const QString &aSql)
{
    const data::Rows r = c.Query(aSql);
    QStringList itens;
    itens.reserve(r.Data.size());
    for (const QVariantList &linha : r.Data)
        itens << ItemDeCatalogo(linha.value(0).toLongLong(), linha.value(1).toString());
    aLista->SetItems(itens);
}

// Only adds ticks; those already there stay, so call DesmarcarTodos first when the set must
// replace them.
void MarcarCodigos(TCheckListBoxEx *aLista, const QSet<qint64> &aCodigos)
{
    for (int i = 0; i < aLista->count(); ++i) {
        qint64 codigo = 0;
        if (CodigoDoItem(aLista->item(i)->text(), codigo) && aCodigos.contains(codigo))
            aLista->SetChecked(i, true);
    }
}

void DesmarcarTodos(TCheckListBoxEx *aLista)
{
    for (int i = 0; i < aLista->count(); ++i)
        aLista->SetChecked(i, false);
}

TItensMarcados ItensDaLista(const TCheckListBoxEx *aLista)
{
    TItensMarcados itens;
    for (int i = 0; i < aLista->count(); ++i)
        itens.append({aLista->item(i)->text(), aLista->Checked(i)});
    return itens;
}

// Repeated codes collapse into one, and a NULL becomes 0.
QSet<qint64> CodigosDe(data::Connection &c, const QString &aSql)
{
    QSet<qint64> codigos;
    for (const QVariantList &linha : c.Query(aSql).Data)
        codigos.insert(linha.value(0).toLongLong());
    return codigos;
}
