// What the office fixture seeds: documents that validate, the kinds and
// sectors the client forms rely on, and operators who can log in.
#include "Documento.h"
#include "EscritorioTeste.h"
#include "InscricaoEstadual.h"
#include "Senhas.h"

#include <gtest/gtest.h>

namespace
{

// Each check rests on the rows the database holds, read back over the span from the first client
// key to the last, not on what the generator reports.
TEST(EscritorioFixture, DocumentosValidamPeloTipoEEstado)
{
    const auto &e = escritorioteste::Escritorio();
    auto c = formteste::Conectar();
    const data::Rows r = c->Query(QStringLiteral("SELECT p.idPessoa, p.tipo, p.cpfCnpj, p.rgIe, ci.uf FROM pessoas p "
                                                 "LEFT JOIN cidades ci ON ci.codCidade = p.codCidade "
                                                 "WHERE p.idPessoa BETWEEN %1 AND %2")
                                      .arg(e.IdsClientes.first())
                                      .arg(e.IdsClientes.last()));
    // The range query finds as many rows as there are keys only if the span has no gap and no row
    // of another origin. The left join keeps a client whose city is missing, so that fault shows
    // as an empty state further down and not as a lower count here.
    ASSERT_EQ(r.Data.size(), e.IdsClientes.size());
    QSet<QString> tipos;
    int comIe = 0;
    for (const QVariantList &l : r.Data) {
        SCOPED_TRACE(l[0].toString().toStdString());
        const QString tipo = l[1].toString();
        tipos << tipo;
        if (tipo == QLatin1String("J")) {
            EXPECT_TRUE(br::ValidarCNPJ(l[2].toString())) << l[2].toString().toStdString();
            // The state registration is validated against the state, so a company needs one even
            // when it has no registration to check.
            ASSERT_FALSE(l[4].toString().isEmpty());
            if (!l[3].toString().isEmpty()) {
                ++comIe;
                EXPECT_TRUE(br::ValidarIE(l[3].toString(), l[4].toString())) << l[3].toString().toStdString();
            }
        } else {
            // Types F, C and D all come here: only J carries a CNPJ.
            EXPECT_TRUE(br::ValidarCPF(l[2].toString())) << l[2].toString().toStdString();
        }
    }
    // Equality of sets fails on a missing type and on an unexpected one alike.
    EXPECT_EQ(tipos, QSet<QString>({"F", "J", "C", "D"}));
    // Without this, companies that all lacked a registration would pass the loop with none
    // validated.
    EXPECT_GT(comIe, 0);
}

TEST(EscritorioFixture, SetoresResponsaveisEOperadores)
{
    const auto &e = escritorioteste::Escritorio();
    ASSERT_EQ(e.IdsSetores.size(), 4);
    ASSERT_EQ(e.IdsOperadores.size(), 6);
    auto c = formteste::Conectar();
    // The initials joined in key order check names, count and order at once: a missing sector
    // gives three letters, a swapped pair gives "PFAC".
    EXPECT_EQ(c->Scalar(QStringLiteral("SELECT GROUP_CONCAT(LEFT(nome, 1) ORDER BY idSetor SEPARATOR '') FROM setores "
                                       "WHERE idSetor IN (%1, %2, %3, %4)")
                            .arg(e.IdsSetores[0])
                            .arg(e.IdsSetores[1])
                            .arg(e.IdsSetores[2])
                            .arg(e.IdsSetores[3]))
                  .toString(),
              QStringLiteral("FPAC"));
    // A responsible employee is listed in the sector the operator works in.
    EXPECT_EQ(c->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa spp "
                                       "LEFT JOIN setores_por_operador so ON so.idOperador = spp.idFuncionario "
                                       "AND so.idSetor = spp.idSetor WHERE so.idOperador IS NULL"))
                  .toInt(),
              0);
    // The tenth client is the one left with no responsible employee.
    EXPECT_EQ(
        c->Scalar(QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa WHERE idPessoa = %1").arg(e.IdsClientes[9]))
            .toInt(),
        0);
    // This also keeps the zero count of mismatched sectors from passing on an empty table.
    EXPECT_GT(
        c->Scalar(
             QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa WHERE idFuncionario = %1").arg(e.IdsOperadores[0]))
            .toInt(),
        0);
    // Operators and their groups are rows of the same table, so it is joined to itself; an
    // operator whose group row is missing yields no row and stops at the size check.
    const data::Rows ops = c->Query(
        QStringLiteral("SELECT u.senha, u.status, u.tipo, p.tipo FROM acesso_operadores u "
                       "JOIN acesso_operadores p ON p.idOperador = u.idGrupoOperadores WHERE u.idOperador = %1")
            .arg(e.IdsOperadores[1]));
    ASSERT_EQ(ops.Data.size(), 1);
    EXPECT_TRUE(acesso::ConfereSenha(fixture::SenhaOperadores, ops.Data[0][0].toString()));
    EXPECT_EQ(ops.Data[0][1].toInt(), 0);
    EXPECT_EQ(ops.Data[0][2].toString(), QStringLiteral("U"));
    EXPECT_EQ(ops.Data[0][3].toString(), QStringLiteral("P"));
}

} // namespace
