/*
 * Checks a database session against a live server: its settings, error codes, quoting, two ways of
 * reading rows, and reading keys by runs. Each test declares its own TestDatabase and creates the
 * table t it needs there. Nothing here commits, so rows are read back on the connection that wrote
 * them; a second connection serves only to show that they are lost.
 */
#include "Connection.h"
#include "ListaSql.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using testsupport::TestDatabase;

TEST(Connection, SessionIsStrictUtf8AndNeverAutocommits)
{
    TestDatabase db;
    auto c = db.Connect();
    EXPECT_EQ(c->Scalar("SELECT @@autocommit").toInt(), 0);
    EXPECT_EQ(c->Scalar("SELECT @@character_set_client").toString(), "utf8mb4");
    const QString mode = c->Scalar("SELECT @@sql_mode").toString();
    EXPECT_TRUE(mode.contains("STRICT_TRANS_TABLES"));
    EXPECT_FALSE(mode.contains("ANSI_QUOTES"));
    // Under this mode a backslash is an ordinary character, so a quote escaped with one would end
    // the literal.
    EXPECT_FALSE(mode.contains("NO_BACKSLASH_ESCAPES"));
    EXPECT_EQ(c->Scalar("SELECT @@tx_isolation").toString(), "READ-COMMITTED");
}

TEST(Connection, ErrorsCarryServerCodeAndUncommittedWritesAreLost)
{
    TestDatabase db;
    auto c = db.Connect();
    // CREATE TABLE commits implicitly, so the table outlives the disconnect below while the
    // uncommitted row does not.
    c->Exec("CREATE TABLE t (id INT PRIMARY KEY, nome VARCHAR(5)) ENGINE=InnoDB");
    try {
        c->Exec("INSERT INTO t VALUES (1, 'longo demais')");
        FAIL() << "strict mode must refuse a value that does not fit";
    } catch (const data::DbError &e) {
        EXPECT_EQ(e.Code(), 1406u); // data too long
    }
    // This row fits, so the count of 0 comes from the missing commit and not from a refused
    // insert.
    c->Exec("INSERT INTO t VALUES (2, 'ok')");
    c->Disconnect();
    auto d = db.Connect();
    EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

TEST(Connection, QuotedTextsRoundTrip)
{
    TestDatabase db;
    auto c = db.Connect();
    c->Exec("CREATE TABLE t (id INT PRIMARY KEY, v TEXT) ENGINE=InnoDB");
    const QStringList texts = {
        "'", "\\", "\\'", "\"", "%", "_", QString(QChar(0)) + "x", "ação ñ 日本 😀", "x\\' OR 1=1 -- "};
    for (int i = 0; i < texts.size(); ++i)
        c->Exec(QString("INSERT INTO t VALUES (%1, %2)").arg(i).arg(c->Quote(texts[i])));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(c->Scalar(QString("SELECT v FROM t WHERE id = %1").arg(i)).toString(), texts[i]);
    // The quoted text is row 8, which the condition excludes. Were its quote to end the literal,
    // OR 1=1 would match all nine rows and the -- would hide the exclusion.
    EXPECT_EQ(c->Query("SELECT id FROM t WHERE v = " + c->Quote("x\\' OR 1=1 -- ") + " AND id <> 8").Data.size(), 0);
}

// A read kept as the server's bytes gives the values a read into variants gives.
TEST(Connection, RowStoreReadGivesTheSameValues)
{
    TestDatabase db;
    auto c = db.Connect();
    c->Exec("CREATE TABLE t (id BIGINT UNSIGNED PRIMARY KEY, n INT, v DECIMAL(12,2), f DOUBLE, d DATE, "
            "dh DATETIME, h TIME, s VARCHAR(20), b BLOB, x TEXT) ENGINE=InnoDB");
    c->Exec("INSERT INTO t VALUES (1, -5, 10.50, 0.25, '2024-03-05', '2024-03-05 10:20:30', '08:00:00', 'ação', "
            "X'00FF', 'longo'), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const QString sql = "SELECT * FROM t ORDER BY id";
    const data::Rows rows = c->Query(sql);
    const data::RowSet set = c->ReadRows(sql);
    // The loop indexes both results by this count, so a mismatch has to stop the test.
    ASSERT_EQ(set.Count(), rows.Data.size());
    EXPECT_EQ(set.Columns(), rows.Columns);
    for (int r = 0; r < set.Count(); ++r)
        for (int col = 0; col < set.ColumnCount(); ++col) {
            SCOPED_TRACE(rows.Columns[col].toStdString());
            EXPECT_EQ(set.Value(r, col), rows.Data[r][col]);
            // Variants of different numeric types can compare equal, so the type is checked as
            // well.
            EXPECT_EQ(set.Value(r, col).metaType(), rows.Data[r][col].metaType());
        }
    EXPECT_EQ(set.Value(0, "S").toString(), "ação");
    EXPECT_FALSE(set.Value(1, "n").isValid());
}

// Keys read by runs: every key wanted comes back, rows between close keys
// come too, and no condition holds more runs than asked.
TEST(Connection, KeysReadByRuns)
{
    TestDatabase db;
    auto c = db.Connect();
    c->Exec("CREATE TABLE t (id INT UNSIGNED PRIMARY KEY) ENGINE=InnoDB");
    c->Exec("INSERT INTO t SELECT seq FROM seq_1_to_100");
    struct Caso {
        std::vector<quint32> chaves;
        quint32 folga;
        int maxFaixas;
        QStringList condicoes;
        std::vector<quint32> lidas;
    };
    // Neighbouring keys join when their difference is at most folga: with 4, the keys 3, 5 and 9
    // make one run and 20 stands alone. With 0, even 20 and 21 stay apart, and four runs at two
    // per condition give two conditions.
    const Caso casos[] = {
        {{}, 4, 10, {}, {}},
        {{7}, 4, 10, {"(id = 7)"}, {7}},
        {{3, 5, 9, 20}, 4, 10, {"(id BETWEEN 3 AND 9 OR id = 20)"}, {3, 4, 5, 6, 7, 8, 9, 20}},
        {{1, 10, 20, 21}, 0, 2, {"(id = 1 OR id = 10)", "(id = 20 OR id = 21)"}, {1, 10, 20, 21}},
        {{1, 10, 20, 21, 99}, 1, 2, {"(id = 1 OR id = 10)", "(id BETWEEN 20 AND 21 OR id = 99)"}, {1, 10, 20, 21, 99}},
    };
    for (const Caso &caso : casos) {
        const QStringList condicoes =
            data::FaixasNumeros(QStringLiteral("id"), caso.chaves, caso.folga, caso.maxFaixas);
        EXPECT_EQ(condicoes, caso.condicoes);
        std::vector<quint32> lidas;
        // Conditions come in ascending key order and each query sorts its own rows, so the joined
        // list needs no sorting. Without keys no query runs.
        for (const QString &condicao : condicoes)
            for (const QVariantList &l : c->Query("SELECT id FROM t WHERE " + condicao + " ORDER BY id").Data)
                lidas.push_back(l[0].toUInt());
        EXPECT_EQ(lidas, caso.lidas) << condicoes.join(' ').toStdString();
    }
}
