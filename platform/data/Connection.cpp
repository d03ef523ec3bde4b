#include "Connection.h"
#include "PendingWrites.h"

#include <errmsg.h>
#include <mysql.h>

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cctype>

namespace data
{

namespace
{

const QString &NoSession()
{
    static const QString text = QStringLiteral("Não há conexão com o banco de dados.");
    return text;
}

qint64 Now()
{
    return QDeadlineTimer::current().deadline();
}

bool IsReadOnly(const QByteArray &sql)
{
    const QByteArray head = sql.trimmed().left(8).toUpper();
    return head.startsWith("SELECT") || head.startsWith("SHOW") || head.startsWith("DESC") ||
           head.startsWith("EXPLAIN") || head.startsWith("SET ");
}

// A read that locks the rows it reads (FOR UPDATE, FOR SHARE, LOCK IN SHARE
// MODE): its locks belong to the action that reads so. Words inside quotes
// (a searched text) do not count.
bool IsLockingRead(const QByteArray &sql)
{
    const auto is = [](QByteArrayView word, const char *upper) {
        return word.size() == qsizetype(qstrlen(upper)) && qstrnicmp(word.data(), upper, size_t(word.size())) == 0;
    };
    const auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    QByteArrayView before[2]; // the two words before the current one
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            for (++i; i < n && sql[i] != c; ++i)
                if (sql[i] == '\\' && c != '`')
                    ++i;
            ++i;
            continue;
        }
        if (!inWord(c)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && inWord(sql[end]))
            ++end;
        const QByteArrayView word(sql.constData() + i, end - i);
        if ((is(before[1], "FOR") && (is(word, "UPDATE") || is(word, "SHARE"))) ||
            (is(before[0], "LOCK") && is(before[1], "IN") && is(word, "SHARE")))
            return true;
        before[0] = before[1];
        before[1] = word;
        i = end;
    }
    return false;
}

// A statement the server commits implicitly, before and after it runs (a
// structure change, a table lock, a grant): the words it begins with. A
// temporary table's or a lock never taken is told by the server's status.
bool CommitsByItself(const QByteArray &sql)
{
    static const char *const heads[] = {"CREATE", "ALTER",  "DROP",    "TRUNCATE", "RENAME", "LOCK", "UNLOCK",
                                        "GRANT",  "REVOKE", "ANALYZE", "OPTIMIZE", "REPAIR", "FLUSH"};
    const QByteArray s = sql.trimmed();
    qsizetype end = 0;
    while (end < s.size() && std::isalpha(static_cast<unsigned char>(s[end])))
        ++end;
    const QByteArray head = s.left(end).toUpper();
    for (const char *h : heads)
        if (head == h)
            return true;
    return false;
}

ValueKind KindOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return (f.flags & UNSIGNED_FLAG) ? ValueKind::Unsigned : ValueKind::Signed;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return ValueKind::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return ValueKind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return ValueKind::DateTime;
    case MYSQL_TYPE_TIME:
        return ValueKind::Time;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        return f.charsetnr == 63 ? ValueKind::Bytes : ValueKind::Text; // 63: binary
    default:
        return ValueKind::Text;
    }
}

// The columns of a result: names and how their texts read.
QStringList ColumnNames(const Result &r, std::vector<ValueKind> *kinds)
{
    QStringList names;
    const unsigned n = r.ColumnCount();
    const MYSQL_FIELD *fields = r.Columns();
    names.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
        names << QString::fromUtf8(fields[i].name);
        if (kinds)
            kinds->push_back(KindOf(fields[i]));
    }
    return names;
}

Rows ReadAll(Result &r)
{
    Rows rows;
    std::vector<ValueKind> kinds;
    rows.Columns = ColumnNames(r, &kinds);
    const size_t n = kinds.size();
    while (r.Next()) {
        const char *const *cells = r.Row();
        const unsigned long *lens = r.Lengths();
        QVariantList row;
        row.reserve(int(n));
        for (size_t i = 0; i < n; ++i)
            row << ConvertValue(kinds[i], cells[i], lens[i]);
        rows.Data << std::move(row);
    }
    return rows;
}

