#include "EscritorioTeste.h"

#include "UDM1.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace escritorioteste
{

const fixture::GeradorEscritorio &Escritorio()
{
    static std::unique_ptr<data::Connection> conexao;
    static std::unique_ptr<fixture::GeradorEscritorio> gerador;
    if (!gerador) {
        conexao = formteste::Conectar();
        fixture::Tamanho t;
        t.Clientes = 40;
        t.Operadores = 6;
        t.Setores = 4;
        gerador = std::make_unique<fixture::GeradorEscritorio>(*conexao, t, 7);
        gerador->Operadores();
        gerador->Clientes();
        gerador->Regimes();
        gerador->ModelosPendencia();
        conexao->Disconnect();
    }
    formteste::Preparar();
    return *gerador;
}

namespace
{

// The generator takes its keys after the highest in use: seeded in the middle
// of a run, after a test that keeps rows under fixed keys, the office would
// take keys inside that test's range and the test's cleaning would remove
// them. Seeded before the first test, the office comes first in every order.
class SemearAntesDosTestes : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest &u) override
    {
        if (u.test_to_run_count() == 0)
            return;
        try {
            Escritorio();
        } catch (const std::exception &e) {
            // The tests that need the office meet the same fault and report it.
            std::fprintf(stderr, "Office not seeded: %s\n", e.what());
        }
    }
};

const bool semeadoAntes = (::testing::UnitTest::GetInstance()->listeners().Append(new SemearAntesDosTestes), true);

} // namespace

} // namespace escritorioteste
