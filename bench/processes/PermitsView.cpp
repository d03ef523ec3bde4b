// The permits status view over the office fixture's 10,000 clients with their
// six permits: the view's statement, its rows read into clients, the
// counters (pending items included) and the cells of one screen of the grid,
// against one raw query reading the same clients with their permit rows.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "ufrmAlvaras.h"

#include <QApplication>
#include <cstdio>

namespace
{

constexpr int Clientes = 10000;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_permits_view");
    try {
        bench::Escritorio e(banco, Clientes);
        data::Connection &c = e.Conexao;
        fixture::GeradorEscritorio &g = e.Gerador;
        g.Alvaras();
        std::printf("fixture: %d clients, %d permits, %d pending items\n", Clientes,
                    c.Scalar(QStringLiteral("SELECT COUNT(*) FROM alvaras")).toInt(),
                    c.Scalar(QStringLiteral("SELECT COUNT(*) FROM alvaras_pendencias")).toInt());

        // "Todos": every client and every kind, as the view opens after "Limpar" without its two defaults.
        TFiltroAlvaras f;
        const QString sql = SQLAlvaras(f, c);
        const QString referencia = QStringLiteral(
            "SELECT p.idPessoa, p.razaoSocial, p.cpfCnpj, p.idFuncionarioAlvara, p.im, p.areaAlvara, a.tipoAlvara, "
            "a.comunicado, a.status, a.tipoLicenca, a.dtProtocolo, a.dtEmissao, a.dtValidade, a.pedidoIsencao, "
            "a.dtProtocoloIsencao, a.statusIsencao, a.declaracaoInatividade, a.termoTRC FROM pessoas p LEFT JOIN "
            "alvaras a ON a.idPessoa = p.idPessoa WHERE p.tpCliente = 'S'");

        data::Rows linhas;
        const double tConsulta = bench::Mediana(3, [&] { linhas = c.Query(sql); });
        QList<TLinhaAlvaras> clientes;
        const double tLer = bench::Mediana(3, [&] { clientes = LerAlvaras(linhas); });
        c.Commit();
        const double tReferencia = bench::Mediana(3, [&] { (void)c.Query(referencia); });
        c.Commit();
        // What the grid shows: counting, and the texts of the rows a screen holds.
        TModeloAlvaras modelo;
        TContadoresAlvaras contagem;
        const double tPreencher = bench::Mediana(3, [&] {
            contagem = ContarAlvaras(clientes, -1, QDate::currentDate());
            modelo.Carregar(clientes, -1, QDate::currentDate());
            for (int l = 0; l < std::min(40, modelo.rowCount()); ++l)
                for (int c = 0; c < modelo.columnCount(); ++c)
                    (void)modelo.data(modelo.index(l, c));
        });
        const double nosso = tConsulta + tLer + tPreencher;
        std::printf("rows %lld, clients %lld; query %.3fs, reading %.3fs, counters and a screen of cells %.3fs; "
                    "reference %.3fs\n",
                    qlonglong(linhas.Data.size()), qlonglong(clientes.size()), tConsulta, tLer, tPreencher,
                    tReferencia);
        std::printf("counters: total=%d bombeiros sim=%d nao=%d isento=%d prefeitura sim=%d nao=%d\n",
                    contagem.Empresas, contagem.Sim[taBombeiro], contagem.Nao[taBombeiro], contagem.Isento[taBombeiro],
                    contagem.Sim[taPrefeitura], contagem.Nao[taPrefeitura]);
        c.Disconnect();
        e.Apagar();
        bench::Resultado("permits_view", nosso, tReferencia,
                         QStringLiteral("query=%1s reading=%2s grid=%3s peak_rss=%4MB")
                             .arg(tConsulta, 0, 'f', 3)
                             .arg(tLer, 0, 'f', 3)
                             .arg(tPreencher, 0, 'f', 3)
                             .arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "permits_view: %s\n", e.what());
        return 1;
    }
    return 0;
}