// Escapes as mysql_real_escape_string does for utf8mb4, where no byte of a
// multi-byte character is ever one of these. Done on the text itself: turning
// escaped bytes back into a string would drop a leading U+FEFF.
QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0:
            out += QLatin1String("\\0");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\'':
            out += QLatin1String("\\'");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case 0x1a:
            out += QLatin1String("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

DbError::DbError(unsigned code, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

int Rows::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Rows::Value(int row, const QString &column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= Data.size())
        return {};
    return Data[row][c];
}

// --- result ------------------------------------------------------------------

void Result::Free::operator()(st_mysql_res *res) const
{
    mysql_free_result(res);
}

Result::Result(Connection *connection, st_mysql_res *res, bool streaming)
    : m_connection(connection), m_res(res), m_streaming(streaming)
{
}

Result::Result(Result &&other) noexcept
    : m_connection(std::move(other.m_connection)), m_res(std::move(other.m_res)), m_row(other.m_row),
      m_streaming(other.m_streaming), m_rowsRead(other.m_rowsRead)
{
    other.m_connection = nullptr;
}

Result &Result::operator=(Result &&other) noexcept
{
    if (this != &other) {
        Reset();
        m_connection = std::move(other.m_connection);
        m_res = std::move(other.m_res);
        m_row = other.m_row;
        m_streaming = other.m_streaming;
        m_rowsRead = other.m_rowsRead;
        other.m_connection = nullptr;
    }
    return *this;
}

Result::~Result()
{
    Reset();
}

void Result::Reset()
{
    if (!m_res)
        return;
    m_res.reset();
    m_row = nullptr;
    // Results of further statements (procedures, multi results) would block the session.
    if (m_connection && m_connection->m_mysql) {
        MYSQL *my = m_connection->m_mysql.get();
        while (mysql_next_result(my) == 0)
            if (MYSQL_RES *extra = mysql_store_result(my))
                mysql_free_result(extra);
        m_connection->EndRead();
    }
}

unsigned Result::ColumnCount() const
{
    return m_res ? mysql_num_fields(m_res.get()) : 0;
}

const st_mysql_field *Result::Columns() const
{
    return m_res ? mysql_fetch_fields(m_res.get()) : nullptr;
}

const unsigned long *Result::Lengths() const
{
    return m_res ? mysql_fetch_lengths(m_res.get()) : nullptr;
}

bool Result::Next()
{
    if (!m_res)
        return false;
    m_row = mysql_fetch_row(m_res.get());
    if (m_row) {
        // The time-out counts from the last row read. Reading the clock at every
        // row took a tenth of a stream of small rows; every 64th row is as good
        // for a time-out of seconds.
        if (m_streaming && (m_rowsRead++ & 63) == 0 && m_connection)
            m_connection->m_lastRead = Now();
        return true;
    }
    // A buffered result was read whole already; a streamed one ends the same
    // way whether it reached its end or the read failed: only the session's
    // error tells them apart.
    Connection *c = m_connection;
    if (!m_streaming || !c || !c->m_mysql || mysql_errno(c->m_mysql.get()) == 0)
        return false;
    m_res.reset(); // its rows are lost with the read; nothing is left to drain
    c->Failed();
}

// --- connection --------------------------------------------------------------

void Connection::Close::operator()(st_mysql *my) const
{
    mysql_close(my);
}

Connection::Connection(QObject *parent) : QObject(parent)
{
}

namespace
{

// The writes of each connection since its last commit or rollback, valid
// while the connection says it holds some (sessions of other threads too).
struct Escritas {
    QByteArray First, Last;
    int Count = 0;
    quint64 Serial = 0;
};
QMutex g_escritasMutex;
QHash<const Connection *, Escritas> g_escritas;
quint64 g_transacoes = 0;

} // namespace

Connection::~Connection()
{
    Disconnect();
    QMutexLocker lock(&g_escritasMutex);
    g_escritas.remove(this);
}

void Connection::Fail() const
{
    if (!m_mysql)
        throw DbError(CR_SERVER_GONE_ERROR, NoSession());
    throw ErrorOf(m_mysql.get());
}

DbError Connection::ErrorOf(st_mysql *my) const
{
    const unsigned code = mysql_errno(my);
    const QString servidor = Param("Server").isEmpty() ? QStringLiteral("localhost") : Param("Server");
    const QString porta =
        Param("Port").isEmpty() || Param("Port") == QLatin1String("0") ? QStringLiteral("3306") : Param("Port");
    const QString texto = ServerStateMessage(code, servidor, porta);
    return DbError(code, texto.isEmpty() ? QString::fromUtf8(mysql_error(my)) : texto);
}

void Connection::EnsureConnected() const
{
    if (!m_mysql)
        throw DbError(CR_SERVER_GONE_ERROR, NoSession());
}

static unsigned Seconds(const QString &text, unsigned fallback)
{
    bool ok = false;
    const unsigned v = text.toUInt(&ok);
    return ok && v > 0 ? v : fallback;
}

void Connection::Connect()
{
    if (m_mysql)
        return;
    std::unique_ptr<st_mysql, Close> my(mysql_init(nullptr));
    if (!my)
        throw DbError(CR_OUT_OF_MEMORY, QStringLiteral("Sem memória para a conexão."));
    unsigned timeout = Seconds(Param(QStringLiteral("ConnectTimeout")), 30);
    mysql_optionsv(my.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // Without them a frozen server holds a read for ever.
    m_readTimeout = Seconds(Param(QStringLiteral("ReadTimeout")), DefaultReadTimeout);
    unsigned writeTimeout = Seconds(Param(QStringLiteral("WriteTimeout")), DefaultWriteTimeout);
    mysql_optionsv(my.get(), MYSQL_OPT_READ_TIMEOUT, &m_readTimeout);
    mysql_optionsv(my.get(), MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    mysql_optionsv(my.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = Param("Server").isEmpty() ? QByteArray("localhost") : Param("Server").toUtf8();
    const QByteArray user = Param("User_Name").toUtf8();
    const QByteArray pass = Param("Password").toUtf8();
    const QByteArray db = Param("Database").toUtf8();
    const unsigned port = Param("Port").toUInt();
    if (!mysql_real_connect(my.get(), host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), port, nullptr,
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS))
        throw ErrorOf(my.get());
    m_mysql = std::move(my);
    m_clusterNode.reset(); // perhaps another server
    m_dirty = false;
    m_locked = false;
    auto closeOnFailure = qScopeGuard([this] { m_mysql.reset(); });
    ApplySessionSettings();
    EnsureNodeReady();
    closeOnFailure.dismiss();
    m_sessionLost = false;
    Q_EMIT AfterConnect();
}

void Connection::ApplySessionSettings()
{
    mysql_autocommit(m_mysql.get(), 0);
    Exec(QStringLiteral("SET NAMES utf8mb4"));
    Exec(QStringLiteral(
        "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
    Exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
}

static DbError NodeNotReadyError()
{
    return DbError(errors::NodeNotReady,
                   QStringLiteral("O servidor ainda não está pronto para atender (nó do cluster fora do grupo ou "
                                  "sincronizando)."));
}

QString Connection::ServerStateMessage(unsigned code, const QString &server, const QString &port)
{
    // The client library's own words are English and name nothing an office
    // can act on; the code stays with the error for the code that decides.
    QString onde;
    if (!server.isEmpty())
        onde =
            port.isEmpty() ? QStringLiteral(" (%1)").arg(server) : QStringLiteral(" (%1, porta %2)").arg(server, port);
    switch (code) {
    case errors::ServerGone:
    case errors::ServerLost:
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida.");
    case errors::ConnectionKilled:
        return QStringLiteral("A conexão com o servidor do banco de dados foi encerrada por outra estação ou pelo "
                              "próprio servidor.");
    case errors::IdleTimeout:
        return QStringLiteral("O servidor do banco de dados encerrou a conexão, parada por muito tempo.");
    case errors::ServerShutdown:
        return QStringLiteral("O servidor do banco de dados está sendo desligado.");
    case errors::NodeNotReady:
        return NodeNotReadyError().Message();
    case errors::ErrorDuringCommit:
        return QStringLiteral("O servidor do banco de dados deixou de atender durante a confirmação (nó do cluster "
                              "fora do grupo principal ou sendo desligado).");
    case errors::CantConnectLocal:
    case errors::CantConnectHost:
        return QStringLiteral("Não há resposta do servidor do banco de dados%1: ele pode estar desligado ou fora "
                              "da rede.")
            .arg(onde);
    case errors::UnknownHost:
        return QStringLiteral("O servidor do banco de dados%1 não foi encontrado na rede.").arg(onde);
    default:
        return {};
    }
}

void Connection::EnsureNodeReady()
{
    if (!ReadServerRun())
        throw NodeNotReadyError();
}

void Connection::Disconnect()
{
    m_sessionLost = false;
    m_transactionLost = false;
    if (m_dirty) {
        m_dirty = false;
        Q_EMIT TransactionEnded(false);
    }
    m_locked = false;
    if (!m_mysql)
        return;
    mysql_rollback(m_mysql.get());
    m_mysql.reset();
}

QString Connection::ConflictMessage(unsigned code)
{
    const QString motivo = code == errors::LockWaitTimeout
                               ? QStringLiteral("Outra estação está alterando os mesmos dados e a espera se esgotou.")
                               : QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo.");
    return motivo + QStringLiteral("\rNada foi gravado. Tente novamente.");
}

QString Connection::BothChangedMessage(const QStringList &labels)
{
    if (labels.isEmpty())
        return {};
    return QStringLiteral("\rOutra estação também alterou estes campos; ao salvar de novo, ficam os valores desta "
                          "ficha:\r") +
           labels.join(QLatin1Char('\r'));
}

static DbError TransactionLostError(unsigned conflict)
{
    if (conflict)
        return DbError(conflict, Connection::ConflictMessage(conflict));
    return DbError(CR_SERVER_LOST,
                   QStringLiteral("A conexão com o servidor foi perdida e as alterações não confirmadas foram "
                                  "desfeitas. Desfaça a operação antes de gravar de novo."));
}

const char *const Connection::CommitMarkTable = "marcas_gravacao";

void Connection::Commit()
{
    Commit(nullptr);
}

QByteArray Connection::WriteCommitMark()
{
    // A session on no office database (the server's own, to create one) has no marks.
    const QString database = Param(QStringLiteral("Database"));
    if (database.isEmpty() || database.compare(QLatin1String("information_schema"), Qt::CaseInsensitive) == 0)
        return {};
    const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::Id128);
    try {
        ExecBytes(QByteArray("INSERT INTO ") + CommitMarkTable + " (marca, momento) VALUES ('" + mark + "', NOW())");
    } catch (const DbError &e) {
        // A database the schema engine has not brought up yet, or a session
        // on another: the transaction stays as it was, committed unmarked.
        if (e.Code() != errors::NoSuchTable && e.Code() != errors::NoDatabaseSelected &&
            e.Code() != errors::DatabaseAccessDenied && e.Code() != errors::TableAccessDenied)
            throw;
        return {};
    }
    return mark;
}

void Connection::Commit(QObject *owner)
{
    if (m_transactionLost) {
        // Refused once: the caller learns that the transaction is gone. Nothing
        // of it can be pending (writes were refused since), so the next one starts clean.
        m_transactionLost = false;
        throw TransactionLostError(m_lostBy);
    }
    EnsureSession();
    const QByteArray mark = m_dirty ? WriteCommitMark() : QByteArray();
    m_lastRead = Now();
    const qint64 moment = QDateTime::currentSecsSinceEpoch() + m_clockOffset;
    if (mysql_commit(m_mysql.get())) {
        const unsigned code = ErrorOfNode();
        const bool hadWrites = m_dirty;
        m_dirty = false;
        m_locked = false;
        if (!mark.isEmpty() && hadWrites && IsConnectionLost(code)) {
            LostCommit(code,
                       UnknownCommit{owner, mark, mysql_thread_id(m_mysql.get()), m_run, m_sessionLock, moment, false});
            return;
        }
        // The commit's own error tells the caller the transaction is gone:
        // the next one starts clean (a cluster refuses a conflict here). It
        // is taken before the datasets take their posts back, which may read
        // again (a detail following its master) and so reconnect: the
        // session's error would then be the new session's, which has none.
        if (IsConnectionLost(code)) {
            try {
                Lost(code);
            } catch (...) {
                Q_EMIT TransactionEnded(false);
                throw;
            }
        }
        const DbError error = ErrorOf(m_mysql.get());
        Q_EMIT TransactionEnded(false);
        if (errors::Conflict(code))
            Conflicted(code);
        if (m_mysql && !HoldsTransaction())
            mysql_commit(m_mysql.get());
        throw error;
    }
    m_dirty = false;
    m_locked = false;
    Q_EMIT TransactionEnded(true);
}

const QString &Connection::UnknownCommitText()
{
    static const QString text = QStringLiteral("A conexão com o servidor foi perdida durante a confirmação da "
                                               "gravação: não se sabe ainda se ela foi concluída.");
    return text;
}

void Connection::LostCommit(unsigned code, UnknownCommit pending)
{
    // COMMIT may have reached the server and been done there: only a new
    // session can tell, and a save sent again blindly would be stored twice.
    m_lossTimedOut = TimedOut();
    m_mysql.reset();
    m_sessionLost = true;
    QString why;
    try {
        RunLossHandlers();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    CommitOutcome outcome = CommitOutcome::Unknown;
    if (m_mysql) {
        try {
            outcome = AskMark(pending);
        } catch (const DbError &e) {
            why = e.Message();
        }
    }
    if (outcome == CommitOutcome::Stored) {
        Q_EMIT TransactionEnded(true);
        return;
    }
    if (outcome == CommitOutcome::NotStored) {
        Q_EMIT TransactionEnded(false);
        throw DbError(code, QStringLiteral("A conexão com o servidor foi perdida e as alterações não confirmadas "
                                           "foram desfeitas.\r") +
                                ServerStateMessage(code));
    }
    // Not known yet: the datasets show what was read before, and the owner
    // asks again before its next save.
    pending.Told = true;
    if (pending.Owner)
        m_unknownCommits << pending;
    Q_EMIT TransactionEnded(false);
    QString text = UnknownCommitText();
    if (!why.isEmpty() && why != ServerStateMessage(code))
        text += QLatin1Char('\r') + why;
    throw DbError(code, text);
}

namespace
{

// The start read from the uptime may differ by a second between two reads.
constexpr qint64 StartSlack = 2;

bool SameRun(const QString &key, qint64 started, const QString &node, const QString &otherKey, qint64 otherStarted,
             const QString &otherNode)
{
    return key == otherKey && node == otherNode && qAbs(started - otherStarted) <= StartSlack;
}

} // namespace

Connection::OldSession Connection::EndOldSession(const UnknownCommit &pending)
{
    const ServerRun &old = pending.Run;
    if (!SameRun(old.Key, old.Started, old.Node, m_run.Key, m_run.Started, m_run.Node)) {
        // The same server started again after the commit: its sessions died
        // with it. One already running by then under the same name (a clone)
        // is another server.
        if (old.Key == m_run.Key && m_run.Started + StartSlack >= pending.Moment)
            return OldSession::Gone;
        return OldSession::Elsewhere;
    }
    // The same run of the same server: connection ids are not given twice,
    // and the session's own lock tells exactly whether it still is there.
    const QString holder = QStringLiteral("SELECT IS_USED_LOCK('%1')").arg(QString::fromLatin1(pending.Lock));
    const QString listed =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(pending.Thread);
    const auto present = [&] { return pending.Lock.isEmpty() ? Scalar(listed).toInt() > 0 : !Scalar(holder).isNull(); };
    if (!pending.Lock.isEmpty()) {
        const QVariant id = Scalar(holder);
        if (id.isNull())
            return OldSession::Gone;
        if (id.toULongLong() != pending.Thread)
            return OldSession::MayCommit; // never another session's
    } else if (pending.Thread == ThreadId()) {
        return OldSession::MayCommit; // never this one
    }
    // The old session may still be committing on the server, which has not
    // noticed the link is gone: it is ended first (a user may end its own
    // sessions), and the mark read only once it is gone.
    const QByteArray kill = "KILL CONNECTION " + QByteArray::number(qulonglong(pending.Thread));
    if (mysql_real_query(m_mysql.get(), kill.constData(), kill.size()) && IsConnectionLost(mysql_errno(m_mysql.get())))
        Failed(); // any other error: that session is gone already
    const QDeadlineTimer limit(10000);
    while (present()) {
        if (limit.hasExpired())
            return OldSession::MayCommit;
        QThread::msleep(20);
    }
    return OldSession::Gone;
}

bool Connection::OldNodeCannotCommit(const UnknownCommit &pending)
{
    // A node outside the primary component commits nothing; only a node in
    // it knows who is.
    QMap<QString, QString> v;
    for (const QVariantList &row :
         Query(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_incoming_addresses', "
                              "'wsrep_cluster_status')"))
             .Data)
        v.insert(row.value(0).toString().toLower(), row.value(1).toString());
    if (v.value(QStringLiteral("wsrep_cluster_status")).compare(QLatin1String("Primary"), Qt::CaseInsensitive) != 0)
        return false;
    const QStringList addresses = v.value(QStringLiteral("wsrep_incoming_addresses")).split(QLatin1Char(','));
    if (!pending.Run.Address.isEmpty() && !addresses.contains(pending.Run.Address))
        return true;
    // Still a member: only that node can say whether it is the same run and
    // end the session there.
    Connection there;
    there.Params() = m_params;
    const QString address = pending.Run.Address;
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        there.SetParam(QStringLiteral("Server"), address.left(colon));
        there.SetParam(QStringLiteral("Port"), address.mid(colon + 1));
    }
    there.SetParam(QStringLiteral("ConnectTimeout"), QStringLiteral("5"));
    there.SetAutoReconnect(false);
    try {
        there.Connect();
        return there.EndOldSession(pending) == OldSession::Gone;
    } catch (const DbError &) {
        return false; // not reachable from here: it may still commit
    }
}

Connection::CommitOutcome Connection::AskMark(const UnknownCommit &pending)
{
    OldSession old = EndOldSession(pending);
    // A Galera commit is on every node before its node answers it: once the
    // old session can no longer commit, any node of the same cluster knows.
    if (old == OldSession::Elsewhere && IsClusterNode() && !pending.Run.Cluster.isEmpty() &&
        pending.Run.Cluster == m_run.Cluster && OldNodeCannotCommit(pending))
        old = OldSession::Gone;
    if (old != OldSession::Gone)
        return CommitOutcome::Unknown;
    return ReadMark(pending);
}

Connection::CommitOutcome Connection::ReadMark(const UnknownCommit &pending)
{
    const QString sql = QStringLiteral("SELECT COUNT(*), UNIX_TIMESTAMP() FROM %1 WHERE marca = '%2'")
                            .arg(QLatin1String(CommitMarkTable), QString::fromLatin1(pending.Mark));
    Rows r;
    if (IsClusterNode()) {
        // Read where this node has applied every commit before it.
        const int before = Scalar(QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")).toInt();
        if (!(before & 1))
            Exec(QStringLiteral("SET SESSION wsrep_sync_wait = %1").arg(before | 1));
        const auto back = qScopeGuard([&] {
            const QByteArray reset = "SET SESSION wsrep_sync_wait = " + QByteArray::number(before);
            if (!(before & 1) && m_mysql)
                mysql_real_query(m_mysql.get(), reset.constData(), reset.size());
        });
        r = Query(sql);
    } else {
        r = Query(sql);
    }
    if (!r.IsEmpty() && r.Data[0].value(0).toInt() > 0)
        return CommitOutcome::Stored;
    // A mark older than what is kept may have been purged: its absence says nothing.
    const qint64 now = r.IsEmpty() ? 0 : r.Data[0].value(1).toLongLong();
    if (now - pending.Moment >= qint64(CommitMarkDays - 1) * 86400)
        throw CommitPastKeeping(
            errors::ServerLost,
            QStringLiteral("A gravação foi feita há mais de %1 dias, e o registro que diria se ela foi "
                           "concluída já não é guardado: não é mais possível saber. Confira os dados "
                           "gravados antes de repetir; cancele esta tela para seguir.")
                .arg(CommitMarkDays - 1));
    return CommitOutcome::NotStored;
}

bool Connection::CommitUnknown(const QObject *owner) const
{
    if (!owner)
        return false;
    for (const UnknownCommit &u : m_unknownCommits)
        if (u.Owner == owner)
            return true;
    return false;
}

void Connection::ForgetCommit(const QObject *owner)
{
    m_unknownCommits.removeIf([owner](const UnknownCommit &u) { return !u.Owner || u.Owner == owner; });
}

Connection::CommitOutcome Connection::FindOutCommit(const QObject *owner)
{
    ForgetCommit(nullptr); // those of actions gone
    const auto it = std::find_if(m_unknownCommits.cbegin(), m_unknownCommits.cend(),
                                 [owner](const UnknownCommit &u) { return owner && u.Owner == owner; });
    if (it == m_unknownCommits.cend())
        return CommitOutcome::NotStored;
    const UnknownCommit asked = *it;
    EnsureSession();
    const CommitOutcome outcome = AskMark(asked); // a failure leaves it unknown
    if (outcome == CommitOutcome::Unknown)
        return outcome;
    ForgetCommit(owner);
    // Datasets told already that it was undone have moved on since.
    if (!asked.Told)
        Q_EMIT TransactionEnded(outcome == CommitOutcome::Stored);
    return outcome;
}

void Connection::Rollback()
{
    // The operator's operation ends here: writes may run again.
    m_transactionLost = false;
    m_dirty = false;
    m_locked = false;
    Q_EMIT TransactionEnded(false);
    if (!m_mysql && m_sessionLost)
        return; // the server undid the lost session's work already
    EnsureConnected();
    if (mysql_rollback(m_mysql.get())) {
        const unsigned code = mysql_errno(m_mysql.get());
        if (IsConnectionLost(code)) {
            m_mysql.reset();
            m_sessionLost = true;
            if (m_autoReconnect) {
                try {
                    Connect();
                } catch (const DbError &e) {
                    // A server still away or a node not ready yet: the next
                    // statement asks the operator, as after any lost session.
                    if (!errors::ServerUnreachable(e.Code()) && !IsConnectionLost(e.Code()))
                        throw;
                }
            }
            return; // nothing was left to undo
        }
        Fail();
    }
}

bool Connection::IsClusterNode()
{
    if (!m_clusterNode)
        ReadServerRun();
    return *m_clusterNode;
}

bool Connection::ReadServerRun()
{
    // Which server this is: a balancer in front of the nodes may put the
    // next session on another one.
    m_run = {};
    m_sessionLock.clear();
    QMap<QString, QString> v;
    const auto read = [&](const char *sql) {
        for (const QVariantList &row : Query(QLatin1String(sql)).Data)
            v.insert(row.value(0).toString().toLower(), row.value(1).toString());
    };
    read("SHOW GLOBAL VARIABLES WHERE Variable_name IN ('wsrep_on', 'hostname', 'port', 'server_id', 'server_uid', "
         "'wsrep_node_incoming_address', 'wsrep_node_address', 'bind_address')");
    const bool cluster = v.value(QStringLiteral("wsrep_on")).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    m_clusterNode = cluster;
    if (cluster) {
        read("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_gcomm_uuid', 'wsrep_cluster_state_uuid', "
             "'wsrep_ready', 'wsrep_incoming_addresses')");
        if (v.value(QStringLiteral("wsrep_ready")).compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
            return false; // it serves nothing yet: the caller refuses it
    }
    // A lock named after a token of this session's own: the server then
    // tells exactly which session, if any, still is this one, and a
    // restarted server tells none. A server that refuses such locks leaves
    // the start and the connection id to tell.
    const QByteArray lock = "escritorio_sessao_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The server's clock and its uptime in the same statement: its start.
    const QString instantes = QStringLiteral(
        ", UNIX_TIMESTAMP(), (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
        "'UPTIME')");
    Rows taken;
    try {
        taken = Query(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(QString::fromLatin1(lock)) + instantes);
    } catch (const DbError &e) {
        if (IsConnectionLost(e.Code()))
            throw;
        taken = Query(QStringLiteral("SELECT NULL") + instantes);
    }
    const qint64 serverNow = taken.IsEmpty() ? 0 : taken.Data[0].value(1).toLongLong();
    m_sessionLock = !taken.IsEmpty() && taken.Data[0].value(0).toInt() == 1 ? lock : QByteArray();
    m_clockOffset = serverNow - QDateTime::currentSecsSinceEpoch();
    // server_uid (MariaDB) is drawn from the machine's network address and
    // the port: a cloned machine answering under the same name is another.
    m_run.Key = QStringList{v.value(QStringLiteral("hostname")), v.value(QStringLiteral("port")),
                            v.value(QStringLiteral("server_id")), v.value(QStringLiteral("server_uid"))}
                    .join(QLatin1Char(':'));
    m_run.Started = serverNow - (taken.IsEmpty() ? 0 : taken.Data[0].value(2).toLongLong());
    if (cluster) {
        m_run.Node = v.value(QStringLiteral("wsrep_gcomm_uuid"));
        m_run.Cluster = v.value(QStringLiteral("wsrep_cluster_state_uuid"));
        m_run.Address = v.value(QStringLiteral("wsrep_node_incoming_address"));
        if (m_run.Address.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0 || m_run.Address.isEmpty()) {
            // Chosen by the node from its addresses and port: taken only when
            // the members' list shows it, so that no other node is taken for it.
            m_run.Address.clear();
            const QStringList members = v.value(QStringLiteral("wsrep_incoming_addresses")).split(QLatin1Char(','));
            for (QString host :
                 {v.value(QStringLiteral("bind_address")), v.value(QStringLiteral("wsrep_node_address"))}) {
                if (host.count(QLatin1Char(':')) == 1)
                    host = host.section(QLatin1Char(':'), 0, 0); // a group address's port
                const QString candidate = host + QLatin1Char(':') + v.value(QStringLiteral("port"));
                if (!host.isEmpty() && members.count(candidate) == 1) {
                    m_run.Address = candidate;
                    break;
                }
            }
        }
    }
    return true;
}

bool Connection::IsConnectionLost(unsigned code)
{
    return code == errors::ServerGone || code == errors::ServerLost || code == errors::ConnectionKilled ||
           code == errors::IdleTimeout || code == errors::ServerShutdown || code == errors::NodeNotReady ||
           code == errors::ErrorDuringCommit;
}

void Connection::MarkWrite(const QByteArray &sql)
{
    const bool read = IsReadOnly(sql);
    // A locking read opens an action's transaction; inside one it adds nothing.
    if (read && (HoldsTransaction() || !IsLockingRead(sql)))
        return;
    // A structure change (or a table lock) commits by itself, and with it
    // whatever was pending: the server, which opens no transaction after it,
    // says so.
    if (!read && CommitsByItself(sql) && !(m_mysql->server_status & SERVER_STATUS_IN_TRANS)) {
        CommittedByItself();
        return;
    }
    // Enough of a statement to know it again; a file's bytes are not kept.
    constexpr qsizetype Kept = 300;
    {
        QMutexLocker lock(&g_escritasMutex);
        Escritas &e = g_escritas[this];
        if (!HoldsTransaction())
            e = {sql.left(Kept), QByteArray(), 0, ++g_transacoes};
        e.Last = sql.left(Kept);
        ++e.Count;
    }
    if (read)
        m_locked = true;
    else
        m_dirty = true;
}

void Connection::CommittedByItself()
{
    const bool hadWrites = m_dirty;
    m_dirty = false;
    m_locked = false;
    // The posts of the datasets are stored now: a later rollback must not take them back.
    if (hadWrites)
        Q_EMIT TransactionEnded(true);
}

void Connection::RefusedCommittingByItself()
{
    // The server commits what was pending before it runs such a statement,
    // and it may refuse the statement afterwards (a table that exists):
    // whether a transaction is still open tells. The error's own packet
    // carries no status, so a statement that touches no table asks.
    const DbError error = ErrorOf(m_mysql.get());
    if (mysql_real_query(m_mysql.get(), "DO 0", 4) == 0 && !(m_mysql->server_status & SERVER_STATUS_IN_TRANS))
        CommittedByItself();
    throw error;
}

void Connection::EndRead()
{
    // The server says whether the read opened a transaction: a statement that
    // touched no table costs no further round trip.
    if (!m_mysql || HoldsTransaction() || !(m_mysql->server_status & SERVER_STATUS_IN_TRANS))
        return;
    // Under read committed every read sees what was committed when it ran,
    // so ending the transaction between two reads loses no consistency. A
    // failure here is a session that dropped after its rows were read: it
    // holds nothing now, and the next statement meets the loss.
    mysql_commit(m_mysql.get());
}

PendingWrites Pending(const Connection &c)
{
    // Rows locked by a read wait for the action's end as its writes do.
    if (!c.HoldsTransaction())
        return {};
    QMutexLocker lock(&g_escritasMutex);
    const Escritas e = g_escritas.value(&c);
    return {QString::fromUtf8(e.First).simplified(), QString::fromUtf8(e.Last).simplified(), e.Count, e.Serial};
}

void Connection::RunLossHandlers()
{
    if (m_handlingLoss)
        return;
    QScopedValueRollback<bool> handling(m_handlingLoss, true);
    m_reconnectCancelled = false;
    Q_EMIT ConnectionLost();
    if (!m_mysql && m_autoReconnect && !m_reconnectCancelled)
        Connect();
    if (m_mysql)
        Q_EMIT ConnectionRestored();
}

void Connection::Lost(unsigned code)
{
    // The old session and whatever it had not committed are gone.
    const bool timedOut = m_mysql && TimedOut();
    m_lossTimedOut = timedOut;
    // A node that cannot serve yet still holds the session: closing it ends
    // whatever the session had open there, so nothing waits on the node's return.
    m_mysql.reset();
    const bool hadWrites = m_dirty;
    m_dirty = false;
    m_locked = false; // the session's locks went with it
    m_sessionLost = true;
    if (hadWrites) {
        m_transactionLost = true;
        m_lostBy = 0;
        Q_EMIT TransactionEnded(false);
    }
    QString reason = ServerStateMessage(code);
    if (timedOut)
        reason = QStringLiteral("O servidor não respondeu no tempo limite de %1 s.\r").arg(m_readTimeout) + reason;
    if (hadWrites)
        reason =
            QStringLiteral("A conexão com o servidor foi perdida e as alterações não confirmadas foram desfeitas.\r") +
            reason;
    try {
        RunLossHandlers();
    } catch (const DbError &e) {
        // The operator asked to reconnect and the server is still away: both
        // are said, the loss's code kept.
        throw DbError(code, e.Message() == reason ? reason : reason + QLatin1Char('\r') + e.Message());
    } catch (...) {
        throw DbError(code, reason);
    }
    throw DbError(code, reason);
}

unsigned Connection::ErrorOfNode()
{
    const unsigned code = mysql_errno(m_mysql.get());
    // A node out of the primary component answers a statement that names no
    // table (under wsrep_sync_wait) with a lock wait at once: no other
    // session holds anything, the node serves nothing.
    if (code != errors::LockWaitTimeout || !m_clusterNode.value_or(false))
        return code;
    static const char ask[] = "SHOW GLOBAL STATUS LIKE 'wsrep_ready'";
    if (mysql_real_query(m_mysql.get(), ask, sizeof ask - 1)) {
        const unsigned lost = mysql_errno(m_mysql.get());
        return IsConnectionLost(lost) ? lost : code;
    }
    bool ready = true;
    if (MYSQL_RES *res = mysql_store_result(m_mysql.get())) {
        const MYSQL_ROW row = mysql_fetch_row(res);
        ready = !row || !row[1] || qstricmp(row[1], "ON") == 0;
        mysql_free_result(res);
    }
    return ready ? code : errors::NodeNotReady;
}

bool Connection::TimedOut() const
{
    return m_lastRead > 0 && Now() - m_lastRead >= qint64(m_readTimeout) * 1000 - 100;
}

void Connection::Failed()
{
    Failed(m_mysql ? ErrorOfNode() : CR_SERVER_GONE_ERROR);
}

void Connection::Failed(unsigned code)
{
    if (IsConnectionLost(code))
        Lost(code);
    if (errors::Conflict(code))
        Conflicted(code);
    if (!m_mysql)
        Fail();
    // A statement refused with no action's writes or locks before it may
    // still have opened a transaction (and the metadata lock of every table
    // it opened): it ends here, as a read's does once its rows are read. An
    // error does not renew the server's status, so the commit is sent
    // whatever the status says.
    const DbError error = ErrorOf(m_mysql.get());
    if (!HoldsTransaction())
        mysql_commit(m_mysql.get());
    throw error;
}

void Connection::Conflicted(unsigned code)
{
    const bool hadWrites = m_dirty;
    m_dirty = false;
    m_locked = false;
    if (mysql_rollback(m_mysql.get())) {
        const unsigned lost = mysql_errno(m_mysql.get());
        if (IsConnectionLost(lost))
            Lost(lost);
    }
    if (hadWrites) {
        m_transactionLost = true;
        m_lostBy = code;
        Q_EMIT TransactionEnded(false);
    }
    // The operator reads what happened in Portuguese; the server's own words
    // (English) add nothing an office can act on.
    throw DbError(code, ConflictMessage(code));
}

void Connection::Recover(unsigned code, bool repeatable)
{
    try {
        Lost(code);
    } catch (const DbError &) {
        // A statement that timed out would only wait as long again.
        if (!repeatable || !m_mysql || m_lossTimedOut)
            throw;
    }
}

void Connection::EnsureSession()
{
    if (!m_mysql && m_sessionLost)
        RunLossHandlers();
    EnsureConnected();
}

QByteArray Connection::ServerText(const QString &sql)
{
    // toUtf8 would turn half a surrogate pair into '?' without a word.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c.isHighSurrogate() && i + 1 < sql.size() && sql[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            throw DbError(errors::IncorrectValue,
                          QStringLiteral("O texto contém um caractere inválido (U+%1, metade de um par substituto) "
                                         "que não pode ser gravado. Corrija o texto e tente de novo.")
                              .arg(QString::number(c.unicode(), 16).toUpper()));
    }
    return sql.toUtf8();
}

void Connection::Send(const QByteArray &q, bool repeatable)
{
    if (m_transactionLost && !IsReadOnly(q))
        throw TransactionLostError(m_lostBy);
    EnsureSession();
    m_lastRead = Now();
    if (mysql_real_query(m_mysql.get(), q.constData(), q.size()) == 0) {
        MarkWrite(q);
        return;
    }
    const unsigned code = ErrorOfNode();
    if (!IsConnectionLost(code)) {
        if (m_dirty && !errors::Conflict(code) && CommitsByItself(q))
            RefusedCommittingByItself();
        Failed(code);
    }
    Recover(code, repeatable);
    // Reconnected, and nothing was lost by repeating a read.
    m_lastRead = Now();
    if (mysql_real_query(m_mysql.get(), q.constData(), q.size()))
        Failed();
    MarkWrite(q);
}

quint64 Connection::Exec(const QString &sql)
{
    return ExecBytes(ServerText(sql));
}

quint64 Connection::ExecBytes(const QByteArray &q)
{
    Send(q, IsReadOnly(q) && !HoldsTransaction());
    quint64 affected = 0;
    // Drain every result so the session stays usable (procedures, multi results).
    do {
        MYSQL_RES *res = mysql_store_result(m_mysql.get());
        if (res)
            mysql_free_result(res);
        else if (mysql_errno(m_mysql.get()))
            Failed();
        else
            affected = mysql_affected_rows(m_mysql.get());
    } while (mysql_next_result(m_mysql.get()) == 0);
    if (mysql_errno(m_mysql.get()))
        Failed();
    EndRead();
    return affected;
}

bool Connection::Read(const QString &sql, bool streaming, const std::function<void(Result &)> &consume)
{
    const QByteArray q = ServerText(sql);
    bool repeatable = IsReadOnly(q) && !HoldsTransaction();
    for (;;) {
        Send(q, repeatable);
        try {
            MYSQL_RES *res = streaming ? mysql_use_result(m_mysql.get()) : mysql_store_result(m_mysql.get());
            // Without a result the C API clears the column count when the read
            // failed, as for a statement that returns none: the error tells.
            if (!res && mysql_errno(m_mysql.get()))
                Failed();
            if (!res)
                return false;
            Result result(this, res, streaming);
            consume(result);
            return true;
        } catch (const DbError &e) {
            if (!repeatable || !IsConnectionLost(e.Code()) || !m_mysql || m_lossTimedOut)
                throw;
            repeatable = false; // once: a session that drops again is reported
        }
    }
}

Result Connection::OpenResult(const QString &sql, bool streaming)
{
    Result out;
    Read(sql, streaming, [&](Result &r) { out = std::move(r); });
    return out;
}

quint64 Connection::Exec(const QString &sql, const QVariantMap &params)
{
    return Exec(BindParams(*this, sql, params));
}

Rows Connection::Query(const QString &sql, const QVariantMap &params)
{
    return Query(BindParams(*this, sql, params));
}

QVariant Connection::Scalar(const QString &sql, const QVariantMap &params)
{
    return Scalar(BindParams(*this, sql, params));
}

Rows Connection::Query(const QString &sql)
{
    Rows rows;
    Read(sql, false, [&](Result &r) { rows = ReadAll(r); });
    return rows;
}

RowSet Connection::ReadRows(const QString &sql)
{
    RowSet rows;
    Read(sql, true, [&](Result &r) {
        std::vector<ValueKind> kinds;
        const QStringList names = ColumnNames(r, &kinds);
        rows.Reset(names, std::move(kinds));
        while (r.Next())
            rows.Append(r.Row(), r.Lengths());
    });
    return rows;
}

QVariant Connection::Scalar(const QString &sql)
{
    const Rows rows = Query(sql);
    if (rows.Data.isEmpty() || rows.Data.first().isEmpty())
        return {};
    return rows.Data.first().first();
}

quint64 Connection::LastInsertId() const
{
    EnsureConnected();
    return mysql_insert_id(m_mysql.get());
}

QString Connection::Escape(const QString &text) const
{
    return EscapeText(text);
}

QString Connection::Quote(const QString &text) const
{
    return QLatin1Char('\'') + EscapeText(text) + QLatin1Char('\'');
}

QString Connection::QuoteBytes(const QByteArray &bytes) const
{
    // Binary bytes as a hexadecimal literal: no escaping to get wrong.
    if (bytes.isEmpty())
        return QStringLiteral("''");
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
}

unsigned long Connection::ServerVersionNumber() const
{
    EnsureConnected();
    return mysql_get_server_version(m_mysql.get());
}

QString Connection::ServerVersion() const
{
    EnsureConnected();
    return QString::fromUtf8(mysql_get_server_info(m_mysql.get()));
}

unsigned long Connection::ThreadId() const
{
    EnsureConnected();
    return mysql_thread_id(m_mysql.get());
}

} // namespace data
