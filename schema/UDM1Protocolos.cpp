// Shared datasets of generated taxes, installment plans and delivery protocols.
#include "UDM1Consultas.h"

namespace dm1
{

namespace
{

// The history row that gives a protocol its current state: the latest time
// stamp, ties broken by the highest id.
QString UltimoHistorico(const char *tabela, const char *chave, const char *fk, const char *alias)
{
    // The multi-argument arg fills all placeholders in one pass, and %2 and %3 are used more than
    // once. For Protocolos, the condition becomes h.idProtocolosHistorico = (SELECT
    // h2.idProtocolosHistorico ... WHERE h2.idProtocolo = pr.idProtocolo ...). Entries 11 and 12
    // both stamped 10:00 give 12. The alias h is fixed, so a query can use this join once, and
    // callers read h.tipo and h.dtHrRegistro through it. A record without history keeps its row
    // with null h columns. The arguments become SQL text, so they must be plain table, column and
    // alias names.
    return QStringLiteral("LEFT JOIN %1 h ON h.%2 = (SELECT h2.%2 FROM %1 h2 WHERE h2.%3 = %4.%3 "
                          "ORDER BY h2.dtHrRegistro DESC, h2.%2 DESC LIMIT 1) ")
        .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(fk), QLatin1String(alias));
}

} // namespace

