// Creating the whole office schema on an empty server, against the mysql
// client loading a normal dump of the same schema (multi-row inserts, as
// mysqldump writes by default and as the schema run loads its seed).
#include "Bench.h"
#include "SchemaBench.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString schema = "bench_schema_create";
    const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
    const int n = 3;
    try {
        int executados = 0;
        const double nosso = bench::Mediana(n, [&] {
            schemabench::ApagarBanco(schema);
            executados = schemabench::RodarSchema(schema, verbose);
        });
        const QByteArray dump = "CREATE DATABASE `" + schema.toUtf8() + "`;\nUSE `" + schema.toUtf8() + "`;\n" +
                                bench::Cliente("mysqldump", {"--routines", "--skip-comments", schema});
        const double referencia = bench::Mediana(n, [&] {
            schemabench::ApagarBanco(schema);
            bench::Cliente("mysql", {}, dump);
        });
        schemabench::ApagarBanco(schema);
        std::printf("statements run by the schema run: %d\n", executados);
        bench::Resultado("schema_create", nosso, referencia,
                         QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "schema_create: %s\n", e.what());
        return 1;
    }
    return 0;
}
