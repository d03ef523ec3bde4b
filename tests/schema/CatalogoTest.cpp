// Invariants of the declared catalogue that catch slips in its transcription:
// the server would refuse, or silently change, a schema that breaks them.
#include "UCatalogo.h"
#include "UCripto.h"
#include "UTabela.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <memory>

namespace
{

// Owns a freshly built set of tables. Pointers obtained from it, including those returned by
// Tabela, are valid only while this object lives.
struct Catalogo {
    std::vector<std::unique_ptr<TTabela>> Tabelas = TodasAsTabelas();
    // The name must match exactly, case included; an undeclared table gives null.
    TTabela *Tabela(const QString &nome) const
    {
        for (const auto &t : Tabelas)
            if (t->Nome == nome)
                return t.get();
        return nullptr;
    }
};

// Label of the form table.column, used in failure messages and in the list of nullable keys.
QString Nome(const TTabela *t, const TCampo *c)
{
    return t->Nome + "." + c->Nome;
}

} // namespace

// Registration order and versions; three tables moved on from the original
// catalogue (79): `senhas` and `cidades` widen a column, `configuracoes`
// installs a new getId.
TEST(Catalogo, TablesInRegistrationOrderWithTheirVersions)
{
    // Compared position by position, so a new table belongs here at the place where it is
    // registered, and a raised version has to be raised here too.
    const QList<QPair<QString, int>> esperado = {{"acervo", 1},
                                                 {"acesso_logados", 1},
                                                 {"acesso_menuex", 1},
                                                 {"acesso_menu", 1},
                                                 {"acesso_operadores", 1},
                                                 {"aditivos", 1},
                                                 {"alvaras_pendencias", 1},
                                                 {"alvaras", 3},
                                                 {"arquivos", 1},
                                                 {"block", 1},
                                                 {"cidades", 2},
                                                 {"classificacao", 2},
                                                 {"cnaes", 1},
                                                 {"cnaes_por_pessoa", 1},
                                                 {"comunicados", 1},
                                                 {"config_form", 5},
                                                 {"configuracoes", 6},
                                                 {"documentos", 1},
                                                 {"documentos_tipo", 1},
                                                 {"ecfs", 1},
                                                 {"empresa", 3},
                                                 {"faixa_preco", 3},
                                                 {"faturamento_mensal", 1},
                                                 {"feriados", 1},
                                                 {"impostos", 2},
                                                 {"impostos_gerados", 4},
                                                 {"impostosgerados_por_protocolo", 1},
                                                 {"impostos_por_pessoa", 1},
                                                 {"impostos_por_regime", 1},
                                                 {"laudo_paf_ecfs", 1},
                                                 {"logs", 1},
                                                 {"mala_direta", 1},
                                                 {"marcas_gravacao", 1},
                                                 {"mensagens", 1},
                                                 {"obrigacoes_por_pessoa", 1},
                                                 {"obrigacoes_por_regime", 1},
                                                 {"parcelamentos", 1},
                                                 {"parcelamentos_debitos", 1},
                                                 {"parcelamentos_impostos", 1},
                                                 {"parcelamentos_parcela", 1},
                                                 {"pendencias_base", 1},
                                                 {"pessoas", 4},
                                                 {"processos", 2},
                                                 {"processos_base", 1},
                                                 {"processos_historico", 2},
                                                 {"processos_itens", 1},
                                                 {"protocolos", 1},
                                                 {"protocolos_historico", 2},
                                                 {"protocolos_parcelamentos_historico", 1},
                                                 {"protocolos_parcelamentos", 1},
                                                 {"protocolos_parcelamentos_guia", 1},
                                                 {"regimes_fiscais", 1},
                                                 {"requerimentos", 1},
                                                 {"requerimentos_historico", 1},
                                                 {"requerimentos_itens", 1},
                                                 {"senhas", 2},
                                                 {"serializacao", 1},
                                                 {"setores", 1},
                                                 {"setores_por_operador", 1},
                                                 {"setores_por_pessoa", 1},
                                                 {"socios", 1},
                                                 {"socios_lucros", 1},
                                                 {"tipo_parcelamento", 1}};
    Catalogo cat;
    // Must stop the test on a mismatch: a longer catalogue would make the loop below index past
    // the end of the expected list.
    ASSERT_EQ(cat.Tabelas.size(), 63u);
    int soma = 0;
    for (size_t i = 0; i < cat.Tabelas.size(); ++i) {
        EXPECT_EQ(cat.Tabelas[i]->Nome, esperado[i].first) << "position " << i;
        EXPECT_EQ(cat.Tabelas[i]->Versao, esperado[i].second) << esperado[i].first.toStdString();
        soma += cat.Tabelas[i]->Versao;
    }
    // The total is 91: 63 tables at version 1 or above, plus 28 further steps spread over those
    // that moved on. Raising one table's version means updating both the list and this sum.
    EXPECT_EQ(soma, 79 + 9 + 2 + 1);
}

