/*
 * Runs the schema engine against the server named in the environment, and drops a database again.
 * Both entry points fill a connection of their own from the same settings and differ only in the
 * database they name, so dropping and then running measures a creation, while running twice
 * measures a check.
 */
#include "SchemaBench.h"

#include "Bench.h"
#include "Connection.h"
#include "UDefLarvanto.h"

#include <QElapsedTimer>
#include <cstdio>

namespace schemabench
{

static void Preencher(data::Connection &c, const QString &schema)
{
    const bench::Servidor s = bench::ServidorDoAmbiente();
    c.SetParam("Server", s.Host);
    c.SetParam("Port", QString::number(s.Porta));
    c.SetParam("User_Name", s.Usuario);
    c.SetParam("Password", s.Senha);
    c.SetParam("Database", schema);
}

int RodarSchema(const QString &schema, bool verbose)
{
    data::Connection conexao;
    Preencher(conexao, schema);
    TDefLarvanto def(&conexao, false);
    int executados = 0;
    QElapsedTimer t;
    t.start();
    def.DadosTabela->Opcoes.Executado = [&](const QString &) { ++executados; };
    if (verbose)
        def.DadosTabela->Opcoes.Status = [&](const QString &s) {
            std::fprintf(stderr, "%8.3f %s\n", double(t.nsecsElapsed()) / 1e9, qPrintable(s));
        };
    def.CriarBD();
    return executados;
}

void ApagarBanco(const QString &schema)
{
    data::Connection c;
    // No database is selected, because connecting to one that does not exist yet would fail before
    // the drop.
    Preencher(c, QString());
    c.Connect();
    c.Exec("DROP DATABASE IF EXISTS `" + schema + "`");
}

} // namespace schemabench
