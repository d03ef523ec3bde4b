#include "BancoRelatorios.h"

#include "Connection.h"
#include "FormTeste.h"
#include "UDM1.h"

#include <memory>

namespace bancorelatorios
{
namespace
{

// The report tests share the shell's office database (one data module per
// executable): they add a small table of their own to it.
std::unique_ptr<data::Connection> &Conexao()
{
    static std::unique_ptr<data::Connection> c;
    return c;
}

} // namespace

void Preparar()
{
    formteste::Preparar();
    auto &c = Conexao();
    if (c)
        return;
    c = formteste::Conectar();
    c->Exec("CREATE TABLE clientes_rpt (id INT PRIMARY KEY, nome VARCHAR(60), cidade VARCHAR(40))");
    QStringList linhas;
    for (int i = 1; i <= 70; ++i)
        linhas << QStringLiteral("(%1, 'Cliente %2', '%3')")
                      .arg(i)
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i <= 40 ? QStringLiteral("Campinas") : QStringLiteral("Limeira"));
    c->Exec("INSERT INTO clientes_rpt VALUES " + linhas.join(','));
    c->Commit();
}

QString Nome()
{
    return DM1->FDConnection->Param(QStringLiteral("Database"));
}

data::Connection &Teste()
{
    return *Conexao();
}

} // namespace bancorelatorios
