// The permits status view over the office fixture's 1,000, 10,000 and 100,000
// persons with their clients' six permits: the view's statement, its rows read
// into clients, the counters (pending items included) and the cells of one
// screen of the grid, against one raw query reading the same clients with
// their permit rows, responsible employee and pending items. Both sides must
// read the rows and clients that counts written apart from the view find.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "ufrmAlvaras.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

namespace
{

// The left joins keep a client without permits as one row whose permit columns are null. Pending
// items are grouped by idAlvara before they are joined, so a permit with three of them still gives
// one row, with n = 3. The main loop reads columns 0 (idPessoa) and 18 (n) by position, so a
// column added or moved here must be matched there.
const QString Referencia = QStringLiteral(
    "SELECT p.idPessoa, p.razaoSocial, p.cpfCnpj, ao.nomeExibicao, p.im, p.areaAlvara, a.tipoAlvara, a.comunicado, "
    "a.status, a.dtProtocolo, a.dtEmissao, a.dtValidade, a.tipoLicenca, a.declaracaoInatividade, a.pedidoIsencao, "
    "a.termoTRC, a.dtProtocoloIsencao, a.statusIsencao, pc.n FROM pessoas p "
    "LEFT JOIN acesso_operadores ao ON ao.idOperador = p.idFuncionarioAlvara "
    "LEFT JOIN alvaras a ON a.idPessoa = p.idPessoa "
    "LEFT JOIN (SELECT idAlvara, COUNT(*) AS n FROM alvaras_pendencias GROUP BY idAlvara) pc ON pc.idAlvara = "
    "a.idAlvara WHERE p.tpCliente = 'S'");

// What a side must read: its rows, the clients they make and their pending items.
struct Leitura {
    // Counts start at -1, which no count can give, so a reading that was never filled in cannot
    // equal the expected one.
    qlonglong Linhas = -1, Clientes = -1, Pendencias = -1;
    bool operator==(const Leitura &) const = default;
};

Leitura Esperada(data::Connection &c)
{
    Leitura e;
    e.Clientes = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE tpCliente = 'S'")).toLongLong();
    // Under a left join a client with k permits gives k rows, or one when k is 0. That is one row
    // a client plus the permits beyond the first: for three clients with 6, 1 and 0 permits, 3 +
    // (7 - 2) = 8 = 6 + 1 + 1.
    e.Linhas = e.Clientes +
               c.Scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT a.idPessoa) FROM alvaras a JOIN pessoas p ON "
                                       "p.idPessoa = a.idPessoa WHERE p.tpCliente = 'S'"))
                   .toLongLong();
    e.Pendencias = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM alvaras_pendencias x JOIN alvaras a ON a.idAlvara = "
                                           "x.idAlvara JOIN pessoas p ON p.idPessoa = a.idPessoa WHERE p.tpCliente = "
                                           "'S'"))
                       .toLongLong();
    c.Commit();
    return e;
}

