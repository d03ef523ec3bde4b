// The check of an up-to-date office schema, what every start-up that runs
// the schema pays, against the mysql client running the three
// information_schema queries of the engine.
#include "Bench.h"
#include "SchemaBench.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString schema = "bench_schema_check";
    const int n = 15;
    try {
        schemabench::ApagarBanco(schema);
        schemabench::RodarSchema(schema);
        int executados = -1;
        const double nosso = bench::Mediana(n, [&] { executados = schemabench::RodarSchema(schema); });
        const QByteArray consultas =
            "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.`COLUMNS` WHERE TABLE_SCHEMA= '" + schema.toUtf8() +
            "';\n"
            "SELECT TABLE_NAME, CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
            "CONSTRAINT_SCHEMA= '" +
            schema.toUtf8() +
            "';\n"
            "SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA= '" +
            schema.toUtf8() + "';\n";
        const double referencia = bench::Mediana(n, [&] { bench::Cliente("mysql", {"-N"}, consultas); });
        schemabench::ApagarBanco(schema);
        if (executados != 0)
            std::fprintf(stderr, "schema_check: the up-to-date run executed %d statements\n", executados);
        std::printf("target: within 1.5x of the reference and under 0.5 s: %s\n",
                    nosso <= 1.5 * referencia && nosso < 0.5 ? "met" : "NOT met");
        bench::Resultado("schema_check", nosso, referencia,
                         QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "schema_check: %s\n", e.what());
        return 1;
    }
    return 0;
}
