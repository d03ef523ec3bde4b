// The telephone book (one band per client) and the articles of association
// (each company with its partners, read in one statement) printed to PDF over
// 1,000, 10,000 and 100,000 clients, each timed from its statement to the
// closed file; against a plain QPdfWriter/QPainter loop that runs the same
// statements and draws the same texts (the page header with "Página n" and
// "de N", the column titles, every field and label of a row) into the same
// number of pages, counting the pages first as the engine does. The memory
// figures are what the print adds once the report's rows are in memory: the
// engine keeps one page at a time, so they do not grow with the pages.
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Exportar.h"
#include "FolhaPdf.h"
#include "Query.h"
#include "RowSet.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UDetalheRelatorio.h"
#include "UGlobais.h"
#include "UrptCabecalho.h"
#include "UrptClientesTelefone.h"
#include "UrptContraSocialNIRC.h"
#include "Visualizar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace
{

// Times two client report forms against plain drawing loops and fails the run if pages or rows
// differ. For each registry size, main makes a form and passes it to Imprimir and then Referencia,
// and each returns its figures in a Medida. Referencia takes its statement and captions from the
// form, so Imprimir has to prepare the form first. It picks the plain report that matches the
// form's class, and that report draws its bands through the shared base.
struct Medida {
    double Segundos = 0;
    long AcrescimoMB = 0;
    int Paginas = 0, Linhas = 0;
};

// From the statement to the closed file, as the print button does it.
Medida Imprimir(TrptFiltroClientes &f, const QString &arquivo)
{
    f.cbStatus->SetItemIndex(0);
    Medida m;
    long antes = 0;
    m.Segundos = bench::Medir([&] {
        f.zqMestre->Close();
        f.MontarConsulta();
        f.zqMestre->Open();
        // Read between opening and writing, so the rows of zqMestre are already in the base that
        // AcrescimoMB is measured from.
        antes = bench::PicoMemoriaMB();
        f.QuickRepBeforePrint();
        // The exporter refers to this call's file name, so it is taken out again below before the
        // function returns.
        rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, arquivo); });
        f.Visualizar(&f);
        rpt::SetVisualizador({});
    });
    m.AcrescimoMB = bench::PicoMemoriaMB() - antes;
    m.Paginas = f.QuickRep.PageCount();
    m.Linhas = f.zqMestre->RecordCount();
    return m;
}

// What both plain reports share: the rows' texts in Arial 8 (the book is portrait, the articles landscape).
class Plana : public bench::RelatorioPlano
{
public:
    Plana(bool paisagem, const QString &titulo, const QString &filtro)
        : RelatorioPlano(paisagem, LinhasEmpresa(Empresa), titulo, filtro)
    {
    }

protected:
    // Draws one line of text at x and y counted from the current band's corner. The 4.5 mm height
    // is that of a whole row band, so row texts are placed at y 0.
    void Txt(double x, double y, double w, const QString &t, bool negrito = false)
    {
        Folha().Texto(X + x, Y() + y, w, 4.5, t, negrito ? m_negrito : m_normal);
    }

private:
    const QFont m_normal{QStringLiteral("Arial"), 8};
    const QFont m_negrito{QStringLiteral("Arial"), 8, QFont::Bold};
};

// Holds a reference to the rows, not a copy, so the row set has to outlive the report.
class Telefones : public Plana
{
public:
    Telefones(const data::RowSet &r, const QString &titulo, const QString &filtro)
        : Plana(false, titulo, filtro), m_r(r)
    {
        // Column positions are looked up once here and then used by number in Corpo, so this order
        // and the numbers there must change together.
        for (const char *c : {"Codigo", "razaoSocial", "tel", "tel2", "cel"})
            m_c << r.ColumnIndex(QLatin1String(c));
    }

private:
    void Colunas() override
    {
        Fixa(6, [this] {
            // The x values repeat those of the fields in Corpo (0, 22, 115, 140, 165), which keeps
            // each title over its column. The dash at 17 has no title.
            const QList<std::pair<double, QString>> t = {{0, QStringLiteral("Cód. Cliente")},
                                                         {22, QStringLiteral("Razão Social")},
                                                         {115, QStringLiteral("Fone 1")},
                                                         {140, QStringLiteral("Fone 2")},
                                                         {165, QStringLiteral("Celular")}};
            for (const auto &[x, titulo] : t)
                Txt(x, 0.5, 25, titulo, true);
        });
    }
    void Corpo() override
    {
        for (int i = 0; i < m_r.Count(); ++i)
            Banda(4.5, [&] {
                Txt(0, 0, 17, Texto(m_r, i, m_c[0]));
                Txt(17, 0, 3, QStringLiteral("-"));
                Txt(22, 0, 92, Texto(m_r, i, m_c[1]));
                Txt(115, 0, 24, Texto(m_r, i, m_c[2]));
                Txt(140, 0, 24, Texto(m_r, i, m_c[3]));
                Txt(165, 0, 25, Texto(m_r, i, m_c[4]));
            });
    }

