// The whole office schema through TDefLarvanto: created on an empty server
// (once per executable), checked against every declaration, left alone by a
// second run, and brought up from an older schema.
#include "Connection.h"
#include "SchemaTestSupport.h"
#include "TestDatabase.h"
#include "UCatalogo.h"
#include "UDefLarvanto.h"
#include "UGlobais.h"
#include "UdefConfiguracoes.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace schematest;
using testsupport::TestDatabase;

namespace
{

// The connection is only given its parameters here and is not opened, so a test can build one for
// a schema that does not exist, or change a parameter before use. The port travels as text, which
// lets a later test put a non-numeric one in its place.
std::unique_ptr<data::Connection> ConexaoDoPrograma(const QString &schema)
{
    auto c = std::make_unique<data::Connection>();
    const testsupport::ServerParams p = testsupport::TestServer();
    c->SetParam("Server", p.Host);
    c->SetParam("Port", QString::number(p.Port));
    c->SetParam("User_Name", p.User);
    c->SetParam("Password", p.Password);
    c->SetParam("Database", schema);
    return c;
}

// Runs the system's schema on the schema; answers the statements it ran.
QStringList CriarBD(const QString &schema)
{
    PastaDoPrograma pasta;
    auto conexao = ConexaoDoPrograma(schema);
    TDefLarvanto def(conexao.get(), false);
    QStringList executados;
    // The hook has to be in place before CriarBD runs, since it collects statements as they are
    // executed. It holds a reference to the local list, which is returned by value once the run is
    // over.
    def.DadosTabela->Opcoes.Executado = [&](const QString &s) { executados << s; };
    def.CriarBD();
    EXPECT_EQ(def.DadosTabela, nullptr) << "released after a successful run";
    return executados;
}

// The office schema made once for this executable, dropped at its end.
class SchemaCompleto : public ::testing::Environment
{
public:
    static const QString &Nome()
    {
        // The schema is built on the first call, so a run whose filter selects no test that asks
        // for it does not pay for the creation. Later calls return the same name.
        if (!s_banco) {
            s_banco = std::make_unique<BancoDescartavel>("office");
            s_primeiraExecucao = CriarBD(s_banco->Nome());
        }
        return s_banco->Nome();
    }
    // Empty until Nome() has run, because only that call fills it; ask for the name first.
    static const QStringList &PrimeiraExecucao() { return s_primeiraExecucao; }
    // When no test asked for the schema the pointer is null and the reset does nothing.
    void TearDown() override { s_banco.reset(); }

private:
    static inline std::unique_ptr<BancoDescartavel> s_banco;
    static inline QStringList s_primeiraExecucao;
};

// The initializer runs before main, so the environment is registered in time for the tests.
// GoogleTest takes ownership of the object, which must not be deleted here; the variable exists
// only to make the call happen.
[[maybe_unused]] const auto *registro = ::testing::AddGlobalTestEnvironment(new SchemaCompleto);

// COLUMN_TYPE carries the length with the type, as in varchar(15), so one comparison checks both.
QString Tipo(data::Connection &c, const QString &schema, const QString &tabela, const QString &coluna)
{
    return c
        .Scalar("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " + c.Quote(schema) +
                " AND TABLE_NAME = " + c.Quote(tabela) + " AND COLUMN_NAME = " + c.Quote(coluna))
        .toString();
}

// The vector keeps ownership of the table returned. An unknown name gives null, and the callers
// below dereference the result directly, so they must use names that are declared.
TTabela *Achar(const std::vector<std::unique_ptr<TTabela>> &tabelas, const QString &nome)
{
    for (const auto &t : tabelas)
        if (t->Nome == nome)
            return t.get();
    return nullptr;
}

} // namespace

TEST(SchemaCatalogo, EmptyServerGetsEveryDeclaredTableColumnKeyAndExtra)
{
    const QString schema = SchemaCompleto::Nome();
    auto c = TestDatabase::ConnectServer();
    const auto tabelas = TodasAsTabelas();
    int chaves = 0;
    for (const auto &t : tabelas) {
        SCOPED_TRACE(t->Nome.toStdString());
        const QStringList d = Diferencas(*c, schema, *t);
        EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
        chaves += int(t->ChavesEstrangeiras.size());
    }
    // The loop goes from declarations to database; the totals here and below also catch a table or
    // key in the schema that no declaration accounts for.
    EXPECT_EQ(
        c->Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + c->Quote(schema)).toInt(),
        int(tabelas.size()));
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = " +
                        c->Quote(schema))
                  .toInt(),
              chaves);
    // The extras: the key function with its version setting, and the seed.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " + c->Quote(schema) +
                        " AND SPECIFIC_NAME = 'getId'")
                  .toInt(),
              1);
    EXPECT_EQ(
        c->Scalar("SELECT valor FROM `" + schema + "`.configuracoes WHERE grupo = 'MYSQL' AND chave = 'VERSAO_GETID'")
            .toString(),
        VersaoGetIdAtual);
    EXPECT_GT(c->Scalar("SELECT COUNT(*) FROM `" + schema + "`.cidades").toInt(), 5000);
    EXPECT_EQ(c->Scalar("SELECT `" + schema + "`.getId('comunicados')").toLongLong(), 1);
}

TEST(SchemaCatalogo, SecondRunExecutesNoStatement)
{
    const QString schema = SchemaCompleto::Nome();
    // Shows that the hook does report statements, without which an empty list from the second run
    // would prove nothing.
    ASSERT_FALSE(SchemaCompleto::PrimeiraExecucao().isEmpty());
    const QStringList executados = CriarBD(schema);
    EXPECT_TRUE(executados.isEmpty()) << executados.mid(0, 5).join("\n").toStdString();
}

