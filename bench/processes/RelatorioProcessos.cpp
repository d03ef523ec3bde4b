// The listing of work items to PDF over the office fixture's processes
// (1,000 clients, 12 months, 7 work items a client a month: some 100,000 item
// lines of processes), against the same statement read whole through the C
// API; and the memory the report adds while it writes, for one sector's
// quarter and for all of it: the pages go out one at a time, so the report's
// part does not grow with the pages (the dataset's part does, by its rows).
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "Exportar.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UrptProcessos.h"
#include "Visualizar.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace
{

struct Medida {
    int Linhas = 0, Paginas = 0;
    long Dados = 0, Relatorio = 0; // MB added by the rows and then by the writing
    double Segundos = 0, Abrir = 0;
};

// The peak resident memory since the last reset, in MB (VmHWM).
long Pico()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// Starts the peak again from what is resident now, so the fixture's own peak does not hide the report's.
void ZerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Opens the rows first, then writes the report, taking the peak memory after each.
Medida Imprimir(TrptProcessos *f, const QString &pdf)
{
    Medida m;
    ZerarPico();
    const long antes = Pico();
    m.Segundos = bench::Medir([&] {
        f->zqMestre->Close();
        f->zqMestre->SetSQLText(f->Sql());
        m.Abrir = bench::Medir([&] { f->zqMestre->Open(); });
        m.Linhas = f->zqMestre->RecordCount();
        m.Dados = Pico() - antes;
        f->QuickRepBeforePrint();
        rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
        f->Visualizar(f);
        rpt::SetVisualizador({});
        m.Paginas = f->QuickRep.PageCount();
    });
    m.Relatorio = Pico() - antes - m.Dados;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        fixture::GeradorEscritorio *g = nullptr;
        shellbench::Preparar(QStringLiteral("bench_process_report"), [&](data::Connection &c) {
            fixture::Tamanho t;
            t.Clientes = 1000;
            t.Operadores = 20;
            t.Setores = 4;
            t.Meses = 12;
            t.ProcessosPorClienteMes = 7;
            g = new fixture::GeradorEscritorio(c, t);
            g->Operadores();
            g->Clientes();
            g->Processos();
        });
        std::unique_ptr<fixture::GeradorEscritorio> dono(g);
        DM1->FDConnection->Exec(QStringLiteral("ANALYZE TABLE processos, processos_itens, processos_historico"));
        DM1->FDConnection->Rollback();
        TipoProcessoAtual = 0;
        auto *f =
            static_cast<TrptProcessos *>(MDI->CriaForm(TFormClass::Of<TrptProcessos>(QStringLiteral("TrptProcessos"))));
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("processos.pdf"));

        f->Filtros->CarregarSetores();
        f->Filtros->cbSetor->SetIndexByCode(g->IdsSetores[0], 0);
        const Medida quarto = Imprimir(f, pdf);
        f->Filtros->cbSetor->SetItemIndex(0);
        const Medida todo = Imprimir(f, pdf);
        const QString sql = f->Sql();
        const double referencia = bench::Mediana(1, [&] { shellbench::LerTudo(sql); });
        for (const auto &[nome, m] : {std::pair{"one sector", quarto}, std::pair{"all", todo}})
            std::printf("%-10s lines=%6d pages=%5d %.2fs (rows read in %.2fs) rows +%ldMB report +%ldMB\n", nome,
                        m.Linhas, m.Paginas, m.Segundos, m.Abrir, m.Dados, m.Relatorio);
        std::fflush(stdout);
        shellbench::FecharForm();
        shellbench::Encerrar();
        bench::Resultado(QStringLiteral("process_report"), todo.Segundos, referencia,
                         QStringLiteral("lines=%1 pages=%2 rows_rss=%3MB report_rss_quarter=%4MB report_rss_all=%5MB "
                                        "peak_rss=%6MB")
                             .arg(todo.Linhas)
                             .arg(todo.Paginas)
                             .arg(todo.Dados)
                             .arg(quarto.Relatorio)
                             .arg(todo.Relatorio)
                             .arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "process_report: %s\n", e.what());
        shellbench::Encerrar();
        return 1;
    }
    return 0;
}
