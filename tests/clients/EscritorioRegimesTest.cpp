// What the office fixture seeds of regimes, taxes, obligations and the
// clients' sub-records: copies that agree with the regimes, as saving the
// regimes would have left them.
#include "EscritorioTeste.h"
#include "UCripto.h"
#include "UGetSerial.h"

#include <gtest/gtest.h>

namespace
{

TEST(EscritorioRegimes, TheClientsCopiesAreTheirRegimesSets)
{
    const auto &e = escritorioteste::Escritorio();
    ASSERT_EQ(e.IdsRegimes.size(), 9);
    ASSERT_FALSE(e.IdsImpostos.isEmpty());
    auto c = formteste::Conectar();
    const QString faixa = QStringLiteral(" BETWEEN %1 AND %2").arg(e.IdsClientes.first()).arg(e.IdsClientes.last());
    EXPECT_EQ(
        c->Scalar("SELECT GROUP_CONCAT(DISTINCT tipo ORDER BY tipo SEPARATOR '') FROM regimes_fiscais").toString(),
        "EFMP");
    // Every tax of a client's regime, in the sphere of the column, is the client's, and nothing else.
    const QString devidos = QStringLiteral(
        "SELECT DISTINCT ir.idImposto, p.idPessoa FROM pessoas p JOIN impostos_por_regime ir ON ir.idRegimeFiscal IN "
        "(p.idRegimeFiscalFederal, p.idRegimeFiscalEstadual, p.idRegimeFiscalMunicipal, p.idRegimeFiscalPessoal) "
        "WHERE p.idPessoa");
    EXPECT_GT(c->Scalar("SELECT COUNT(*) FROM impostos_por_pessoa WHERE idPessoa" + faixa).toInt(), 0);
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM (" + devidos + faixa +
                        ") d LEFT JOIN impostos_por_pessoa x USING (idImposto, idPessoa) WHERE x.idPessoa IS NULL")
                  .toInt(),
              0);
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM impostos_por_pessoa x WHERE x.idPessoa" + faixa +
                        " AND (x.idImposto, x.idPessoa) NOT IN (" + devidos + faixa + ")")
                  .toInt(),
              0);
    EXPECT_GT(c->Scalar("SELECT COUNT(*) FROM obrigacoes_por_pessoa WHERE idPessoa" + faixa).toInt(), 0);
    // A regime carries only taxes of its own sphere.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM impostos_por_regime ir JOIN impostos i USING (idImposto) "
                        "JOIN regimes_fiscais r USING (idRegimeFiscal) WHERE i.tipo <> r.tipo")
                  .toInt(),
              0);
}

TEST(EscritorioRegimes, SubRecordsAreSeededAsTheFormsWouldSaveThem)
{
    const auto &e = escritorioteste::Escritorio();
    auto c = formteste::Conectar();
    const QString faixa = QStringLiteral(" BETWEEN %1 AND %2").arg(e.IdsClientes.first()).arg(e.IdsClientes.last());
    // One primary activity code per client.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM (SELECT idPessoa FROM cnaes_por_pessoa WHERE idPessoa" + faixa +
                        " GROUP BY idPessoa HAVING SUM(tipo = 'S') <> 1) x")
                  .toInt(),
              0);
    // Partners never hold more than the company's capital.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM (SELECT s.idEmpresa FROM socios s JOIN pessoas p ON p.idPessoa = "
                        "s.idEmpresa WHERE s.idEmpresa" +
                        faixa + " GROUP BY s.idEmpresa, p.capital HAVING SUM(s.vCapital) > p.capital) x")
                  .toInt(),
              0);
    EXPECT_GT(c->Scalar("SELECT COUNT(*) FROM socios WHERE idEmpresa" + faixa).toInt(), 0);
    const QString senha =
        c->Scalar(QStringLiteral("SELECT senha FROM senhas WHERE idPessoa = %1 AND idSenha = 1").arg(e.IdsClientes[0]))
            .toString();
    EXPECT_EQ(Descriptografar(senha, ChaveCripto, 2), QStringLiteral("Senha%1x1").arg(e.IdsClientes[0]));
}

} // namespace
