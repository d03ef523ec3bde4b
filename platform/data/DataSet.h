// The common dataset: fields, a cursor over rows held in one byte arena, the
// browse/edit/insert states, events, bookmarks, Locate and client-side sort.
// Query (rows from the server) and MemTable (rows in memory) derive from it.
#pragma once

#include "Field.h"
#include "RowStore.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace data
{

class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert };
// What an OnPostError/OnDeleteError handler decides.
enum class DataAction { Fail, Abort, Retry };
enum class UpdateKind { Insert, Modify, Delete };
// What an OnUpdateRecord handler decides: Default lets the dataset do the write.
enum class UpdateAction { Default, Applied, Skip, Fail };

enum LocateOption { LocateNone = 0, CaseInsensitive = 1, PartialKey = 2 };
using LocateOptions = int;

// A dataset's own errors (closed dataset, wrong state, missing field, bad value).
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// An operation that needs an open dataset, on a closed one.
class ClosedDataSetError : public DataError
{
public:
    using DataError::DataError;
};

// Closing, re-filtering or reading again a dataset whose record holds typed
// changes (another window is editing it): refused, so that nothing typed is
// thrown away behind that window. Whoever means to discard cancels first.
class EditingDataSetError : public DataError
{
public:
    EditingDataSetError();
    // The text the operator reads.
    static QString Texto();
};

// A silent cancel: thrown by handlers to stop an operation without a message.
class AbortError : public std::runtime_error
{
public:
    AbortError() : std::runtime_error("Operation aborted") {}
};
[[noreturn]] void Abort();

// For its scope, the moves asked for (a grid's row change, a form's button or
// key) come from the window given: one that a control of that same window
// began the edit of posts it, as a grid's own cell edit is posted (see
// DataSet's navigation). Scopes nest; the innermost window counts.
class ActingFor
{
public:
    explicit ActingFor(const QObject *aWindow);
    ~ActingFor();
    ActingFor(const ActingFor &) = delete;
    ActingFor &operator=(const ActingFor &) = delete;
    // The window acting now; null for code no window asked for.
    static const QObject *Window();

private:
    const QObject *m_previous;
};

// A bookmark names a row whatever its position (0 is no row).
using Bookmark = quint32;