    const data::RowSet &m_r;
    QList<int> m_c;
};

class Socios : public Plana
{
public:
    // The companies, and their partners ordered by company.
    Socios(const data::RowSet &empresas, const data::RowSet &socios, const QString &titulo, const QString &filtro)
        : Plana(true, titulo, filtro), m_e(empresas), m_s(socios)
    {
        for (const char *c : {"idPessoa", "Codigo", "razaoSocial", "cpfCnpj", "nirc", "nircData", "capital"})
            m_ce << empresas.ColumnIndex(QLatin1String(c));
        for (const char *c : {"idEmpresa", "Codigo", "razaoSocial", "Status", "cpfCnpj", "dtNascimento", "vCapital",
                              "pCapital", "Administrador"})
            m_cs << socios.ColumnIndex(QLatin1String(c));
        // Records where each company's partners start and end, the end not included. Rows with
        // idEmpresa 5, 5, 9 give 5 the range 0 to 2 and 9 the range 2 to 3. The rows must come
        // grouped by company: if a company turned up again later, its second range would replace
        // the first.
        for (int i = 0; i < socios.Count();) {
            const QString chave = Texto(socios, i, m_cs[0]);
            int j = i + 1;
            while (j < socios.Count() && Texto(socios, j, m_cs[0]) == chave)
                ++j;
            m_indice.insert(chave, {i, j});
            i = j;
        }
    }

private:
    // Prints each company with its partners. One with two partners takes 6 + 5 + 2 * 4.5 + 4 = 24
    // mm, spread over separate bands.
    void Corpo() override
    {
        for (int i = 0; i < m_e.Count(); ++i) {
            Banda(6, [&] {
                Txt(0, 1, 18, QStringLiteral("EMPRESA:"), true);
                Txt(18, 1, 17, Texto(m_e, i, m_ce[1]), true);
                Txt(35, 1, 3, QStringLiteral("-"), true);
                Txt(38, 1, 90, Texto(m_e, i, m_ce[2]), true);
                Txt(130, 1, 11, QStringLiteral("CNPJ:"), true);
                Txt(141, 1, 30, Texto(m_e, i, m_ce[3]));
                Txt(173, 1, 10, QStringLiteral("NIRC:"), true);
                Txt(183, 1, 28, Texto(m_e, i, m_ce[4]));
                Txt(212, 1, 14, QStringLiteral("Dt Nirc:"), true);
                Txt(226, 1, 18, Data(m_e, i, m_ce[5]));
                Txt(245, 1, 13, QStringLiteral("Capital:"), true);
                Txt(258, 1, 19, Dinheiro(m_e, i, m_ce[6]));
            });
            Banda(5, [&] {
                const QList<std::pair<double, QString>> t = {
                    {5, QStringLiteral("Sócios")},         {110, QStringLiteral("Status")},
                    {130, QStringLiteral("CPF/CNPJ")},     {165, QStringLiteral("Dt. Nascimento")},
                    {195, QStringLiteral("Val. Capital")}, {225, QStringLiteral("% Capital")},
                    {245, QStringLiteral("Administrador")}};
                for (const auto &[x, titulo] : t)
                    Txt(x, 0.5, 32, titulo, true);
            });
            // The lookup compares idPessoa with idEmpresa as text. A company without partners gets
            // the empty range 0 to 0, so it still prints its heading and column titles but no
            // partner rows.
            const auto faixa = m_indice.value(Texto(m_e, i, m_ce[0]), {0, 0});
            for (int s = faixa.first; s < faixa.second; ++s)
                Banda(4.5, [&] {
                    Txt(5, 0, 17, Texto(m_s, s, m_cs[1]));
                    Txt(22, 0, 3, QStringLiteral("-"));
                    Txt(25, 0, 84, Texto(m_s, s, m_cs[2]));
                    Txt(110, 0, 19, Texto(m_s, s, m_cs[3]));
                    Txt(130, 0, 34, Texto(m_s, s, m_cs[4]));
                    Txt(165, 0, 28, Data(m_s, s, m_cs[5]));
                    Txt(195, 0, 28, Dinheiro(m_s, s, m_cs[6]));
                    Txt(225, 0, 18, Texto(m_s, s, m_cs[7]));
                    Txt(245, 0, 25, Texto(m_s, s, m_cs[8]));
                });
            // An empty band, there only for the 4 mm gap before the next company.
            Banda(4, [] {});
        }
    }

    const data::RowSet &m_e, &m_s;
    QList<int> m_ce, m_cs;
    QHash<QString, std::pair<int, int>> m_indice;
};