TEST(SchemaCatalogo, DeclarationSetsTheSchemaVersionAndNeedsANumericPort)
{
    // The program-wide version is put back for the tests that run after this one.
    const auto repor = qScopeGuard([antes = VersaoBDSistema] { VersaoBDSistema = antes; });
    // Earlier tests may already have left the right total here; starting from zero proves that the
    // constructor sets it.
    VersaoBDSistema = 0;
    auto conexao = ConexaoDoPrograma("qualquer");
    {
        TDefLarvanto def(conexao.get(), true);
        int soma = 0;
        // The schema version is the sum of the table versions: three tables at 1, 2 and 4 would
        // give 7, so raising one table raises the total.
        for (const auto &t : def.DadosTabela->Tabelas)
            soma += t->Versao;
        // A literal count, repeated in the failed-run test; both change when a table is added to
        // or removed from the catalogue.
        EXPECT_EQ(def.DadosTabela->Tabelas.size(), 63u);
        EXPECT_EQ(VersaoBDSistema, soma);
        EXPECT_EQ(def.DadosTabela->VersaoBD, soma);
        EXPECT_TRUE(def.DadosTabela->Sincronizar);
        EXPECT_EQ(def.DadosTabela->Nome, "qualquer");
    }
    // The block above left the sum here. Cleared again, it shows that a refused port stops the
    // constructor before the version is touched.
    VersaoBDSistema = 0;
    for (const QString porta : {"", "33o6"}) {
        conexao->SetParam("Port", porta);
        try {
            TDefLarvanto def(conexao.get(), false);
            ADD_FAILURE() << "accepted port " << porta.toStdString();
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("'%1' não é um valor inteiro válido").arg(porta));
        }
        EXPECT_EQ(VersaoBDSistema, 0);
    }
}

TEST(SchemaCatalogo, FailedRunLeavesTheManagerToTheCaller)
{
    auto conexao = ConexaoDoPrograma(QString::fromUtf8("escritório"));
    TDefLarvanto def(conexao.get(), false);
    // The constructor must accept the accented name; the failure is expected only from the run
    // itself.
    EXPECT_THROW(def.CriarBD(), std::runtime_error);
    // A successful run leaves this pointer null, a failed one keeps the tables readable. The
    // assertion stops the test before the next line would dereference null.
    ASSERT_NE(def.DadosTabela, nullptr);
    EXPECT_EQ(def.DadosTabela->Tabelas.size(), 63u);
}

// An office database of an older program: a column not yet there, narrower
// columns, a foreign key not yet declared and the old complement of 15.
TEST(SchemaCatalogo, OlderSchemaIsBroughtToTheCurrentDeclarations)
{
    BancoDescartavel banco("office_antigo");
    PastaDoPrograma pasta;
    {
        TDB antigo;
        Apontar(antigo, banco.Nome());
        auto conexao = ConexaoDoPrograma(banco.Nome());
        // The older program had none of today's extras.
        for (auto &t : TodasAsTabelas(conexao.get())) {
            // qDeleteAll frees the objects but leaves their pointers in the list, so the list must
            // be cleared before the table is handed over.
            qDeleteAll(t->Extras);
            t->Extras.clear();
            antigo.AddTabela(std::move(t));
        }
        // These edits must come before CriarDB, which builds the old schema from the altered
        // declarations. This column starts at 15 and must end as varchar(100).
        Achar(antigo.Tabelas, "pessoas")->Campo("complemento")->Tamanho = 15;
        Achar(antigo.Tabelas, "configuracoes")->Campo("valor")->Tamanho = 250;
        Achar(antigo.Tabelas, "cidades")->Campo("cidade")->Tamanho = 30;
        Achar(antigo.Tabelas, "faixa_preco")->Campo("percentual")->Decimais = 2;
        TTabela *empresa = Achar(antigo.Tabelas, "empresa");
        // takeLast removes the pointer from the list, and with it the list's hold on the object,
        // so it is deleted here.
        delete empresa->Campos.takeLast();
        TTabela *socios = Achar(antigo.Tabelas, "socios");
        ASSERT_FALSE(socios->ChavesEstrangeiras.isEmpty());
        delete socios->ChavesEstrangeiras.takeFirst();
        antigo.CriarDB();
    }
    auto c = TestDatabase::ConnectServer();
    // Confirms that the schema really starts out old; otherwise the upgrade checks could pass with
    // nothing upgraded.
    ASSERT_EQ(Tipo(*c, banco.Nome(), "pessoas", "complemento"), "varchar(15)");
    c->Exec("INSERT INTO `" + banco.Nome() + "`.configuracoes VALUES ('G', 'C', 'mantido')");
    // The upgrade runs on another connection. An open transaction would keep the row invisible to
    // it and hold a metadata lock that blocks altering configuracoes.
    c->Commit();

    const QStringList executados = CriarBD(banco.Nome());
    EXPECT_FALSE(executados.isEmpty());

    // Declarations are built afresh, since those altered above went into the old manager.
    for (const auto &t : TodasAsTabelas()) {
        SCOPED_TRACE(t->Nome.toStdString());
        const QStringList d = Diferencas(*c, banco.Nome(), *t);
        EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
    }
    EXPECT_EQ(Tipo(*c, banco.Nome(), "pessoas", "complemento"), "varchar(100)");
    EXPECT_EQ(c->Scalar("SELECT valor FROM `" + banco.Nome() + "`.configuracoes WHERE grupo = 'G'").toString(),
              "mantido");

    // And now it is current.
    EXPECT_TRUE(CriarBD(banco.Nome()).isEmpty());
}
