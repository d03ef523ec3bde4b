// Moving work items between operators: one history row each, all or nothing.
#include "Connection.h"
#include "ProcessosTeste.h"
#include "UDistribuicaoProcessos.h"

#include <gtest/gtest.h>

using namespace processosteste;

TEST(TransferenciaProcessos, MoveComHistoricoDoOperadorQueTransfere)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(3);
    // Three different operators, so the checks can tell the old owner, the new owner and the one
    // who makes the transfer apart.
    const int de = eq.Operadores[0], para = eq.Operadores[1], chefe = eq.Operadores[2];
    const qint64 a = NovoProcesso(de, {1}, {});
    const qint64 b = NovoProcesso(de, {1, 2}, {});
    auto c = formteste::Conectar();
    processos::TransferirProcessos(*c, {{a, para}, {b, para}}, chefe);
    EXPECT_FALSE(c->InTransaction());
    // Only the owner changes. The creator is still the first operator, and both work items must
    // match, hence 2.
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso IN (%1, %2) AND idProprietario = %3 AND "
                                                                 "idCriador = %4")
                                                      .arg(a)
                                                      .arg(b)
                                                      .arg(para)
                                                      .arg(de)),
              2);
    const QString de_ =
        formteste::Valor(QStringLiteral("SELECT login FROM acesso_operadores WHERE idOperador = %1").arg(de))
            .toString();
    const QString para_ =
        formteste::Valor(QStringLiteral("SELECT login FROM acesso_operadores WHERE idOperador = %1").arg(para))
            .toString();
    // Exactly one row of status 4 per work item, signed by the operator who transferred it and
    // naming both logins, the old owner's first.
    for (qint64 id : {a, b})
        EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                         QStringLiteral("idProcesso = %1 AND status = 4 AND idOperador = %2 AND descricao = '%3'")
                             .arg(id)
                             .arg(chefe)
                             .arg(QStringLiteral("Transferido de %1 para %2").arg(de_, para_))),
                  1);
}

TEST(TransferenciaProcessos, ErroNoMeioDesfazOQueJaFoiFeito)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(2);
    // This work item is valid and stands first in the list, so its move comes before the pair that
    // fails.
    const qint64 a = NovoProcesso(eq.Operadores[0], {1}, {});
    auto c = formteste::Conectar();
    // The second pair names a work item that another workstation deleted.
    EXPECT_THROW(
        processos::TransferirProcessos(*c, {{a, eq.Operadores[1]}, {a + 1000000, eq.Operadores[1]}}, eq.Operadores[1]),
        std::runtime_error);
    // The error must not leave the transaction open on the connection.
    EXPECT_FALSE(c->InTransaction());
    // The first pair is undone as well: the owner is the old one again, and the check below finds
    // no transfer row in the history.
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(a).arg(eq.Operadores[0])),
              1);
    EXPECT_EQ(Contar(QStringLiteral("processos_historico"), QStringLiteral("idProcesso = %1 AND status = 4").arg(a)),
              0);
}
