/*
 * Describes processos, the master of processos_historico. Two of its columns refer to the same
 * master table, acesso_operadores, and each gets its own foreign key with its own constraint name,
 * since MySQL does not accept two constraints of one name in a database.
 */
#include "UDefProcessosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProcessos()
{
    auto *t = new TTabela(1);
    t->Nome = "processos";
    t->AddCampo("idProcesso", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // A process inserted without a type becomes 0, Normal.
    t->AddCampo("tipoProcesso", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Normal; 1: Auditoria; 2: Obrigacao");
    // Nullable, as is idProprietario, so a process can exist without a creator or an owner; a null
    // is not checked against acesso_operadores.
    t->AddCampo("idCriador", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idCliente", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idProprietario", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProcessosOperadores());
    t->ChavesEstrangeiras.append(GetChaveFk2ProcessosOperadores());
    return t;
}

TChaveEstrangeira *GetChaveFk1ProcessosOperadores()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_processos_operadores";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "processos";
    // Blocks deleting an operator who created a process. To remove operator 7, first set idCriador
    // to null or to another operator in the rows holding 7.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idCriador";
    return fk;
}

TChaveEstrangeira *GetChaveFk2ProcessosOperadores()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk2_processos_operadores";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "processos";
    // Applies the same block to owners, independently of the creator key: an operator who owns a
    // process but created none still cannot be deleted.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idProprietario";
    return fk;
}
