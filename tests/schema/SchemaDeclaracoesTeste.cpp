/*
 * Builds table declarations as plain heap objects, in an older and a current state picked by the
 * flag given to the per-table builders. NovoExtra and NovaChave make the extras and foreign keys
 * that those builders attach, and Lista turns the finished raw pointers into owning ones. List
 * positions matter: referenced tables come before the tables that refer to them, and tests reach
 * tables by index.
 */
#include "SchemaDeclaracoesTeste.h"

namespace schematest
{

using enum TTipo;
using enum TObrigatoriedade;

// Returns a raw pointer, so the caller has to hand it to an owner, such as a table's Extras or the
// manager's. The run compares the value of campo in the result of consulta with igualdade as text,
// and executes the scripts only on a match.
TExtras *NovoExtra(TOrdemExecucao fase, const QString &consulta, const QString &campo, const QString &igualdade,
                   const QStringList &scripts, const QString &nome)
{
    auto *e = new TExtras(true);
    e->Nome = nome;
    e->OrdemExecucao = fase;
    e->SQLConsulta << consulta;
    e->CampoRetConsulta = campo;
    e->Igualdade = igualdade;
    // A new entry is opened before each script, so scripts stay separate statements and are
    // numbered one by one in the status text, as in "3 de 9".
    for (const QString &s : scripts) {
        e->AddSQLExecucao();
        *e->SQLExecucao << s;
    }
    return e;
}

// Covers single-column keys only, since one pair is added. As with NovoExtra, the caller takes
// over the returned pointer.
TChaveEstrangeira *NovaChave(const QString &nome, const QString &detalhe, const QString &campoDetalhe,
                             const QString &mestre, const QString &campoMestre, TOption onDelete, TOption onUpdate)
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = nome;
    fk->TabelaDetalhe = detalhe;
    fk->TabelaMestre = mestre;
    fk->OnDelete = onDelete;
    fk->OnUpdate = onUpdate;
    // Must come before the two assignments below, which write through Par to the pair added here.
    fk->AddPar();
    fk->Par->CampoDetalhe = campoDetalhe;
    fk->Par->CampoMestre = campoMestre;
    return fk;
}

static TTabela *Cliente(bool atual)
{
    // Table versions feed the manager's VersaoBD. With the other tables at 1, the older list comes
    // to 1+1+1 = 3 and the current one to 2+1+1+1 = 5.
    auto *t = new TTabela(atual ? 2 : 1);
    t->Nome = QStringLiteral("cliente");
    t->AddCampo("idCliente", tpInteger, 1, 0, "", true, AutoInc, true, "");
    t->AddCampo("nome", tpString, atual ? 60 : 15, 0, "", false, Nulo, false, "");
    t->AddCampo("ativo", tpBool, 1, 0, "1", false, NaoNulo, false, "");
    if (atual) {
        t->AddCampo("email", tpString, 100, 0, "", false, Nulo, false, "Endereço de e-mail");
        // Widens a column left at 15 by the older declaration. After the MODIFY the query reads
        // 60, which no longer equals "15", so later runs skip the script. A new database gets 60
        // at creation and skips it too. Keep the 60 here equal to the size declared above.
        t->Extras << NovoExtra(
            TOrdemExecucao::oeDepoisDasFK,
            "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.`COLUMNS` "
            "WHERE TABLE_SCHEMA = ':schema' AND TABLE_NAME = 'cliente' AND COLUMN_NAME = 'nome'",
            "CHARACTER_MAXIMUM_LENGTH", "15",
            {"ALTER TABLE `:schema`.`cliente` MODIFY `nome` VARCHAR(60) CHARACTER SET utf8 DEFAULT NULL"});
    }
    return t;
}

