// A grouped report to PDF (two passes: page count, then the pages) of 1,000,
// 10,000 and 100,000 rows against the same rows written by QPdfWriter in one
// plain loop, and the memory the report adds while it writes (it keeps one page
// at a time). The last line gives the figures at 10,000 rows.
#include "Bench.h"

#include "Connection.h"
#include "Exportar.h"
#include "Query.h"
#include "Report.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// Fills a scratch database once, then prints the same open query in turn through the report engine
// and by a hand-paged loop, timing both. Relatorio and Referencia share no code, so a change to
// the columns or texts of one has to be made in the other by hand. Both leave the query's position
// moved, and main hands the same query to each of them several times over. The last step drops the
// database, after the queries that read it are gone.
const QString Banco = QStringLiteral("bench_report_pdf");

// Writes 100 blocks of 1,000 rows, each block in one INSERT, giving ids 1 to 100,000. Groups hold
// 100 rows each and are numbered with three digits, so ordering by grupo as text also gives id
// order. Row 1234, for example, falls in 'Grupo 012' with valor 3638.34: 1234 * 7 % 5000 is 3638
// and 1234 % 100 is 34.
void CriarDados()
{
    auto c = bench::Conectar(QString());
    // A run that ended early leaves the database behind, so it is dropped before being created
    // again.
    c->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Banco);
    c->Exec(QStringLiteral("CREATE DATABASE ") + Banco);
    c->Exec(QStringLiteral("CREATE TABLE %1.lancamentos (id INT PRIMARY KEY, grupo VARCHAR(30), "
                           "nome VARCHAR(60), valor DECIMAL(12,2))")
                .arg(Banco));
    for (int bloco = 0; bloco < 100; ++bloco) {
        QStringList linhas;
        for (int i = bloco * 1000 + 1; i <= (bloco + 1) * 1000; ++i)
            linhas << QStringLiteral("(%1, 'Grupo %2', 'Lançamento número %1', %3.%4)")
                          .arg(i)
                          .arg((i - 1) / 100, 3, 10, QLatin1Char('0'))
                          .arg(i * 7 % 5000)
                          .arg(i % 100, 2, 10, QLatin1Char('0'));
        c->Exec(QStringLiteral("INSERT INTO %1.lancamentos VALUES %2").arg(Banco, linhas.join(u',')));
    }
    c->Commit();
}

void Relatorio(data::Query &q, const QString &arquivo)
{
    using namespace rpt;
    Report r;
    r.SetDataSet(&q);
    Band *cab = r.AddBand(BandType::PageHeader, 12);
    cab->AddLabel(0, 0, 120, 8, QStringLiteral("Lançamentos por grupo"))->Font.setBold(true);
    cab->AddLabel(130, 0, 60, 8, QStringLiteral("Página [Page#] de [TotalPages#]"));
    Band *grupo = r.AddGroup(QStringLiteral("grupo"), 7, 7);
    grupo->AddField(0, 0, 100, 6, &q, QStringLiteral("grupo"))->Font.setBold(true);
    auto *total = grupo->Footer->Add<Total>(130, 0, 60, 6);
    total->DataSet = &q;
    total->FieldName = QStringLiteral("valor");
    total->Mask = QStringLiteral("R$ #,##0.00");
    Band *d = r.AddBand(BandType::Detail, 5);
    d->AddField(0, 0, 20, 5, &q, QStringLiteral("id"));
    d->AddField(22, 0, 80, 5, &q, QStringLiteral("nome"));
    d->AddField(105, 0, 40, 5, &q, QStringLiteral("grupo"));
    d->AddField(150, 0, 40, 5, &q, QStringLiteral("valor"), QStringLiteral("#,##0.00"))->Alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    Exportar(r, Formato::Pdf, arquivo);
}