class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Component name ("zqPessoas"): the objectName.
    QString Name() const { return objectName(); }

    // --- fields -------------------------------------------------------------
    // Declares a persistent field (before open); returns it.
    Field *AddField(const FieldDef &def);
    // Every field, in order.
    const std::vector<std::unique_ptr<Field>> &Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    Field *FieldAt(int index) const { return m_fields.at(size_t(index)).get(); }
    // Case-insensitive; FindField answers null, FieldByName throws
    // "<dataset>: Field '<name>' not found".
    Field *FindField(const QString &name) const;
    Field *FieldByName(const QString &name) const;
    // Removes every field (persistent ones too); only while closed.
    void ClearFields();

    // --- open state ---------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    // Shows the rows again; a query reads them again from the server, staying
    // on the same record (by key) when it is still there.
    virtual void Refresh();
    DataSetState State() const { return m_state; }
    bool Editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    // Whether the record being edited or inserted holds a field assigned since
    // the edit began (the defaults of a new record do not count).
    bool Modified() const;
    // Throws EditingDataSetError when the record holds typed work: a field
    // assigned, or a bound control's text not yet written to its field (the
    // controls write it now, so the record keeps it). What Close and a
    // reopening Refresh check before they would lose the record.
    void CheckNotModified();

    // --- navigation ---------------------------------------------------------
    // Navigation (First, Last, Next, Prior, MoveBy, SetRecNo, Locate,
    // GotoBookmark) never ends an edit a window holds: on a record being
    // edited or inserted it throws EditingDataSetError and stays where it is,
    // typed or not, since a post would write another window's record outside
    // its save and a discard would lose it. Whoever edits posts or cancels
    // before moving. An edit the controls of one window began (EditFor, or
    // EditCell with the grid's window) belongs to that window's row: a move
    // the same window asks for (ActingFor) posts it, as a grid does on
    // leaving the row. An edit begun in a grid's cell is posted by a move of
    // code no window asked for too.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based position of the current record; 0 when there is none (or inserting).
    int RecNo() const;
    void SetRecNo(int recNo);
    // Finds the first record whose fields (names separated by ';') hold the values
    // (one per field; a QVariantList for several) and makes it current.
    bool Locate(const QString &fieldNames, const QVariant &values, LocateOptions options = LocateNone);
    // Like Locate, without moving: the value of resultFields in the found record.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField);

    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark b) const;
    void GotoBookmark(Bookmark b);

    // Client-side order: "campo1;campo2:D" (":D" descending, ":A" ascending,
    // ":N" case-insensitive). Empty keeps the order of arrival.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);

    // --- editing ------------------------------------------------------------
    void Append();
    void Insert();
    // On an empty dataset, Edit becomes Insert.
    void Edit();
    // Edit, begun by a control of aWindow (an edit, memo, check or choice
    // bound to a field): moves that window asks for post it (see navigation).
    // Null is code's Edit, held against every move. Nothing changes for a
    // record already in edit: it stays whoever began it.
    void EditFor(const QObject *aWindow);
    // Edit, begun by a grid's cell (in aWindow, when known): the next move
    // posts it (see navigation).
    void EditCell(const QObject *aWindow = nullptr);
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit (navigation refuses instead: see above).
    void CheckBrowseMode();
    // Takes back, in memory only, what the posts and deletes since the rows
    // were read (or since ForgetPosts) did to them, latest first: an edited
    // row as it was before, a new row dropped, a deleted one back. For a transaction that was rolled back,
    // so the rows show what is stored and a record edited again starts from
    // what was read. A row being edited keeps its pending changes. Answers
    // whether a row changed.
    bool UndoPosts();
    // The posts so far stay (their transaction was committed).
    void ForgetPosts() { m_undo.clear(); }

    // Controls notified of changes through data sources stay quiet meanwhile.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- events (std::function; empty means none) ---------------------------
    using Handler = std::function<void(DataSet &)>;
    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Handler BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Handler BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Handler BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Handler OnNewRecord, OnCalcFields;
    // A write refused by the database: set the action (Fail rethrows, Abort
    // cancels silently, Retry writes again, e.g. after a fresh key).
    std::function<void(DataSet &, const std::exception &, DataAction &)> OnPostError, OnDeleteError;
    // Replaces or precedes the dataset's own write of a record.
    std::function<void(DataSet &, UpdateKind, UpdateAction &)> OnUpdateRecord;

    // --- row access for grids (no scroll, no events) ------------------------
    // Rows as a grid shows them: the records plus the one being inserted.
    int DisplayRowCount() const;
    // The row of the current record in those rows (-1 when none).
    int CurrentDisplayRow() const;
    // The value of field `field` in display row `row` (0-based, in current order).
    QVariant ValueAt(int row, int field) const;
    QString DisplayTextAt(int row, int field) const;
    // Runs fn with the fields reading row `row`; for callbacks that colour rows.
    void WithRow(int row, const std::function<void()> &fn) const;

    // Data sources attach themselves.
    void AttachSource(DataSource *s);
    void DetachSource(DataSource *s);

