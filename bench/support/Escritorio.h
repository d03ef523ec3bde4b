// A benchmark's own office: its database dropped and created again by the
// schema engine, connected, with the fixture's operators and clients; the
// benchmark adds the steps of its area through Gerador.
#pragma once

#include "Connection.h"
#include "GeradorEscritorio.h"

#include <QString>

namespace bench
{

class Escritorio
{
public:
    Escritorio(const QString &banco, int clientes);
    Escritorio(const QString &banco, const fixture::Tamanho &tamanho);
    Escritorio(const Escritorio &) = delete;
    Escritorio &operator=(const Escritorio &) = delete;

    // Drops the database, once the figures are taken.
    void Apagar();

    const QString Banco;
    data::Connection Conexao;
    const fixture::Tamanho Tamanho;
    fixture::GeradorEscritorio Gerador;
};

} // namespace bench
