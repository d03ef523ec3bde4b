// One MySQL/MariaDB session over the C API. Autocommit is off: every write
// becomes durable only through Commit(). A read with nothing written or locked
// before it ends its own transaction once its rows are read, and so does a
// statement the server refuses, so a session left idle holds no table another
// session must wait for.
#pragma once

#include "RowSet.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct st_mysql;
struct st_mysql_res;
struct st_mysql_field;

namespace data
{

// A server or client error, with the server's code and text.
class DbError : public std::runtime_error
{
public:
    DbError(unsigned code, const QString &message);
    unsigned Code() const { return m_code; }
    QString Message() const { return m_message; }

private:
    unsigned m_code;
    QString m_message;
};

// A commit of unknown outcome asked about after its mark could have been
// purged: whether it was stored can no longer be known, now or later.
class CommitPastKeeping : public DbError
{
public:
    using DbError::DbError;
};

// Server and client error codes the program tells apart.
namespace errors
{
constexpr unsigned DupKey = 1022;               // a key already taken (older form)
constexpr unsigned DatabaseAccessDenied = 1044; // the account may not use that database
constexpr unsigned NoDatabaseSelected = 1046;   // a table named with no database chosen
constexpr unsigned ErrorOnRename = 1025;        // a rename failed (a foreign key that is not there to drop)
constexpr unsigned UnknownDatabase = 1049;      // the database does not exist
constexpr unsigned ServerShutdown = 1053;       // the server is shutting down
constexpr unsigned DupFieldName = 1060;         // the column already exists
constexpr unsigned DupEntry = 1062;             // a key already taken
constexpr unsigned NodeNotReady = 1047;         // a cluster node that cannot serve yet (rejoining, out
                                                // of the cluster, refusing queries): the server's
                                                // "unknown command" code, as the cluster uses it
constexpr unsigned LockWaitTimeout = 1205;      // waited too long for a row another session holds
constexpr unsigned Deadlock = 1213;             // two sessions waited on each other (on a cluster: a
                                                // row another node committed first)
constexpr unsigned CantDropFieldOrKey = 1091;   // the column or key to drop is not there
constexpr unsigned TableAccessDenied = 1142;    // the account may not do that on the table
constexpr unsigned NoSuchTable = 1146;          // the table does not exist
constexpr unsigned DataOutOfRange = 1264;       // a number outside the column's range
constexpr unsigned TruncatedWrongValue = 1292;  // a value of the wrong form ("Incorrect date value")
constexpr unsigned IncorrectValue = 1366;       // a value the column cannot hold (a character outside its set)
constexpr unsigned IllegalValueForType = 1367;  // a value the column's type cannot hold
constexpr unsigned DataTooLong = 1406;          // a text longer than the column
constexpr unsigned WrongValueForType = 1411;    // a value a function cannot read as its type
constexpr unsigned RowIsReferenced = 1451;      // another row refers to this one
constexpr unsigned WrongValue = 1525;           // a literal of the wrong form
constexpr unsigned DupEntryWithKeyName = 1586;  // a key already taken, with the key's name
constexpr unsigned ConnectionKilled = 1927;     // the session was killed
constexpr unsigned IdleTimeout = 4031;          // the server closed an idle session
constexpr unsigned ErrorDuringCommit = 1180;    // the commit failed on the server: on a cluster, a node
                                                // that left the primary component (not connected to it)
constexpr unsigned CantConnectLocal = 2002;     // nothing listens on the socket
constexpr unsigned CantConnectHost = 2003;      // nothing answers at the host and port
constexpr unsigned UnknownHost = 2005;          // the server's name is not known on the network
constexpr unsigned ServerGone = 2006;           // no session
constexpr unsigned ServerLost = 2013;           // the session dropped during a statement

// Another session wrote the same rows: the whole transaction was undone and
// the same action may simply be tried again.
constexpr bool Conflict(unsigned code)
{
    return code == Deadlock || code == LockWaitTimeout;
}

// No server answered the connection attempt, or the one that answered is a
// cluster node that cannot serve yet: the same to the operator.
constexpr bool ServerUnreachable(unsigned code)
{
    return code == CantConnectLocal || code == CantConnectHost || code == UnknownHost || code == NodeNotReady;
}
} // namespace errors

// A fully read result: column names and rows of values typed after the
// column metadata (NULL is an invalid QVariant). For small reads; large ones
// go through Connection::ReadRows.
struct Rows {
    QStringList Columns;
    QList<QVariantList> Data;
    int ColumnIndex(const QString &name) const; // case-insensitive, -1 when absent
    QVariant Value(int row, const QString &column) const;
    bool IsEmpty() const { return Data.isEmpty(); }
};

class Connection;

// One result set of a statement, owned: freed (and the session's further
// results drained) when it goes. While it lives, the session runs nothing else.
class Result
{
public:
    Result() = default;
    Result(Result &&other) noexcept;
    Result &operator=(Result &&other) noexcept;
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    ~Result();

