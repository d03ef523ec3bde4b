// A base list form over 1,000, 10,000 and 100,000 clients opened, shown and
// scrolled to its last row (offscreen), against the same query read whole
// through the C API; the difference at each size is the form's own cost.
// Each side runs some 400 times in turns and counts by its fastest tenth, so
// that one run's ratio is the next one's.
#include "Bench.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UlstBase.h"

#include <QApplication>
#include <cstdio>

namespace
{

class TlstClientesBench : public TlstBase
{
public:
    TlstClientesBench()
    {
        setWindowTitle(QStringLiteral("Clientes"));
        cxGrid1DBTableView1->SetDataSource(DM1->dsPessoas);
    }
    void FormShow() override
    {
        DM1->zqPessoas->Open();
        TlstBase::FormShow();
    }
};

const TFormClass Lista = TFormClass::Of<TlstClientesBench>(QStringLiteral("TlstClientesBench"));

int linhas = 0;

void Abrir()
{
    auto *f = static_cast<TlstClientesBench *>(MDI->CriaForm(Lista));
    DM1->zqPessoas->Last();
    // The window is laid out and painted, the grid at its last row.
    QApplication::processEvents();
    linhas = f->cxGrid1DBTableView1->model()->rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        shellbench::Preparar(QStringLiteral("bench_list_form"));
        const QString sql = DM1->zqPessoas->SQLText();
        double nosso = 0, referencia = 0;
        for (const int n : shellbench::Tamanhos) {
            shellbench::Crescer(n);
            int lidas = 0;
            auto ler = [&] { lidas = shellbench::LerTudo(sql); };
            Abrir(); // warm-up
            shellbench::FecharForm();
            ler();
            const shellbench::Tempos t =
                shellbench::AlternarMelhores(n >= 100000 ? 41 : 401, Abrir, ler, shellbench::FecharForm);
            if (linhas != n || lidas != n)
                throw std::runtime_error("the list or the reference did not hold every client");
            shellbench::Imprimir("list_form", n, t);
            if (n == shellbench::TamanhoAlvo) {
                nosso = t.Nosso;
                referencia = t.Referencia;
            }
        }
        shellbench::Encerrar();
        std::printf("target: ratio at most 1.5: %s\n", nosso <= 1.5 * referencia ? "met" : "NOT met");
        bench::Resultado("list_form", nosso, referencia, QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "list_form: %s\n", e.what());
        return 1;
    }
    return 0;
}