// The older form has the columns alone. The key and indexes come only with the current one, so an
// upgrade has to add them to an existing table.
static TTabela *Pedido(bool atual)
{
    auto *t = new TTabela(1);
    t->Nome = QStringLiteral("pedido");
    t->AddCampo("idPedido", tpBigInt, 0, 0, "", true, AutoInc, true, "");
    t->AddCampo("idCliente", tpInteger, 1, 0, "", true, NaoNulo, false, "");
    t->AddCampo("valor", tpDecimal, 10, 2, "0.00", false, Nulo, false, "");
    if (atual) {
        // Both idCliente columns are unsigned tpInteger; InnoDB refuses a foreign key whose
        // integer columns differ in size or sign.
        t->ChavesEstrangeiras << NovaChave("fk_pedido_cliente", "pedido", "idCliente", "cliente", "idCliente",
                                           TOption::Restrict, TOption::Cascade);
        auto *unico = new TIndice;
        unico->Nome = QStringLiteral("uq_pedido_cliente");
        unico->Tabela = QStringLiteral("pedido");
        unico->IndexKind = TIndexKind::ikUnique;
        // Column order is part of the index: idCliente leads, so this index can also serve the
        // foreign key on that column.
        unico->AddCampo("idCliente");
        unico->AddCampo("idPedido");
        // IndexKind keeps its default here, which the tests expect to give a plain, non-unique
        // index.
        auto *simples = new TIndice;
        simples->Nome = QStringLiteral("ix_pedido_valor");
        simples->Tabela = QStringLiteral("pedido");
        simples->AddCampo("valor");
        t->Indices << unico << simples;
    }
    return t;
}

static TTabela *Item()
{
    auto *t = new TTabela(1);
    t->Nome = QStringLiteral("item");
    t->AddCampo("idItem", tpInteger, 1, 0, "", true, AutoInc, true, "");
    // Has to stay an unsigned tpBigInt like pedido.idPedido, or the key below cannot be created.
    t->AddCampo("idPedido", tpBigInt, 1, 0, "", true, NaoNulo, false, "");
    t->AddCampo("descricao", tpString, 80, 0, "", false, Nulo, false, "");
    t->ChavesEstrangeiras << NovaChave("fk_item_pedido", "item", "idPedido", "pedido", "idPedido", TOption::Cascade,
                                       TOption::Cascade);
    return t;
}

static TTabela *Tipos()
{
    auto *t = new TTabela(1);
    t->Nome = QStringLiteral("tipos");
    // A primary key without auto-increment, so an insert must supply the id itself.
    t->AddCampo("id", tpInteger, 1, 0, "", false, NaoNulo, true, "");
    t->AddCampo("cInt", tpInteger, 1, 0, "5", false, Nulo, false, "");
    // The default is the text d'a\b once C++ has read the literal. Quote and backslash both need
    // escaping in the SQL, giving 'd\'a\\b'; the comment text tests the same.
    t->AddCampo("cStr", tpString, 20, 0, "d'a\\b", false, NaoNulo, false, "com 'aspas' e \\");
    t->AddCampo("cBig", tpBigInt, 1, 0, "", true, Nulo, false, "");
    t->AddCampo("cFloat", tpFloat, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cDec", tpDecimal, 9, 4, "0.0000", true, Nulo, false, "Situação");
    t->AddCampo("cBool", tpBool, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cDate", tpDate, 1, 0, "2000-01-01", false, Nulo, false, "");
    t->AddCampo("cTime", tpTime, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cText", tpText, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cMed", tpMediumText, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cSmall", tpSmallInt, 1, 0, "", false, Nulo, false, "");
    t->AddCampo("cTiny", tpTinyInt, 1, 0, "", true, Nulo, false, "");
    t->AddCampo("cDt", tpDateTime, 1, 0, "", false, Nulo, false, "");
    // This default is no valid timestamp, so the server would reject the table if the text reached
    // the statement.
    t->AddCampo("cTs", tpTimeStampUp, 1, 0, "ignorado", false, NaoNulo, false, "");
    t->AddCampo("cBlob", tpLogBlob, 1, 0, "", false, Nulo, false, "");
    return t;
}

// Takes raw pointers because the elements of an initializer_list are const and a unique_ptr could
// not be moved out of one. Ownership passes to the returned vector.
static Declaracoes Lista(std::initializer_list<TTabela *> tabelas)
{
    Declaracoes r;
    for (TTabela *t : tabelas)
        r.emplace_back(t);
    return r;
}

// Positions are cliente 0, pedido 1, tipos 2.
Declaracoes DeclaracoesAntigas()
{
    return Lista({Cliente(false), Pedido(false), Tipos()});
}

// Positions are cliente 0, pedido 1, item 2, tipos 3. The failure cases index into this order, and
// the synchronisation test expects the tables to be created in it.
Declaracoes DeclaracoesAtuais()
{
    return Lista({Cliente(true), Pedido(true), Item(), Tipos()});
}

} // namespace schematest