// The same page in one loop: texts at the same places, a page break by hand.
void Referencia(data::Query &q, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    // With no margins the positions count from the sheet's edge, so the loop adds 10 mm to the x
    // of the report's fields: 22 there is 32 here.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    const double mm = pdf.logicalDpiX() / 25.4;
    QFont fonte(QStringLiteral("Arial"), 10);
    p.setFont(fonte);
    int pagina = 1;
    double y = 10;
    const auto cabecalho = [&] {
        p.drawText(QRectF(10 * mm, y * mm, 120 * mm, 8 * mm), Qt::AlignVCenter,
                   QStringLiteral("Lançamentos por grupo"));
        p.drawText(QRectF(140 * mm, y * mm, 60 * mm, 8 * mm), Qt::AlignVCenter,
                   QStringLiteral("Página %1").arg(pagina));
        y += 12;
    };
    cabecalho();
    QString grupo;
    // Rewinds first, as the query may stand anywhere after an earlier pass.
    for (q.First(); !q.Eof(); q.Next()) {
        // 12 mm is a group title (7) plus a row (5), so a title is not left alone at the foot of
        // the page. The first page starts its rows at 22, or 29 after the title; 50 rows end at
        // 279, and 279 + 12 passes 287, so the 51st opens page 2.
        if (y + 12 > 287) {
            pdf.newPage();
            ++pagina;
            y = 10;
            cabecalho();
        }
        // Relies on the rows coming ordered by grupo. The text is kept across page breaks, so a
        // group that continues on a new page gets no second title.
        if (q.FieldByName(QStringLiteral("grupo"))->AsString() != grupo) {
            grupo = q.FieldByName(QStringLiteral("grupo"))->AsString();
            p.drawText(QRectF(10 * mm, y * mm, 100 * mm, 6 * mm), Qt::AlignVCenter, grupo);
            y += 7;
        }
        p.drawText(QRectF(10 * mm, y * mm, 20 * mm, 5 * mm), Qt::AlignVCenter,
                   q.FieldByName(QStringLiteral("id"))->AsString());
        p.drawText(QRectF(32 * mm, y * mm, 80 * mm, 5 * mm), Qt::AlignVCenter,
                   q.FieldByName(QStringLiteral("nome"))->AsString());
        p.drawText(QRectF(115 * mm, y * mm, 40 * mm, 5 * mm), Qt::AlignVCenter, grupo);
        p.drawText(QRectF(160 * mm, y * mm, 40 * mm, 5 * mm), Qt::AlignRight | Qt::AlignVCenter,
                   q.FieldByName(QStringLiteral("valor"))->DisplayText());
        y += 5;
    }
    p.end();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CriarDados();
    auto c = bench::Conectar(Banco);
    QTemporaryDir dir;
    // The queries hold a bare pointer to the connection, so c has to outlive them.
    const auto consulta = [&c](int linhas) {
        auto q = std::make_unique<data::Query>();
        q->SetConnection(c.get());
        q->SetSQLText(QStringLiteral("SELECT * FROM lancamentos WHERE id <= %1 ORDER BY grupo, id").arg(linhas));
        q->Open();
        return q;
    };

    // memory the report adds, with a quarter of the pages and with all of them
    auto quarto = consulta(2500);
    const long antesQuarto = bench::PicoMemoriaMB();
    Relatorio(*quarto, dir.filePath(QStringLiteral("quarto.pdf")));
    const long cresceQuarto = bench::PicoMemoriaMB() - antesQuarto;
    quarto.reset();

    auto q = consulta(10000);
    const long antes = bench::PicoMemoriaMB();
    Relatorio(*q, dir.filePath(QStringLiteral("aquecimento.pdf")));
    const long cresce = bench::PicoMemoriaMB() - antes;

    double nosso = 0, referencia = 0;
    for (const int linhas : {1000, 10000, 100000}) {
        // The 10,000 rows already open are reused, and q is empty from then on. Opening stays
        // outside the timed calls, so the times cover only the pass over the rows and the writing.
        auto dados = linhas == 10000 ? std::move(q) : consulta(linhas);
        const int n = linhas >= 100000 ? 1 : 3;
        const double o = bench::Mediana(n, [&] { Relatorio(*dados, dir.filePath(QStringLiteral("nosso.pdf"))); });
        const double r = bench::Mediana(n, [&] { Referencia(*dados, dir.filePath(QStringLiteral("referencia.pdf"))); });
        std::printf("report_pdf %6d rows: ours %.3fs reference %.3fs ratio %.2f\n", linhas, o, r, o / r);
        std::fflush(stdout);
        if (linhas == 10000) {
            nosso = o;
            referencia = r;
        }
    }
    std::fprintf(stderr, "report_pdf: memory added while writing: %ld MB for 2,500 rows, %ld MB for 10,000 rows\n",
                 cresceQuarto, cresce);
    c->Exec(QStringLiteral("DROP DATABASE ") + Banco);
    bench::Resultado(QStringLiteral("report_pdf"), nosso, referencia,
                     QStringLiteral("peak_rss=%1MB added_rss_2500=%2MB added_rss_10000=%3MB")
                         .arg(bench::PicoMemoriaMB())
                         .arg(cresceQuarto)
                         .arg(cresce));
    return 0;
}
