// The maintenance form's list for each state, for one owner, over the office
// fixture's 1.3 million work items (10,000 clients, 12 months, 11 a client a
// month; ESCRITORIO_BENCH_PROCESSOS_MES sets another figure), against the
// same statement read whole through the C API; and one automatic
// distribution against its load query alone.
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UDistribuicaoProcessos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UfrmManutencaoProcessos.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        fixture::GeradorEscritorio *g = nullptr;
        double geracao = 0;
        shellbench::Preparar(QStringLiteral("bench_process_maintenance"), [&](data::Connection &c) {
            fixture::Tamanho t;
            t.Clientes = shellbench::TamanhoAlvo;
            t.Operadores = 60;
            t.Setores = 6;
            t.Meses = 12;
            // 11 gives the office's 1.3 million; a smaller figure for a machine short of disk.
            t.ProcessosPorClienteMes = qEnvironmentVariableIntValue("ESCRITORIO_BENCH_PROCESSOS_MES") > 0
                                           ? qEnvironmentVariableIntValue("ESCRITORIO_BENCH_PROCESSOS_MES")
                                           : 11;
            g = new fixture::GeradorEscritorio(c, t);
            g->Operadores();
            g->Clientes();
            geracao = bench::Medir([&] { g->Processos(); });
        });
        std::unique_ptr<fixture::GeradorEscritorio> dono(g);
        data::Connection &c = *DM1->FDConnection;
        const qint64 total = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM processos")).toLongLong();
        c.Exec(QStringLiteral("ANALYZE TABLE processos, processos_itens, processos_historico"));
        c.Rollback();
        std::printf("fixture: %lld work items in %.1fs\n", total, geracao);

        IdOperadorLogado = QString::number(g->IdsOperadores[7]);
        TipoProcessoAtual = 0;
        auto *f = static_cast<TfrmManutencaoProcessos *>(
            MDI->CriaForm(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos"))));
        f->SetTipoManutencaoProcesso(tmpManutencao);
        f->Execute();

        static const char *const estados[] = {"Todos",     "Pendentes", "EmAberto", "Concluido",
                                              "Conferido", "Auditado",  "Encerrado"};
        double nosso = 0, referencia = 0, pior = 0, maisLento = 0;
        QString maisLentoNome;
        for (int e = 0; e < 7; ++e) {
            int linhas = 0;
            f->cbStatus->SetItemIndex(e);
            f->cbFuncionarioChange(); // sets the period and the statement for this state
            const QString sql = DM1->zqProcessos->BoundSQL();
            const shellbench::Tempos tempos = shellbench::Alternar(
                3,
                [&] {
                    f->cbFuncionarioChange();
                    linhas = DM1->zqProcessos->RecordCount();
                },
                [&] { shellbench::LerTudo(sql); });
            const double razao = tempos.Nosso / tempos.Referencia;
            std::printf("%-10s rows=%6d ours=%.3fs reference=%.3fs ratio=%.2f\n", estados[e], linhas, tempos.Nosso,
                        tempos.Referencia, razao);
            nosso += tempos.Nosso;
            referencia += tempos.Referencia;
            pior = std::max(pior, razao);
            if (tempos.Nosso > maisLento) {
                maisLento = tempos.Nosso;
                maisLentoNome = QString::fromLatin1(estados[e]);
            }
        }
        f->close();

        // One distribution in a sector of ten, against its load query read alone.
        const shellbench::Tempos d = shellbench::Alternar(
            5,
            [&] {
                processos::DistribuirProcesso(c, g->IdsSetores[2]);
                c.Rollback();
            },
            [&] {
                shellbench::LerTudo(
                    QStringLiteral(
                        "SELECT o.idOperador, o.login, (SELECT COUNT(*) FROM processos AS p WHERE p.idProprietario = "
                        "o.idOperador) AS qtde FROM acesso_operadores o JOIN setores_por_operador s ON s.idOperador = "
                        "o.idOperador WHERE s.processos = 1 AND o.status = 0 AND s.idSetor= %1 ORDER BY qtde LIMIT 1")
                        .arg(g->IdsSetores[2]));
            });
        std::printf("distribution ours=%.4fs reference=%.4fs\n", d.Nosso, d.Referencia);

        shellbench::Encerrar();
        bench::Resultado(QStringLiteral("process_maintenance"), nosso, referencia,
                         QStringLiteral("worst_state_ratio=%1 slowest=%2:%3s distribution_ratio=%4 peak_rss=%5MB")
                             .arg(pior, 0, 'f', 2)
                             .arg(maisLentoNome)
                             .arg(maisLento, 0, 'f', 3)
                             .arg(d.Nosso / d.Referencia, 0, 'f', 2)
                             .arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "process_maintenance: %s\n", e.what());
        shellbench::Encerrar();
        return 1;
    }
    return 0;
}
