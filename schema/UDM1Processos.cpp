// Shared datasets of processes, obligations, documents and requests.
#include "UDM1Consultas.h"

namespace dm1
{

// Each entry is filled by position in the order of DefConsulta: name, SQL, lookup tables, master,
// master field, flags, fields and, for Documentos, the detail index. Leaving out an empty "" would
// shift what follows. An entry flagged Calculos needs a branch in Calcular under "zq" plus its
// name, or its calculated fields are never filled there.
std::vector<DefConsulta> ConsultasProcessos()
{
    // The parts given to Sql follow fixed habits. Columns start with a comma because they continue
    // the SELECT, FROM and JOIN carry their keywords, and the WHERE and ORDER BY parts come
    // without theirs. Adjacent literals are joined with nothing between them, so each JOIN piece
    // that is followed by another ends in a space; without it the ON condition would run into the
    // next JOIN.
    std::vector<DefConsulta> c;
    // With no Chave flag, no key is fetched before a post, so the caller sets both required ids.
    // The inner joins hide a row whose process or regime does not exist. Obrigacao and Regime are
    // aliases, which the table catalogue cannot resolve, so they state their own kinds.
    c.push_back({"ObrigacoesPorRegime",
                 Sql("SELECT opr.*", ", pb.descricao AS Obrigacao, r.nome AS Regime", "FROM obrigacoes_por_regime opr",
                     "JOIN processos_base pb ON pb.idProcessoBase = opr.idProcessoBase "
                     "JOIN regimes_fiscais r ON r.idRegimeFiscal = opr.idRegimeFiscal",
                     "", "opr.idProcessoBase, opr.idRegimeFiscal"),
                 {"obrigacoes_por_regime"},
                 "",
                 "",
                 0,
                 {{"idProcessoBase", "", Obrigatorio},
                  {"idRegimeFiscal", "", Obrigatorio},
                  {"Obrigacao", "", 0, "", "", {data::FieldType::Memo, 0}},
                  {"Regime", "", 0, "", "", Texto(20)}}});
    // The full descricao is hidden but must stay in the list, because Calcular reads it to fill
    // the visible descPendencia with its first 100 characters. An edit has to go to descricao,
    // since the calculated field is only a shortened view.
    c.push_back({"PendenciasBase",
                 Sql("SELECT pb.*", "", "FROM pendencias_base pb", "", "", ""),
                 {"pendencias_base"},
                 "",
                 "",
                 Chave | Repetir | Calculos,
                 {{"idPendenciaBase", "ID"},
                  {"descPendencia", "Descrição", Calculado, "", "", Texto(100)},
                  {"descricao", "", Oculto | Obrigatorio}}});
    c.push_back({"DocumentosTipos",
                 Sql("SELECT d.*", "", "FROM documentos_tipo d", "", "", "d.idDocumentoTipo"),
                 {"documentos_tipo"},
                 "",
                 "",
                 Chave | Repetir,
                 {{"idDocumentoTipo", "ID"}, {"descricao", "Descrição"}}});
    // The SQL has no parameter, so it returns the documents of all persons. The link to the master
    // uses the last member instead: idPessoa of Pessoas pairs with idEmpresa here, so person 7
    // goes with documents whose idEmpresa is 7. The names differ, which is why this entry names a
    // detail index. Listing pessoas as second lookup table gives razaoSocial its kind, while the
    // alias Tipo brings its own. The inner joins hide a document without a valid type or person,
    // hence the two required ids.
    c.push_back({"Documentos",
                 Sql("SELECT d.*", ", dt.descricao AS Tipo, p.razaoSocial", "FROM documentos d",
                     "JOIN documentos_tipo dt ON dt.idDocumentoTipo = d.idDocumentoTipo "
                     "JOIN pessoas p ON p.idPessoa = d.idEmpresa",
                     "", "d.idDocumento"),
                 {"documentos", "pessoas"},
                 "Pessoas",
                 "idPessoa",
                 Chave | Repetir,
                 {{"idDocumento", "ID"},
                  {"idDocumentoTipo", "", Oculto | Obrigatorio},
                  {"idEmpresa", "", Oculto | Obrigatorio},
                  {"dtCadastro", "Dt. Cadastro", 0, MData},
                  {"razaoSocial", "Razão Social"},
                  {"referente", "Referente"},
                  {"descricao", "Descrição"},
                  {"Tipo", "", 0, "", "", Texto(100)},
                  {"codAcervo", "Cód. Acervo"},
                  {"dtExpurgo", "Dt. Expurgo", 0, MData},
                  {"expuradoEm", "Expurado em", 0, MData}},
                 "idEmpresa"});
    // texto is hidden yet still selected by m.*, so each row carries its whole text. There is no
    // ORDER BY, so the row order is left to the server.
    c.push_back({"MalaDireta",
                 Sql("SELECT m.*", "", "FROM mala_direta m", "", "", ""),
                 {"mala_direta"},
                 "",
                 "",
                 Chave | Repetir,
                 {{"idMalaDireta", "ID"}, {"descricao", "Descrição"}, {"texto", "", Oculto}}});
    // Responsavel is chosen in two steps. If the process has an operator with a nomeExibicao, that
    // name wins; otherwise the subquery takes the employee assigned to this person for the sector
    // of the process. With idOperador null and idSetor 2, it is the person's employee for sector
    // 2; with both null the result is null. LIMIT 1 keeps the subquery to one value, as more than
    // one row would make the statement fail, but without an ORDER BY it does not fix which of
    // several employees is taken. The left joins keep obligations that have no sector or operator.
    c.push_back({"ObrigacoesPorPessoa",
                 Sql("SELECT opp.*",
                     ", pb.descricao AS Obrigacao, pb.intervaloCompetencia, pb.idSetor, s.nome, "
                     "COALESCE(o.nomeExibicao, (SELECT f.nomeExibicao FROM setores_por_pessoa sp "
                     "JOIN acesso_operadores f ON f.idOperador = sp.idFuncionario "
                     "WHERE sp.idPessoa = opp.idPessoa AND sp.idSetor = pb.idSetor LIMIT 1)) AS Responsavel",
                     "FROM obrigacoes_por_pessoa opp",
                     "JOIN processos_base pb ON pb.idProcessoBase = opp.idProcessoBase "
                     "LEFT JOIN setores s ON s.idSetor = pb.idSetor "
                     "LEFT JOIN acesso_operadores o ON o.idOperador = pb.idOperador",
                     "opp.idPessoa = :idPessoa", "opp.idProcessoBase"),
                 {"obrigacoes_por_pessoa", "processos_base", "setores"},
                 "Pessoas",
                 "idPessoa",
                 Calculos,
                 {{"idProcessoBase", "ID", Obrigatorio},
                  {"idPessoa", "", Oculto | Obrigatorio},
                  {"Obrigacao", "Obrigação", 0, "", "", {data::FieldType::Memo, 0}},
                  {"descObrigacao", "Obrigação", Calculado, "", "", Texto(100)},
                  {"intervaloCompetencia", "", Oculto},
                  {"Responsavel", "Responsável", 0, "", "", Texto(30)},
                  {"idSetor", "", Oculto},
                  {"nome", "Setor"},
                  {"Intervalo", "", Calculado, "", "", Texto(10)}}});
    // No key is fetched here, so idItem and idProcesso must be set before the post. Filling
    // conclusao has an effect outside this dataset: FimDoPrazo in Processos looks only at items
    // where it is null, so the process deadline moves to the next open item when that query is
    // read again.
    c.push_back({"ProcessosItens",
                 Sql("SELECT i.*", "", "FROM processos_itens i", "", "i.idProcesso = :idProcesso", "i.idITem"),
                 {"processos_itens"},
                 "Processos",
                 "idProcesso",
                 0,
                 {{"idItem", "Item", Obrigatorio, "", "###000"},
                  {"dtPrazo", "Prazo"},
                  {"conclusao", "Conclusão"},
                  {"descricao", "Descrição"},
                  {"idProcessoBase", "", Oculto},
                  {"praso", "", Oculto},
                  {"idProcesso", "", Oculto | Obrigatorio}}});
    // conteudo comes along with a.* for each file, although it is hidden, so opening this dataset
    // loads the contents as well. idProcessoHistorico is what ProcessosHistorico joins on to show
    // the file name.
    c.push_back(
        {"Arquivos",
         Sql("SELECT a.*", "", "FROM arquivos a", "", "", "a.idArquivo"),
         {"arquivos"},
         "",
         "",
         Chave | Repetir,
         {{"idArquivo", "ID"}, {"nome", "Nome"}, {"conteudo", "", Oculto}, {"idProcessoHistorico", "", Oculto}}});
    // The left join keeps history rows without a file, with Arquivo null. It also means that a row
    // with two files comes back twice under the same idProcessoHistorico, so that id is not unique
    // in the result. The operator join is an inner one, so idOperador must name an existing
    // operator for the row to show. Calcular turns status into StatusDesc, and the longest of
    // those texts, "Visualização", has 12 characters against a size of 15.
    c.push_back({"ProcessosHistorico",
                 Sql("SELECT h.*", ", o.login AS Operador, a.nome AS Arquivo", "FROM processos_historico h",
                     "JOIN acesso_operadores o ON o.idOperador = h.idOperador "
                     "LEFT JOIN arquivos a ON a.idProcessoHistorico = h.idProcessoHistorico",
                     "h.idProcesso = :idProcesso", "h.dtHrRegistro desc"),
                 {"processos_historico"},
                 "Processos",
                 "idProcesso",
                 Chave | Repetir | Calculos,
                 {{"idProcessoHistorico", "ID"},
                  {"idOperador", "", Obrigatorio},
                  {"dtHrRegistro", "Registro"},
                  {"status", "Status"},
                  {"StatusDesc", "", Calculado, "", "", Texto(15)},
                  {"Operador", "", 0, "", "", Texto(30)},
                  {"descricao", "Descrição"},
                  {"Arquivo", "", 0, "", "", Texto(50)},
                  {"idProcesso", "", Oculto | Obrigatorio}}});
    // The three dates are computed per process. Opening is the earliest history entry with status
    // 1 and closing the latest with status 3, so a process closed twice shows the second closing.
    // FimDoPrazo is the earliest deadline among unfinished items: with the 10th concluded and the
    // 15th and 20th open, it gives the 15th, and null once none is open. An owner assigned to two
    // sectors makes the process appear twice, once per sector. Creator and owner must exist, while
    // the client may be absent. idSetor states its kind because only processos is listed for
    // lookup.
    c.push_back({"Processos",
                 Sql("SELECT pr.*",
                     ", cr.login AS Criador, pp.login AS Proprietario, so.idSetor, s.nome AS Setor, "
                     "cl.razaoSocial AS NomeCliente, "
                     "(SELECT MIN(h.dtHrRegistro) FROM processos_historico h WHERE h.idProcesso = pr.idProcesso "
                     "AND h.status = 1) AS dtHrAbertura, "
                     "(SELECT MAX(h.dtHrRegistro) FROM processos_historico h WHERE h.idProcesso = pr.idProcesso "
                     "AND h.status = 3) AS dtHrEncerramento, "
                     "(SELECT MIN(i.dtPrazo) FROM processos_itens i WHERE i.idProcesso = pr.idProcesso "
                     "AND i.conclusao IS NULL) AS FimDoPrazo",
                     "FROM processos pr",
                     "JOIN acesso_operadores cr ON cr.idOperador = pr.idCriador "
                     "JOIN acesso_operadores pp ON pp.idOperador = pr.idProprietario "
                     "LEFT JOIN setores_por_operador so ON so.idOperador = pr.idProprietario "
                     "LEFT JOIN setores s ON s.idSetor = so.idSetor "
                     "LEFT JOIN pessoas cl ON cl.idPessoa = pr.idCliente",
                     "", "pr.idProcesso"),
                 {"processos"},
                 "",
                 "",
                 Chave | Repetir,
                 {{"dtHrAbertura", "Abertura", 0, "", "", DataHora},
                  {"FimDoPrazo", "Fim do prazo", 0, "", "", DataHora},
                  {"NomeCliente", "Nome Cliente", 0, "", "", Texto(45)},
                  {"dtHrEncerramento", "Encerramento", 0, "", "", DataHora},
                  {"descricao", "Descrição"},
                  {"Setor", "", 0, "", "", Texto(25)},
                  {"Proprietario", "", 0, "", "", Texto(30)},
                  {"Criador", "", 0, "", "", Texto(30)},
                  {"idProcesso", "ID"},
                  {"idCriador", "", Oculto},
                  {"idProprietario", "", Oculto},
                  {"idCliente", "", Oculto},
                  {"idSetor", "", Oculto, "", "", Inteiro},
                  {"tipoProcesso", "", Oculto}}});
    // The idSetor and idOperador edited here drive the Responsavel column of ObrigacoesPorPessoa,
    // so a change affects the obligations of each person linked to the process. The left join
    // keeps processes without an operator. An entry with just a name, such as
    // intervaloCompetencia, takes the defaults: no own label and no flags, so it is not hidden.
    c.push_back({"ProcessosBase",
                 Sql("SELECT pb.*", ", o.nomeExibicao", "FROM processos_base pb",
                     "LEFT JOIN acesso_operadores o ON o.idOperador = pb.idOperador", "", ""),
                 {"processos_base", "acesso_operadores"},
                 "",
                 "",
                 Chave | Repetir | Calculos,
                 {{"idProcessoBase", "ID"},
                  {"descProcesso", "Descrição", Calculado, "", "", Texto(100)},
                  {"praso", "Prazo (Dias)"},
                  {"tipoProcesso", "", Oculto},
                  {"intervaloCompetencia"},
                  {"idSetor", "", Oculto},
                  {"competencia", "", Oculto},
                  {"mesCompetencia", "", Oculto},
                  {"idOperador", "", Oculto},
                  {"nomeExibicao", "", Oculto},
                  {"descricao", "", Oculto | Obrigatorio}}});
    // These assignments are the fallback source for Responsavel in ObrigacoesPorPessoa, so adding
    // or removing one can change who is shown there. No key is fetched, and the three required ids
    // must be set by the caller. The kinds of nome and nomeExibicao come from the joined tables,
    // which is why all three are listed.
    c.push_back({"SetoresPorPessoa",
                 Sql("SELECT s.*", ", o.nomeExibicao, st.nome", "FROM setores_por_pessoa s",
                     "LEFT JOIN acesso_operadores o ON o.idOperador = s.idFuncionario "
                     "LEFT JOIN setores st ON st.idSetor = s.idSetor",
                     "s.idPessoa = :idPessoa", "s.idPessoa"),
                 {"setores_por_pessoa", "acesso_operadores", "setores"},
                 "Pessoas",
                 "idPessoa",
                 0,
                 {{"idPessoa", "", Oculto | Obrigatorio},
                  {"idFuncionario", "", Oculto | Obrigatorio},
                  {"nome", "Setor"},
                  {"nomeExibicao", "Funcionário"},
                  {"idSetor", "", Oculto | Obrigatorio}}});
    // The document text needs the alias descDocumento because ri.* already brings a descricao of
    // the item itself. idDocumento is optional: an item without a document stays in the result
    // through the left join, with descDocumento null. idItem is required because no key is fetched
    // for it.
    c.push_back({"RequerimentosItens",
                 Sql("SELECT ri.*", ", d.descricao AS descDocumento", "FROM requerimentos_itens ri",
                     "LEFT JOIN documentos d ON d.idDocumento = ri.idDocumento", "ri.idRequerimento = :idRequerimento",
                     "ri.idItem"),
                 {"requerimentos_itens"},
                 "Requerimentos",
                 "idRequerimento",
                 0,
                 {{"idItem", "Item", Obrigatorio},
                  {"descDocumento", "Documento", 0, "", "", Texto(500)},
                  {"descricao", "Descrição"},
                  {"idRequerimento", "", Oculto | Obrigatorio},
                  {"idDocumento", "", Oculto}}});
    // A request has no state of its own here; tipo, idOperador and dtHrRegistro come from its
    // latest history row. The subquery returns one id, so the request is not repeated for each
    // history entry. With entries 9 at 09:00, 11 at 10:00 and 12 at 10:00, the time leaves 11 and
    // 12, and the higher id picks 12. A request without history still appears, with these columns
    // null and TipoDesc empty. requerimentos_historico is the second lookup table so that the
    // history columns find their kinds.
    c.push_back(
        {"Requerimentos",
         Sql("SELECT r.*",
             ", h.dtHrRegistro, h.idOperador, h.tipo, o.nomeExibicao AS Responsavel, p.razaoSocial AS nomeCliente",
             "FROM requerimentos r",
             "LEFT JOIN requerimentos_historico h ON h.idRequerimentoHistorico = "
             "(SELECT h2.idRequerimentoHistorico FROM requerimentos_historico h2 "
             "WHERE h2.idRequerimento = r.idRequerimento "
             "ORDER BY h2.dtHrRegistro DESC, h2.idRequerimentoHistorico DESC LIMIT 1) "
             "LEFT JOIN acesso_operadores o ON o.idOperador = h.idOperador "
             "LEFT JOIN pessoas p ON p.idPessoa = r.idPessoa",
             "", "r.idRequerimento"),
         {"requerimentos", "requerimentos_historico"},
         "",
         "",
         Chave | Repetir | Calculos,
         {{"idRequerimento", "ID"},
          {"descricao", "Descrição"},
          {"dtHrRegistro", "Dt. Hr. Registro"},
          {"Responsavel", "Responsável", 0, "", "", Texto(30)},
          {"TipoDesc", "", Oculto | Calculado, "", "", Texto(15)},
          {"nomeCliente", "Cliente", 0, "", "", Texto(45)},
          {"tipo", "", Oculto},
          {"idOperador", "", Oculto},
          {"idPessoa", "", Oculto}}});
    // Rows are sorted by id alone, while Requerimentos picks the current state by time first. If
    // entry 12 is stamped 09:00 and entry 11 is stamped 10:00, this list starts with 12 but the
    // request shows the state of 11. The first row is therefore not a reliable source for the
    // current state.
    c.push_back({"RequerimentosHistorico",
                 Sql("SELECT rh.*", ", o.nomeExibicao", "FROM requerimentos_historico rh",
                     "JOIN acesso_operadores o ON o.idOperador = rh.idOperador", "rh.idRequerimento = :idRequerimento",
                     "rh.idRequerimentoHistorico DESC"),
                 {"requerimentos_historico", "acesso_operadores"},
                 "Requerimentos",
                 "idRequerimento",
                 Chave | Repetir | Calculos,
                 {{"idRequerimentoHistorico", "", Oculto},
                  {"idRequerimento", "", Oculto | Obrigatorio},
                  {"dtHrRegistro"},
                  {"descricao"},
                  {"tipo"},
                  {"TipoDesc", "", Calculado, "", "", Texto(15)},
                  {"nomeExibicao"},
                  {"idOperador", "", Oculto | Obrigatorio}}});
    // The definitions stay valid after the return: their const char pointers refer to string
    // literals, and the SQL and table lists own their text.
    return c;
}

} // namespace dm1
