// The automatic owner: the least-loaded operator of the sector, also with two
// workstations creating at once.
#include "Connection.h"
#include "ProcessosTeste.h"
#include "UDistribuicaoProcessos.h"

#include <QMap>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace processosteste;

namespace
{

// One creation as the creation form stores it: the owner chosen, the work
// item with its creation row, committed together.
bool Criar(data::Connection &c, int setor, int criador)
{
    // The choice and both inserts share one transaction: the candidates stay locked until the
    // commit or rollback, so another workstation cannot choose from the same loads before this
    // work item counts.
    const auto dono = processos::DistribuirProcesso(c, setor);
    if (!dono) {
        c.Rollback();
        return false;
    }
    c.Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idProprietario, descricao) VALUES (0, %1, "
                          "%2, 'AUTOMATICO')")
               .arg(criador)
               .arg(dono->Id));
    // LastInsertId is read for the arguments before this statement runs, while it still names the
    // processos row.
    c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, 1)")
               .arg(c.LastInsertId())
               .arg(criador));
    c.Commit();
    return true;
}

// Counts the work items of each operator, whatever their state. An operator with none still gets
// an entry of 0, so idle operators take part in the minimum.
QMap<int, int> Cargas(const QList<int> &operadores)
{
    QMap<int, int> m;
    for (int op : operadores)
        m[op] = Contar(QStringLiteral("processos"), QStringLiteral("idProprietario = %1").arg(op));
    return m;
}

// Spread between the most and the least loaded operator: loads 14, 15 and 15 give 1. The map needs
// at least one entry, because both iterators are dereferenced.
int Diferenca(const QMap<int, int> &cargas)
{
    const auto v = cargas.values();
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
}

} // namespace

TEST(DistribuicaoProcessos, MilCriacoesSeguidasNuncaDiferemMaisDeUm)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(7);
    // A closed work item counts in the load as much as an open one.
    NovoProcesso(eq.Operadores[0], {1, 2, 3}, {});
    auto c = formteste::Conectar();
    // Operator 0 already owns one item and the others none, so the first idle one, index 1, is
    // expected. If closed items did not count, index 0 would tie with them.
    const auto primeiro = processos::DistribuirProcesso(*c, eq.Setor);
    c->Rollback();
    ASSERT_TRUE(primeiro);
    EXPECT_EQ(primeiro->Id, eq.Operadores[1]);
    // With the closed item the total ends at 1001, or 143 for each of the seven operators. After
    // the first hundred it is 101: three operators hold 15 and four hold 14.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(Criar(*c, eq.Setor, eq.Operadores[0]));
        if (i % 100 == 99) {
            ASSERT_LE(Diferenca(Cargas(eq.Operadores)), 1) << "after " << i + 1;
        }
    }
    EXPECT_LE(Diferenca(Cargas(eq.Operadores)), 1);
}

TEST(DistribuicaoProcessos, DuasEstacoesAoMesmoTempoMantemOLimite)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(5);
    std::atomic<int> falhas{0}, maiorDiferenca{0};
    // The correlated count yields 0 for an operator without items, whom an inner join grouped by
    // owner would drop, hiding the lowest load.
    const QString diferenca =
        QStringLiteral("SELECT MAX(n) - MIN(n) FROM (SELECT o.idOperador, (SELECT COUNT(*) FROM processos p WHERE "
                       "p.idProprietario = o.idOperador) AS n FROM setores_por_operador o WHERE o.idSetor = %1) x")
            .arg(eq.Setor);
    auto estacao = [&] {
        try {
            auto c = formteste::Conectar();
            for (int i = 0; i < 150; ++i) {
                if (!Criar(*c, eq.Setor, eq.Operadores[0]))
                    ++falhas;
                // Every state the other workstation can see keeps the bound, not only the last.
                const int d = c->Scalar(diferenca).toInt();
                c->Rollback();
                // Raises the shared maximum without a lock: a failed exchange reloads m, and the
                // loop stops once the other thread has stored as much or more.
                int m = maiorDiferenca;
                while (d > m && !maiorDiferenca.compare_exchange_weak(m, d)) {
                }
            }
        } catch (const std::exception &) {
            // An exception leaving a thread function would end the whole test program, so it is
            // counted here and checked after the joins.
            ++falhas;
        }
    };
    std::thread a(estacao), b(estacao);
    a.join();
    b.join();
    EXPECT_EQ(falhas, 0);
    EXPECT_LE(maiorDiferenca, 1);
    const QMap<int, int> cargas = Cargas(eq.Operadores);
    int total = 0;
    for (int n : cargas)
        total += n;
    EXPECT_EQ(total, 300);
    EXPECT_LE(Diferenca(cargas), 1);
}

TEST(DistribuicaoProcessos, SomenteQuemRecebeProcessosESemCandidatoNinguem)
{
    formteste::Preparar();
    const Equipe semReceber = NovaEquipe(2, false);
    auto c = formteste::Conectar();
    EXPECT_FALSE(processos::DistribuirProcesso(*c, semReceber.Setor));
    const int recebe = NovoOperador(QStringLiteral("RECEBE"), semReceber.Setor, true);
    const auto dono = processos::DistribuirProcesso(*c, semReceber.Setor);
    ASSERT_TRUE(dono);
    EXPECT_EQ(dono->Id, recebe);
    c->Rollback(); // the candidates stay locked until the creation ends
    // An inactive operator is no candidate.
    formteste::Rodar({QStringLiteral("UPDATE acesso_operadores SET status = 1 WHERE idOperador = %1").arg(recebe)});
    EXPECT_FALSE(processos::DistribuirProcesso(*c, semReceber.Setor));
    c->Rollback();
}

TEST(DistribuicaoProcessos, ResponsavelDoClientePorSetor)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(2);
    const int cliente = NovoCliente();
    auto c = formteste::Conectar();
    EXPECT_EQ(processos::GetResponsavel(*c, eq.Setor, cliente), QStringLiteral("0"));
    formteste::Rodar({QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, "
                                     "%2, %3)")
                          .arg(cliente)
                          .arg(eq.Setor)
                          .arg(eq.Operadores[1])});
    // The second operator is the one linked, so an answer that merely took the first of the sector
    // would fail.
    EXPECT_EQ(processos::GetResponsavel(*c, eq.Setor, cliente), QString::number(eq.Operadores[1]));
}
