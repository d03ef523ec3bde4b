// The check of an up-to-date office schema, what every start-up that runs
// the schema pays, against the mysql client running the three
// information_schema queries of the engine.
#include "Bench.h"
#include "SchemaBench.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString schema = "bench_schema_check";
    // A run takes some 10-30 ms, where a busy machine's noise is of the same
    // size: both sides are warmed up, then timed in turns, and the medians of
    // many turns compared.
    const int n = 41;
    try {
        schemabench::ApagarBanco(schema);
        schemabench::RodarSchema(schema);
        int executados = -1;
        const QByteArray consultas =
            "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.`COLUMNS` WHERE TABLE_SCHEMA= '" + schema.toUtf8() +
            "';\n"
            "SELECT TABLE_NAME, CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
            "CONSTRAINT_SCHEMA= '" +
            schema.toUtf8() +
            "';\n"
            "SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA= '" +
            schema.toUtf8() + "';\n";
        const auto rodar = [&] { executados = schemabench::RodarSchema(schema); };
        const auto cliente = [&] { bench::Cliente("mysql", {"-N"}, consultas); };
        rodar();
        cliente();
        std::vector<double> nossos, referencias;
        for (int i = 0; i < n; ++i) {
            nossos.push_back(bench::Medir(rodar));
            referencias.push_back(bench::Medir(cliente));
        }
        std::sort(nossos.begin(), nossos.end());
        std::sort(referencias.begin(), referencias.end());
        const double nosso = nossos[n / 2], referencia = referencias[n / 2];
        std::printf("schema_check over %d turns: ours min %.4fs median %.4fs max %.4fs, reference min %.4fs median "
                    "%.4fs max %.4fs\n",
                    n, nossos.front(), nosso, nossos.back(), referencias.front(), referencia, referencias.back());
        schemabench::ApagarBanco(schema);
        if (executados != 0)
            std::fprintf(stderr, "schema_check: the up-to-date run executed %d statements\n", executados);
        std::printf("target: within 1.2x of the reference and under 0.5 s: %s\n",
                    nosso <= 1.2 * referencia && nosso < 0.5 ? "met" : "NOT met");
        bench::Resultado("schema_check", nosso, referencia,
                         QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "schema_check: %s\n", e.what());
        return 1;
    }
    return 0;
}
