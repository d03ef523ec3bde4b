// The key function getId, built from its declaration on the private server.
#include "CatalogoExtras.h"
#include "TestDatabase.h"
#include "UExtras.h"
#include "UTabela.h"
#include "UdefConfiguracoes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

using namespace catalogotest;

namespace
{

// A schema as the engine leaves it: latin1 by default, `configuracoes` as
// declared, and one table with an auto-increment key.
class GetId : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = db.Connect();
        c->Exec(QString("ALTER DATABASE `%1` CHARACTER SET latin1").arg(db.Name()));
        c->Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL,"
                " valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
        c->Exec("CREATE TABLE t (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT, v VARCHAR(10),"
                " PRIMARY KEY (id)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
        c->Commit();
        is = ConectarInformationSchema();
        tabela.reset(GetTabelaConfiguracoes(c.get()));
    }

    // The extras of `configuracoes` in order; how many ran.
    int Executar()
    {
        int n = 0;
        for (const TExtras *e : tabela->Extras)
            n += ExecutarExtra(*is, *e, db.Name()) ? 1 : 0;
        return n;
    }

    void Config(const QString &chave, const std::optional<QString> &valor)
    {
        c->Exec("DELETE FROM configuracoes WHERE grupo = 'MYSQL' AND chave = " + c->Quote(chave));
        if (valor)
            c->Exec("INSERT INTO configuracoes VALUES ('MYSQL', " + c->Quote(chave) + ", " + c->Quote(*valor) + ")");
        c->Commit();
    }

    // On a node of a cluster: its auto-increment offset and step, getId's class there.
    std::optional<std::pair<qint64, qint64>> ClasseDoNo()
    {
        if (!c->IsClusterNode())
            return std::nullopt;
        const data::Rows r = c->Query("SELECT @@auto_increment_offset, @@auto_increment_increment");
        return std::make_pair(r.Data[0][0].toLongLong(), r.Data[0][1].toLongLong());
    }

    QString VersaoGetId()
    {
        return c->Scalar("SELECT valor FROM configuracoes WHERE grupo = 'MYSQL' AND chave = 'VERSAO_GETID'").toString();
    }

    bool FuncaoExiste()
    {
        return c->Scalar("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " +
                         c->Quote(db.Name()) + " AND SPECIFIC_NAME = 'getId'")
                   .toInt() == 1;
    }

    testsupport::TestDatabase db{"gid"};
    std::unique_ptr<data::Connection> c, is;
    std::unique_ptr<TTabela> tabela;
};

} // namespace

TEST_F(GetId, VersionSettingDrivesTheRebuild)
{
    ASSERT_EQ(tabela->Extras.size(), 4);
    // Fresh schema: the setting appears, the function is created, the version stored.
    EXPECT_EQ(Executar(), 3);
    EXPECT_TRUE(FuncaoExiste());
    EXPECT_EQ(VersaoGetId(), VersaoGetIdAtual);
    // Up to date: nothing runs.
    EXPECT_EQ(Executar(), 0);
    // Function lost: created again.
    c->Exec("DROP FUNCTION getId");
    EXPECT_EQ(Executar(), 1);
    EXPECT_TRUE(FuncaoExiste());
    // The reset "0", the earlier version "5" (the function that failed in
    // strict mode) and "7" (blind to a cluster node's own key class) all make it rebuilt.
    for (const char *antiga : {"0", "5", "7"}) {
        Config("VERSAO_GETID", QString(antiga));
        EXPECT_EQ(Executar(), 2) << antiga;
        EXPECT_TRUE(FuncaoExiste());
        EXPECT_EQ(VersaoGetId(), VersaoGetIdAtual);
    }
}

