/*
 * Defines the templates from which work is described: kind, text, deadline, accounting period and
 * who is responsible. No foreign key is attached here; the link tables for people and regimes
 * refer to this table instead.
 */
#include "UDefProcessosBaseLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProcessosBase()
{
    auto *t = new TTabela(1);
    t->Nome = "processos_base";
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Uses the same codes as `tipoProcesso` in `processos`; keep the two lists in step.
    t->AddCampo("tipoProcesso", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Normal; 1: Auditoria; 2: Obrigacao");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("praso", TTipo::tpInteger, 0, 0, "1", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("competencia", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::Nulo, false,
                "0; Atual; 1: Anterior;");
    // Apart from 0, the code is the number of months between periods: 3 for quarterly, 12 for
    // yearly.
    t->AddCampo("intervaloCompetencia", TTipo::tpInteger, 1, 0, "0", false, TObrigatoriedade::Nulo, false,
                "0: Aleatorio, 1: mensal, 3: trimestral, 6: semestral; 12: anual");
    t->AddCampo("mesCompetencia", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::Nulo, false,
                "Mês da competência anual.");
    // Optional, as is the operator below; the database does not check either id through a key.
    t->AddCampo("idSetor", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Indica qual o setor responsavel pela obrigação");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Indica o responsavel pela obrigação");
    return t;
}