protected:
    // Builds the field list and fills the store; the derived class reads its rows.
    virtual void DoOpen() = 0;
    virtual void DoClose() {}
    // Writes the current record (buffer) to where the rows live; may change the buffer
    // (generated keys). Throws on refusal.
    virtual void ApplyInsert() {}
    virtual void ApplyUpdate() {}
    virtual void ApplyDelete() {}
    // A field was assigned (for master-detail and the like).
    virtual void FieldChanged(Field *) {}
    // What Close() drops (the rows, the fields made from a result), kept for
    // a read again that may fail: ReopenKept puts them back, open.
    struct KeptRows {
        RowStore Rows;
        std::vector<std::unique_ptr<Field>> Fields;
        bool Kept = false;
    };
    void CloseKeeping(KeptRows &aKept);
    void ReopenKept(KeptRows &aKept);

    void CheckActive() const;
    // What navigation checks: open, and no edit a window holds (a cell's is posted).
    void CheckCanMove();
    // A field made from the result's columns (dropped again on close).
    Field *AddDefaultField(const FieldDef &def);
    // For derived classes: the field store.
    RowStore &Store() { return m_store; }
    const RowStore &Store() const { return m_store; }
    // Binds field i to store column col (-1 for calculated).
    static void BindColumn(Field *f, int col) { f->m_column = col; }
    static int ColumnOf(const Field *f) { return f->m_column; }
    void SetFieldIndexes();
    // After DoOpen filled the store: position on the first row and notify.
    void FinishOpen();
    // Ends the open, for failures inside DoOpen.
    void ResetClosed();
    // The edit buffer: one value per field, and which fields were assigned.
    std::vector<QVariant> &Buffer() { return m_buffer; }
    const std::vector<bool> &AssignedFlags() const { return m_assigned; }
    // The stored row under the cursor (-1 when inserting or empty).
    int CurrentRow() const { return m_cur; }
    // Notifies data sources.
    void NotifyDataChanged();
    void NotifyRecordChanged(Field *f);
    void NotifyState();
    // Forgets calculated values (they are computed again when read).
    void InvalidateCalc() { m_calc.clear(); }

private:
    friend class Field;
    QVariant FieldValue(const Field *f) const;
    QVariant FieldOldValue(const Field *f) const;
    void SetFieldValue(Field *f, const QVariant &v);
    bool FieldModified(const Field *f) const;
    QVariant StoredValue(int row, const Field *f) const;
    QVariant CalcValue(int row, const Field *f) const;
    void ComputeCalc(int row) const;
    void StartEdit(DataSetState st, bool append);
    void LoadBuffer();
    void WriteBufferToStore(bool inserted);
    void Scrolled(int previous);
    void SortRows();
    int CompareRows(int a, int b) const;
    bool MatchRow(int row, const std::vector<Field *> &fields, const QVariantList &values, LocateOptions o) const;
    void SetCursor(int row);
    int StoreRowOfDisplay(int row, bool &isBuffer) const;
    void RecalcBuffer();
    void RunWrite(UpdateKind kind);

    std::vector<std::unique_ptr<Field>> m_fields;
    RowStore m_store;
    DataSetState m_state = DataSetState::Inactive;
    int m_cur = -1; // row index in current order
    int m_insertAt = -1;
    bool m_eof = true, m_bof = true;
    bool m_cellEdit = false;              // the edit under way was begun by EditCell
    QPointer<const QObject> m_editWindow; // whose controls began it (EditFor, EditCell)
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_assigned;
    QString m_indexFieldNames;
    struct SortKey {
        Field *field;
        bool desc;
        bool nocase;
    };
    std::vector<SortKey> m_sortKeys;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    QList<DataSource *> m_sources;
    // Calculated fields: values per row, computed when first read.
    mutable QHash<quint32, std::vector<QVariant>> m_calc; // by row id
    mutable int m_accessRow = -1;                         // >= 0: the store row read by WithRow and calculations
    mutable bool m_inCalc = false;
    bool m_inCalcBuffer = false;
    bool m_hasCalc = false;
    qint64 m_tempKey = 0;
    // What each post since the rows were read wrote over (UndoPosts).
    struct PostUndo {
        enum What { Modified, Inserted, Deleted };
        quint32 Id = 0;
        What Kind = Modified;
        std::vector<QByteArray> Cells; // the row before; a null array is NULL
        int Row = -1;                  // where a deleted row was
    };
    std::vector<QByteArray> RowCells(int row) const;
    std::vector<PostUndo> m_undo;
    KeptRows *m_keep = nullptr; // set while CloseKeeping closes
};

} // namespace data