void Imprimir(const Leitura &l)
{
    std::printf("rows=%lld clients=%lld pending=%lld", l.Linhas, l.Clientes, l.Pendencias);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_permits_view");
    QString extra;
    double alvoNosso = 0, alvoReferencia = 0;
    // Gathers the outcome of every size, so a mismatch at one size still lets the later ones run
    // and print.
    bool certo = true;
    try {
        for (const int n : {1000, 10000, 100000}) {
            // The sizes share one database name, so each pass must be done with its office before
            // the next one is built.
            bench::Escritorio e(banco, n);
            data::Connection &c = e.Conexao;
            e.Gerador.Alvaras();
            // Refreshes the optimizer's statistics after the bulk load, so that neither side is
            // planned on stale ones.
            c.Exec(QStringLiteral("ANALYZE TABLE pessoas, alvaras, alvaras_pendencias"));
            c.Commit();
            const Leitura esperada = Esperada(c);

            // "Todos": every client and every kind, as the view opens after "Limpar" without its two defaults.
            TFiltroAlvaras f;
            const QString sql = SQLAlvaras(f, c);
            const QDate hoje = QDate::currentDate();
            TModeloAlvaras modelo;
            TContadoresAlvaras contagem;
            Leitura nossa, referencia;
            double tConsulta = 0, tLer = 0, tPreencher = 0;
            // Returns the sum of the three timed steps; the commit and the tallies stay outside
            // the clock. Readings and partial times go to the outer variables, which each run
            // overwrites.
            const auto nosso = [&] {
                data::Rows linhas;
                tConsulta = bench::Medir([&] { linhas = c.Query(sql); });
                c.Commit();
                QList<TLinhaAlvaras> clientes;
                tLer = bench::Medir([&] { clientes = LerAlvaras(linhas); });
                nossa.Linhas = linhas.Data.size();
                // Must be taken here, because the list is moved into the model below.
                nossa.Clientes = clientes.size();
                // What the grid shows: counting, and the texts of the rows a screen holds.
                tPreencher = bench::Medir([&] {
                    // Counting comes before Carregar for the same reason: afterwards the list has
                    // been moved from.
                    contagem = ContarAlvaras(clientes, -1, hoje);
                    modelo.Carregar(std::move(clientes), -1, hoje);
                    // At most 40 rows are asked for their texts, so this part does not grow with
                    // the number of clients.
                    for (int l = 0; l < std::min(40, modelo.rowCount()); ++l)
                        for (int k = 0; k < modelo.columnCount(); ++k)
                            (void)modelo.data(modelo.index(l, k));
                });
                // Reset on each run, or the sum over the permit kinds would build up from round to
                // round.
                nossa.Pendencias = 0;
                for (int t = 0; t < QtdAlvaras; ++t)
                    nossa.Pendencias += contagem.Pendencias[size_t(t)];
                return tConsulta + tLer + tPreencher;
            };
            // Only the query is timed. The set folds a client's several permit rows back into one
            // client.
            const auto ref = [&] {
                data::Rows linhas;
                const double s = bench::Medir([&] { linhas = c.Query(Referencia); });
                c.Commit();
                QSet<qlonglong> clientes;
                referencia.Linhas = linhas.Data.size();
                referencia.Pendencias = 0;
                for (const QVariantList &l : linhas.Data) {
                    clientes.insert(l[0].toLongLong());
                    // A null n, from a row without pending items, converts to 0.
                    referencia.Pendencias += l[18].toLongLong();
                }
                referencia.Clientes = clientes.size();
                return s;
            };
            // The best of runs taken in turns, so that both sides meet the same load.
            double melhorNosso = 1e9, melhorReferencia = 1e9, consulta = 0, ler = 0, preencher = 0;
            for (int i = 0; i < (n >= 100000 ? 3 : 7); ++i) {
                // The partial times are kept from the same run as the best total, so the three
                // printed parts add up to it.
                if (const double s = nosso(); s < melhorNosso) {
                    melhorNosso = s;
                    consulta = tConsulta;
                    ler = tLer;
                    preencher = tPreencher;
                }
                melhorReferencia = std::min(melhorReferencia, ref());
            }
            std::printf("permits_view %6d persons: ours %.4fs (query %.3fs, reading %.3fs, counters and a screen of "
                        "cells %.3fs) reference %.4fs ratio %.2f\n",
                        n, melhorNosso, consulta, ler, preencher, melhorReferencia, melhorNosso / melhorReferencia);
            std::printf("  ours: ");
            Imprimir(nossa);
            std::printf("; reference: ");
            Imprimir(referencia);
            std::printf("; expected: ");
            Imprimir(esperada);
            std::printf("\n  counters: total=%d bombeiros sim=%d nao=%d isento=%d prefeitura sim=%d nao=%d\n",
                        contagem.Empresas, contagem.Sim[taBombeiro], contagem.Nao[taBombeiro],
                        contagem.Isento[taBombeiro], contagem.Sim[taPrefeitura], contagem.Nao[taPrefeitura]);
            std::fflush(stdout);
            // Checks the last round's readings, and also that the view's own total agrees with the
            // client count.
            certo = certo && nossa == esperada && referencia == esperada && contagem.Empresas == esperada.Clientes;
            extra += QStringLiteral(" ratio_%1=%2").arg(n).arg(melhorNosso / melhorReferencia, 0, 'f', 2);
            // The result line and the target use the 10,000 size alone; the other sizes appear
            // there only as ratios in extra.
            if (n == 10000) {
                alvoNosso = melhorNosso;
                alvoReferencia = melhorReferencia;
            }
            c.Disconnect();
            e.Apagar();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "permits_view: %s\n", e.what());
        return 1;
    }
    // Wrong rows end the run with code 1 before any result is reported, since times over different
    // rows cannot be compared.
    if (!certo) {
        std::fprintf(stderr, "permits_view: the view or the reference did not read the rows they must\n");
        return 1;
    }
    // Missing the target is only printed and leaves the exit code at 0. With a reference of 0.20s
    // the limit is 0.30s, so 0.28s meets it.
    std::printf("target: ratio at most 1.5: %s\n", alvoNosso <= 1.5 * alvoReferencia ? "met" : "NOT met");
    bench::Resultado("permits_view", alvoNosso, alvoReferencia,
                     QStringLiteral("clients=10000") + extra +
                         QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    return 0;
}