    explicit operator bool() const { return m_res != nullptr; }
    unsigned ColumnCount() const;
    // The columns' metadata (for the data layer, which alone sees the C API).
    const st_mysql_field *Columns() const;
    // Moves to the next row; false at the end. A read that failed midway (the
    // session dropped, a time-out, a server error) throws, as the connection
    // reports a lost session: never a short result.
    bool Next();
    const char *const *Row() const { return m_row; }
    const unsigned long *Lengths() const;
    // Frees the result now.
    void Reset();

private:
    friend class Connection;
    struct Free {
        void operator()(st_mysql_res *res) const;
    };
    Result(Connection *connection, st_mysql_res *res, bool streaming);

    QPointer<Connection> m_connection;
    std::unique_ptr<st_mysql_res, Free> m_res;
    char **m_row = nullptr;
    bool m_streaming = false;
    unsigned m_rowsRead = 0; // of a stream: the clock is read every few rows
};

class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Named parameters: "Server", "Port", "Database", "User_Name", "Password",
    // and "ReadTimeout"/"WriteTimeout" in seconds (defaults below),
    // "ConnectTimeout" in seconds (30).
    QMap<QString, QString> &Params() { return m_params; }
    const QMap<QString, QString> &Params() const { return m_params; }
    void SetParam(const QString &name, const QString &value) { m_params[name] = value; }
    QString Param(const QString &name) const { return m_params.value(name); }

    // A long report may wait this long for the server; a frozen one is a lost session.
    static constexpr unsigned DefaultReadTimeout = 600;
    static constexpr unsigned DefaultWriteTimeout = 120;

    void Connect();
    // Closing with a transaction open rolls it back.
    void Disconnect();
    bool Connected() const { return m_mysql != nullptr; }

    // What became of a commit whose answer was lost with the session.
    enum class CommitOutcome { Stored, NotStored, Unknown };

