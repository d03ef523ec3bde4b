/*
 * Builds the full set of table declarations by calling one factory per table and handing the
 * results to the caller. The factories come from the headers included here, so a new table needs
 * both its header and an entry in the list below. The list alone fixes the order of the result,
 * and a single loop turns each entry into an owned object.
 */
#include "UCatalogo.h"

#include "UTabela.h"

#include <functional>

#include "UDefAcervoLRVT.h"
#include "UDefAcessoLogadosLRVT.h"
#include "UDefAcessoMenuExLRVT.h"
#include "UDefAcessoMenusLRVT.h"
#include "UDefAcessoOperadoresLRVT.h"
#include "UDefAditivosLRVT.h"
#include "UDefAlvaraPendenciasLRVT.h"
#include "UDefAlvarasLRVT.h"
#include "UDefArquivosLRVT.h"
#include "UDefBlockLRVT.h"
#include "UDefCidadesLRVT.h"
#include "UDefClassificacao.h"
#include "UDefCnaesLRVT.h"
#include "UDefCnaesPorPessoaLRVT.h"
#include "UDefComunicadoLRVT.h"
#include "UDefDocumentosLRVT.h"
#include "UDefDocumentosTipoLRVT.h"
#include "UDefEcfsLRVT.h"
#include "UDefEmpresaLRVT.h"
#include "UDefFaixaPrecoLRVT.h"
#include "UDefFaturamentoMensalLRVT.h"
#include "UDefFeriadosLRVT.h"
#include "UDefImpostosLRVT.h"
#include "UDefImpostosPorPessoaLRVT.h"
#include "UDefImpostosPorRegimeLRVT.h"
#include "UDefLaudoPAFEcfLRVT.h"
#include "UDefLogsLRVT.h"
#include "UDefMalaDiretaLRVT.h"
#include "UDefMarcasGravacaoLRVT.h"
#include "UDefMensagensLRVT.h"
#include "UDefObrigacoesPorPessoaLRVT.h"
#include "UDefObrigacoesPorRegimeLRVT.h"
#include "UDefParcelamentosDebitosLRVT.h"
#include "UDefParcelamentosImpostosLRVT.h"
#include "UDefParcelamentosLRVT.h"
#include "UDefParcelamentosParcelaLRVT.h"
#include "UDefPendenciasBaseLRVT.h"
#include "UDefPessoasLRVT.h"
#include "UDefProcessosBaseLRVT.h"
#include "UDefProcessosHistoricoLRVT.h"
#include "UDefProcessosItensLRVT.h"
#include "UDefProcessosLRVT.h"
#include "UDefProtocolosHistoricoLRVT.h"
#include "UDefProtocolosLRVT.h"
#include "UDefProtocolosParcelamentoHistoricoLRVT.h"
#include "UDefProtocolosParcelamentoLRVT.h"
#include "UDefProtocolosParcelamentosGuiaLRVT.h"
#include "UDefRegimesFiscaisLRVT.h"
#include "UDefRequerimentosHistoricoLRVT.h"
#include "UDefRequerimentosItensLRVT.h"
#include "UDefRequerimentosLRVT.h"
#include "UDefSenhasLRVT.h"
#include "UDefSerializacaoLRVT.h"
#include "UDefSetoresLRVT.h"
#include "UDefSetoresPorOperadorLRVT.h"
#include "UDefSetoresPorPessoaLRVT.h"
#include "UDefSociosLRVT.h"
#include "UDefSociosLucrosLRVT.h"
#include "UDefTipoParcelamento.h"
#include "UdefConfiguracoes.h"
#include "UdefImpostosGeradosLRVT.h"
#include "UdefImpostosGeradosPorProtocoloLRVT.h"
#include "uDefConfigForm.h"

// The caller owns the returned tables, and destroying the vector deletes them. The header only
// forward-declares TTabela, so code that destroys or looks into the result must also include
// UTabela.h, as this file does.
std::vector<std::unique_ptr<TTabela>> TodasAsTabelas(data::Connection *Conexao)
{
    // Position here becomes position in the result: GetTabelaConfiguracoes is the 17th entry, so
    // its table ends up at tabelas[16]. Inserting or moving a line shifts the tables after it. The
    // entries share one signature without parameters, so the factory that takes the connection is
    // wrapped in a lambda that captures the pointer. The array is rebuilt on each call for that
    // reason; a static one would keep the connection of the first call.
    const std::function<TTabela *()> fabricas[] = {
        GetTabelaAcervo,
        GetTabelaAcessoLogados,
        GetTabelaAcessoMenuEx,
        GetTabelaAcessoMenus,
        GetTabelaAcessoOperadores,
        GetTabelaAditivos,
        GetTabelaAlvaraPendencias,
        GetTabelaAlvaras,
        GetTabelaArquivos,
        GetTabelaBlock,
        GetTabelaCidades,
        GetTabelaClassificacao,
        GetTabelaCnaes,
        GetTabelaCnaesPorPessoa,
        GetTabelaComunicado,
        GetTabelaConfigForm,
        [Conexao] { return GetTabelaConfiguracoes(Conexao); },
        GetTabelaDocumentos,
        GetTabelaDocumentosTipo,
        GetTabelaEcfs,
        GetTabelaEmpresa,
        GetTabelaFaixaPreco,
        GetTabelaFaturamentoMensal,
        GetTabelaFeriados,
        GetTabelaImpostos,
        GetTabelaImpostosGerados,
        GetTabelaImpostosGeradosPorProtocolo,
        GetTabelaImpostosPorPessoa,
        GetTabelaImpostosPorRegime,
        GetTabelaLaudoPAFEcf,
        GetTabelaLogs,
        GetTabelaMalaDireta,
        GetTabelaMarcasGravacao,
        GetTabelaMensagens,
        GetTabelaObrigacoesPorPessoa,
        GetTabelaObrigacoesPorRegime,
        GetTabelaParcelamentos,
        GetTabelaParcelamentosDebitos,
        GetTabelaParcelamentosImpostos,
        GetTabelaParcelamentosParcela,
        GetTabelaPendenciasBase,
        GetTabelaPessoas,
        GetTabelaProcessos,
        GetTabelaProcessosBase,
        GetTabelaProcessosHistorico,
        GetTabelaProcessosItens,
        GetTabelaProtocolos,
        GetTabelaProtocolosHistorico,
        GetTabelaProtocolosParcelamentoHistorico,
        GetTabelaProtocolosParcelamento,
        GetTabelaProtocolosParcelamentosGuia,
        GetTabelaRegimesFiscais,
        GetTabelaRequerimentos,
        GetTabelaRequerimentosHistorico,
        GetTabelaRequerimentosItens,
        GetTabelaSenhas,
        GetTabelaSerializacao,
        GetTabelaSetores,
        GetTabelaSetoresPorOperador,
        GetTabelaSetoresPorPessoa,
        GetTabelaSocios,
        GetTabelaSociosLucros,
        GetTabelaTipoParcelamento,
    };
    std::vector<std::unique_ptr<TTabela>> tabelas;
    // The factories run here, in list order, not when the array is filled. Each raw pointer goes
    // straight into a unique_ptr, so a factory must return an object made with new that nothing
    // else deletes. emplace_back is needed because a raw pointer does not convert implicitly to
    // unique_ptr, which push_back would require.
    for (const auto &fabrica : fabricas)
        tabelas.emplace_back(fabrica());
    // The vector is moved or built in place, never copied, since unique_ptr cannot be copied; the
    // tables keep their addresses.
    return tabelas;
}
