#include "LocalDateTime.h"
#include "Connection.h"
#include "Query.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace data;
using testsupport::TestDatabase;

namespace
{

// Date-times that meet a zone's changes: Brazil's last summer time (a skipped
// midnight hour on 2018-11-04, a repeated 23 o'clock on 2019-02-16), the
// epoch, 2038, a leap day, midnights and the day's last second. Each day
// appears more than once, so that the day is learned and its later values are
// built from it.
const char *const Valores[] = {
    "2018-11-03 23:59:59", "2018-11-04 00:00:00", "2018-11-04 00:30:00", "2018-11-04 00:59:59", "2018-11-04 01:00:00",
    "2018-11-04 12:00:00", "2018-11-04 23:59:59", "2019-02-16 00:00:00", "2019-02-16 22:59:59", "2019-02-16 23:00:00",
    "2019-02-16 23:30:00", "2019-02-16 23:59:59", "2019-02-17 00:00:00", "2019-02-17 00:00:01", "1970-01-01 00:00:00",
    "1970-01-01 02:59:59", "1970-01-01 23:59:59", "1969-12-31 21:00:00", "1969-12-31 23:59:59", "2038-01-19 03:14:07",
    "2038-01-19 03:14:08", "2038-01-19 00:00:00", "2024-02-29 00:00:00", "2024-02-29 13:45:10", "2024-02-29 23:59:59",
    "2024-03-01 00:00:00", "2024-03-01 08:00:00", "1900-01-01 10:00:00", "1900-01-01 11:00:00",
};

// Runs a block under a zone, as a workstation set to it would, and puts the
// process's zone back afterwards.
class Zona
{
public:
    explicit Zona(const char *tz) : m_antes(qgetenv("TZ")), m_tinha(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~Zona()
    {
        if (m_tinha)
            qputenv("TZ", m_antes);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_antes;
    bool m_tinha;
};

QDateTime Direto(const char *texto)
{
    const QString s = QString::fromLatin1(texto);
    return QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime::fromString(s.mid(11), Qt::ISODate));
}

// Everything a reader of the value can see.
void ExpectIgual(const QDateTime &feito, const QDateTime &esperado)
{
    EXPECT_EQ(feito.isValid(), esperado.isValid());
    EXPECT_EQ(feito.timeSpec(), esperado.timeSpec());
    EXPECT_EQ(feito.date(), esperado.date());
    EXPECT_EQ(feito.time(), esperado.time());
    EXPECT_EQ(feito.toString(Qt::ISODateWithMs), esperado.toString(Qt::ISODateWithMs));
    EXPECT_EQ(feito.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              esperado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    if (esperado.isValid()) {
        EXPECT_TRUE(feito == esperado);
        EXPECT_EQ(feito.toMSecsSinceEpoch(), esperado.toMSecsSinceEpoch());
        EXPECT_EQ(feito.offsetFromUtc(), esperado.offsetFromUtc());
        EXPECT_EQ(feito.isDaylightTime(), esperado.isDaylightTime());
        EXPECT_EQ(feito.toUTC(), esperado.toUTC());
    }
}

class LocalDateTimeZonas : public ::testing::TestWithParam<const char *>
{
};

TEST_P(LocalDateTimeZonas, SameValuesAsTheDirectConstruction)
{
    Zona zona(GetParam());
    LocalDays dias;
    for (int volta = 0; volta < 3; ++volta) // the first meets each day, the others build from it
        for (const char *v : Valores) {
            SCOPED_TRACE(v);
            const QDateTime esperado = Direto(v);
            ExpectIgual(dias.Make(esperado.date(), esperado.time()), esperado);
        }
}

// The last zone spells the same summer time as a rule, without a zone file.
INSTANTIATE_TEST_SUITE_P(Zonas, LocalDateTimeZonas,
                         ::testing::Values("America/Sao_Paulo", "UTC", ":/etc/localtime",
                                           "BRT3BRST,M11.1.0/0,M2.3.0/0"));

// The same values read back through a dataset from a DATETIME column, twice.
TEST(LocalDateTimeQuery, ColumnReadsAsTheDirectConstruction)
{
    TestDatabase db;
    auto conn = db.Connect();
    conn->Exec("CREATE TABLE momentos (id INT PRIMARY KEY, quando DATETIME NULL) ENGINE=InnoDB");
    QStringList linhas;
    int id = 0;
    for (const char *v : Valores)
        linhas << QStringLiteral("(%1, '%2')").arg(++id).arg(QLatin1String(v));
    linhas << QStringLiteral("(%1, NULL)").arg(++id);
    conn->Exec("INSERT INTO momentos VALUES " + linhas.join(", "));
    conn->Commit();

    for (const char *tz : {"America/Sao_Paulo", "UTC"}) {
        SCOPED_TRACE(tz);
        Zona zona(tz);
        Query q;
        q.SetConnection(conn.get());
        q.SetSQL({"SELECT id, quando FROM momentos ORDER BY id"});
        for (int abertura = 0; abertura < 2; ++abertura) {
            q.Open();
            for (int volta = 0; volta < 2; ++volta) {
                int i = 0;
                for (q.First(); !q.Eof(); q.Next(), ++i) {
                    if (i == int(std::size(Valores))) {
                        EXPECT_TRUE(q.FieldByName("quando")->IsNull());
                        continue;
                    }
                    SCOPED_TRACE(Valores[i]);
                    const QVariant v = q.FieldByName("quando")->Value();
                    ASSERT_EQ(v.metaType(), QMetaType::fromType<QDateTime>());
                    ExpectIgual(v.toDateTime(), Direto(Valores[i]));
                }
                EXPECT_EQ(i, int(std::size(Valores)) + 1);
            }
            q.Close();
        }
    }
}

} // namespace
