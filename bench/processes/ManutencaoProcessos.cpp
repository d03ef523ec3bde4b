// The maintenance form's list for each state, for one owner, over the office
// fixture's work items at 1,000, 10,000 and 100,000 clients (12 months, 11 a
// client a month: 1.3 million at 10,000 clients; the largest office keeps
// about as many, at one a client a month; ESCRITORIO_BENCH_PROCESSOS_MES sets
// another figure), against the same statement read whole through the C API;
// and one automatic distribution against its load query alone. Both sides
// must read the same rows.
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

namespace
{

struct Medida {
    double Nosso = 0, Referencia = 0, Pior = 0, MaisLento = 0, Distribuicao = 0;
    QString MaisLentoNome;
};

// Work items a client a month: the office's 11, fewer in the largest office
// so that it keeps about the work items of the 10,000-client one.
int ProcessosPorClienteMes(int clientes)
{
    const int mes = qEnvironmentVariableIntValue("ESCRITORIO_BENCH_PROCESSOS_MES") > 0
                        ? qEnvironmentVariableIntValue("ESCRITORIO_BENCH_PROCESSOS_MES")
                        : 11;
    return std::max(1, int(qint64(mes) * shellbench::TamanhoAlvo / std::max(clientes, shellbench::TamanhoAlvo)));
}

// The whole measure at one size, on an office of its own; throws when the
// form's list holds other rows than the statement gives.
Medida Medir(int clientes)
{
    std::unique_ptr<fixture::GeradorEscritorio> g;
    double geracao = 0;
    fixture::Tamanho t;
    t.Clientes = clientes;
    t.Operadores = 60;
    t.Setores = 6;
    t.Meses = 12;
    t.ProcessosPorClienteMes = ProcessosPorClienteMes(clientes);
    shellbench::Preparar(QStringLiteral("bench_process_maintenance"), [&](data::Connection &c) {
        g = std::make_unique<fixture::GeradorEscritorio>(c, t);
        g->Operadores();
        g->Clientes();
        geracao = bench::Medir([&] { g->Processos(); });
    });
    data::Connection &c = *DM1->FDConnection;
    const qint64 total = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM processos")).toLongLong();
    c.Exec(QStringLiteral("ANALYZE TABLE processos, processos_itens, processos_historico"));
    c.Rollback();
    std::printf("fixture: %d clients, %d months, work items a client a month: %d; %lld work items in %.1fs\n", clientes,
                t.Meses, t.ProcessosPorClienteMes, total, geracao);
    std::fflush(stdout);

    IdOperadorLogado = QString::number(g->IdsOperadores[7]);
    TipoProcessoAtual = 0;
    auto *f = static_cast<TfrmManutencaoProcessos *>(
        MDI->CriaForm(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos"))));
    f->SetTipoManutencaoProcesso(tmpManutencao);
    f->Execute();

    static const char *const estados[] = {"Todos",     "Pendentes", "EmAberto", "Concluido",
                                          "Conferido", "Auditado",  "Encerrado"};
    Medida m;
    for (int e = 0; e < 7; ++e) {
        int linhas = 0, lidas = 0;
        f->cbStatus->SetItemIndex(e);
        f->cbFuncionarioChange(); // sets the period and the statement for this state
        const QString sql = DM1->zqProcessos->BoundSQL();
        const shellbench::Tempos tempos = shellbench::Alternar(
            3,
            [&] {
                f->cbFuncionarioChange();
                linhas = DM1->zqProcessos->RecordCount();
            },
            [&] { lidas = shellbench::LerTudo(sql); });
        const double razao = tempos.Nosso / tempos.Referencia;
        std::printf("%6d clients %-10s rows=%6d ours=%.3fs reference=%.3fs ratio=%.2f\n", clientes, estados[e], linhas,
                    tempos.Nosso, tempos.Referencia, razao);
        std::fflush(stdout);
        // The states that a fixture of this size leaves empty still compare equal.
        if (linhas != lidas)
            throw std::runtime_error(QStringLiteral("%1: the form lists %2 rows, the statement gives %3")
                                         .arg(QLatin1String(estados[e]))
                                         .arg(linhas)
                                         .arg(lidas)
                                         .toStdString());
        m.Nosso += tempos.Nosso;
        m.Referencia += tempos.Referencia;
        m.Pior = std::max(m.Pior, razao);
        if (tempos.Nosso > m.MaisLento) {
            m.MaisLento = tempos.Nosso;
            m.MaisLentoNome = QString::fromLatin1(estados[e]);
        }
    }
    shellbench::FecharForm();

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
    std::printf("%6d clients distribution ours=%.4fs reference=%.4fs\n", clientes, d.Nosso, d.Referencia);
    std::fflush(stdout);
    m.Distribuicao = d.Nosso / d.Referencia;
    g.reset();
    shellbench::Encerrar();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return shellbench::Resultados("process_maintenance", Medir, [](const Medida &m) {
        return shellbench::Linha{m.Nosso,
                                 m.Referencia,
                                 {{"worst_state_ratio", m.Pior}, {"distribution_ratio", m.Distribuicao}},
                                 QStringLiteral(" slowest=%1:%2s").arg(m.MaisLentoNome).arg(m.MaisLento, 0, 'f', 3)};
    });
}
