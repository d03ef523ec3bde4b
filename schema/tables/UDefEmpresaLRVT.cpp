/*
 * Builds the definition of `empresa`, one wide table holding the company's registration, tax
 * settings, address, folders and accountant. It has no foreign keys or extras, so codes such as
 * codCidade are plain values that this declaration does not tie to another table. Apart from
 * razaoSocial, nomeFantasia and cnpj, the columns accept null, and readers must allow for that.
 */
#include "UDefEmpresaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaEmpresa()
{
    auto *t = new TTabela(3);
    t->Nome = "empresa";
    // The company name itself is the key, so renaming the company changes the key value, and code
    // that updates a row by razaoSocial must use the old name in its condition.
    t->AddCampo("razaoSocial", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("nomeFantasia", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    // 18 characters hold a CNPJ with its punctuation, as in 00.000.000/0000-00, where the bare
    // number takes 14.
    t->AddCampo("cnpj", TTipo::tpString, 18, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    // 14 characters hold a CPF with its punctuation, as in 000.000.000-00. Unlike cnpj it may be
    // null.
    t->AddCampo("cpf", TTipo::tpString, 14, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("ie", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("im", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cnae", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("suframa", TTipo::tpString, 9, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // One letter from the list in the column comment; a row inserted without a value gets A.
    t->AddCampo("perfil", TTipo::tpString, 1, 0, "A", false, TObrigatoriedade::Nulo, false,
                "A-Perfil A; B-Perfil B; C-Perfil C");
    // Stored as text although the codes are digits, so comparisons should use '0' and '1'. The
    // default is 1, the non-industrial case.
    t->AddCampo("tpAtividade", TTipo::tpString, 1, 0, "1", false, TObrigatoriedade::Nulo, false,
                "0-Industrial ou equiparado a industrial; 1-Outros");
    // The default is passed as text, as for the other types, even though the column is an integer:
    // a row that omits it gets day 20.
    t->AddCampo("diaPagamentoICMS", TTipo::tpInteger, 0, 0, "20", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("codigoReceita", TTipo::tpString, 5, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // No default is given, so a company whose regime was not filled in reads as null and not as
    // one of the three codes.
    t->AddCampo("crt", TTipo::tpSmallInt, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1-SN; 2-SN excesso; 3-Regime Normal");
    t->AddCampo("lucro", TTipo::tpString, 1, 0, "", false, TObrigatoriedade::Nulo, false, "R-Real, P-Presumido");
    // Defaults to N, so a row that says nothing about it reads as N.
    t->AddCampo("Decreto29560", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    // Same type and width as the key of `cidades`. Being text, the code keeps any leading zeros.
    t->AddCampo("codCidade", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("uf", TTipo::tpString, 2, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cidade", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("bairro", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("logradouro", TTipo::tpString, 40, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("numero", TTipo::tpString, 5, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("complemento", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // 10 characters leave room for a CEP written with both separators, as in 00.000-000.
    t->AddCampo("cep", TTipo::tpString, 10, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tel", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("email", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("homePage", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // There is no default here, so null has to be told apart from 1 and 2 before the value is used
    // to choose an environment.
    t->AddCampo("ambiente", TTipo::tpSmallInt, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1-Produção; 2-Homologação");
    // From here to recusadas the six text columns share a limit of 150 characters, so a longer
    // value does not fit.
    t->AddCampo("aguardando", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("arquivadas", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enviar", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enviadas", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("retorno", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("recusadas", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // From here to contadorEMail the columns describe the accountant, kept in the same row as the
    // company, so there is room for one accountant per company row.
    t->AddCampo("contadorNome", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorCpf", TTipo::tpString, 14, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorCrc", TTipo::tpString, 11, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorCnpj", TTipo::tpString, 18, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorCodCidade", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // This name and contadorcidade are written in lower case after the prefix, unlike their
    // neighbours; code that looks fields up by exact spelling must copy them as they stand.
    t->AddCampo("contadoruf", TTipo::tpString, 2, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorcidade", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorBairro", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // 30 characters, against 40 for the company's own logradouro, so an address that fits there
    // may not fit here.
    t->AddCampo("contadorLogradouro", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorNumero", TTipo::tpString, 5, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorComplemento", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorCep", TTipo::tpString, 10, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorTel", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorFax", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contadorEMail", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // With this, multa and jurosDia all defaulting to 0, a row that sets none of them carries no
    // days, fine or interest.
    t->AddCampo("diasAtrazo", TTipo::tpInteger, 0, 0, "0", false, TObrigatoriedade::Nulo, false, "");
    // Five digits with two after the point, so the largest value is 999.99; jurosDia has the same
    // range.
    t->AddCampo("multa", TTipo::tpDecimal, 5, 2, "0", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("jurosDia", TTipo::tpDecimal, 5, 2, "0", false, TObrigatoriedade::Nulo, false, "");
    // Null until it is filled in, as no default is given.
    t->AddCampo("tributacaoIss", TTipo::tpSmallInt, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "registra o tipo de tributação do ISS de acordo com a cidade");
    t->AddCampo("pastaISS", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cnaeSecundarios", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("pNfse", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Text and not a number, so a value such as 000001 keeps its zeros.
    t->AddCampo("idToken", TTipo::tpString, 6, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("csc", TTipo::tpString, 36, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
