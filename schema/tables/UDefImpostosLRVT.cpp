/*
 * Builds the definition of `impostos`, whose rows `impostos_por_pessoa` and `impostos_por_regime`
 * refer to by idImposto.
 */
#include "UDefImpostosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaImpostos()
{
    auto *t = new TTabela(2);
    t->Nome = "impostos";
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("nome", TTipo::tpString, 40, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Two characters wide although the listed codes take one.
    t->AddCampo("tipo", TTipo::tpString, 2, 0, "", false, TObrigatoriedade::Nulo, false,
                "F: Federal, E: Estadual, M: Municipal, P: Pessoal");
    t->AddCampo("diaBase", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // With the default of intervaloCompetencia below, a row that sets neither means the previous
    // period at no fixed interval.
    t->AddCampo("tipoCompetencia", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::Nulo, false,
                "1: Anterior; 2: Atual");
    // Apart from 0, the values count months: 3 is a quarter and 12 a year.
    t->AddCampo("intervaloCompetencia", TTipo::tpInteger, 1, 0, "0", false, TObrigatoriedade::Nulo, false,
                "0: Aleatorio, 1: mensal, 3: trimestral, 12: anual");
    // Optional, and no foreign key is attached for it.
    t->AddCampo("idSetor", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Indica qual o setor responsavel pelo imposto");
    // No default here or in protocoloAutomatico, so an unset value is null, which is distinct from
    // the code 0.
    t->AddCampo("anexo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "0: Sem, 1: Opcional, 2: Justificavel, 3: Obrigatório");
    t->AddCampo("protocoloAutomatico", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "0: Não, 1: Apos geração, 2: Após conferência 1");
    return t;
}