TEST_F(GetId, KeysFallInTheServersResidueClass)
{
    ASSERT_EQ(Executar(), 3);
    struct Caso {
        std::optional<QString> idServ, qtdeServ;
        int proximo;
        qint64 esperado;
    };
    const Caso casos[] = {
        {std::nullopt, std::nullopt, 7, 7}, // nothing stored: the next value itself
        {"1", "1", 5, 5},
        {"2", "2", 7, 8},
        {"2", "2", 8, 8},
        {"1", "2", 8, 9},
        {"1", "3", 5, 7},
        {"3", "3", 5, 6},
        {"2", "3", 5, 5},
        {"3", "3", 1000001, 1000002},
        {" 2 ", "3", 5, 5},     // blanks around the number
        {"", "2", 8, 9},        // blank counts as server 1
        {"2", "", 8, 8},        // blank count: one server
        {"300", "400", 5, 300}, // beyond the old tinyint
        {"200", "200", 5, 200},
        {"99999999999999999999", "2", 8, 8}, // not a usable number: unset
        {"abc", "2", 8, 8},
        {"2", "0", 7, 7}, // no count: unchanged
        {"2", "-3", 7, 7},
    };
    // A node of a cluster has its own class whatever the settings say.
    const std::optional<std::pair<qint64, qint64>> no = ClasseDoNo();
    for (const Caso &k : casos) {
        Config("IDSERV", k.idServ);
        Config("QTDESERV", k.qtdeServ);
        c->Exec("DELETE FROM t");
        c->Exec(QString("ALTER TABLE t AUTO_INCREMENT = %1").arg(k.proximo));
        c->Commit();
        // The table's counter as the server keeps it (a node rounds it up into its class).
        const qint64 proximo = c->Scalar("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA "
                                         "= DATABASE() AND TABLE_NAME = 't'")
                                   .toLongLong();
        const qint64 esperado =
            no ? proximo + ((no->first - proximo) % no->second + no->second) % no->second : k.esperado;
        const QString rotulo =
            k.idServ.value_or("-") + "/" + k.qtdeServ.value_or("-") + "@" + QString::number(k.proximo);
        EXPECT_EQ(c->Scalar("SELECT getId('t') AS id").toLongLong(), esperado) << rotulo.toStdString();
    }
    EXPECT_FALSE(c->Scalar("SELECT getId('nao_existe') AS id").isValid());
}

// Several workstations of server 2 of 3 insert in turn under the strict mode of
// every session: each key is the next one of the class, also with blank settings.
TEST_F(GetId, InsertsUnderStrictModeKeepTheClass)
{
    ASSERT_EQ(Executar(), 3);
    Config("IDSERV", QString("2"));
    Config("QTDESERV", QString("3"));
    const std::optional<std::pair<qint64, qint64>> no = ClasseDoNo();
    qint64 anterior = 0;
    for (int i = 0; i < 5; ++i) {
        const qint64 id = c->Scalar("SELECT getId('t') AS id").toLongLong();
        c->Exec(QString("INSERT INTO t (id, v) VALUES (%1, 'x')").arg(id));
        c->Commit();
        if (no) {
            EXPECT_EQ(id % no->second, no->first % no->second);
        } else {
            EXPECT_EQ(id % 3, 2);
        }
        EXPECT_GT(id, anterior);
        anterior = id;
    }
    Config("IDSERV", QString(""));
    Config("QTDESERV", QString("99999"));
    EXPECT_NO_THROW(c->Exec("INSERT INTO t (id, v) VALUES (getId('t'), 'y')"));
    c->Commit();
    if (!no) {
        EXPECT_EQ(c->Scalar("SELECT MAX(id) FROM t").toLongLong() % 99999, 1);
    }
}

TEST(GetIdTexto, LookUpFollowsTheServersMajorVersion)
{
    for (int versao : {1, 5, 8, 9}) {
        std::unique_ptr<TExtras> e(GetExtraConfiguracoesGetIdVersao(versao));
        ASSERT_EQ(e->Scripts().size(), 2);
        const QString sql = e->Scripts().first()->join("\n");
        EXPECT_EQ(sql.contains("INNODB_TABLESTATS"), versao >= 8) << versao;
        EXPECT_EQ(sql.contains("`TABLES`"), versao < 8) << versao;
    }
}
