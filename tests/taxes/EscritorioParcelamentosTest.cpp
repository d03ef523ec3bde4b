// What the office fixture seeds for the installment plans: parcels adding up
// to each plan tax's amount, protocols carrying only their client's parcels,
// each parcel on one protocol at most, histories that start at "Emitido".
#include "Connection.h"
#include "GeradorEscritorio.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace
{

// Seeds a database of its own with operators, clients and regimes, then installment plans without
// the generated taxes, and checks the result with SQL counts. Most checks count rows that break a
// rule, so they expect zero.
TEST(EscritorioParcelamentos, PlanosParcelasEProtocolos)
{
    // Declared before the connection, so it is destroyed after it.
    testsupport::TestDatabase banco(QStringLiteral("fxparc"));
    auto c = std::make_unique<data::Connection>();
    // The connection needs its settings before the schema is created and it connects.
    banco.Configure(*c);
    fixture::CriarEsquema(*c);
    c->Connect();
    fixture::Tamanho t;
    t.Clientes = 30;
    fixture::GeradorEscritorio g(*c, t);
    g.Operadores();
    g.Clientes();
    g.Regimes();
    g.Parcelamentos();
    const auto n = [&](const QString &sql) { return c->Scalar(sql).toInt(); };
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos")), g.IdsParcelamentos.size());
    EXPECT_GE(g.IdsParcelamentos.size(), 4);
    // Amounts must match exactly: 100.00 split into three parcels of 33.33 sums to 99.99 and is
    // counted. With no parcels SUM is NULL, and the quantity test catches the row: 3 <> 0.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_impostos pi WHERE pi.valorParcelado <> (SELECT "
                               "SUM(valor) FROM parcelamentos_parcela pp WHERE pp.idParcelamentoImposto = "
                               "pi.idParcelamentoImposto) OR pi.qtdeParcelas <> (SELECT COUNT(*) FROM "
                               "parcelamentos_parcela pp WHERE pp.idParcelamentoImposto = pi.idParcelamentoImposto)")),
              0);
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE dtPagamento IS NOT NULL")), 0);
    // Without this, the zero counts below would also pass on empty tables.
    EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos")), 0);
    // A parcel has no client here; its owner is reached through the plan tax and the plan.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_guia g JOIN protocolos_parcelamentos pr "
                               "USING (idProtocoloParcelamento) JOIN parcelamentos_parcela pp USING "
                               "(idParcelamentoParcela) JOIN parcelamentos_impostos pi USING (idParcelamentoImposto) "
                               "JOIN parcelamentos pa USING (idParcelamento) WHERE pa.idPessoa <> pr.idPessoa")),
              0);
    // A parcel listed twice forms one group of 2, so the outer count becomes 1.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT idParcelamentoParcela FROM protocolos_parcelamentos_guia "
                               "GROUP BY idParcelamentoParcela HAVING COUNT(*) > 1) x")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos p WHERE NOT EXISTS (SELECT 1 FROM "
                               "protocolos_parcelamentos_historico h WHERE h.idProtocoloParcelamento = "
                               "p.idProtocoloParcelamento AND h.tipo = 1)")),
              0);
}

} // namespace
