/*
 * Builds the definition of `documentos` and attaches its two foreign keys, one to the owning row
 * in `pessoas` and one to the type in `documentos_tipo`. Both parents must exist before a document
 * can be inserted, since both referencing columns are required.
 */
#include "UDefDocumentosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaDocumentos()
{
    auto *t = new TTabela(1);
    t->Nome = "documentos";
    t->AddCampo("idDocumento", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idDocumentoTipo", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    // Holds an idPessoa value from `pessoas` under another name, so joins must pair idEmpresa with
    // idPessoa.
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false,
                "ID da empresa (cliente pessoa juridica)");
    t->AddCampo("dtCadastro", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("codAcervo", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpString, 500, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtExpurgo", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("expuradoEm", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("referente", TTipo::tpString, 10, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkDocumentosPessoas1());
    t->ChavesEstrangeiras.append(GetChaveFkDocumentosDocumentostipo());
    return t;
}

TChaveEstrangeira *GetChaveFkDocumentosPessoas1()
{
    // The master column comes first in the pair, hence idPessoa before idEmpresa. With NoAction on
    // delete, a person who still has documents cannot be deleted, while a changed idPessoa is
    // passed on to idEmpresa.
    return NovaChave("fk_documentos_pessoas1", "pessoas", "documentos", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idEmpresa"}});
}

TChaveEstrangeira *GetChaveFkDocumentosDocumentostipo()
{
    // A type still used by a document cannot be deleted; its documents have to be removed or moved
    // to another type first.
    return NovaChave("fk_documentos_documentostipo", "documentos_tipo", "documentos", TOption::NoAction,
                     TOption::Cascade, {{"idDocumentoTipo", "idDocumentoTipo"}});
}
