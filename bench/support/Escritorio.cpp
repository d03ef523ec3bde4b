/*
 * Builds a benchmark's database from nothing in the constructor, dropping any leftover first, and
 * drops it again when the caller asks.
 */
#include "Escritorio.h"

#include "Bench.h"

namespace bench
{

namespace
{

fixture::Tamanho ComClientes(int clientes)
{
    fixture::Tamanho t;
    t.Clientes = clientes;
    return t;
}

} // namespace

Escritorio::Escritorio(const QString &banco, int clientes) : Escritorio(banco, ComClientes(clientes))
{
}

// Gerador is built on Conexao and Tamanho, so both must stay declared before it in the class.
Escritorio::Escritorio(const QString &banco, const fixture::Tamanho &tamanho)
    : Banco(banco), Tamanho(tamanho), Gerador(Conexao, Tamanho)
{
    Apagar();
    Configurar(Conexao, Banco);
    fixture::CriarEsquema(Conexao);
    Conexao.Connect();
    Gerador.Operadores();
    Gerador.Clientes();
}

void Escritorio::Apagar()
{
    Cliente("mysql", {"-e", "DROP DATABASE IF EXISTS `" + Banco + "`"});
}

} // namespace bench
