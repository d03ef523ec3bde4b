// The tax status grid over the office fixture (1,000, 10,000 and 100,000
// clients, 40 taxes, a year of generated taxes, protocols and histories; the
// largest office only the months up to the one the grid shows): the read of every cell, the
// decoding and the table fill timed apart, against one raw query reading the
// same month's generated rows; memory stated per 100,000 cells.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "MemTable.h"
#include "ufrmSituacaoImpostos.h"

#include <QApplication>
#include <QCryptographicHash>
#include <cstdio>
#include <malloc.h>

namespace
{

constexpr int Tamanhos[] = {1000, 10000, 100000};
constexpr int Alvo = 10000;
// An office with a long catalogue: forty taxes, each a column of the grid.
constexpr int Impostos = 40;

// Bytes the allocator has handed out and not taken back: freed memory kept
// by the allocator would hide a table from the resident size.
qint64 EmUso()
{
    return qint64(mallinfo2().uordblks);
}

struct Medida {
    double Nosso = 0, Referencia = 0, Consulta = 0;
    QString Extra;
};

Medida Medir(int Clientes)
{
    const QString banco = QStringLiteral("bench_tax_grid");
    {
        fixture::Tamanho tamanho;
        tamanho.Clientes = Clientes;
        tamanho.Impostos = Impostos;
        tamanho.Meses = Clientes >= 100000 ? 2 : 12;
        bench::Escritorio e(banco, tamanho);
        data::Connection &c = e.Conexao;
        fixture::GeradorEscritorio &g = e.Gerador;
        g.Regimes();
        g.Impostos();
        // The month before the reference one: generated, delivered and paid in part.
        TFiltroSituacao f;
        f.Competencia = g.MesReferencia.addMonths(-1);
        f.SemContrato = true;
        QStringList nomes;
        for (const QVariantList &l :
             c.Query(
                  QStringLiteral("SELECT idImposto, nome, IFNULL(intervaloCompetencia, 0) FROM impostos ORDER BY nome"))
                 .Data) {
            f.Impostos << l[0].toInt();
            f.Intervalos << l[2].toInt();
            nomes << l[1].toString();
        }
        const QDate inicio(f.Competencia.year(), f.Competencia.month(), 1);
        // The month's rows with their clients' names, in the grid's order.
        const QString referencia =
            QStringLiteral("SELECT p.idPessoa, p.razaoSocial, ig.idImposto, ig.valor, ig.vPago, ig.codAcervo, "
                           "ig.dtGeracao, ig.dtPagamento FROM impostos_gerados ig JOIN pessoas p ON p.idPessoa = "
                           "ig.idPessoa WHERE ig.competenciaFim BETWEEN '%1' AND '%2' AND p.tpCliente = 'S' ORDER BY "
                           "p.razaoSocial")
                .arg(inicio.toString(QStringLiteral("yyyy-MM-dd")),
                     inicio.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        const int gerados = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados")).toInt();
        std::printf("fixture: %d clients, %lld taxes, %d generated rows in the year\n", Clientes,
                    qlonglong(f.Impostos.size()), gerados);

        data::Rows linhas;
        const double tConsulta = bench::Mediana(3, [&] { linhas = LerSituacao(f, c); });
        c.Commit();
        const double tReferencia = bench::Mediana(3, [&] { (void)c.Query(referencia); });
        c.Commit();
        // The decoding the fill does: each generated tax's cell, and the
        // empty cell once for all the taxes a client has no row of.
        const QString vazia = QString::fromLatin1(CelulaVazia);
        const double tDecodificar = bench::Mediana(3, [&] {
            for (const QVariantList &l : linhas.Data)
                if (!l[2].isNull()) {
                    TImposto i;
                    GetSituacao(l[3].toString(), i, inicio);
                    (void)TextoCelula(i, 0);
                }
            TImposto i;
            GetSituacao(vazia, i, inicio);
            (void)TextoCelula(i, 0);
        });
        // Memory: what one filled table holds, measured on its first fill.
        std::array<int, QtdSituacoes> contagem{};
        qint64 memoria = 0;
        {
            const qint64 antes = EmUso();
            data::MemTable primeira;
            contagem = PreencherSituacao(primeira, linhas, f.Impostos, nomes, false, 0, inicio);
            memoria = EmUso() - antes;
        }
        data::MemTable tabela;
        const double tPreencher = bench::Mediana(
            3, [&] { contagem = PreencherSituacao(tabela, linhas, f.Impostos, nomes, false, 0, inicio); });
        const double tPreenchimento = std::max(0.0, tPreencher - tDecodificar);
        const double nosso = tConsulta + tPreencher;
        // What the grid holds, shown and hidden fields of every row: equal
        // sums mean the grid did not change.
        QCryptographicHash soma(QCryptographicHash::Sha1);
        int linhasGrade = 0;
        for (tabela.First(); !tabela.Eof(); tabela.Next(), ++linhasGrade)
            for (int k = 0; k < tabela.FieldCount(); ++k)
                soma.addData(tabela.FieldAt(k)->AsString().toUtf8().append('\t'));
        const qint64 celulas = qint64(linhasGrade) * f.Impostos.size();
        std::printf("grid rows %d, cells %lld, checksum %s\n", linhasGrade, celulas,
                    soma.result().toHex().left(16).constData());
        std::printf("query %.3fs, decoding %.3fs, table fill %.3fs, all %.3fs (target 1s); reference query %.3fs\n",
                    tConsulta, tDecodificar, tPreenchimento, nosso, tReferencia);
        QStringList porSituacao;
        for (int s = 0; s < QtdSituacoes; ++s)
            porSituacao << QStringLiteral("%1=%2")
                               .arg(QString::fromLatin1(CoresSituacao[size_t(s)].Painel))
                               .arg(contagem[size_t(s)]);
        std::printf("counters: %s\n", qPrintable(porSituacao.join(' ')));
        const double porCemMil = celulas > 0 ? double(memoria) / double(celulas) * 100000.0 / (1024.0 * 1024.0) : 0;
        c.Disconnect();
        e.Apagar();
        std::printf("tax_grid %6d clients: ours %.3fs reference %.3fs ratio %.2f\n", Clientes, nosso, tReferencia,
                    nosso / tReferencia);
        std::fflush(stdout);
        Medida m;
        m.Nosso = nosso;
        m.Referencia = tReferencia;
        m.Consulta = tConsulta;
        m.Extra = QStringLiteral("query=%1s decoding=%2s fill=%3s table_per_100k_cells=%4MB")
                      .arg(tConsulta, 0, 'f', 3)
                      .arg(tDecodificar, 0, 'f', 3)
                      .arg(tPreenchimento, 0, 'f', 3)
                      .arg(porCemMil, 0, 'f', 1);
        return m;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        Medida alvo;
        QString extra;
        for (const int n : Tamanhos) {
            const Medida m = Medir(n);
            extra += QStringLiteral(" ratio_%1=%2 query_%1=%3s")
                         .arg(n)
                         .arg(m.Nosso / m.Referencia, 0, 'f', 2)
                         .arg(m.Consulta, 0, 'f', 3);
            if (n == Alvo)
                alvo = m;
        }
        bench::Resultado("tax_grid", alvo.Nosso, alvo.Referencia,
                         QStringLiteral("clients=%1 ").arg(Alvo) + alvo.Extra + extra +
                             QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tax_grid: %s\n", e.what());
        return 1;
    }
    return 0;
}
