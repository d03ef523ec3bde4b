// A test's own office with a year of taxes: its database made by the schema
// engine, connected, with the fixture's operators, clients, regimes and then
// the generated taxes, protocols and histories.
#pragma once

#include "Connection.h"
#include "GeradorEscritorio.h"
#include "TestDatabase.h"

#include <memory>

class EscritorioComImpostos
{
public:
    EscritorioComImpostos(const QString &prefixo, int clientes)
        : Banco(prefixo), Conexao(Conectar(Banco)), Tamanho(ComClientes(clientes)), Gerador(*Conexao, Tamanho)
    {
        Gerador.Operadores();
        Gerador.Clientes();
        Gerador.Regimes();
        Gerador.Impostos();
    }

    testsupport::TestDatabase Banco;
    std::unique_ptr<data::Connection> Conexao;
    const fixture::Tamanho Tamanho;
    fixture::GeradorEscritorio Gerador;

private:
    static std::unique_ptr<data::Connection> Conectar(testsupport::TestDatabase &banco)
    {
        auto c = std::make_unique<data::Connection>();
        banco.Configure(*c);
        fixture::CriarEsquema(*c);
        c->Connect();
        return c;
    }
    static fixture::Tamanho ComClientes(int clientes)
    {
        fixture::Tamanho t;
        t.Clientes = clientes;
        return t;
    }
};