    // Commits. A transaction that holds writes writes, as its last statement,
    // its commit mark: a fresh random token in `marcas_gravacao`, stored with
    // the transaction or not at all. When the session drops during COMMIT
    // itself (the server may have stored it or not), the connection, once
    // reconnected and before anything else is sent, makes sure the old
    // session can no longer commit: on the same run of the same server it
    // ends that very session (told by a lock only it holds, never another
    // session on a reused id) and waits for it to be gone; a server started
    // again since holds it no more; on another node of the same cluster, its
    // node has left the cluster, restarted or ended it. Then it looks the
    // token up (on a cluster node after the node applied what came before);
    // while the old session may still commit, nobody knows yet. Found, the
    // commit succeeded and returns; not found, it fails as a session lost
    // before COMMIT does (the caller rolls back and keeps the typed work).
    // With no session to ask on, it fails saying that nobody knows yet
    // ("…não se sabe ainda se ela foi concluída."), and the mark is kept for
    // owner, the action that committed (a form, not a shared dataset; none
    // without an owner), which asks before it sends that action again:
    //
    //     if (c.CommitUnknown(this))
    //         switch (c.FindOutCommit(this)) {
    //         case CommitOutcome::Stored: ...show it as done...; return;
    //         case CommitOutcome::Unknown: ...say so, keep what is typed...; return;
    //         case CommitOutcome::NotStored: break; // send it again
    //         }
    //     data::Transaction t(c);
    //     ...writes...
    //     t.Commit(this);
    //
    // and forgets when the action is dropped (ForgetCommit; a destroyed owner
    // is forgotten by itself). No other commit ever consults it. After a
    // session dropped with writes not committed, Commit is refused once (the
    // transaction is gone); the caller's Rollback ends that state as well.
    void Commit();
    void Commit(QObject *owner);
    // A commit of owner's whose outcome is not known yet.
    bool CommitUnknown(const QObject *owner) const;
    // What the operator reads while such a commit's outcome is not known.
    static const QString &UnknownCommitText();
    // Asks about owner's commit kept by Commit, on a session connected again
    // as for any statement (a failure to connect throws and keeps it), and
    // forgets it once known. NotStored when owner has none kept.
    CommitOutcome FindOutCommit(const QObject *owner);
    // Drops owner's commit of unknown outcome (its window cancelled or closed).
    void ForgetCommit(const QObject *owner);
    // The table the commit marks go to; old marks are purged at start-up.
    static const char *const CommitMarkTable;
    // How long a mark is kept: far longer than any window waits to ask. A
    // commit asked about later than that is told as not known, never as not
    // stored.
    static constexpr int CommitMarkDays = 90;
    void Rollback();

    // Runs one statement; returns the number of affected rows.
    quint64 Exec(const QString &sql);
    // The same for a statement kept as the bytes it was read as (a dump's
    // rows may hold bytes that are no valid text).
    quint64 ExecBytes(const QByteArray &sql);
    // Runs a statement that returns rows and reads them all.
    Rows Query(const QString &sql);
    // The same three with ":name" parameters bound (BindParams below): the
    // way to give a statement what an operator typed.
    quint64 Exec(const QString &sql, const QVariantMap &params);
    Rows Query(const QString &sql, const QVariantMap &params);
    QVariant Scalar(const QString &sql, const QVariantMap &params);
    // The same, kept as the server's bytes (a fraction of the memory of Rows).
    RowSet ReadRows(const QString &sql);
    // The first column of the first row, or an invalid value when no row.
    QVariant Scalar(const QString &sql);
    quint64 LastInsertId() const;

    // Runs a statement that returns rows and hands its result to consume
    // (mysql_use_result when streaming). When the session drops before the
    // result is read to its end and the statement can be sent again (it only
    // reads and nothing uncommitted was lost), it is sent again and consume
    // called again with the new result: consume starts over each time.
    // False when the statement returned no result set (consume not called).
    bool Read(const QString &sql, bool streaming, const std::function<void(Result &)> &consume);
    // Runs a statement that returns rows and hands over its result set.
    Result OpenResult(const QString &sql, bool streaming);

    // A text as an SQL literal: escaped as mysql_real_escape_string does, in quotes.
    // The one quoting routine of the program.
    QString Quote(const QString &text) const;
    // Bytes (binary columns) as an SQL literal.
    QString QuoteBytes(const QByteArray &bytes) const;
    // Escapes without the surrounding quotes.
    QString Escape(const QString &text) const;

    // VERSION() as the server reports it ("10.11.6-MariaDB-0+deb12u1").
    QString ServerVersion() const;
    // major*10000 + minor*100 + patch (100611).
    unsigned long ServerVersionNumber() const;
    unsigned long ThreadId() const;
    // Whether the server is a node of a MariaDB Galera cluster (wsrep on): rows
    // and schema changes replicate by themselves, row locks and server locks
    // are the node's own, and a conflict with another node comes at commit.
    // Asked of the server once a session: the answer holds until it reconnects.
    bool IsClusterNode();

    // Throws DbError with the session's last error (in Portuguese when it
    // says the server is gone or unreachable).
    [[noreturn]] void Fail() const;
    void EnsureConnected() const;

