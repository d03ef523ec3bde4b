// Opens a 10-column query of 1,000, 10,000 and 100,000 rows and reads every
// value as the typed value it hands out, against a bare store-and-fetch loop
// of the C API (through the data layer's thin result owner) on an open session
// of the same process that turns every value into the same C++/Qt type the
// plain way (Qt's own parsers, one variant a value, nothing kept): the ratio
// is against that loop. Beside it, the ratio against the same loop touching
// only the bytes, which types nothing. The typed loop's values are checked
// against the dataset's, value for value. Neither side pays a process start or
// a connect. Prints the memory the rows took per row, against the bytes of the
// row values themselves.
#include "Connection.h"
#include "Currency.h"
#include "Query.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <array>
#include <cstdio>

namespace
{

constexpr int Rows = 100000;

long StatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString Env(const char *name, const char *fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

constexpr int Tamanhos[] = {1000, 10000, Rows};

QString Select(int linhas)
{
    return QStringLiteral("SELECT id, codigo, nome, email, cidade, valor, quantidade, dtCadastro, dtHrAlteracao, obs "
                          "FROM bench_linhas WHERE id <= %1")
        .arg(linhas);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString host = Env("OFFICE_TEST_DB_HOST", "127.0.0.1");
    const QString port = Env("OFFICE_TEST_DB_PORT", "3306");
    const QString user = Env("OFFICE_TEST_DB_USER", "root");
    const QString pass = Env("OFFICE_TEST_DB_PASSWORD", "");
    const QString dbName = QStringLiteral("bench_dataset_read");

    data::Connection setup;
    setup.SetParam("Server", host);
    setup.SetParam("Port", port);
    setup.SetParam("User_Name", user);
    setup.SetParam("Password", pass);
    setup.Connect();
    setup.Exec("DROP DATABASE IF EXISTS " + dbName);
    setup.Exec("CREATE DATABASE " + dbName + " CHARACTER SET utf8mb4");
    setup.Exec("USE " + dbName);
    setup.Exec("CREATE TABLE bench_linhas (id BIGINT PRIMARY KEY, codigo INT NOT NULL, nome VARCHAR(60) NOT NULL, "
               "email VARCHAR(80), cidade VARCHAR(40), valor DECIMAL(12,2), quantidade INT, dtCadastro DATE, "
               "dtHrAlteracao DATETIME, obs VARCHAR(100)) ENGINE=InnoDB");
    setup.Exec(QStringLiteral(
                   "INSERT INTO bench_linhas SELECT seq, seq * 7 %% 100000, CONCAT('Cliente número ', seq), "
                   "CONCAT('cliente', seq, '@exemplo.com.br'), ELT(1 + seq %% 4, 'Fortaleza', 'São Paulo', 'Recife', "
                   "'Natal'), "
                   "(seq %% 100000) / 100, seq %% 50, DATE('2020-01-01') + INTERVAL (seq %% 1500) DAY, "
                   "TIMESTAMP('2024-01-01 08:00:00') + INTERVAL seq MINUTE, IF(seq %% 3 = 0, NULL, 'observação curta') "
                   "FROM seq_1_to_%1")
                   .arg(Rows)
                   .replace("%%", "%"));
    setup.Commit();
    const double rawBytes =
        setup
            .Scalar(QStringLiteral(
                "SELECT SUM(LENGTH(id) + LENGTH(codigo) + LENGTH(nome) + IFNULL(LENGTH(email), 0) + "
                "IFNULL(LENGTH(cidade), 0) + "
                "IFNULL(LENGTH(valor), 0) + IFNULL(LENGTH(quantidade), 0) + IFNULL(LENGTH(dtCadastro), 0) + "
                "IFNULL(LENGTH(dtHrAlteracao), 0) + IFNULL(LENGTH(obs), 0)) FROM bench_linhas"))
            .toDouble();

    data::Connection conn;
    conn.SetParam("Server", host);
    conn.SetParam("Port", port);
    conn.SetParam("User_Name", user);
    conn.SetParam("Password", pass);
    conn.SetParam("Database", dbName);
    conn.Connect();

    // Reference: the server's rows stored and fetched, every value's bytes touched.
    auto reference = [&](int linhas) {
        QElapsedTimer t;
        t.start();
        data::Result res = conn.OpenResult(Select(linhas), false);
        const unsigned colunas = res.ColumnCount();
        std::size_t bytes = 0;
        int lidas = 0;
        while (res.Next()) {
            const char *const *row = res.Row();
            const unsigned long *tamanhos = res.Lengths();
            for (unsigned i = 0; i < colunas; ++i)
                bytes += row[i] ? tamanhos[i] + std::size_t(row[i][0] != 0) : 0;
            ++lidas;
        }
        res.Reset();
        if (lidas != linhas || bytes == 0)
            std::exit(1);
        return t.nsecsElapsed() / 1e9;
    };

    // The reference: each value to its C++/Qt type the plain way.
    auto valores = [](const char *const *row, const unsigned long *l, std::array<QVariant, 10> &out) {
        auto bytes = [&](int i) { return QByteArray::fromRawData(row[i], qsizetype(l[i])); };
        auto text = [&](int i) { return row[i] ? QVariant(QString::fromUtf8(row[i], qsizetype(l[i]))) : QVariant(); };
        out = {
            bytes(0).toLongLong(),
            bytes(1).toInt(),
            text(2),
            text(3),
            text(4),
            row[5] ? QVariant::fromValue(*Currency::Parse(QString::fromLatin1(bytes(5)))) : QVariant(),
            row[6] ? QVariant(bytes(6).toInt()) : QVariant(),
            row[7] ? QVariant(QDate::fromString(QString::fromLatin1(bytes(7)), Qt::ISODate)) : QVariant(),
            row[8] ? QVariant(QDateTime(QDate::fromString(QString::fromLatin1(bytes(8).left(10)), Qt::ISODate),
                                        QTime::fromString(QString::fromLatin1(bytes(8).mid(11)), Qt::ISODate)))
                   : QVariant(),
            text(9),
        };
    };
    auto typed = [&](int linhas) {
        QElapsedTimer t;
        t.start();
        data::Result res = conn.OpenResult(Select(linhas), false);
        qint64 check = 0;
        int lidas = 0;
        std::array<QVariant, 10> v;
        while (res.Next()) {
            valores(res.Row(), res.Lengths(), v);
            for (const QVariant &x : v)
                check += x.isValid();
            ++lidas;
        }
        res.Reset();
        if (lidas != linhas || check == 0)
            std::exit(1);
        return t.nsecsElapsed() / 1e9;
    };
    // Both sides hand out the same values: every value of the smallest size compared.
    {
        data::Query q;
        q.SetConnection(&conn);
        q.SetSQL({Select(Tamanhos[0])});
        q.Open();
        data::Result res = conn.OpenResult(Select(Tamanhos[0]), false);
        std::array<QVariant, 10> v;
        int diferentes = 0, linhas = 0;
        for (q.First(); !q.Eof() && res.Next(); q.Next(), ++linhas) {
            valores(res.Row(), res.Lengths(), v);
            for (int i = 0; i < 10; ++i) {
                const QVariant nosso = q.FieldAt(i)->Value();
                if (nosso.isNull() != v[size_t(i)].isNull() || (!nosso.isNull() && nosso != v[size_t(i)])) {
                    if (diferentes++ < 5)
                        std::fprintf(stderr, "row %d column %d: ours %s, reference %s\n", linhas, i,
                                     qPrintable(nosso.toString()), qPrintable(v[size_t(i)].toString()));
                }
            }
        }
        res.Reset();
        if (diferentes > 0 || linhas != Tamanhos[0] || q.RecordCount() != linhas) {
            std::fprintf(stderr, "dataset_read: the dataset and the typed loop differ (%d values, %d rows)\n",
                         diferentes, linhas);
            return 1;
        }
    }

    long rssBefore = 0, peakDuring = 0;
    double openSecs = 1e9;
    auto ours = [&](int linhas) {
        data::Query q;
        q.SetConnection(&conn);
        q.SetSQL({Select(linhas)});
        rssBefore = StatusKb("VmRSS:");
        ResetPeak();
        QElapsedTimer t;
        t.start();
        q.Open();
        openSecs = std::min(openSecs, t.nsecsElapsed() / 1e9);
        qint64 check = 0;
        const int n = q.FieldCount();
        for (q.First(); !q.Eof(); q.Next())
            for (int i = 0; i < n; ++i)
                check += q.FieldAt(i)->Value().isValid();
        const double secs = t.nsecsElapsed() / 1e9;
        peakDuring = StatusKb("VmHWM:");
        if (q.RecordCount() != linhas || check == 0) {
            std::fprintf(stderr, "leitura incompleta: %d linhas\n", q.RecordCount());
            std::exit(1);
        }
        return secs;
    };

    // Best of n of each, interleaved, after one warm-up of the server's cache.
    double bestRef = 1e9, bestOurs = 1e9, bestTyped = 1e9;
    long memDelta = 0;
    QString porTamanho;
    for (const int linhas : Tamanhos) {
        reference(linhas);
        typed(linhas);
        ours(linhas);
        bestRef = bestOurs = bestTyped = 1e9;
        memDelta = 0;
        openSecs = 1e9;
        const int n = linhas >= Rows ? 5 : 15;
        for (int i = 0; i < n; ++i) {
            bestRef = std::min(bestRef, reference(linhas));
            bestTyped = std::min(bestTyped, typed(linhas));
            bestOurs = std::min(bestOurs, ours(linhas));
            memDelta = std::max(memDelta, peakDuring - rssBefore);
        }
        std::printf("dataset_read %6d rows: ours %.4fs typed reference %.4fs ratio %.2f; untyped reference %.4fs "
                    "ratio %.2f\n",
                    linhas, bestOurs, bestTyped, bestOurs / bestTyped, bestRef, bestOurs / bestRef);
        std::fflush(stdout);
        porTamanho += QStringLiteral(" ratio_%1=%2").arg(linhas).arg(bestOurs / bestTyped, 0, 'f', 2);
    }
    const long datasetPeakKb = StatusKb("VmHWM:");
    // The business objects' read: every value as a variant (Connection::Query)
    // against the server's bytes in a row store (Connection::ReadRows).
    auto whole = [&](bool store, double &secs) {
        rssBefore = StatusKb("VmRSS:");
        ResetPeak();
        QElapsedTimer t;
        t.start();
        qint64 check = 0;
        if (store) {
            const data::RowSet rows = conn.ReadRows(Select(Rows));
            for (int r = 0; r < rows.Count(); ++r)
                for (int c = 0; c < rows.ColumnCount(); ++c)
                    check += rows.Value(r, c).isValid();
        } else {
            const data::Rows rows = conn.Query(Select(Rows));
            for (const QVariantList &row : rows.Data)
                for (const QVariant &v : row)
                    check += v.isValid();
        }
        secs = t.nsecsElapsed() / 1e9;
        if (check == 0)
            std::exit(1);
        return (StatusKb("VmHWM:") - rssBefore) * 1024.0 / Rows;
    };
    double variantSecs = 0, storeSecs = 0;
    // The store first: its chunks go back to the system when freed, the variants' small blocks do not.
    const double storePerRow = whole(true, storeSecs);
    const double variantPerRow = whole(false, variantSecs);
    std::printf("business objects' read: as variants %.0f bytes/row %.3fs, row store %.0f bytes/row %.3fs\n",
                variantPerRow, variantSecs, storePerRow, storeSecs);

    // The reading session's open transaction holds the table's metadata lock.
    conn.Disconnect();
    setup.Exec("DROP DATABASE " + dbName);

    const double perRow = memDelta * 1024.0 / Rows;
    const double rawPerRow = rawBytes / Rows;
    std::printf("open (read from the server into the dataset) %.3fs, the rest converting every value\n", openSecs);
    std::printf("rows=%d columns=10 raw_bytes_per_row=%.1f memory_per_row=%.1f memory_ratio=%.2f (target <= 3) "
                "time_ratio (against the typed loop) target <= 1.2\n",
                Rows, rawPerRow, perRow, perRow / rawPerRow);
    std::printf("dataset_read: ratio=%.2f ours=%.3fs reference=%.3fs untyped_ratio=%.2f untyped_reference=%.3fs%s "
                "peak_rss=%ldMB\n",
                bestOurs / bestTyped, bestOurs, bestTyped, bestOurs / bestRef, bestRef, qPrintable(porTamanho),
                datasetPeakKb / 1024);
    return 0;
}
