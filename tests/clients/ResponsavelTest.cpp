// Who may act on a client, and the kind of the operator's sector, against
// the seeded office.
#include "EscritorioTeste.h"
#include "UGlobais.h"
#include "UVerificaResponsavel.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace
{

TEST(Responsavel, QualquerSetorDoResponsavelPassa)
{
    const auto &e = escritorioteste::Escritorio();
    const int nOps = int(e.IdsOperadores.size());
    // Client 0 has operators 0 and 3 (7 * 0 + 3), each in its own sector.
    EXPECT_TRUE(VerificaResponsavel(e.IdsClientes[0], e.IdsOperadores[0]));
    EXPECT_TRUE(VerificaResponsavel(e.IdsClientes[0], e.IdsOperadores[3 % nOps]));
    EXPECT_FALSE(VerificaResponsavel(e.IdsClientes[0], e.IdsOperadores[1]));
    // Client 9 has no responsible employee at all.
    for (int op : e.IdsOperadores)
        EXPECT_FALSE(VerificaResponsavel(e.IdsClientes[9], op));
    EXPECT_FALSE(VerificaResponsavel(999999999, e.IdsOperadores[0]));
}

TEST(Responsavel, TipoDoSetorPelaPrimeiraLetra)
{
    const auto &e = escritorioteste::Escritorio();
    // Operators 0 to 3 work in "Fiscal", "Pessoal", "Auditoria" and "Contabil".
    struct Caso {
        QString Operador;
        uint8_t Tipo;
    } casos[] = {{QString::number(e.IdsOperadores[0]), 1},
                 {QString::number(e.IdsOperadores[1]), 2},
                 {QString::number(e.IdsOperadores[2]), 1},
                 {QString::number(e.IdsOperadores[3]), 0},
                 {QStringLiteral("999999"), 0},
                 {QString(), 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Operador.toStdString());
        TipoSetorLogado = 9;
        IdOperadorLogado = c.Operador;
        CarregaTipoSetor();
        EXPECT_EQ(TipoSetorLogado, c.Tipo);
    }
    // Lower case names count, and the first sector by id decides.
    const QStringList apagar{"DELETE FROM setores_por_operador WHERE idOperador BETWEEN 9001 AND 9003 OR idSetor "
                             "BETWEEN 9001 AND 9003",
                             "DELETE FROM acesso_operadores WHERE idOperador BETWEEN 9001 AND 9003",
                             "DELETE FROM setores WHERE idSetor BETWEEN 9001 AND 9003"};
    formteste::Rodar(apagar);
    const auto semOsSetores = qScopeGuard([&] {
        IdOperadorLogado.clear();
        formteste::Rodar(apagar);
    });
    formteste::Rodar({"INSERT INTO setores (idSetor, nome) VALUES (9001, 'fiscal minúsculo'), (9002, '-'), "
                      "(9003, 'Pessoal II')",
                      "INSERT INTO acesso_operadores (idOperador, nomeExibicao, tipo, status) VALUES "
                      "(9001, 'MINUSCULO', 'U', 0), (9002, 'TRACO', 'U', 0), (9003, 'DOIS', 'U', 0)",
                      "INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (9001, 9001), (9002, 9002), "
                      "(9003, 9003), (9003, 9001)"});
    for (auto [op, tipo] : {std::pair{9001, 1}, {9002, 0}, {9003, 1}}) {
        IdOperadorLogado = QString::number(op);
        CarregaTipoSetor();
        EXPECT_EQ(TipoSetorLogado, tipo) << op;
    }
}

} // namespace