    // Whether a lost session is connected again by itself (after the
    // ConnectionLost handlers ran and did not reconnect). On by default.
    // Never MYSQL_OPT_RECONNECT: a new session gets the settings applied again.
    bool AutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    // For a ConnectionLost handler whose operator chose not to reconnect: the
    // statement fails and no reconnection follows it.
    void CancelReconnect() { m_reconnectCancelled = true; }
    // A write ran since the last commit or rollback, or since the last
    // statement the server commits by itself (a structure change, a table lock).
    bool InTransaction() const { return m_dirty; }
    // A write or a locking read (FOR UPDATE, FOR SHARE, LOCK IN SHARE MODE)
    // ran since the last commit or rollback: the transaction is an action's,
    // and stays open until that action commits or rolls back.
    bool HoldsTransaction() const { return m_dirty || m_locked; }
    // A session dropped with writes not committed: until Rollback, Commit
    // (which refuses) or Disconnect, no write runs, so nothing of the lost
    // transaction is written on the new session.
    bool TransactionLost() const { return m_transactionLost; }

    // True for the error codes of a session that is gone (2006, 2013, 1927,
    // 4031, 1053) or of a cluster node that cannot serve it (1047 not ready
    // or refusing queries, 1180 out of the primary component at commit, and
    // a lock wait such a node answers a read of no table with): the
    // session is closed either way and the operator asked to reconnect.
    static bool IsConnectionLost(unsigned code);
    // What the operator reads for a session that is gone, a server that does
    // not answer or a cluster node that cannot serve (IsConnectionLost,
    // errors::ServerUnreachable), whatever language the client library or
    // tool speaks, naming the server when given; empty for any other code,
    // whose own text stands.
    static QString ServerStateMessage(unsigned code, const QString &server = QString(),
                                      const QString &port = QString());
    // What the operator reads when another session's writes undid the
    // action's (errors::Conflict): nothing was saved, and trying again may work.
    static QString ConflictMessage(unsigned code);
    // What follows that text when the fields another session changed too are
    // known (by their labels): the next save writes this operator's values.
    // Empty for no fields.
    static QString BothChangedMessage(const QStringList &labels);

Q_SIGNALS:
    // After every connect, the session settings already applied.
    void AfterConnect();
    // The session was found gone; handlers may ask the operator and Connect().
    void ConnectionLost();
    // A lost session was connected again (after AfterConnect).
    void ConnectionRestored();
    // The transaction ended: committed, or undone (rolled back, refused at
    // commit, lost with the session). Datasets posted in it take back an
    // undone transaction's posts in memory (DataSet::UndoPosts).
    void TransactionEnded(bool committed);

private:
    friend class Result;
    struct Close {
        void operator()(st_mysql *my) const;
    };

