// The telephone book (one band per client) and the articles of association
// (each company with its partners, read in one statement) printed to PDF
// over 25,000 and 100,000 clients, against the same rows read through the
// C API and written by QPdfWriter in one plain loop. The memory figures are
// what the print adds once the report's rows are in memory: the engine keeps
// one page at a time, so they do not grow with the number of pages.
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Exportar.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UrptClientesTelefone.h"
#include "UrptContraSocialNIRC.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace
{

struct Medida {
    double Segundos = 0;
    long AcrescimoMB = 0;
    int Paginas = 0;
};

Medida Imprimir(TrptFiltroClientes &f, const QString &arquivo)
{
    f.cbStatus->SetItemIndex(0);
    f.MontarConsulta();
    f.zqMestre->Open();
    f.QuickRepBeforePrint();
    const long antes = bench::PicoMemoriaMB();
    Medida m;
    m.Segundos = bench::Medir([&] { rpt::Exportar(f.QuickRep, rpt::Formato::Pdf, arquivo); });
    m.AcrescimoMB = bench::PicoMemoriaMB() - antes;
    m.Paginas = f.QuickRep.PageCount();
    return m;
}

// The master rows read whole and written one line each.
double Referencia(const QString &sql, const QString &arquivo)
{
    return bench::Medir([&] {
        data::Query q;
        q.SetConnection(DM1->FDConnection);
        q.SetSQLText(sql);
        q.Open();
        QPdfWriter pdf(arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("Arial"), 8));
        const double mm = pdf.logicalDpiX() / 25.4;
        double y = 40;
        for (q.First(); !q.Eof(); q.Next()) {
            if (y > 280) {
                pdf.newPage();
                y = 40;
            }
            p.drawText(QRectF(10 * mm, y * mm, 20 * mm, 4.5 * mm), Qt::AlignVCenter,
                       q.FieldByName(QStringLiteral("Codigo"))->AsString());
            p.drawText(QRectF(32 * mm, y * mm, 90 * mm, 4.5 * mm), Qt::AlignVCenter,
                       q.FieldByName(QStringLiteral("razaoSocial"))->AsString());
            y += 4.5;
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    shellbench::Preparar(QStringLiteral("bench_client_reports"));
    QString extra;
    double nosso = 0, referencia = 0;
    for (const int n : {25000, 100000}) {
        shellbench::Crescer(n);
        // companies have two partners among the registry's people
        DM1->FDConnection->Exec(QStringLiteral(
            "INSERT IGNORE INTO socios (idEmpresa, idSocio, vCapital, pCapital, administrador, respReceitaFederal, "
            "dtAdicao) SELECT p.idPessoa, 1 + (p.idPessoa * k.k) % 1000, 500, 50, IF(k.k = 7, '0', '1'), '1', "
            "'2020-01-01' FROM pessoas p JOIN (SELECT 7 AS k UNION SELECT 13) k WHERE p.tipo = 'J' AND NOT EXISTS "
            "(SELECT 1 FROM socios s WHERE s.idEmpresa = p.idPessoa)"));
        DM1->FDConnection->Commit();
        for (int r = 0; r < 2; ++r) {
            std::unique_ptr<TrptFiltroClientes> f;
            if (r == 0)
                f = std::make_unique<TrptClienteTelefone>();
            else
                f = std::make_unique<TrptContratoSocialNIRC>();
            const Medida m = Imprimir(*f, pasta.filePath(QStringLiteral("nosso.pdf")));
            const double ref = Referencia(f->zqMestre->BoundSQL(), pasta.filePath(QStringLiteral("ref.pdf")));
            const int linhas = f->zqMestre->RecordCount();
            std::printf("client_reports %-22s %6d clients: %6d rows %5d pages ours %.2fs reference %.2fs ratio "
                        "%.2f, memory added while printing %ld MB\n",
                        qPrintable(f->windowTitle()), n, linhas, m.Paginas, m.Segundos, ref, m.Segundos / ref,
                        m.AcrescimoMB);
            std::fflush(stdout);
            extra +=
                QStringLiteral(" added_rss_%1_%2=%3MB").arg(r == 0 ? "phones" : "partners").arg(n).arg(m.AcrescimoMB);
            if (n == 100000 && r == 0) {
                nosso = m.Segundos;
                referencia = ref;
            }
        }
    }
    shellbench::Encerrar();
    bench::Resultado(QStringLiteral("client_reports"), nosso, referencia,
                     QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()) + extra);
    return 0;
}
