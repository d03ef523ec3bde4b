#include "EscritorioTeste.h"

#include "UDM1.h"

namespace escritorioteste
{

const fixture::GeradorEscritorio &Escritorio()
{
    static std::unique_ptr<data::Connection> conexao;
    static std::unique_ptr<fixture::GeradorEscritorio> gerador;
    if (!gerador) {
        conexao = formteste::Conectar();
        fixture::Tamanho t;
        t.Clientes = 40;
        t.Operadores = 6;
        t.Setores = 4;
        gerador = std::make_unique<fixture::GeradorEscritorio>(*conexao, t, 7);
        gerador->Operadores();
        gerador->Clientes();
        gerador->Regimes();
        gerador->ModelosPendencia();
        conexao->Disconnect();
    }
    formteste::Preparar();
    return *gerador;
}

} // namespace escritorioteste
