/*
 * Builds one scratch database per process and points the shared data module at it, keeping the
 * database and a second, independent connection in a function-local static. Preparar must run
 * first, because Nome and Teste dereference pointers that only it fills.
 */
#include "BancoRelatorios.h"

#include "TestDatabase.h"
#include "UDM1.h"

#include <memory>

namespace bancorelatorios
{
namespace
{

struct Estado {
    std::unique_ptr<testsupport::TestDatabase> banco;
    std::unique_ptr<data::Connection> teste;
};

Estado &Global()
{
    static Estado e;
    return e;
}

} // namespace

void Preparar()
{
    Estado &e = Global();
    if (!e.banco) {
        e.banco = std::make_unique<testsupport::TestDatabase>(QStringLiteral("shrpt"));
        e.teste = e.banco->Connect();
        e.teste->Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL, "
                      "valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave))");
        e.teste->Exec("CREATE TABLE clientes_rpt (id INT PRIMARY KEY, nome VARCHAR(60), cidade VARCHAR(40))");
        QStringList linhas;
        // Ids 1 to 40 get Campinas and 41 to 70 Limeira, and the number is padded to three digits,
        // so i = 7 gives 'Cliente 007'.
        for (int i = 1; i <= 70; ++i)
            linhas << QStringLiteral("(%1, 'Cliente %2', '%3')")
                          .arg(i)
                          .arg(i, 3, 10, QLatin1Char('0'))
                          .arg(i <= 40 ? QStringLiteral("Campinas") : QStringLiteral("Limeira"));
        e.teste->Exec("INSERT INTO clientes_rpt VALUES " + linhas.join(','));
        e.teste->Commit();
    }
    if (!DM1)
        DM1 = new TDM1;
    // Checked on each call, unlike the creation above, so a DM1 left disconnected or on another
    // database is brought back here.
    if (DM1->FDConnection->Param(QStringLiteral("Database")) != e.banco->Name() || !DM1->FDConnection->Connected()) {
        DM1->FDConnection->Disconnect();
        e.banco->Configure(*DM1->FDConnection);
        DM1->FDConnection->Connect();
    }
}

QString Nome()
{
    return Global().banco->Name();
}

data::Connection &Teste()
{
    return *Global().teste;
}

} // namespace bancorelatorios
