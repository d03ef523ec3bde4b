// What the office fixture seeds for the tax subsystem: holidays, a year of
// generated taxes, protocols holding only their client's taxes to pay, and
// histories that run from creation; the batch then finds the seeded months
// complete; installment plans with parcels that add up and their protocols.
#include "EscritorioComImpostos.h"
#include "UImpostos.h"

#include <gtest/gtest.h>

namespace
{

TEST(EscritorioImpostos, AnoDeImpostosEProtocolos)
{
    EscritorioComImpostos e(QStringLiteral("fximp"), 30);
    const std::unique_ptr<data::Connection> &c = e.Conexao;
    const fixture::Tamanho &t = e.Tamanho;
    fixture::GeradorEscritorio &g = e.Gerador;
    const auto n = [&](const QString &sql) { return c->Scalar(sql).toInt(); };
    EXPECT_GE(n(QStringLiteral("SELECT COUNT(*) FROM feriados WHERE tipo = 'N'")), 8);
    ASSERT_GT(n(QStringLiteral("SELECT COUNT(*) FROM impostos_por_pessoa")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(DISTINCT DATE_FORMAT(dtGeracao, '%Y%m')) FROM impostos_gerados")),
              t.Meses);
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE dtPagamento IS NOT NULL AND "
                               "idOperadorBaixa IS NOT NULL")),
              0);
    // Every protocol holds taxes of its own client with an occurrence to pay,
    // and its history starts at creation.
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM protocolos")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM impostosgerados_por_protocolo ipp JOIN protocolos p USING "
                               "(idProtocolo) JOIN impostos_gerados ig USING (idImpostoGerado) WHERE ig.idPessoa <> "
                               "p.idPessoa OR ig.ocorrencia = 'N'")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM protocolos p WHERE NOT EXISTS (SELECT 1 FROM "
                               "protocolos_historico h WHERE h.idProtocolo = p.idProtocolo AND h.tipo = 1)")),
              0);
    // The batch over the last seeded month adds nothing to what the fixture generated there.
    const QDate mes = g.MesReferencia.addMonths(-1);
    TImpostos lote(*c);
    lote.DtHrOperacao = QDateTime(mes.addMonths(1).addDays(4), QTime(9, 0));
    lote.Progresso = [](int, int) {};
    const int antes = n(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE competenciaInicio = '%1' AND "
                                       "competenciaFim = LAST_DAY('%1')")
                            .arg(mes.toString(Qt::ISODate)));
    lote.GerarImpostos();
    c->Commit();
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE competenciaInicio = '%1' AND "
                               "competenciaFim = LAST_DAY('%1')")
                    .arg(mes.toString(Qt::ISODate))),
              antes);

    // Installment plans: parcels adding up to each plan tax's amount, protocols
    // carrying only their client's parcels, each parcel on one protocol at most.
    g.Parcelamentos();
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos")), g.IdsParcelamentos.size());
    EXPECT_GE(g.IdsParcelamentos.size(), 4);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_impostos pi WHERE pi.valorParcelado <> (SELECT "
                               "SUM(valor) FROM parcelamentos_parcela pp WHERE pp.idParcelamentoImposto = "
                               "pi.idParcelamentoImposto) OR pi.qtdeParcelas <> (SELECT COUNT(*) FROM "
                               "parcelamentos_parcela pp WHERE pp.idParcelamentoImposto = pi.idParcelamentoImposto)")),
              0);
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE dtPagamento IS NOT NULL")), 0);
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia g JOIN protocolos_parcelamentos pr "
                               "USING (idProtocoloParcelamento) JOIN parcelamentos_parcela pp USING "
                               "(idParcelamentoParcela) JOIN parcelamentos_impostos pi USING (idParcelamentoImposto) "
                               "JOIN parcelamentos pa USING (idParcelamento) WHERE pa.idPessoa <> pr.idPessoa")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT idParcelamentoParcela FROM protocolos_parcelamentos_guia "
                               "GROUP BY idParcelamentoParcela HAVING COUNT(*) > 1) x")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos p WHERE NOT EXISTS (SELECT 1 FROM "
                               "protocolos_parcelamentos_historico h WHERE h.idProtocoloParcelamento = "
                               "p.idProtocoloParcelamento AND h.tipo = 1)")),
              0);
}

} // namespace
