// The obligation generation over the office fixture (1,000, 10,000 and
// 100,000 clients with eight obligation templates each): a fresh month and
// the re-run that finds everything generated, against set-based SQL writing
// the same rows, one template at a time over every client. Both sides must
// write the same work items, and the re-runs none.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "ShellBench.h"
#include "UProcessos.h"
#include "UString.h"

#include <QApplication>
#include <cstdio>

namespace
{

constexpr int Modelos = 8;

QString Quando(const QDateTime &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

// The same rows written the plain way: per template one INSERT ... SELECT of
// the work items of every due client, then their items and creation rows.
int Referencia(data::Connection &c, const QDateTime &d, int criador)
{
    int linhas = 0;
    const data::Rows modelos = c.Query(QStringLiteral(
        "SELECT idProcessoBase, praso, competencia, intervaloCompetencia, mesCompetencia, IFNULL(idOperador, 0), "
        "IFNULL(idSetor, 0) FROM processos_base WHERE tipoProcesso = 2 AND intervaloCompetencia > 0"));
    for (const QVariantList &m : modelos.Data) {
        const int id = m[0].toInt(), intervalo = m[3].toInt();
        if (intervalo == 12 && m[4].toInt() != d.date().month())
            continue;
        const TCompetenciaObrigacao comp = CompetenciaObrigacao(d.date(), m[2].toInt(), intervalo);
        const TJanelaObrigacao j = JanelaObrigacao(d.date(), intervalo);
        const quint64 n = c.Exec(
            QStringLiteral(
                "INSERT INTO processos (tipoProcesso, idCriador, idCliente, idProprietario, descricao) SELECT 2, %1, "
                "op.idPessoa, IFNULL(b.idOperador, (SELECT MIN(sp.idFuncionario) FROM setores_por_pessoa sp WHERE "
                "sp.idPessoa = op.idPessoa AND sp.idSetor = b.idSetor)) AS dono, %2 FROM obrigacoes_por_pessoa op "
                "JOIN processos_base b ON b.idProcessoBase = op.idProcessoBase JOIN pessoas p ON p.idPessoa = "
                "op.idPessoa WHERE op.idProcessoBase = %3 AND p.status IN ('E', 'A', 'I', 'S', 'P') AND p.tipo IN "
                "('J', 'C') AND NOT EXISTS (SELECT 1 FROM processos x JOIN processos_itens i ON i.idProcesso = "
                "x.idProcesso JOIN processos_historico h ON h.idProcesso = x.idProcesso WHERE x.idCliente = "
                "op.idPessoa AND x.tipoProcesso = 2 AND i.idProcessoBase = %3 AND h.status = 1 AND "
                "DATE(h.dtHrRegistro) BETWEEN '%4' AND '%5') HAVING dono IS NOT NULL")
                .arg(criador)
                .arg(c.Quote(comp.Descricao))
                .arg(id)
                .arg(j.Inicio.toString(Qt::ISODate), j.Fim.toString(Qt::ISODate)));
        if (n == 0)
            continue;
        const qint64 primeiro = qint64(c.LastInsertId());
        c.Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, "
                              "dtPrazo) SELECT x.idProcesso, 1, b.idProcessoBase, b.descricao, b.praso, %1 FROM "
                              "processos x JOIN processos_base b ON b.idProcessoBase = %2 WHERE x.idProcesso >= %3")
                   .arg(Quando(SomarDias(d, m[1].toInt(), true)))
                   .arg(id)
                   .arg(primeiro));
        c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, dtHrRegistro, status) SELECT "
                              "idProcesso, %1, %2, 1 FROM processos WHERE idProcesso >= %3")
                   .arg(criador)
                   .arg(Quando(d))
                   .arg(primeiro));
        linhas += int(n);
    }
    c.Commit();
    return linhas;
}

struct Medida {
    double Nosso = 1e9, Novo = 1e9, Ref = 1e9, RefNovo = 1e9;
};

// The whole measure at one size, on an office of its own; throws when a side
// writes other work items than the other.
Medida Medir(int clientes)
{
    Medida m;
    bench::Escritorio e(QStringLiteral("bench_obligation_generation"), clientes);
    data::Connection &c = e.Conexao;
    fixture::GeradorEscritorio &g = e.Gerador;
    g.ObrigacoesDeTodos(Modelos);
    std::printf("fixture: %d clients, %d client obligations\n", clientes,
                c.Scalar("SELECT COUNT(*) FROM obrigacoes_por_pessoa").toInt());
    const int criador = g.IdsOperadores.value(0, 1);
    const QDateTime d(g.MesReferencia, QTime(9, 0));
    const QString apagar = QStringLiteral("DELETE FROM processos");

    int gerados = 0, regerados = -1, referencia = 0, referenciaDeNovo = -1;
    const auto gerar = [&](const QDateTime &quando, int &contagem) {
        TProcessos p(c);
        p.Operador = criador;
        p.DtHrOperacao = quando;
        p.Progresso = [](int, int) {};
        p.GerarProcessos();
        c.Commit();
        contagem = p.ProcessosGerados;
    };
    double &tNosso = m.Nosso, &tNovo = m.Novo, &tRef = m.Ref, &tRefNovo = m.RefNovo;
    // Two rounds in the largest office, whose fresh month writes 330,000 work items a side.
    const int voltas = clientes >= 100000 ? 2 : 3;
    for (int i = 0; i < voltas; ++i) {
        c.Exec(apagar);
        c.Commit();
        tNosso = std::min(tNosso, bench::Medir([&] { gerar(d, gerados); }));
        tNovo = std::min(tNovo, bench::Medir([&] { gerar(d.addDays(9), regerados); }));
        c.Exec(apagar);
        c.Commit();
        tRef = std::min(tRef, bench::Medir([&] { referencia = Referencia(c, d, criador); }));
        tRefNovo = std::min(tRefNovo, bench::Medir([&] { referenciaDeNovo = Referencia(c, d.addDays(9), criador); }));
    }
    shellbench::ConferirGeracao(gerados, referencia, regerados, referenciaDeNovo);
    std::printf("%6d clients, fresh month: %d work items, ours %.3fs reference %.3fs ratio %.2f (target 2)\n", clientes,
                gerados, tNosso, tRef, tNosso / tRef);
    std::printf("%6d clients, re-run: ours %.3fs reference %.3fs ratio %.2f (target 1.5)\n", clientes, tNovo, tRefNovo,
                tNovo / tRefNovo);
    std::fflush(stdout);
    c.Disconnect();
    e.Apagar();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return shellbench::Resultados("obligation_generation", Medir, [](const Medida &m) {
        return shellbench::Linha{m.Nosso, m.Ref, {{"rerun_ratio", m.Novo / m.RefNovo}}, {}};
    });
}