// Walks each table's columns once, checking every column alone and gathering the counts that can
// only be judged for the table as a whole after the inner loop.
TEST(Catalogo, ColumnsAndKeysAreWhatTheServerAccepts)
{
    Catalogo cat;
    QSet<QString> tabelas;
    QStringList chavesNulas;
    for (const auto &t : cat.Tabelas) {
        // Compared in lower case, because depending on its platform and settings a server may
        // treat names that differ only in case as the same table.
        EXPECT_FALSE(tabelas.contains(t->Nome.toLower())) << "repeated table " << t->Nome.toStdString();
        tabelas.insert(t->Nome.toLower());
        // Indexes of our own: the work items' states are read from one, the
        // clients' work items from another; the generated taxes keep one row
        // per client, tax and period and are read by month; the protocols'
        // states are read from their history's; a client has one permit of
        // each kind; old commit marks are purged by their time.
        if (t->Nome != QLatin1String("processos_historico") && t->Nome != QLatin1String("processos") &&
            t->Nome != QLatin1String("impostos_gerados") && t->Nome != QLatin1String("protocolos_historico") &&
            t->Nome != QLatin1String("alvaras") && t->Nome != QLatin1String("marcas_gravacao")) {
            // Any other table must declare no index, so giving one to a further table means adding
            // it to the condition above.
            EXPECT_TRUE(t->Indices.isEmpty()) << t->Nome.toStdString();
        }

        QSet<QString> colunas;
        // These start again from zero for each table, since the limits they serve are per table.
        int chaves = 0, autoInc = 0, bytesVarchar = 0;
        for (const TCampo *c : t->Campos) {
            const std::string n = Nome(t.get(), c).toStdString();
            // MySQL ignores case in column names, so two spellings of one name would clash.
            EXPECT_FALSE(colunas.contains(c->Nome.toLower())) << "repeated column " << n;
            colunas.insert(c->Nome.toLower());
            if (c->Tipo == TTipo::tpString) {
                EXPECT_GT(c->Tamanho, 0) << n;
                // A default longer than its column would be refused when the table is created.
                EXPECT_LE(c->ValorPadrao.size(), c->Tamanho) << n;
                // Worst case of three bytes a character plus two for the length: a VARCHAR(100)
                // counts as 302 bytes.
                bytesVarchar += c->Tamanho * 3 + 2; // utf8 tables
            }
            if (c->Tipo == TTipo::tpDecimal) {
                EXPECT_GT(c->Tamanho, 0) << n;
                // Tamanho counts all the digits and Decimais those after the point, so the second
                // can never exceed the first.
                EXPECT_LE(c->Decimais, c->Tamanho) << n;
            }
            // Defaults are declared as text for every type, so those of columns other than strings
            // must at least read as a number.
            if (!c->ValorPadrao.isEmpty() && c->Tipo != TTipo::tpString) {
                bool numero = false;
                const double v = c->ValorPadrao.toDouble(&numero);
                EXPECT_TRUE(numero) << n << " default " << c->ValorPadrao.toStdString();
                if (c->SemSinal) {
                    EXPECT_GE(v, 0) << n;
                }
                if (c->Tipo == TTipo::tpDecimal) {
                    // The digits left for the whole part set the limit: a decimal of 9 digits with
                    // 4 decimals keeps 5, so the default must stay below 100000 in absolute value.
                    EXPECT_LT(std::abs(v), std::pow(10.0, c->Tamanho - c->Decimais)) << n;
                }
            }
            if (c->Obrigatoriedade == TObrigatoriedade::AutoInc) {
                ++autoInc;
                // The server accepts auto-increment only on a key column of an integer kind.
                EXPECT_TRUE(c->ChavePrimaria) << n;
                EXPECT_TRUE(c->Tipo == TTipo::tpInteger || c->Tipo == TTipo::tpBigInt) << n;
                // MySQL refuses a default on an auto-increment column.
                EXPECT_TRUE(c->ValorPadrao.isEmpty()) << n;
            }
            if (c->ChavePrimaria) {
                ++chaves;
                // MySQL indexes text and blob columns only with a prefix length, so they cannot
                // stand in a key as whole columns.
                EXPECT_TRUE(c->Tipo != TTipo::tpText && c->Tipo != TTipo::tpMediumText && c->Tipo != TTipo::tpLogBlob)
                    << n;
                // Collected rather than failed on the spot, because a known few exist; the
                // comparison after the loop names them in catalogue order and catches any new one.
                if (c->Obrigatoriedade == TObrigatoriedade::Nulo)
                    chavesNulas << Nome(t.get(), c);
            }
        }
        EXPECT_GT(chaves, 0) << "no primary key: " << t->Nome.toStdString();
        // MySQL allows a single auto-increment column in a table.
        EXPECT_LE(autoInc, 1) << t->Nome.toStdString();
        // MySQL limits a row to 65,535 bytes over all its columns; the sum here covers the VARCHAR
        // ones.
        EXPECT_LT(bytesVarchar, 65535) << "row too large: " << t->Nome.toStdString();
    }
    // Key columns declared null; the server makes them NOT NULL, as it does
    // every primary-key column.
    EXPECT_EQ(chavesNulas, QStringList({"acesso_menuex.modulo", "acesso_menuex.menu", "acesso_menuex.nomeForm",
                                        "acesso_menu.modulo", "acesso_menu.menu", "laudo_paf_ecfs.numLaudo"}));
}

