// The monthly tax batch over the office fixture (1,000, 10,000 and 100,000
// clients, about ten taxes each): a fresh month and the idempotent re-run,
// against one set-based INSERT ... SELECT writing the same rows; then the
// delivery protocols of every client, against their set-based form. Both
// sides must write the same rows, and the re-runs none.
#include "Bench.h"
#include "Connection.h"
#include "Escritorio.h"
#include "GeradorEscritorio.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UImpostos.h"
#include "UProtocolos.h"

#include <QApplication>
#include <cstdio>

namespace
{

const QDate Mes(2026, 6, 1);

// The same rows as the batch, written the plain way: periods by CASE on the interval.
const char *const kReferencia =
    "INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim) "
    "SELECT ip.idPessoa, ip.idImposto, x.ini, LAST_DAY(x.fimBase) FROM impostos_por_pessoa ip "
    "JOIN impostos i ON i.idImposto = ip.idImposto JOIN pessoas p ON p.idPessoa = ip.idPessoa "
    "JOIN (SELECT iv, tp, ini, fimBase FROM ("
    "SELECT 0 iv, 0 tp, '2026-06-01' ini, '2026-06-01' fimBase UNION ALL SELECT 0, 1, '2026-06-01', '2026-06-01' "
    "UNION ALL SELECT 0, 2, '2026-06-01', '2026-06-01' UNION ALL SELECT 1, 1, '2026-05-01', '2026-05-01' "
    "UNION ALL SELECT 1, 2, '2026-06-01', '2026-06-01' UNION ALL SELECT 3, 1, '2026-01-01', '2026-03-01' "
    "UNION ALL SELECT 3, 2, '2026-04-01', '2026-06-01' UNION ALL SELECT 6, 1, '2025-07-01', '2025-12-01' "
    "UNION ALL SELECT 6, 2, '2026-01-01', '2026-06-01' UNION ALL SELECT 12, 1, '2025-01-01', '2025-12-01' "
    "UNION ALL SELECT 12, 2, '2026-01-01', '2026-12-01') t) x "
    "ON x.iv = IFNULL(i.intervaloCompetencia, 0) AND x.tp = IFNULL(i.tipoCompetencia, 0) "
    "WHERE p.status IN ('E', 'A', 'I', 'S', 'P') AND p.tipo IN ('J', 'C') AND NOT EXISTS (SELECT 1 FROM "
    "impostos_gerados g WHERE g.idPessoa = ip.idPessoa AND g.idImposto = ip.idImposto AND g.competenciaInicio = "
    "x.ini AND g.competenciaFim = LAST_DAY(x.fimBase))";

struct Medida {
    double Nosso = 1e9, Ref = 1e9, Novo = 1e9, RefNovo = 1e9, Prot = 1e9, ProtRef = 1e9;
};

// The whole measure at one size, on an office of its own; throws when a side
// writes other rows than the other.
Medida Medir(int clientes)
{
    Medida m;
    bench::Escritorio e(QStringLiteral("bench_tax_generation"), clientes);
    data::Connection &c = e.Conexao;
    fixture::GeradorEscritorio &g = e.Gerador;
    g.Regimes();
    const int impostos = c.Scalar("SELECT COUNT(*) FROM impostos_por_pessoa").toInt();
    std::printf("fixture: %d clients, %d client taxes\n", clientes, impostos);
    std::fflush(stdout);
    const QString apagar = QStringLiteral("DELETE FROM impostos_gerados");

    int gerados = 0, referencia = 0, regerados = -1, referenciaDeNovo = -1;
    const auto gerar = [&](int dia, int &contagem) {
        return [&c, dia, &contagem] {
            TImpostos b(c);
            b.DtHrOperacao = QDateTime(Mes.addDays(dia), QTime(9, 0));
            b.Progresso = [](int, int) {};
            b.GerarImpostos();
            c.Commit();
            contagem = b.ImpostosGerados;
        };
    };
    const auto nosso = gerar(14, gerados), deNovo = gerar(20, regerados);
    const auto referenciaEm = [&c](int &contagem) {
        return [&c, &contagem] {
            contagem = int(c.Exec(kReferencia));
            c.Commit();
        };
    };
    const auto ref = referenciaEm(referencia), refDeNovo = referenciaEm(referenciaDeNovo);
    // The largest office takes two rounds: a fresh month writes 400,000 rows a side.
    const int voltas = clientes >= 100000 ? 2 : 3;
    double &tNosso = m.Nosso, &tRef = m.Ref, &tNovo = m.Novo, &tRefNovo = m.RefNovo;
    for (int i = 0; i < voltas; ++i) {
        c.Exec(apagar);
        c.Commit();
        tNosso = std::min(tNosso, bench::Medir(nosso));
        // The re-run writes nothing and is short: several samples each,
        // so that the other builders' load weighs less on the figure.
        for (int j = 0; j < 3; ++j)
            tNovo = std::min(tNovo, bench::Medir(deNovo));
        c.Exec(apagar);
        c.Commit();
        tRef = std::min(tRef, bench::Medir(ref));
        for (int j = 0; j < 3; ++j)
            tRefNovo = std::min(tRefNovo, bench::Medir(refDeNovo));
    }
    shellbench::ConferirGeracao(gerados, referencia, regerados, referenciaDeNovo);
    std::printf("%6d clients, fresh month: %d rows, ours %.3fs reference %.3fs ratio %.2f (target 2)\n", clientes,
                gerados, tNosso, tRef, tNosso / tRef);
    std::printf("%6d clients, re-run: ours %.3fs reference %.3fs ratio %.2f (target 1.5)\n", clientes, tNovo, tRefNovo,
                tNovo / tRefNovo);

    // Protocols: every generated tax of every client, one protocol each;
    // one sector handles every tax, as the run takes the operator's sector.
    c.Exec("UPDATE impostos_gerados SET dtGeracao = '2026-06-15'");
    const int setor = c.Scalar("SELECT MIN(idSetor) FROM setores").toInt();
    c.Exec(QStringLiteral("UPDATE impostos SET idSetor = %1").arg(setor));
    c.Commit();
    IdSetorLogado = QString::number(setor);
    IdOperadorLogado = QString::number(g.IdsOperadores.value(0, 1));
    const QString limpar = QStringLiteral("DELETE FROM protocolos");
    const QString ligados = QStringLiteral("SELECT COUNT(*) FROM impostosgerados_por_protocolo");
    double &tProt = m.Prot, &tProtRef = m.ProtRef;
    int feitos = 0, feitosRef = 0, ligacoes = 0, ligacoesRef = 0;
    for (int i = 0; i < voltas; ++i) {
        c.Exec(limpar);
        c.Commit();
        tProt = std::min(tProt, bench::Medir([&] {
                             TProtocolos p(c);
                             p.Operador = IdOperadorLogado.toInt();
                             p.Competencia = Mes;
                             feitos = p.GerarProtocolos(false);
                             c.Commit();
                         }));
        ligacoes = c.Scalar(ligados).toInt();
        c.Exec(limpar);
        c.Commit();
        tProtRef = std::min(
            tProtRef, bench::Medir([&] {
                feitosRef = int(c.Exec(
                    QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel, competencia, tipo) SELECT "
                                   "idPessoa, %1, '2026-06-01', 'F' FROM impostos_gerados WHERE ocorrencia <> 'N' "
                                   "GROUP BY idPessoa")
                        .arg(IdOperadorLogado)));
                c.Exec("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) SELECT "
                       "p.idProtocolo, "
                       "ig.idImpostoGerado FROM protocolos p JOIN impostos_gerados ig ON ig.idPessoa = p.idPessoa "
                       "WHERE ig.ocorrencia <> 'N'");
                c.Exec("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, descricao) SELECT "
                       "idProtocolo, "
                       "idResponsavel, 1, '' FROM protocolos");
                c.Commit();
            }));
        ligacoesRef = c.Scalar(ligados).toInt();
    }
    if (feitos != feitosRef || ligacoes != ligacoesRef || feitos == 0)
        throw std::runtime_error(QStringLiteral("protocols differ: ours %1 with %2 taxes, reference %3 with %4")
                                     .arg(feitos)
                                     .arg(ligacoes)
                                     .arg(feitosRef)
                                     .arg(ligacoesRef)
                                     .toStdString());
    std::printf("%6d clients, protocols: %d, ours %.3fs reference %.3fs ratio %.2f (target 2)\n", clientes, feitos,
                tProt, tProtRef, tProt / tProtRef);
    std::fflush(stdout);
    c.Disconnect();
    e.Apagar();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return shellbench::Resultados("tax_generation", Medir, [](const Medida &m) {
        return shellbench::Linha{
            m.Nosso, m.Ref, {{"rerun_ratio", m.Novo / m.RefNovo}, {"protocol_ratio", m.Prot / m.ProtRef}}, {}};
    });
}