// The plain loop of the report: its statements run, the rows kept, the PDF written.
Medida Referencia(TrptFiltroClientes &f, const QString &arquivo)
{
    const QString sql = f.zqMestre->BoundSQL();
    const QString titulo = f.QRLTitulo->Caption, filtro = f.QRLabelFiltro->Caption;
    // Null for the telephone book, and this one test decides both the second statement and which
    // plain report is drawn.
    auto *socios = dynamic_cast<TrptContratoSocialNIRC *>(&f);
    const QString sqlSocios =
        socios ? socios->zqSocios->SQL.join(u'\n').arg(QStringLiteral("SELECT m.idPessoa FROM (%1) AS m").arg(sql))
               : QString();
    Medida m;
    m.Segundos = bench::Medir([&] {
        const data::RowSet linhas = shellbench::LerLinhas(sql);
        m.Linhas = linhas.Count();
        if (socios) {
            const data::RowSet s = shellbench::LerLinhas(sqlSocios);
            // The plain report is a temporary that ends with this statement, before the row sets
            // it refers to.
            m.Paginas = Socios(linhas, s, titulo, filtro).Escrever(arquivo);
        } else {
            m.Paginas = Telefones(linhas, titulo, filtro).Escrever(arquivo);
        }
    });
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    shellbench::Preparar(QStringLiteral("bench_client_reports"));
    QString extra;
    double nosso = 0, referencia = 0;
    bool certo = true;
    for (const int n : shellbench::Tamanhos) {
        // Grows the registry before the insert below, which skips companies that have partners
        // from a smaller size. Partner ids fall between 1 and 1000: company 100 gets 1 + 700 %
        // 1000 = 701 and 1 + 1300 % 1000 = 301.
        shellbench::Crescer(n);
        // companies have two partners among the registry's people
        DM1->FDConnection->Exec(QStringLiteral(
            "INSERT IGNORE INTO socios (idEmpresa, idSocio, vCapital, pCapital, administrador, respReceitaFederal, "
            "dtAdicao) SELECT p.idPessoa, 1 + (p.idPessoa * k.k) % 1000, 500, 50, IF(k.k = 7, '0', '1'), '1', "
            "'2020-01-01' FROM pessoas p JOIN (SELECT 7 AS k UNION SELECT 13) k WHERE p.tipo = 'J' AND NOT EXISTS "
            "(SELECT 1 FROM socios s WHERE s.idEmpresa = p.idPessoa)"));
        DM1->FDConnection->Commit();
        for (int r = 0; r < 2; ++r) {
            // Both forms derive from TrptFiltroClientes, so the same two functions measure either.
            // The form is destroyed at the end of each turn, before the shell is closed.
            std::unique_ptr<TrptFiltroClientes> f;
            if (r == 0)
                f = std::make_unique<TrptClienteTelefone>();
            else
                f = std::make_unique<TrptContratoSocialNIRC>();
            // Best of two, taken in turns, below the largest size.
            Medida m, ref;
            // Starts above any real time, so the first run always replaces it.
            m.Segundos = ref.Segundos = 1e9;
            for (int i = 0; i < (n >= 100000 ? 1 : 2); ++i) {
                const Medida a = Imprimir(*f, pasta.filePath(QStringLiteral("nosso.pdf")));
                // The whole record of the faster run is kept, so its memory, pages and rows belong
                // to the same run as its time.
                if (a.Segundos < m.Segundos)
                    m = a;
                const Medida b = Referencia(*f, pasta.filePath(QStringLiteral("ref.pdf")));
                if (b.Segundos < ref.Segundos)
                    ref = b;
            }
            // A mismatch is remembered rather than stopping the run, so the figures for all sizes
            // are still printed before the failure is reported.
            certo = certo && m.Paginas == ref.Paginas && m.Linhas == ref.Linhas;
            std::printf("client_reports %-22s %6d clients: %6d rows %5d pages ours %.2fs; reference %6d rows %5d "
                        "pages %.2fs; ratio %.2f, memory added while printing %ld MB\n",
                        qPrintable(f->windowTitle()), n, m.Linhas, m.Paginas, m.Segundos, ref.Linhas, ref.Paginas,
                        ref.Segundos, m.Segundos / ref.Segundos, m.AcrescimoMB);
            std::fflush(stdout);
            const char *nome = r == 0 ? "phones" : "partners";
            extra += QStringLiteral(" ratio_%1_%2=%3")
                         .arg(QLatin1String(nome))
                         .arg(n)
                         .arg(m.Segundos / ref.Segundos, 0, 'f', 2);
            if (n == 100000)
                extra += QStringLiteral(" added_rss_%1_%2=%3MB").arg(QLatin1String(nome)).arg(n).arg(m.AcrescimoMB);
            // The main figures of the result are those of the telephone book at the largest size;
            // the articles appear only among the extra ratios.
            if (n == 100000 && r == 0) {
                nosso = m.Segundos;
                referencia = ref.Segundos;
            }
        }
    }
    // Closed before the check, so a failed comparison goes through the same shutdown.
    shellbench::Encerrar();
    if (!certo) {
        std::fprintf(stderr, "client_reports: ours and the plain loop did not print the same rows on the same pages\n");
        return 1;
    }
    bench::Resultado(QStringLiteral("client_reports"), nosso, referencia,
                     QStringLiteral("clients=100000") + extra +
                         QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    return 0;
}