// Each constraint is declared on the detail table and names its master, so both ends are looked up
// in the catalogue before their columns are compared.
TEST(Catalogo, ForeignKeysJoinColumnsOfTheSameTypeOntoAKey)
{
    Catalogo cat;
    QSet<QString> nomes;
    int total = 0;
    for (const auto &t : cat.Tabelas) {
        for (const TChaveEstrangeira *fk : t->ChavesEstrangeiras) {
            ++total;
            const std::string n = fk->Nome.toStdString();
            // Constraint names are unique within a schema.
            EXPECT_FALSE(nomes.contains(fk->Nome.toLower())) << "repeated " << n;
            // Kept across all tables, not per table, and in lower case, so that names differing
            // only in case count as repeated.
            nomes.insert(fk->Nome.toLower());
            EXPECT_EQ(fk->TabelaDetalhe, t->Nome) << n;
            EXPECT_EQ(fk->OnUpdate, TOption::Cascade) << n;
            // Deleting a master row either removes its details or is refused while they exist; no
            // constraint may set the detail column to null.
            EXPECT_TRUE(fk->OnDelete == TOption::Cascade || fk->OnDelete == TOption::NoAction) << n;
            // Keys here join a single column. Par must be that one pair, and the test stops
            // otherwise because the lines below read through it.
            ASSERT_EQ(fk->Pares.size(), 1) << n;
            ASSERT_EQ(fk->Par, fk->Pares.first()) << n;
            const TTabela *mestre = cat.Tabela(fk->TabelaMestre);
            // A master missing from the catalogue ends the test here, before the pointer is used.
            ASSERT_NE(mestre, nullptr) << n;
            const TCampo *cm = mestre->Campo(fk->Par->CampoMestre);
            const TCampo *cd = t->Campo(fk->Par->CampoDetalhe);
            ASSERT_NE(cm, nullptr) << n;
            ASSERT_NE(cd, nullptr) << n;
            // Also holds the declaration to the column's exact spelling, whatever way Campo
            // matches names.
            EXPECT_EQ(cm->Nome, fk->Par->CampoMestre) << n;
            EXPECT_EQ(cd->Nome, fk->Par->CampoDetalhe) << n;
            // The server wants the same type and sign on both sides (string
            // lengths may differ), and the referenced column must lead an
            // index: here, the primary key.
            EXPECT_EQ(cm->Tipo, cd->Tipo) << n;
            EXPECT_EQ(cm->SemSinal, cd->SemSinal) << n;
            // First key column in declaration order. The comparison is between pointers, so with a
            // key on (a, b) a reference to a passes and one to b fails, as b does not lead the
            // index.
            const auto primeiraChave =
                std::find_if(mestre->Campos.begin(), mestre->Campos.end(), [](TCampo *c) { return c->ChavePrimaria; });
            EXPECT_EQ(*primeiraChave, cm) << n;
        }
    }
    // Catches a constraint lost or added unnoticed; the number changes with the declarations.
    EXPECT_EQ(total, 66);
}

