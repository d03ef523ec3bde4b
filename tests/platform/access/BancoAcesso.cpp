/*
 * Gives the access tests one database that they all share. The first call to Banco creates it with
 * its tables and opens the connection; later calls return that same connection. Limpar empties
 * tables between tests, and the insert helpers write through the shared connection. OutraSessao
 * opens a second session on the same database.
 */
#include "BancoAcesso.h"

#include "LinhasAcesso.h"
#include "TestDatabase.h"
#include "UDB.h"
#include "UDefAcessoLogadosLRVT.h"
#include "UDefAcessoMenuExLRVT.h"
#include "UDefAcessoMenusLRVT.h"
#include "UDefAcessoOperadoresLRVT.h"
#include "UDefLogsLRVT.h"
#include "UDefMarcasGravacaoLRVT.h"

namespace acessoteste
{

namespace
{
// Members are destroyed in reverse order, so the connection goes before the database it uses.
struct Estado {
    std::unique_ptr<testsupport::TestDatabase> banco;
    std::unique_ptr<data::Connection> conexao;
};
Estado &Global()
{
    static Estado e;
    return e;
}
} // namespace

data::Connection &Banco()
{
    Estado &e = Global();
    // The connection is set last, so if a step below throws, the next call starts again from the
    // beginning.
    if (!e.conexao) {
        e.banco = std::make_unique<testsupport::TestDatabase>(QStringLiteral("acesso"));
        const testsupport::ServerParams p = testsupport::TestServer();
        TDB db;
        db.Nome = e.banco->Name();
        db.Host = p.Host;
        db.Porta = p.Port;
        db.Usuario = p.User;
        db.Senha = p.Password;
        // Each table pointer passes into a unique_ptr handed to db.
        for (TTabela *t : {GetTabelaAcessoOperadores(), GetTabelaAcessoLogados(), GetTabelaAcessoMenus(),
                           GetTabelaAcessoMenuEx(), GetTabelaLogs(), GetTabelaMarcasGravacao()})
            db.AddTabela(std::unique_ptr<TTabela>(t));
        db.CriarDB();
        e.conexao = e.banco->Connect();
    }
    return *e.conexao;
}

std::unique_ptr<data::Connection> OutraSessao()
{
    // Called for its effect: until it has run, banco is null.
    Banco();
    return Global().banco->Connect();
}

void Limpar()
{
    data::Connection &c = Banco();
    for (const char *t : {"acesso_logados", "acesso_menu", "acesso_menuex", "logs", "acesso_operadores"})
        c.Exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    c.Commit();
}

int Usuario(const QString &login, const QString &senha, int perfil, bool master, bool ativo, bool perfilRow)
{
    return InserirUsuario(Banco(), login, senha, perfil, master, ativo, perfilRow);
}

void Direito(int id, const QString &menu)
{
    InserirDireito(Banco(), id, menu);
}

void DireitoExtra(int id, const QString &form, const QString &componente)
{
    InserirDireitoExtra(Banco(), id, form, componente);
}

} // namespace acessoteste
