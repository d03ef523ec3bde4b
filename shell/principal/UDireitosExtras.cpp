/*
 * Builds the table of form controls whose rights can be granted one by one. Each entry joins a
 * form name, a control name, the caption shown for it and the group it is listed under. Forms that
 * share the same controls go through loops over a common list; the others are spelled out one call
 * at a time. The list is built anew on each call and returned by value, in the order of the calls,
 * and no pair of form and control occurs twice in it.
 */
#include "UDireitosExtras.h"

QList<acesso::TDireitoExtra> DireitosExtras()
{
    QList<acesso::TDireitoExtra> l;
    // Appends one entry per pair in `c`, all under the same form and group. The arguments come as
    // form, group, controls, while the entry is filled as form, control, caption, group, so the
    // two orders must not be mixed up: all four are strings and the compiler would accept a swap.
    // fromUtf8 is needed because many captions carry accents.
    auto add = [&l](const char *form, const char *grupo,
                    std::initializer_list<std::pair<const char *, const char *>> c) {
        for (const auto &[comp, legenda] : c)
            l.append({QString::fromUtf8(form), QString::fromUtf8(comp), QString::fromUtf8(legenda),
                      QString::fromUtf8(grupo)});
    };
    // The usual save entry, shared by the forms whose BtnOk is captioned plainly "Salvar". Forms
    // that need another wording, such as "Salvar Item", write their own BtnOk pair instead.
    const std::pair<const char *, const char *> salvar{"BtnOk", "Salvar"};
    for (auto [form, grupo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"fchImpostos", "Impostos"}, {"fchMontaMalaDireta", "Mala Direta"}})
        add(form, grupo, {salvar});
    // Kept out of the loops because it has a second control beside the save button; the loops give
    // each of their forms the same controls.
    add("fchOperadores", "Operadores por Setor", {salvar, {"DBRadioGroup1", "Usa Processos"}});
    // A form with nothing but the save right needs just one more line here. These eleven forms
    // yield eleven entries.
    for (auto [form, grupo] :
         std::initializer_list<std::pair<const char *, const char *>>{{"fchRegimesFiscais", "Regimes Fiscais"},
                                                                      {"fchSetores", "Setores"},
                                                                      {"fchCnae", "CNAE"},
                                                                      {"fchFeriados", "Feriados"},
                                                                      {"fchImpostosGerados", "Impostos Gerados"},
                                                                      {"fchFaturamentoMensal", "Faturamento Mensal"},
                                                                      {"fchDocumentosTipo", "Tipos de Documentos"},
                                                                      {"fchRequerimento", "Requerimentos"},
                                                                      {"fchPendenciaBase", "Pendências Base"},
                                                                      {"fchTipoParcelamento", "Tipos de Parcelamento"},
                                                                      {"fchProtocolos", "Protocolos"}})
        add(form, grupo, {salvar});

    // The add, edit and delete trio of the list forms. As a named initializer_list its elements
    // live until the function returns, so it can be passed to `add` again and again.
    const std::initializer_list<std::pair<const char *, const char *>> tres{
        {"BtnAdd", "Adicionar"}, {"BtnEdit", "Editar"}, {"BtnDelete", "Apagar"}};
    // Each form gets three entries, so these 17 forms yield 51. A list and its record form are
    // separate forms with separate rights: lstSetores has the trio here, while fchSetores has its
    // save entry above, both under the group "Setores".
    for (auto [form, grupo] :
         std::initializer_list<std::pair<const char *, const char *>>{{"lstCnaes", "CNAE"},
                                                                      {"lstCriaProcessos", "Processos"},
                                                                      {"lstImpostos", "Impostos"},
                                                                      {"lstMontaMalaDireta", "Mala Direta"},
                                                                      {"lstOperadores", "Operadores por Setor"},
                                                                      {"lstProcessosBase", "Processos Base"},
                                                                      {"lstRegimesFiscais", "Regimes Fiscais"},
                                                                      {"lstFaixaPreco", "Faixas de Preços"},
                                                                      {"lstAcervo", "Acervo"},
                                                                      {"lstFeriados", "Feriados"},
                                                                      {"lstSetores", "Setores"},
                                                                      {"lstFaturamentoMensal", "Faturamento Mensal"},
                                                                      {"lstDocumentosTipo", "Tipos de Documentos"},
                                                                      {"lstRequerimento", "Requerimentos"},
                                                                      {"lstDocumentos", "Documentos"},
                                                                      {"lstPendenciasBase", "Pendências Base"},
                                                                      {"lstTipoParcelamento", "Tipos de Parcelamento"}})
        add(form, grupo, tres);
    // An initializer_list cannot be extended, so a list form with more than the trio takes two
    // calls with the same form and group. Both add to the same set of rights; the order of the
    // calls only decides the order of the entries.
    add("lstPessoas", "Pessoas", tres);
    add("lstPessoas", "Pessoas", {{"Button3", "Parcelamentos"}});
    // Button1 and BtnPrint recur in lstProtocolos with other captions. A control name identifies a
    // right only together with its form name.
    add("lstImpostosGerados", "Impostos Gerados", {{"Button1", "Gerar Protocolo"}, {"BtnPrint", "Imprimir Etiqueta"}});
    add("lstImpostosGerados", "Impostos Gerados", tres);
    add("lstProtocolos", "Protocolos", {{"Button1", "Gerar Protocolos"}, {"BtnPrint", "Imprimir Protocolo"}});
    add("lstProtocolos", "Protocolos", tres);

    add("fchProcessosBase", "Processos Base", {salvar, {"sePraso", "Alterar Prazo"}});
    // Control names are plain text that nothing here checks against the forms, so they have to be
    // kept in step by hand, spelling included, as with sePraso.
    add("fchCriaProcessos", "Processos",
        {{"BtnOk", "Salvar Item"},
         {"btnSelecionarDescricao", "Selecionar Processos Base"},
         {"sePraso", "Alterar Prazo"}});
    // Three different forms feed the group "Processos": the list lstCriaProcessos,
    // fchCriaProcessos and this one. Here the trio's buttons act under item captions, so `tres`
    // with its general wording is not used.
    add("fmdCriaProcessos", "Processos",
        {{"BtnAdd", "Adicionar Item"},
         {"BtnEdit", "Editar Item"},
         {"BtnDelete", "Apagar Item"},
         salvar,
         {"btnInserirHistorico", "Inserir no Histórico (I)"},
         {"dbtArquivo", "Arquivo"}});
    add("fmdRequerimento", "Requerimentos",
        {salvar, {"BtnAdd", "Adicionar Item"}, {"BtnEdit", "Editar Item"}, {"BtnDelete", "Apagar Item"}});
    add("frmRequerimento", "Situação do Requerimento", {{"BtnOk", "Ok"}});
    add("frmGeracaoImpostos", "Geração de Impostos", {{"pObservacoes", "Observações"}});
    add("frmAcervoLocalizacao", "Acervo", {{"BtnPrint", "Imprimir"}});
    // The key names in brackets are only part of the caption; no shortcut is set up here.
    add("frmManutencaoProcessos", "Manutenção de Processos",
        {{"btnMarcarComoLido", "Marcar como lido (L)"},
         {"btnConferir", "[F8] Conferir"},
         {"btnAuditar", "[F9] Auditar"},
         {"btnEncerrar", "[F4] Encerrar"},
         {"dbmDescricao", "Texto do item"},
         {"dbtArquivo", "Baixar Arquivo"}});

    // From here to fchPessoas the forms all use the group "Pessoas", so their rights are listed
    // beside those of lstPessoas. The captions therefore name their subject, as in "Salvar
    // Parcelamento" or "Salvar Aditivo", since a bare "Salvar" would not tell them apart within
    // the group.
    add("fchParcelamento", "Pessoas",
        {{"cbSituacao", "Situação do Parcelamento"},
         {"BitBtn2", "Selecionar Tipo Parcelamento"},
         {"DBEditEx1", "Código Parcelamento"},
         {"DBEditEx2", "Dt. Parcelamento"},
         {"DBRadioGroup1", "Tipo Pagamento"},
         {"BtnAdd", "Adicionar Imposto Parcelado"},
         {"BtnDelete", "Apagar Imposto Parcelado"},
         {"BtnEdit", "Editar Imposto Parcelado"},
         {"BtnOk", "Salvar Parcelamento"}});
    add("fchAditivo", "Pessoas", {{"BtnOk", "Salvar Aditivo"}});
    add("fchSetoresPorPessoa", "Pessoas", {{"BtnOk", "Salvar Responsável por Setor"}});
    add("fchSenha", "Pessoas", {{"BtnOk", "Salvar Senha"}});
    add("fchLaudoPAFEcf", "Pessoas", {{"BtnOk", "Salvar Laudo"}});
    add("fchEcfs", "Pessoas", {{"BtnOk", "Salvar ECF"}});
    add("fchCnaesPorPessoa", "Pessoas", {{"BtnOk", "Salvar CNAE"}});
    add("fchSocios", "Pessoas", {{"BtnOk", "Salvar Sócio"}});
    // The plain `salvar` entry fits here, as this is the one form in the group whose save button
    // keeps the unqualified caption.
    add("fchPessoas", "Pessoas",
        {salvar,
         {"tsContrato", "Contrato"},
         {"tsAlvaras", "Alvarás"},
         {"btnParcelamentosDelete", "Apagar Parcelamentos"},
         {"btnGerar", "Gerar Impostos"}});
    add("fchDocumentos", "Documentos", {{"BtnOk", "Salvar Documento"}});
    // The document labels: printing and the printer's settings.
    add("rptEtiquetaLivros", "Impressão de Etiquetas",
        {{"btnImprimir", "Imprimir Etiquetas"}, {"BitBtn1", "Configurar Etiqueta"}});
    return l;
}
