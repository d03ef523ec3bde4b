// What the operator typed into a record, kept across a save: when the save
// fails after the record was posted (its commit refused, the session lost
// with it), the transaction's rollback takes the post back from the rows and
// Restore puts the record back in edit or insert state, over the row as it
// is stored now, with what this operator changed since it was read. The next
// save sends it again, and never writes back another workstation's older
// values; a field that workstation changed too is named (BothChanged), so
// that the operator is told before this value goes over it.
//
//     data::SavedEdit typed(query);
//     try { ... post, other writes, commit ... }
//     catch (...) { typed.Restore(); throw; }   // after the rollback
#pragma once

#include "Connection.h"
#include "DataSet.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace data
{

class SavedEdit
{
public:
    // Taken just before the post.
    explicit SavedEdit(DataSet &dataSet);

    // After the transaction was rolled back. A record still in edit (its
    // post refused) keeps what it holds, unless its post met another
    // workstation's change of what it writes (Query::TakeEditConflict): then
    // it is read again like a posted one, and BothChanged names the fields
    // the server found changed. The rows are read again when the
    // session is there; a session lost is not asked for again here (the next
    // save asks), and the rows then stay as they were read. False when the
    // edited row is no longer stored: the dataset is left in browse.
    bool Restore();
    // Just after the post: the key the record received, to show it again
    // once a commit whose answer was lost is found stored.
    void Posted();
    // The key fields (separated by ';') and the values the record was posted
    // with, as Locate takes them; empty names when unknown.
    const QString &PostedKeyNames() const { return m_keyNames; }
    // Every data field of the record as it was posted, by name.
    const QHash<QString, QVariant> &Typed() const { return m_typed; }
    const QVariant &PostedKey() const { return m_key; }
    DataSet &Target() const { return m_dataSet; }
    // The labels of the fields that another workstation changed too (this
    // operator's value kept), after Restore.
    const QStringList &BothChanged() const { return m_both; }
    DataSetState StateBefore() const { return m_state; }

private:
    bool BackToRow();

    DataSet &m_dataSet;
    DataSetState m_state;
    QHash<QString, QVariant> m_typed; // every data field as posted
    QHash<QString, QVariant> m_read;  // what the edit began with (none for a new row)
    QStringList m_both;
    QString m_keyNames;
    QVariant m_key;
};

// Two values of a field of that type compared as stored.
bool SameValue(FieldType type, const QVariant &a, const QVariant &b);

} // namespace data
