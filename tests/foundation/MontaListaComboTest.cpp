/*
 * Runs MontaListaCombo against a real table and checks the choice items it builds from the rows,
 * including a null text, an empty result and failing queries. IndiceDoCodigo then finds a code's
 * position in such a list.
 */
#include "UString.h"

#include "Connection.h"
#include "TestDatabase.h"

#include "Printers.h"

#include <gtest/gtest.h>

TEST(MontaListaCombo, BuildsChoiceItemsFromTheQuery)
{
    testsupport::TestDatabase db;
    auto c = db.Connect();
    c->Exec("CREATE TABLE setores (id INT PRIMARY KEY, nome VARCHAR(30)) ENGINE=InnoDB");
    c->Exec("INSERT INTO setores VALUES (1, 'Fiscal'), (2, 'Pessoal'), (12, NULL)");
    const QString sql = "SELECT id, nome FROM setores ORDER BY id";

    const QStringList keyFirst = MontaListaCombo(*c, sql, "id", "nome", "Todos");
    EXPECT_EQ(keyFirst, (QStringList{"- Todos", "[1]  Fiscal", "[2]  Pessoal", "[12]  "}));
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "2", 0), 2);
    EXPECT_EQ(MontaListaCombo(*c, sql, "id", "nome", "Todos", true),
              (QStringList{"- Todos", "Fiscal [1] ", "Pessoal [2] ", " [12] "}));
    // Column names match whatever their case, and without a text column each item is the bracketed
    // key alone.
    EXPECT_EQ(MontaListaCombo(*c, sql, "ID"), (QStringList{"[1] ", "[2] ", "[12] "}));
    EXPECT_TRUE(MontaListaCombo(*c, "SELECT id, nome FROM setores WHERE id < 0", "id", "nome").isEmpty());

    // A failing query comes out as a DbError, while a column that is not in the result throws a
    // runtime_error.
    EXPECT_THROW(MontaListaCombo(*c, "SELECT id FROM nao_existe", "id"), data::DbError);
    EXPECT_THROW(MontaListaCombo(*c, sql, "codigo", "nome"), std::runtime_error);
}
