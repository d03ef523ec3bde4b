/*
 * Turns the registered tables into one ordered run of calls on the schema engine. Tables have to
 * be registered before connecting, because the version sum and the other settings are handed to
 * the engine once, when it is created. The phase helpers walk the lists in order, pick the entries
 * of one phase or kind, and use the engine without testing it, so they may run only after a
 * successful Connect.
 */
#include "UDB.h"

TDB::~TDB()
{
    if (FSGDB)
        FSGDB->Finish();
}

void TDB::AddTabela(std::unique_ptr<TTabela> Tabela, int32_t OrdemPrioridade, TSQL *, TSincronizacao)
{
    Tabela->OrdemPrioridade = OrdemPrioridade;
    // Tables of versions 3 and 5 give 8, so raising one table's version raises the sum.
    VersaoBD += Tabela->Versao;
    Tabelas.push_back(std::move(Tabela));
}

void TDB::Connect()
{
    // A second call keeps the first engine; settings changed in between do not reach it.
    if (FSGDB || TipoBD != TTipoBD::bdMySQL)
        return;
    auto engine = std::make_unique<TMysql>(Host, Usuario, Senha, Porta, Opcoes);
    engine->SetVersaoBD(VersaoBD);
    engine->SetSincronizar(Sincronizar);
    engine->SetNome(Nome);
    FSGDB = std::move(engine);
}

void TDB::ExtrasDoBanco(TOrdemExecucao fase)
{
    for (const auto &e : Extras)
        if (e->OrdemExecucao == fase)
            FSGDB->ExecutaExtras(*e);
}

void TDB::ExtrasDasTabelas(TOrdemExecucao fase)
{
    for (const auto &t : Tabelas)
        for (const TExtras *e : t->Extras)
            if (e->OrdemExecucao == fase)
                FSGDB->ExecutaExtras(*e);
}

void TDB::Indices(TIndexKind tipo)
{
    for (const auto &t : Tabelas)
        for (const TIndice *i : t->Indices)
            if (i->IndexKind == tipo)
                FSGDB->CriarIndice(*i);
}

void TDB::CriarDB()
{
    try {
        Connect();
        if (!FSGDB)
            return;
        FSGDB->CriarDB(Nome);

        ExtrasDoBanco(TOrdemExecucao::oeAntesDasTabelas);
        ExtrasDasTabelas(TOrdemExecucao::oeAntesDasTabelas);

        FSGDB->RefreshTabelasCampos();
        for (const auto &t : Tabelas)
            FSGDB->CriarTabela(*t);

        ExtrasDoBanco(TOrdemExecucao::oeDepoisDasTabelas);
        ExtrasDasTabelas(TOrdemExecucao::oeDepoisDasTabelas);

        ExtrasDasTabelas(TOrdemExecucao::oeAntesDasFK);
        ExtrasDoBanco(TOrdemExecucao::oeAntesDasFK);

        FSGDB->RefreshIndices();
        // Unique indexes go before the foreign keys and plain ones after them, with the engine's
        // index list refreshed ahead of each pass.
        Indices(TIndexKind::ikUnique);

        FSGDB->RefreshFK();
        for (const auto &t : Tabelas)
            for (const TChaveEstrangeira *fk : t->ChavesEstrangeiras)
                FSGDB->CriarChaveEstrangeira(*fk);

        FSGDB->RefreshIndices();
        Indices(TIndexKind::ikIndex);

        ExtrasDasTabelas(TOrdemExecucao::oeDepoisDasFK);
        ExtrasDoBanco(TOrdemExecucao::oeDepoisDasFK);

        ExtrasDasTabelas(TOrdemExecucao::oePorUltimo);
        ExtrasDoBanco(TOrdemExecucao::oePorUltimo);
    } catch (const std::exception &e) {
        throw std::runtime_error("TDB.CriarDB:\r" + std::string(e.what()));
    }
}