// The entries form chains through their master names. Parcelamentos leads to
// ParcelamentosImpostos, and that to both ParcelamentosDebitos and ParcelamentosParcela.
// Protocolos and ProtocolosParcelamentos each have a history and a list of what they deliver. The
// master field of a detail matches the parameter in its WHERE, so renaming one means renaming the
// other, along with the key in the master's own field list.
std::vector<DefConsulta> ConsultasProtocolos()
{
    std::vector<DefConsulta> c;
    // descricao is required here, and Parcelamentos shows it under the alias TipoParcelamento.
    // That query uses an inner join, so removing a type still in use would make its plans vanish
    // from the list.
    c.push_back({"TipoParcelamento",
                 Sql("SELECT t.*", "", "FROM tipo_parcelamento t", "", "", ""),
                 {"tipo_parcelamento"},
                 "",
                 "",
                 Chave | Repetir,
                 {{"idTipoParcelamento", "ID"}, {"descricao", "Descrição", Obrigatorio}}});
    // situacao holds a letter and stays hidden; Calcular turns it into SituacaoParc, so "L" shows
    // as "Liquidado". The size of 10 is exactly the length of "Rescindido", so a longer text would
    // need a larger field. idTipoParcelamento is required because the inner join drops a plan
    // without a valid type.
    c.push_back(
        {"Parcelamentos",
         Sql("SELECT p.*", ", t.descricao AS TipoParcelamento", "FROM parcelamentos p",
             "JOIN tipo_parcelamento t ON t.idTipoParcelamento = p.idTipoParcelamento", "p.idPessoa = :idPessoa", ""),
         {"parcelamentos"},
         "Pessoas",
         "idPessoa",
         Chave | Repetir | Calculos,
         {{"idParcelamento", "ID"},
          {"SituacaoParc", "Situação", Calculado, "", "", Texto(10)},
          {"idPessoa", "", Oculto | Obrigatorio},
          {"idTipoParcelamento", "", Oculto | Obrigatorio},
          {"dtParcelamento", "Dt. Parcelamento", Obrigatorio, MDataHora},
          {"codParcelamento", "Cód. Parcelamento"},
          {"tipoPagamento", "", Oculto},
          {"TipoParcelamento", "Tipo Parcelamento", 0, "", "", Texto(100)},
          {"situacao", "", Oculto}}});
    // idParcelamentoImposto is hidden but must remain in the list, since it is the master field
    // for both the debits and the installments below this row. Imposto is an alias and only the
    // own table is listed for lookup, so it states its own kind and size.
    c.push_back({"ParcelamentosImpostos",
                 Sql("SELECT pi.*", ", i.nome AS Imposto", "FROM parcelamentos_impostos pi",
                     "JOIN impostos i ON i.idImposto = pi.idImposto", "pi.idParcelamento = :idParcelamento", ""),
                 {"parcelamentos_impostos"},
                 "Parcelamentos",
                 "idParcelamento",
                 Chave | Repetir,
                 {{"idParcelamentoImposto", "", Oculto},
                  {"idParcelamento", "", Oculto | Obrigatorio},
                  {"idImposto", "ID. Imposto", Obrigatorio},
                  {"Imposto", "", 0, "", "", Texto(40)},
                  {"qtdeParcelas", "Qtde. Parcelas"},
                  {"valorParcelado", "Valor Parcelado", Moeda}}});
    // The left join tells whether a tax has been generated from the debit: idImpostoGerado is null
    // when none points to it. If two generated taxes pointed to the same debit, the debit would
    // come back twice. Total is filled by Calcular from four parts: 100.00 + 10.00 + 5.00 + 2.00
    // gives 117.00. It states the kind Valor because it exists in no table.
    c.push_back({"ParcelamentosDebitos",
                 Sql("SELECT pd.*", ", ig.idImpostoGerado", "FROM parcelamentos_debitos pd",
                     "LEFT JOIN impostos_gerados ig ON ig.idParcelamentoDebito = pd.idParcelamentoDebito",
                     "pd.idParcelamentoImposto = :idParcelamentoImposto", ""),
                 {"parcelamentos_debitos", "impostos_gerados"},
                 "ParcelamentosImpostos",
                 "idParcelamentoImposto",
                 Chave | Repetir | Calculos,
                 {{"idParcelamentoDebito", "", Oculto},
                  {"idParcelamentoImposto", "", Oculto | Obrigatorio},
                  {"dtInicio", "Dt. Inicio", Obrigatorio, MData4},
                  {"dtFim", "Dt. Fim", Obrigatorio, MData4},
                  {"valor", "Valor", Moeda},
                  {"vMulta", "Multa", Moeda},
                  {"vJuros", "Juros"},
                  {"vEncargos", "Encargos"},
                  {"Total", "", Calculado | Moeda, "", "", Valor},
                  {"idImpostoGerado", "", Oculto}}});
    // acesso_operadores is joined twice, as f for the employee and as ob for the operator named in
    // idOperadorBaixa, so each name needs its own alias in the result. All joins are left joins,
    // which keeps a tax with no such operator in the list. The hidden dates competenciaInicio and
    // competenciaFim feed the two text fields: a date in March 2024 becomes "03/2024", which fills
    // the size of 7 exactly. There is neither a master nor a filter, so the rows of all persons
    // are returned.
    c.push_back(
        {"ImpostosGerados",
         Sql("SELECT ig.*",
             ", i.nome AS imposto, f.nomeExibicao AS funcionario, p.razaoSocial, ob.nomeExibicao AS OperadorBaixa",
             "FROM impostos_gerados ig",
             "LEFT JOIN impostos i ON i.idImposto = ig.idImposto "
             "LEFT JOIN acesso_operadores f ON f.idOperador = ig.idFuncionario "
             "LEFT JOIN pessoas p ON p.idPessoa = ig.idPessoa "
             "LEFT JOIN acesso_operadores ob ON ob.idOperador = ig.idOperadorBaixa",
             "", ""),
         {"impostos_gerados", "pessoas"},
         "",
         "",
         Chave | Repetir | Calculos,
         {{"idImpostoGerado", "ID"},
          {"imposto", "Imposto", 0, "", "", Texto(40)},
          {"codAcervo", "Cod. Acervo"},
          {"ocorrencia", "Ocorrência"},
          {"CompInicioTexto", "Inicio Comp.", Calculado, "", "", Texto(7)},
          {"CompFimTexto", "Fim Comp.", Calculado, "", "", Texto(7)},
          {"dtGeracao", "Dt. Geração", 0, MData2},
          {"dtVencimento", "Dt. Vencimento", 0, MData2},
          {"valor", "Valor", Moeda},
          {"dtPagamento", "Dt. Pagamento", 0, MData2},
          {"vMulta", "Val. Multa", Moeda},
          {"vJuros", "Val. Juros", Moeda},
          {"vEncargos", "Val. Encargos", Moeda},
          {"vPago", "Val. Pago", Moeda},
          {"funcionario", "Funcionário", 0, "", "", Texto(30)},
          {"OperadorBaixa", "Operador Baixa", 0, "", "", Texto(30)},
          {"idPessoa", "", Oculto | Obrigatorio},
          {"idImposto", "", Oculto},
          {"idFuncionario", "", Oculto},
          {"competenciaInicio", "Inicio Comp.", Oculto, MData2},
          {"competenciaFim", "Fim Comp.", Oculto, MData2},
          {"razaoSocial", "", Oculto},
          {"idOperadorBaixa", "", Oculto},
          {"obs", "", Oculto},
          {"idParcelamentoDebito", "", Oculto},
          {"dtBaixa", "", Oculto},
          {"enderecoGuia", "", Oculto},
          {"enderecoCompl", "", Oculto}}});
    // The field list for Protocolos is built in three steps because 24 of its columns differ only
    // in name. The order is 8 fields here, then the 24 monthly ones, then 6 more, 38 in all. tipo
    // is a column of the protocol itself and not its state; the state shown is TipoDesc, which
    // Calcular derives from statusAtual.
    std::vector<DefCampo> protocolo = {{"idProtocolo", "ID"},
                                       {"idPessoa", "", Oculto},
                                       {"RazaoSocial", "Razao Social", 0, "", "", Texto(45)},
                                       {"TipoDesc", "Status", Calculado, "", "", Texto(20)},
                                       {"competencia", "", Oculto},
                                       {"ultimoRegistro", "Último Registro", 0, "", "", DataHora},
                                       {"tipo", "Tipo"},
                                       {"obs", "", Oculto}};
    // Field names are literals: the definitions only point at them.
    static constexpr const char *kMensais[] = {
        "antecipadoJan",   "antecipadoFev",   "antecipadoMar",   "antecipadoAbr",   "antecipadoMai",
        "antecipadoJun",   "antecipadoJul",   "antecipadoAgo",   "antecipadoSet",   "antecipadoOut",
        "antecipadoNov",   "antecipadoDez",   "substituicaoJan", "substituicaoFev", "substituicaoMar",
        "substituicaoAbr", "substituicaoMai", "substituicaoJun", "substituicaoJul", "substituicaoAgo",
        "substituicaoSet", "substituicaoOut", "substituicaoNov", "substituicaoDez"};
    // These entries give no kind of their own, so each name must match a column of protocolos
    // exactly. They are hidden but remain available by name.
    for (const char *nome : kMensais)
        protocolo.push_back({nome, "", Oculto});
    // statusAtual is hidden, yet Calcular needs it to fill TipoDesc, so it cannot be dropped. It
    // is an alias of a history column and therefore states the kind Inteiro, while the plain
    // columns of protocolos leave theirs to the lookup.
    for (DefCampo f : std::initializer_list<DefCampo>{{"statusAtual", "", Oculto, "", "", Inteiro},
                                                      {"idResponsavel", "", Oculto | Obrigatorio},
                                                      {"Responsavel", "Responsável", 0, "", "", Texto(30)},
                                                      {"impresso", "", Oculto},
                                                      {"comprasImportadas", "Compras Importadas", Moeda},
                                                      {"vendasImportadas", "Vendas Importadas", Moeda}})
        protocolo.push_back(f);
    // h.tipo is renamed to statusAtual because pr.* already brings a tipo. If the latest history
    // row has tipo 5, statusAtual is 5 and TipoDesc reads "Saiu Para Entrega", 17 characters in a
    // field of 20. The join text before UltimoHistorico ends in a space, which keeps the two
    // apart. The field list is copied into the definition at this point, so fields added to
    // protocolo afterwards would not reach it.
    c.push_back({"Protocolos",
                 Sql("SELECT pr.*",
                     ", p.razaoSocial AS RazaoSocial, o.login AS Responsavel, h.tipo AS statusAtual, "
                     "h.dtHrRegistro AS ultimoRegistro",
                     "FROM protocolos pr",
                     "LEFT JOIN pessoas p ON p.idPessoa = pr.idPessoa "
                     "LEFT JOIN acesso_operadores o ON o.idOperador = pr.idResponsavel " +
                         UltimoHistorico("protocolos_historico", "idProtocolosHistorico", "idProtocolo", "pr"),
                     "", ""),
                 {"protocolos"},
                 "",
                 "",
                 Chave | Repetir | Calculos,
                 protocolo});
    // Adding a row here is what changes the state of a protocol: Protocolos takes its statusAtual
    // from this table when it is read again. The sort is by id only, whereas the current state
    // goes by dtHrRegistro first, so the top row can differ from the state shown. A row whose
    // operator no longer exists stays visible with an empty name.
    c.push_back({"ProtocolosHistorico",
                 Sql("SELECT ph.*", ", o.nomeExibicao", "FROM protocolos_historico ph",
                     "LEFT JOIN acesso_operadores o ON o.idOperador = ph.idOperador", "ph.idProtocolo = :idProtocolo",
                     "ph.idProtocolosHistorico DESC"),
                 {"protocolos_historico", "acesso_operadores"},
                 "Protocolos",
                 "idProtocolo",
                 Chave | Repetir | Calculos,
                 {{"idProtocolosHistorico"},
                  {"idProtocolo", "", Obrigatorio},
                  {"idOperador", "", Obrigatorio},
                  {"dtHrRegistro"},
                  {"descricao"},
                  {"tipo"},
                  {"TipoDesc", "", Calculado, "", "", Texto(20)},
                  {"nomeExibicao"}}});
    // This table links a protocol to the generated taxes it delivers, so both ids are required and
    // no key is fetched. Due date and amount are read from impostos_gerados and not stored in the
    // link, so a later change to the tax shows up here. imposto is an alias and states its own
    // kind, while dtVencimento and valor get theirs through the second lookup table.
    c.push_back(
        {"ImpostosGeradosPorProtocolo",
         Sql("SELECT ipp.*", ", ig.dtVencimento, ig.valor, i.nome AS imposto", "FROM impostosgerados_por_protocolo ipp",
             "LEFT JOIN impostos_gerados ig ON ig.idImpostoGerado = ipp.idImpostoGerado "
             "LEFT JOIN impostos i ON i.idImposto = ig.idImposto",
             "ipp.idProtocolo = :idProtocolo", "ipp.idProtocolo, ipp.idImpostoGerado"),
         {"impostosgerados_por_protocolo", "impostos_gerados"},
         "Protocolos",
         "idProtocolo",
         0,
         {{"idProtocolo", "", Oculto | Obrigatorio},
          {"idImpostoGerado", "", Oculto | Obrigatorio},
          {"imposto", "Imposto", 0, "", "", Texto(40)},
          {"dtVencimento", "Dt. Vencimento"},
          {"valor", "Valor", Moeda}}});
    // The state comes from the latest history row as in Protocolos, but the codes follow
    // StatusProtocoloParcelamento: 3 means "Saiu Para Entrega" here, where Protocolos uses 5.
    // Calcular writes the text to Situacao, and a protocol without history leaves it empty.
    // pessoas is listed for lookup because razaoSocial and cpfCnpj keep their column names.
    c.push_back({"ProtocolosParcelamentos",
                 Sql("SELECT pp.*",
                     ", p.razaoSocial, p.cpfCnpj, o.login AS Responsavel, h.tipo AS statusAtual, "
                     "h.dtHrRegistro AS ultimoRegistro",
                     "FROM protocolos_parcelamentos pp",
                     "LEFT JOIN pessoas p ON p.idPessoa = pp.idPessoa "
                     "LEFT JOIN acesso_operadores o ON o.idOperador = pp.idResponsavel " +
                         UltimoHistorico("protocolos_parcelamentos_historico", "idProtocoloParcelamentoHistorico",
                                         "idProtocoloParcelamento", "pp"),
                     "", ""),
                 {"protocolos_parcelamentos", "pessoas"},
                 "",
                 "",
                 Chave | Repetir | Calculos,
                 {{"idProtocoloParcelamento", "ID"},
                  {"cpfCnpj"},
                  {"idPessoa", "", Obrigatorio},
                  {"idResponsavel", "", Obrigatorio},
                  {"razaoSocial"},
                  {"statusAtual", "", 0, "", "", Inteiro},
                  {"ultimoRegistro", "", 0, "", "", DataHora},
                  {"Responsavel", "", 0, "", "", Texto(30)},
                  {"Situacao", "", Calculado, "", "", Texto(20)}}});
    // The newest id comes first, and Calcular translates the tipo of each row with the installment
    // table, so 4 reads "Entregue". The latest entry by time also supplies statusAtual of the
    // master. idOperador is required for a post, though the left join still shows a row whose
    // operator is missing.
    c.push_back(
        {"ProtocolosParcelamentosHistorico",
         Sql("SELECT ph.*", ", o.nomeExibicao", "FROM protocolos_parcelamentos_historico ph",
             "LEFT JOIN acesso_operadores o ON o.idOperador = ph.idOperador",
             "ph.idProtocoloParcelamento = :idProtocoloParcelamento", "ph.idProtocoloParcelamentoHistorico DESC"),
         {"protocolos_parcelamentos_historico", "acesso_operadores"},
         "ProtocolosParcelamentos",
         "idProtocoloParcelamento",
         Chave | Repetir | Calculos,
         {{"idProtocoloParcelamentoHistorico"},
          {"idProtocoloParcelamento", "", Obrigatorio},
          {"idOperador", "", Obrigatorio},
          {"dtHrRegistro"},
          {"tipo"},
          {"descricao"},
          {"nomeExibicao"},
          {"TipoDesc", "", Calculado, "", "", Texto(20)}}});
    // The path runs from the guide to its installment, then to the tax within the plan, and from
    // there to the tax name, the plan and the plan type. These are inner joins, so a break at any
    // step hides the guide. The columns keep their names, so all six tables are listed to find
    // their kinds. The amounts are those of the installment and follow its changes. Pagar adds
    // three of them: 100.00 + 2.00 + 1.00 gives 103.00. No key is fetched, so the caller sets both
    // ids.
    c.push_back({"ProtocolosParcelamentosGuia",
                 Sql("SELECT ppg.*",
                     ", pp.parcela, pp.dtVencimento, pp.valor, pp.vMulta, pp.vJuros, pi.idParcelamento, i.nome, "
                     "pa.codParcelamento, t.descricao",
                     "FROM protocolos_parcelamentos_guia ppg",
                     "JOIN parcelamentos_parcela pp ON pp.idParcelamentoParcela = ppg.idParcelamentoParcela "
                     "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                     "JOIN impostos i ON i.idImposto = pi.idImposto "
                     "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                     "JOIN tipo_parcelamento t ON t.idTipoParcelamento = pa.idTipoParcelamento",
                     "ppg.idProtocoloParcelamento = :idProtocoloParcelamento", "ppg.idParcelamentoParcela"),
                 {"protocolos_parcelamentos_guia", "parcelamentos_parcela", "parcelamentos_impostos", "impostos",
                  "parcelamentos", "tipo_parcelamento"},
                 "ProtocolosParcelamentos",
                 "idProtocoloParcelamento",
                 Calculos,
                 {{"idProtocoloParcelamento", "", Oculto | Obrigatorio},
                  {"idParcelamentoParcela", "", Oculto | Obrigatorio},
                  {"idParcelamento", "ID. Parc."},
                  {"descricao", "Tipo Parcelamento"},
                  {"codParcelamento", "Cod. Parc"},
                  {"nome", "Imposto"},
                  {"parcela", "Parcela"},
                  {"valor", "Valor"},
                  {"vMulta", "Multa"},
                  {"vJuros", "Juros"},
                  {"dtVencimento", "Dt. Vencimento"},
                  {"Pagar", "", Calculado | Moeda, "", "", Valor}}});
    // DATE cuts the time off the plan's timestamp, so 14:30 on the 5th becomes just the 5th, and
    // the alias dtGeracao states the kind Data to match. The person is reached through the plan,
    // as the installment has only its tax within the plan. The left join to the operator keeps
    // installments that have no idOperadorBaixa yet. Total has three parts, without the vEncargos
    // that the debits add. Amounts changed here also change Pagar in ProtocolosParcelamentosGuia
    // when it is read again.
    c.push_back({"ParcelamentosParcela",
                 Sql("SELECT pp.*",
                     ", i.nome AS imposto, DATE(pa.dtParcelamento) AS dtGeracao, p.razaoSocial, "
                     "ob.nomeExibicao AS OperadorBaixa",
                     "FROM parcelamentos_parcela pp",
                     "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                     "JOIN impostos i ON i.idImposto = pi.idImposto "
                     "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                     "JOIN pessoas p ON p.idPessoa = pa.idPessoa "
                     "LEFT JOIN acesso_operadores ob ON ob.idOperador = pp.idOperadorBaixa",
                     "pp.idParcelamentoImposto = :idParcelamentoImposto", ""),
                 {"parcelamentos_parcela", "pessoas"},
                 "ParcelamentosImpostos",
                 "idParcelamentoImposto",
                 Chave | Repetir | Calculos,
                 {{"idParcelamentoParcela", "", Oculto},
                  {"idParcelamentoImposto", "", Oculto | Obrigatorio},
                  {"parcela", "Parcela", Oculto | Obrigatorio},
                  {"dtVencimento", "Dt. Vencimento", Obrigatorio, MData4},
                  {"valor", "Multa"},
                  {"vMulta", "Multa"},
                  {"vJuros", "Juros"},
                  {"Total", "", Calculado | Moeda, "", "", Valor},
                  {"dtPagamento", "Dt. Pagamento", 0, MData4},
                  {"codAcervo", "", Oculto},
                  {"vPago", "", Oculto},
                  {"idOperadorBaixa", "", Oculto},
                  {"imposto", "", Oculto, "", "", Texto(40)},
                  {"razaoSocial", "", Oculto},
                  {"OperadorBaixa", "", 0, "", "", Texto(30)},
                  {"dtGeracao", "", 0, "", "", Data},
                  {"dtBaixa", "", Oculto}}});
    // The list owns its SQL and field vectors, including the copy of protocolo, so nothing in it
    // refers to locals of this function.
    return c;
}

} // namespace dm1
