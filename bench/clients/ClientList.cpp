// The client list over the office fixture's 10,000 clients: opened for an
// operator, then each of its five filters changed and a typed search, against
// the same statements read whole through the C API.
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UlstAuxiliar.h"
#include "UlstPessoas.h"

#include <QApplication>
#include <cstdio>

namespace
{

const TFormClass Lista = TFormClass::Of<TlstPessoas>(QStringLiteral("TlstPessoas"));
const QString Busca = QStringLiteral("SILVA");

// Every statement the list ran, for the reference.
QStringList comandos;
int linhas = 0;

void Filtrar(TlstPessoas *l, TComboBoxEx2 *c, int indice)
{
    c->SetItemIndex(indice);
    l->cbGruposChange();
    QApplication::processEvents();
    comandos << DM1->zqPessoas->SQLText();
    linhas += DM1->zqPessoas->RecordCount();
}

void Usar()
{
    comandos.clear();
    linhas = 0;
    auto *l = static_cast<TlstPessoas *>(MDI->CriaForm(Lista));
    QApplication::processEvents();
    comandos << DM1->zqPessoas->SQLText();
    linhas += DM1->zqPessoas->RecordCount();
    Filtrar(l, l->cbResponsavel, 0);
    Filtrar(l, l->cbGrupos, 1);
    Filtrar(l, l->cbStatus, 0);
    Filtrar(l, l->cbTipo, 2);
    Filtrar(l, l->cbGrauRisco, 2);
    TlstAuxiliar busca(l, DM1->FDConnection);
    busca.zrqAuxiliar->SetSQL(l->SQLBusca());
    busca.edtConsulta->setText(Busca);
    busca.Pesquisar(false, true);
    comandos << busca.MontarSQL(Busca, false, true).join(QLatin1Char('\n'));
    linhas += busca.zrqAuxiliar->RecordCount();
}

void Fechar()
{
    if (QWidget *f = MDI->FormCriado())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        fixture::GeradorEscritorio *gerador = nullptr;
        shellbench::Preparar(QStringLiteral("bench_client_list"), [&gerador](data::Connection &c) {
            fixture::Tamanho t;
            t.Clientes = shellbench::Clientes;
            t.Operadores = 40;
            t.Setores = 6;
            gerador = new fixture::GeradorEscritorio(c, t);
            const double s = bench::Medir([gerador] {
                gerador->Operadores();
                gerador->Clientes();
            });
            std::printf("fixture: %d clients seeded in %.2fs\n", t.Clientes, s);
        });
        IdOperadorLogado = QString::number(gerador->IdsOperadores.first());
        Usar(); // warm-up
        Fechar();
        const QStringList referencia = comandos;
        const int esperadas = linhas;
        int lidas = 0;
        auto ler = [&] {
            lidas = 0;
            for (const QString &sql : referencia)
                lidas += shellbench::LerTudo(sql);
        };
        const shellbench::Tempos t = shellbench::Alternar(5, Usar, ler, Fechar);
        if (linhas != esperadas || lidas != esperadas)
            throw std::runtime_error("the list and the reference did not read the same rows");
        std::printf("rows over the %lld statements: %d\n", static_cast<long long>(referencia.size()), esperadas);
        delete gerador;
        shellbench::Encerrar();
        std::printf("target: ratio at most 1.5: %s\n", t.Nosso <= 1.5 * t.Referencia ? "met" : "NOT met");
        bench::Resultado("client_list", t.Nosso, t.Referencia,
                         QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "client_list: %s\n", e.what());
        return 1;
    }
    return 0;
}
