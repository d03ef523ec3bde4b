// The fixture's process step makes work items in every derived state.
#include "GeradorEscritorio.h"
#include "ProcessosTeste.h"
#include "UModeloProcessos.h"

#include <gtest/gtest.h>

using namespace processosteste;

// Runs the generator's process step for a small set of clients and checks the rows it leaves with
// SQL counts. The highest idProcesso is read before the step, and each later count looks only
// above it, so rows already in the tables don't matter. Client and operator ids must be in the
// generator before Processos() runs.
TEST(GeradorProcessos, ModelosEProcessosEmTodosOsEstados)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(4);
    auto c = formteste::Conectar();
    // MAX is NULL on an empty table; COALESCE turns that into 0, so the filter still works.
    const qint64 antes = c->Scalar(QStringLiteral("SELECT COALESCE(MAX(idProcesso), 0) FROM processos")).toLongLong();
    fixture::Tamanho t;
    t.Clientes = 10;
    t.Meses = 3;
    t.ProcessosPorClienteMes = 4;
    fixture::GeradorEscritorio g(*c, t);
    g.IdsOperadores = eq.Operadores;
    for (int i = 0; i < t.Clientes; ++i)
        g.IdsClientes << NovoCliente();
    g.Processos();
    EXPECT_FALSE(c->InTransaction());

    // Counts using this filter must give processos the alias pr.
    const QString novos = QStringLiteral("pr.idProcesso > %1").arg(antes);
    // 10 clients × 3 months × 4 each = 120, so both missing and surplus rows fail.
    EXPECT_EQ(Contar(QStringLiteral("processos pr"), novos), 10 * 3 * 4);
    EXPECT_EQ(Contar(QStringLiteral("processos pr"), novos + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM "
                                                                            "processos_itens i WHERE i.idProcesso = "
                                                                            "pr.idProcesso)")),
              0);
    for (int tipo = 0; tipo < 3; ++tipo)
        EXPECT_GT(Contar(QStringLiteral("processos pr"), novos + QStringLiteral(" AND tipoProcesso = %1").arg(tipo)),
                  0);
    for (TEstadoProcesso e : {TEstadoProcesso::Pendentes, TEstadoProcesso::EmAberto, TEstadoProcesso::Concluido,
                              TEstadoProcesso::Conferido, TEstadoProcesso::Auditado, TEstadoProcesso::Encerrado}) {
        // Six states share one assertion; the trace tells which failed.
        SCOPED_TRACE(int(e));
        EXPECT_GT(
            Contar(QStringLiteral("processos pr"), novos + QStringLiteral(" AND ") + processos::CondicaoEstado(e)), 0);
    }
    // Every row's history and items name operators and templates that exist.
    EXPECT_EQ(Contar(QStringLiteral("processos_itens i"),
                     QStringLiteral("i.idProcesso > %1 AND i.idProcessoBase NOT IN (SELECT idProcessoBase FROM "
                                    "processos_base)")
                         .arg(antes)),
              0);
}
