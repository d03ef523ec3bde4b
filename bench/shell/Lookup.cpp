// Twenty look-up searches over 1,000, 10,000 and 100,000 clients, from the
// typed text to the rows shown, against the same statements run raw through
// the C API.
#include "Bench.h"
#include "EditEx.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UlstAuxiliar.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Besides plain words, the list has texts with characters special to SQL: the quote in O'NEIL
    // ends a string literal, and the sign in 100% is a LIKE wildcard.
    const QStringList textos = {"CLIENTE 1", "SILVA",      "SOUZA 12", "LIMA",     "COMERCIO", "LTDA 77", "SERVICOS",
                                "ME 9",      "LOJA 5",     "LOJA 99",  "000",      "12345",    "CLIENTE", "CLIENTE 999",
                                "SILVA 1",   "SOUZA LIMA", "SERV ME",  "COM LTDA", "O'NEIL",   "100%"};
    try {
        shellbench::Preparar(QStringLiteral("bench_lookup"));
        // Declared before d because the dialog is built with a pointer to it; locals are destroyed
        // in reverse order, so the owner outlives the dialog.
        QWidget dono;
        dono.setObjectName(QStringLiteral("TlstBenchDono"));
        TlstAuxiliar d(&dono, DM1->FDConnection);
        d.zrqAuxiliar->SetSQL({"SELECT idPessoa, razaoSocial, nomeFantasia, cpfCnpj FROM pessoas",
                               "WHERE (razaoSocial LIKE \"%%\" OR nomeFantasia LIKE \"%%\" OR cpfCnpj LIKE \"%%\")",
                               "ORDER BY razaoSocial"});
        // Opened and shown once before any clock runs, so the timings hold searches alone and not
        // the making of the window.
        d.zrqAuxiliar->Open();
        d.show();
        QApplication::processEvents();

        double nosso = 0, ref = 0;
        for (const int n : shellbench::Tamanhos) {
            shellbench::Crescer(n);
            int mostradas = 0;
            auto nossas = [&] {
                for (const QString &t : textos) {
                    d.edtConsulta->setText(t);
                    d.Pesquisar(false, false);
                    // repaint paints at once, inside the timed call; update would only queue the
                    // painting for a later event loop pass.
                    d.grdAuxiliar->viewport()->repaint();
                    mostradas += d.grdAuxiliar->model()->rowCount();
                }
            };
            // The statements are built outside the clock with the same two flags as Pesquisar
            // gets, so the reference pays only for running and reading them.
            QStringList sqls;
            for (const QString &t : textos)
                sqls << d.MontarSQL(t, false, false).join('\n');
            int lidas = 0;
            auto referencia = [&] {
                for (const QString &s : sqls)
                    lidas += shellbench::LerTudo(s);
            };
            nossas(); // warm-up
            referencia();
            // The warm-up rows are wiped so that both totals cover the same timed turns: 15 turns
            // of 20 texts are 300 searches a side, or 100 with the 5 turns at the largest size.
            mostradas = lidas = 0;
            const shellbench::Tempos t = shellbench::Alternar(n >= 100000 ? 5 : 15, nossas, referencia);
            if (mostradas != lidas)
                throw std::runtime_error("the look-up showed other rows than the raw statements read");
            shellbench::Imprimir("lookup", n, t);
            // Only the target size feeds the verdict and the result line; the other sizes are just
            // printed.
            if (n == shellbench::TamanhoAlvo) {
                nosso = t.Nosso;
                ref = t.Referencia;
            }
        }
        d.hide();
        shellbench::Encerrar();
        std::printf("target: ratio at most 1.3: %s\n", nosso <= 1.3 * ref ? "met" : "NOT met");
        bench::Resultado("lookup", nosso, ref, QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
