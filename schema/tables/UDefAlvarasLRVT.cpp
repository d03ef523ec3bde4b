/*
 * Declares the permits of a client with a unique index, a foreign key to pessoas and an extra that
 * adapts databases created earlier. The columns describe the table as a new database gets it,
 * while the extra brings an existing status column to the same definition, so the two must be
 * changed together. Index, key and extra are all new objects that pass to the table.
 */
#include "UDefAlvarasLRVT.h"
#include "UDefApoio.h"

#include "UIndice.h"
#include "UTabela.h"

TTabela *GetTabelaAlvaras()
{
    auto *t = new TTabela(3);
    t->Nome = "alvaras";
    t->AddCampo("idAlvara", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("tipoAlvara", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Bombeiro; 1: Vigilancia Sanitaria; 2: AMA; 3: SEMACE; 4: IBAMA; 5: Prefeitura;");
    // In the yes and no columns zero is yes and one is no, so the default 1 here and in
    // pedidoIsencao, declaracaoInatividade and termoTRC means "Não".
    t->AddCampo("comunicado", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::NaoNulo, false, "0: Sim; 1: Não;");
    // Null until the operator answers: a permit nobody asked about is not held.
    t->AddCampo("status", TTipo::tpInteger, 1, 0, "0", false, TObrigatoriedade::Nulo, false, "0: Sim; 1: Não;");
    t->AddCampo("tipoLicenca", TTipo::tpInteger, 1, 0, "0", false, TObrigatoriedade::NaoNulo, false,
                "0: Licença Prévia; 1: Licença Instalação; 2: Licença de Operação/Renovação; 3: Licença de "
                "Operação/Regularização; 4: Declaração de Isenção;");
    t->AddCampo("dtProtocolo", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtEmissao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtValidade", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("pedidoIsencao", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::NaoNulo, false,
                "0: Sim; 1: Não;");
    t->AddCampo("dtProtocoloIsencao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("statusIsencao", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "0: Deferido; 1: Indeferido;");
    t->AddCampo("declaracaoInatividade", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::NaoNulo, false,
                "0: Sim; 1: Não;");
    t->AddCampo("termoTRC", TTipo::tpInteger, 1, 0, "1", false, TObrigatoriedade::NaoNulo, false, "0: Sim; 1: Não;");
    // One permit of each kind per client: two workstations saving the same
    // client at once cannot store a kind twice.
    auto *unico = new TIndice;
    // Client 7 can hold kinds 0 and 1, but a second row with 7 and 1 is refused. Both columns are
    // declared not null, which matters because MySQL lets rows with a null repeat in a unique
    // index.
    unico->Nome = QStringLiteral("uk_alvaras_pessoa_tipo");
    unico->Tabela = t->Nome;
    unico->IndexKind = TIndexKind::ikUnique;
    // The client comes first so that the index can also serve searches by idPessoa alone.
    for (const char *campo : {"idPessoa", "tipoAlvara"})
        unico->AddCampo(QString::fromLatin1(campo));
    t->Indices.append(unico);
    t->ChavesEstrangeiras.append(GetChaveFkAlvarasPessoas());
    t->Extras.append(GetExtraAlvarasStatus());
    return t;
}

TChaveEstrangeira *GetChaveFkAlvarasPessoas()
{
    return NovaChave("fk_alvaras_pessoas", "pessoas", "alvaras", TOption::Cascade, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}

// Tables created when the answer could not be left empty take nulls now.
TExtras *GetExtraAlvarasStatus()
{
    // "NO" is what information_schema reports for a column that refuses nulls. Once the script has
    // run it reports "YES", so the condition no longer matches.
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK, ConsultaColuna("IS_NULLABLE", "alvaras", "status"),
                           "IS_NULLABLE", "NO");
    // MODIFY replaces the whole column definition, and a default or comment left out would be
    // lost. Both are therefore repeated exactly as in the declaration of status above.
    AddScript(e, {"ALTER TABLE `:schema`.`alvaras`", "  MODIFY `status` INT DEFAULT '0' COMMENT '0: Sim; 1: Não;'"});
    return e;
}