    void ApplySessionSettings();
    // A cluster node that is not ready (wsrep_ready off) refuses every
    // statement on a table: connecting to it is as failing to connect.
    void EnsureNodeReady();
    // The statement as the server reads it; refuses texts UTF-8 cannot carry.
    static QByteArray ServerText(const QString &sql);
    // A session lost earlier and not restored: this statement tries again.
    void EnsureSession();
    // Sends a statement; on a lost session reconnects and, when repeatable,
    // sends it again.
    void Send(const QByteArray &sql, bool repeatable);
    void MarkWrite(const QByteArray &sql);
    // A statement the server commits by itself ran: the writes before it are stored.
    void CommittedByItself();
    // Such a statement refused after the server committed what was pending.
    [[noreturn]] void RefusedCommittingByItself();
    // Ends the transaction a read opened, unless an action holds it.
    void EndRead();
    // The session's last error: a lost session goes through Lost, a conflict
    // through Conflicted; any other ends the transaction the refused
    // statement opened, unless an action holds it, as EndRead does.
    [[noreturn]] void Failed();
    [[noreturn]] void Failed(unsigned code); // that error, read already
    // A deadlock or lock wait: the whole transaction is undone (the server
    // undoes only the statement after a lock wait) and, when it had writes,
    // the action's further writes are refused until its Rollback, so that no
    // later commit makes durable half of it.
    [[noreturn]] void Conflicted(unsigned code);
    // A lost session: the handlers run (and reconnect); returns only when
    // the statement may be sent again on the new session.
    void Recover(unsigned code, bool repeatable);
    [[noreturn]] void Lost(unsigned code);
    // Writes the transaction's commit mark; empty when the database has no
    // table for it (a database the schema engine has not brought up yet).
    QByteArray WriteCommitMark();
    // Which run of which server a session is on, read once at connect: a
    // restart keeps the name, port and id but not the start, and a cluster
    // node gets a new group identity at each start.
    struct ServerRun {
        QString Key;        // host name, port, server id and uid
        qint64 Started = 0; // the server's start, by its clock (s)
        QString Node;       // a cluster node's group identity
        QString Cluster;    // the cluster's, shared by its nodes
        QString Address;    // where the node takes clients ("host:port")
    };
    struct UnknownCommit {
        QPointer<QObject> Owner;
        QByteArray Mark;
        unsigned long Thread = 0; // the session that sent COMMIT
        ServerRun Run;            // where it ran
        QByteArray Lock;          // the user lock that session held (empty: none)
        qint64 Moment = 0;        // when COMMIT was sent, by the server's clock (s)
        bool Told = false;        // the datasets were told it was undone
    };
    // The session lost during COMMIT itself: returns when the mark tells the
    // writes are there; throws otherwise.
    void LostCommit(unsigned code, UnknownCommit pending);
    // Whether that commit stored its mark, asked on the current session.
    CommitOutcome AskMark(const UnknownCommit &pending);
    // Whether the session that sent pending's COMMIT can no longer commit,
    // asked on this session; ended first when it is that very session's
    // (never another's). Elsewhere: this is not its server.
    enum class OldSession { Gone, MayCommit, Elsewhere };
    OldSession EndOldSession(const UnknownCommit &pending);
    // The same for a session on another node of this cluster.
    bool OldNodeCannotCommit(const UnknownCommit &pending);
    // Reads the mark (on a cluster after this node applied what came before).
    CommitOutcome ReadMark(const UnknownCommit &pending);
    // Reads the session's server run and takes the session's own lock; false
    // for a cluster node not ready to serve (nothing more is read).
    bool ReadServerRun();
    void RunLossHandlers();
    // The error of a C API call on this handle, told as ServerStateMessage says.
    DbError ErrorOf(st_mysql *my) const;
    // The code of the session's last error, a lock wait that a cluster node
    // no longer serving gave told as that node's (NodeNotReady).
    unsigned ErrorOfNode();
    // Whether the server has kept silent for the read time-out.
    bool TimedOut() const;

    QMap<QString, QString> m_params;
    std::unique_ptr<st_mysql, Close> m_mysql;
    bool m_autoReconnect = true;
    std::optional<bool> m_clusterNode; // the session's server, once asked
    ServerRun m_run;                   // asked with it
    QByteArray m_sessionLock;          // a user lock only this session holds (empty: none)
    qint64 m_clockOffset = 0;          // the server's clock less this machine's (s)
    bool m_dirty = false;
    bool m_locked = false; // a locking read ran since the last commit or rollback
    bool m_handlingLoss = false;
    bool m_sessionLost = false;
    bool m_transactionLost = false;
    // Commits whose answer was lost with no session to find out on, each
    // kept for the action that made it.
    QList<UnknownCommit> m_unknownCommits;
    unsigned m_lostBy = 0; // the conflict that undid the transaction; 0: a lost session
    bool m_reconnectCancelled = false;
    bool m_lossTimedOut = false; // the last loss was a read time-out
    unsigned m_readTimeout = DefaultReadTimeout;
    qint64 m_lastRead = 0; // ms, monotonic: the last statement sent or row streamed
};

// The statement with each ":name" (outside quotes and comments) replaced by
// the literal of params[name] through the connection's quoting, in one pass
// over the statement: nothing a value holds ("%1", a quote, ":x") is ever read
// as part of it. A name without a value throws.
QString BindParams(const Connection &c, const QString &sql, const QVariantMap &params);

} // namespace data
