// The extras that bring an older column up to its declaration, run on the
// information_schema connection as the schema run does.
#include "CatalogoExtras.h"
#include "TestDatabase.h"
#include "UDefAlvarasLRVT.h"
#include "UDefCidadesLRVT.h"
#include "UDefFaixaPrecoLRVT.h"
#include "UDefPessoasLRVT.h"
#include "UDefSenhasLRVT.h"
#include "UExtras.h"
#include "UdefConfiguracoes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace catalogotest;

// Each case builds a table with the older column and one row, then runs the extra twice. The first
// run must report a change. The second must report none, which shows that the extra's own check
// recognises the column it has just altered.
TEST(Alargamento, OlderColumnsAreBroughtToTheDeclarationOnce)
{
    struct Caso {
        // antiga is the old column definition and valor an SQL literal. Both are pasted into the
        // statements as they stand, so a text value carries its own quotes.
        const char *tabela, *coluna, *antiga, *valor;
        std::function<TExtras *()> extra;
        const char *tipoNovo;
        const char *nulo;
    };
    // In most cases the type widens. For alvaras.status the integer type stays and only the
    // nullability moves, from NOT NULL to YES, so nulo is what proves that extra worked.
    const Caso casos[] = {
        {"pessoas", "complemento", "VARCHAR(15)", "'Sala 1'", GetExtraPessoasComplemento, "varchar(100)", "YES"},
        {"faixa_preco", "percentual", "DECIMAL(9,2) DEFAULT '0.00'", "12.34", GetExtraFaixaPrecoPercentual,
         "decimal(9,4)", "YES"},
        {"configuracoes", "valor", "VARCHAR(1000) NOT NULL", "'x'", GetExtraConfiguracoesValor, "varchar(5000)", "NO"},
        {"senhas", "senha", "VARCHAR(30) NOT NULL", "'QUALQUER'", GetExtraSenhasSenha, "varchar(250)", "NO"},
        {"cidades", "cidade", "VARCHAR(30)", "'Fortaleza'", GetExtraCidadesCidade, "varchar(40)", "YES"},
        {"alvaras", "status", "INT NOT NULL DEFAULT '0'", "1", GetExtraAlvarasStatus, "int(11)", "YES"},
    };
    testsupport::TestDatabase db("alarg");
    auto c = db.Connect();
    auto is = ConectarInformationSchema();
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tabela);
        c->Exec(QString("CREATE TABLE `%1` (id INT NOT NULL, `%2` %3, PRIMARY KEY (id)) DEFAULT CHARSET=utf8")
                    .arg(k.tabela, k.coluna, k.antiga));
        c->Exec(QString("INSERT INTO `%1` (id, `%2`) VALUES (1, %3)").arg(k.tabela, k.coluna, k.valor));
        c->Commit();
        // The getter returns a raw pointer, and the test takes ownership of it here.
        std::unique_ptr<TExtras> extra(k.extra());
        const QString antes = c->Scalar(QString("SELECT `%1` FROM `%2`").arg(k.coluna, k.tabela)).toString();
        c->Commit(); // the read's metadata lock would hold the ALTER back
        EXPECT_TRUE(ExecutarExtra(*is, *extra, db.Name()));
        EXPECT_FALSE(ExecutarExtra(*is, *extra, db.Name()));
        const data::Rows r =
            c->Query("SELECT COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                     c->Quote(db.Name()) + " AND TABLE_NAME = " + c->Quote(k.tabela) +
                     " AND COLUMN_NAME = " + c->Quote(k.coluna));
        // Stops here if the column is not found exactly once, since the next checks read row 0.
        ASSERT_EQ(r.Data.size(), 1);
        EXPECT_EQ(r.Value(0, "COLUMN_TYPE").toString(), k.tipoNovo);
        EXPECT_EQ(r.Value(0, "IS_NULLABLE").toString(), k.nulo);
        // The value already stored survives (a scale change only adds zeros).
        EXPECT_EQ(c->Scalar(QString("SELECT `%1` FROM `%2`").arg(k.coluna, k.tabela)).toString().toDouble(),
                  antes.toDouble());
        // For text both conversions above give 0, so this comparison is the one that guards it.
        // The decimal passes too: 12.34 becomes 12.3400, which still starts with 12.34.
        EXPECT_TRUE(c->Scalar(QString("SELECT `%1` FROM `%2`").arg(k.coluna, k.tabela)).toString().startsWith(antes));
    }
}
