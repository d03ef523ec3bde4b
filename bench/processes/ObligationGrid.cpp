// The obligation status grid over the office fixture (1,000, 10,000 and
// 100,000 clients, twenty obligation templates each, the month generated and
// worked in part): the one statement of every cell with the decoding and the
// table fill, against one raw query reading the same month's work items. Ours
// must give a row of every client with a cell of every template, and the
// reference read every work item of the month and every client's template.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "MemTable.h"
#include "ShellBench.h"
#include "UProcessos.h"
#include "ufrmSituacaoObrigacoes.h"

#include <QApplication>
#include <cstdio>

namespace o = ufrmSituacaoObrigacoes;

namespace
{

constexpr int Modelos = 20;

struct Medida {
    double Nosso = 0, Referencia = 0;
};

// The whole measure at one size, on an office of its own; throws when a side
// reads other rows than it should.
Medida Medir(int clientes)
{
    bench::Escritorio e(QStringLiteral("bench_obligation_grid"), clientes);
    data::Connection &c = e.Conexao;
    fixture::GeradorEscritorio &g = e.Gerador;
    g.ObrigacoesDeTodos(Modelos);
    // The reference month generated, then read, concluded, verified,
    // audited and closed in part.
    TProcessos p(c);
    p.Operador = g.IdsOperadores.value(0, 1);
    p.DtHrOperacao = QDateTime(g.MesReferencia, QTime(9, 0));
    p.Progresso = [](int, int) {};
    p.GerarProcessos();
    const QString op = QString::number(p.Operador);
    c.Exec("INSERT INTO processos_historico (idProcesso, idOperador, status) SELECT idProcesso, " + op +
           ", 2 FROM processos WHERE idProcesso % 3 <> 0");
    c.Exec("UPDATE processos_itens SET conclusao = NOW() WHERE idProcesso % 5 < 3");
    c.Exec("INSERT INTO processos_historico (idProcesso, idOperador, status) SELECT idProcesso, " + op +
           ", 4 FROM processos WHERE idProcesso % 5 < 3");
    for (const auto &[status, resto] : {std::pair{5, 2}, std::pair{6, 3}, std::pair{3, 4}})
        c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) SELECT "
                              "idProcesso, %1, %2 FROM processos WHERE idProcesso % 7 >= %3")
                   .arg(op)
                   .arg(status)
                   .arg(resto));
    c.Commit();

    o::TFiltroObrigacoes f;
    f.Competencia = g.MesReferencia;
    for (const QVariantList &l :
         c.Query(QStringLiteral("SELECT idProcessoBase, descricao, IFNULL(idSetor, 0), "
                                "IFNULL(idOperador, 0), intervaloCompetencia FROM processos_base WHERE "
                                "tipoProcesso = 2 AND intervaloCompetencia <> 0 ORDER BY "
                                "descricao"))
             .Data)
        f.Modelos << o::TModeloColuna{l[0].toInt(), l[1].toString(), l[2].toInt(), l[3].toInt(), l[4].toInt()};
    const QString sql = o::SQLSituacao(f);
    const QString mes = g.MesReferencia.toString(QStringLiteral("MM/yy"));
    // The same month read raw: its work items with their latest status,
    // and the clients' templates.
    const QString referencia =
        QStringLiteral("SELECT p.idPessoa, p.razaoSocial, i.idProcessoBase, i.dtPrazo, i.conclusao, "
                       "(SELECT h.status FROM processos_historico h WHERE h.idProcesso = i.idProcesso AND "
                       "h.status <> 4 ORDER BY h.idProcessoHistorico DESC LIMIT 1) FROM pessoas p LEFT JOIN "
                       "processos pr ON pr.idCliente = p.idPessoa AND pr.tipoProcesso = 2 AND RIGHT(pr.descricao, "
                       "5) = '%1' LEFT JOIN processos_itens i ON i.idProcesso = pr.idProcesso WHERE p.tpCliente = "
                       "'S' AND p.tipo IN ('J', 'C') UNION ALL SELECT op.idPessoa, NULL, op.idProcessoBase, NULL, "
                       "NULL, NULL FROM obrigacoes_por_pessoa op JOIN pessoas p ON p.idPessoa = op.idPessoa WHERE "
                       "p.tpCliente = 'S' AND p.tipo IN ('J', 'C') ORDER BY 2")
            .arg(mes);
    std::printf("fixture: %d clients, %lld templates, %d work items in the month\n", clientes,
                qlonglong(f.Modelos.size()), p.ProcessosGerados);
    std::fflush(stdout);
    // What each side must read: a row of every client of the grid's kinds,
    // and for the reference every work item of the month (or the client
    // alone, without one) and every template of those clients.
    const QString doGrid = QStringLiteral("p.tpCliente = 'S' AND p.tipo IN ('J', 'C')");
    const qint64 clientesDoGrid =
        c.Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas p WHERE ") + doGrid).toLongLong();
    const qint64 linhasDaReferencia =
        c.Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pessoas p LEFT JOIN processos pr ON pr.idCliente = "
                                "p.idPessoa AND pr.tipoProcesso = 2 AND RIGHT(pr.descricao, 5) = '%1' LEFT JOIN "
                                "processos_itens i ON i.idProcesso = pr.idProcesso WHERE %2) + (SELECT COUNT(*) "
                                "FROM obrigacoes_por_pessoa op JOIN pessoas p ON p.idPessoa = op.idPessoa WHERE "
                                "%2)")
                     .arg(mes, doGrid))
            .toLongLong();
    c.Commit();

    data::Rows linhas;
    data::MemTable tabela;
    std::array<int, o::QtdSituacoes> contagem{};
    double tConsulta = 0;
    const double tNosso = bench::Mediana(3, [&] {
        tConsulta = bench::Medir([&] { linhas = c.Query(sql); });
        contagem = o::PreencherSituacao(tabela, linhas, f.Modelos, false, f.Competencia, QDate::currentDate());
    });
    c.Commit();
    qint64 lidas = 0;
    const double tReferencia = bench::Mediana(3, [&] { lidas = c.Query(referencia).Data.size(); });
    c.Commit();
    std::printf("cells:");
    for (int s = 0; s < o::QtdSituacoes; ++s)
        std::printf(" %s=%d", o::CoresSituacao[size_t(s)].Filtro, contagem[size_t(s)]);
    std::printf("\n%6d clients, grid: %lld rows, ours %.3fs (statement %.3fs; target under 1s at 10,000) "
                "reference %.3fs (%lld rows) ratio %.2f (target 2)\n",
                clientes, qlonglong(linhas.Data.size()), tNosso, tConsulta, tReferencia, qlonglong(lidas),
                tNosso / tReferencia);
    std::fflush(stdout);
    qint64 celulas = 0;
    for (const int n : contagem)
        celulas += n;
    if (linhas.Data.size() != clientesDoGrid || tabela.RecordCount() != clientesDoGrid ||
        celulas != clientesDoGrid * f.Modelos.size() || lidas != linhasDaReferencia || p.ProcessosGerados == 0)
        throw std::runtime_error(QStringLiteral("rows differ: ours %1 rows with %2 cells (expected %3 by %4), "
                                                "reference %5 rows (expected %6)")
                                     .arg(linhas.Data.size())
                                     .arg(celulas)
                                     .arg(clientesDoGrid)
                                     .arg(f.Modelos.size())
                                     .arg(lidas)
                                     .arg(linhasDaReferencia)
                                     .toStdString());
    c.Disconnect();
    e.Apagar();
    return {tNosso, tReferencia};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return shellbench::Resultados("obligation_grid", Medir, [](const Medida &m) {
        return shellbench::Linha{m.Nosso, m.Referencia, {}, {}};
    });
}