// Checks the fields the engine relies on for each extra, then the number of extras per table.
TEST(Catalogo, ExtrasRunLateAndNameTheirSchema)
{
    Catalogo cat;
    QMap<QString, int> porTabela;
    for (const auto &t : cat.Tabelas) {
        for (const TExtras *e : t->Extras) {
            // An entry appears only once a table has an extra, so tables without one are absent
            // from the final comparison instead of standing there with zero.
            porTabela[t->Nome]++;
            EXPECT_EQ(e->OrdemExecucao, TOrdemExecucao::oeDepoisDasFK);
            EXPECT_TRUE(e->Sincronizar);
            EXPECT_TRUE(e->Nome.isEmpty());
            EXPECT_FALSE(e->CampoRetConsulta.isEmpty());
            EXPECT_FALSE(e->Scripts().isEmpty()) << t->Nome.toStdString();
            // The check query is only searched for the placeholder somewhere in its text; the
            // scripts are held to a stricter form below.
            EXPECT_TRUE(e->SQLConsulta.join(' ').contains(":schema")) << t->Nome.toStdString();
            // The engine's connection stands on information_schema: a table
            // named without its schema would be looked for there.
            for (const QStringList *s : e->Scripts()) {
                // Line breaks and repeated blanks become single spaces, so a statement split over
                // several lines still matches the pattern.
                const QString sql = s->join(' ').simplified();
                // Only scripts that open with one of these statements are held to the pattern;
                // others, such as one that creates a function, pass through.
                if (sql.startsWith("ALTER TABLE") || sql.startsWith("INSERT INTO") || sql.startsWith("UPDATE")) {
                    EXPECT_TRUE(sql.contains(QRegularExpression("^(ALTER TABLE|INSERT INTO|UPDATE) `:schema`\\.`")))
                        << sql.left(80).toStdString();
                }
            }
        }
    }
    // Without a connection `configuracoes` carries every extra but getId's.
    const QMap<QString, int> esperado = {{"alvaras", 1},     {"cidades", 2}, {"configuracoes", 3},
                                         {"faixa_preco", 1}, {"pessoas", 1}, {"senhas", 1}};
    EXPECT_EQ(porTabela, esperado);
}

// The stored client password is enciphered by the program's cipher: the
// longest password the form takes (30 characters, Latin-1 ones taking two
// bytes each) must fit the column once enciphered.
TEST(Catalogo, PasswordColumnHoldsTheEncipheredText)
{
    Catalogo cat;
    // Thirty characters of two bytes each make 60 bytes to encipher, twice what plain ASCII would
    // give.
    const QString senha(30, QChar(0xE7)); // "ç"
    const QString cifrada = Criptografar(senha, GerarChaveCripto("LRVT"), 2);
    // Without this, a cipher that handed the text back unchanged would pass the size check with
    // its 30 characters.
    ASSERT_TRUE(EstaCriptografado(cifrada));
    EXPECT_LE(cifrada.size(), cat.Tabela("senhas")->Campo("senha")->Tamanho);
    // 32 is the length of Vila Bela da Santíssima Trindade, one of the names in the seed of
    // cidades.
    EXPECT_GE(cat.Tabela("cidades")->Campo("cidade")->Tamanho, 32);
}
