/*
 * Defines the work items that `processos_itens` and `processos_historico` hang on. The table
 * function adds the columns, attaches two keys to `acesso_operadores`, one for the creator and one
 * for the owner, and adds an index for lookups by client. The current state is not a column here.
 */
#include "UDefProcessosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProcessos()
{
    auto *t = new TTabela(2);
    t->Nome = "processos";
    t->AddCampo("idProcesso", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("tipoProcesso", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Normal; 1: Auditoria; 2: Obrigacao");
    t->AddCampo("idCriador", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    // Indexed below, but no foreign key is attached for it.
    t->AddCampo("idCliente", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idProprietario", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProcessosOperadores());
    t->ChavesEstrangeiras.append(GetChaveFk2ProcessosOperadores());
    // The obligation generation and the obligation status grid look a client's
    // work items of one kind up: without it every client reads the whole table.
    auto *cliente = new TIndice;
    cliente->Nome = QStringLiteral("ix_processos_cliente");
    cliente->Tabela = t->Nome;
    // The client leads, so the index also serves a search by client alone; a search by kind alone
    // cannot use it to seek.
    cliente->AddCampo(QStringLiteral("idCliente"));
    cliente->AddCampo(QStringLiteral("tipoProcesso"));
    t->Indices.append(cliente);
    return t;
}

TChaveEstrangeira *GetChaveFk1ProcessosOperadores()
{
    return NovaChave("fk1_processos_operadores", "acesso_operadores", "processos", TOption::NoAction, TOption::Cascade,
                     {{"idOperador", "idCriador"}});
}

// Same parent as the first key, but matched with `idProprietario`; the creator and the owner can
// be different operators.
TChaveEstrangeira *GetChaveFk2ProcessosOperadores()
{
    return NovaChave("fk2_processos_operadores", "acesso_operadores", "processos", TOption::NoAction, TOption::Cascade,
                     {{"idOperador", "idProprietario"}});
}
