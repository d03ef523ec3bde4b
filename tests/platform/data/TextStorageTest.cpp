// Texts reach the server as they were typed, or are refused in Portuguese.
#include "Connection.h"
#include "Query.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::TestDatabase;

namespace
{

struct TextStorage : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();

    std::unique_ptr<Query> Table(const QString &name)
    {
        auto q = std::make_unique<Query>();
        q->setObjectName("zq" + name);
        q->SetConnection(conn.get());
        q->SetSQLText("SELECT * FROM " + name + " ORDER BY id");
        q->Open();
        return q;
    }
};

// A leading byte-order mark is a character like any other: kept through the
// quoting routine and through a dataset's post.
TEST_F(TextStorage, EveryCharacterIsSentAsGiven)
{
    conn->Exec("CREATE TABLE t (id INT PRIMARY KEY, v TEXT) ENGINE=InnoDB");
    const QString bom = QString(QChar(0xFEFF)) + "abc";
    conn->Exec("INSERT INTO t VALUES (1, " + conn->Quote(bom) + ")");
    EXPECT_EQ(conn->Scalar("SELECT HEX(v) FROM t WHERE id = 1").toString(), "EFBBBF616263");
    EXPECT_EQ(conn->Scalar("SELECT v FROM t WHERE id = 1").toString(), bom);

    auto q = Table("t");
    q->Append();
    q->FieldByName("id")->SetAsInteger(2);
    q->FieldByName("v")->SetAsString(bom);
    q->Post();
    q->Refresh();
    ASSERT_TRUE(q->Locate("id", 2));
    EXPECT_EQ(q->FieldByName("v")->AsString(), bom);
    EXPECT_EQ(conn->Scalar("SELECT HEX(v) FROM t WHERE id = 2").toString(), "EFBBBF616263");
}

// Half a surrogate pair has no UTF-8 form: refused with a clear message, never turned into '?'.
TEST_F(TextStorage, LoneSurrogatesAreRefused)
{
    conn->Exec("CREATE TABLE t (id INT PRIMARY KEY, v TEXT) ENGINE=InnoDB");
    for (const QString &text : {QString(QChar(0xD83D)) + "x", "x" + QString(QChar(0xDE00))}) {
        try {
            conn->Exec("INSERT INTO t VALUES (1, " + conn->Quote(text) + ")");
            ADD_FAILURE() << "a lone surrogate was sent";
        } catch (const DbError &e) {
            EXPECT_EQ(e.Code(), errors::IncorrectValue);
            EXPECT_TRUE(e.Message().contains("par substituto")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

// The office tables keep their three-byte utf8: a character beyond it is
// named by the field that holds it, in Portuguese.
TEST_F(TextStorage, CharacterTheTableCannotHoldIsNamedByItsField)
{
    conn->Exec("CREATE TABLE pessoas (id INT PRIMARY KEY, razaoSocial VARCHAR(60), obs VARCHAR(60)) "
               "ENGINE=InnoDB CHARACTER SET utf8");
    conn->Commit();
    auto q = Table("pessoas");
    q->FieldByName("razaoSocial")->SetDisplayLabel("Razão Social");
    q->Append();
    q->FieldByName("id")->SetAsInteger(1);
    q->FieldByName("razaoSocial")->SetAsString("Padaria 😀 Ltda");
    q->FieldByName("obs")->SetAsString("ação");
    try {
        q->Post();
        FAIL() << "utf8 cannot hold the emoji";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), errors::IncorrectValue);
        EXPECT_EQ(e.Message(), "O campo Razão Social contém um caractere que o banco de dados não consegue guardar "
                               "(😀). Retire-o e grave de novo.");
    }
    EXPECT_EQ(q->State(), DataSetState::Insert) << "the record stays for the operator to mend";
    q->FieldByName("razaoSocial")->SetAsString("Padaria Ltda");
    q->Post();
    EXPECT_EQ(conn->Scalar("SELECT CONCAT(razaoSocial, '/', obs) FROM pessoas").toString(), "Padaria Ltda/ação");
    EXPECT_EQ(conn->Scalar("SELECT CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                           "DATABASE() AND TABLE_NAME = 'pessoas' AND COLUMN_NAME = 'obs'")
                  .toString()
                  .left(4),
              "utf8");
}

} // namespace
