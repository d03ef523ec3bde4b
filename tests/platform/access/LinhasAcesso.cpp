/*
 * Writes users, profiles and their rights straight into the access tables over the caller's
 * connection. Each function commits its own row, so other sessions can see it, and the id from
 * InserirUsuario is what the two rights functions take.
 */
#include "LinhasAcesso.h"

#include "Senhas.h"

namespace acessoteste
{

int InserirUsuario(data::Connection &c, const QString &login, const QString &senha, int perfil, bool master, bool ativo,
                   bool ehPerfil)
{
    // The three texts go in by one arg call, so a marker inside a login is not filled by the
    // numbers that follow. An active user has status 0, and an empty password is stored empty, not
    // hashed.
    c.Exec(QStringLiteral("INSERT INTO acesso_operadores (nomeExibicao, login, senha, email, operadorMaster, tipo, "
                          "idGrupoOperadores, status, userExpired) VALUES (%1, %2, %3, '', %4, %5, %6, %7, 0)")
               .arg(c.Quote(login), c.Quote(login), c.Quote(senha.isEmpty() ? QString() : acesso::HashSenha(senha)))
               .arg(master ? 1 : 0)
               .arg(ehPerfil ? QStringLiteral("'P'") : QStringLiteral("'U'"))
               .arg(perfil)
               .arg(ativo ? 0 : 1));
    const int id = int(c.LastInsertId());
    c.Commit();
    return id;
}

void InserirDireito(data::Connection &c, int id, const QString &menu)
{
    c.Exec(QStringLiteral("INSERT INTO acesso_menu (idOperador, modulo, menu, keyForm) VALUES (%1, 'LRVT', %2, '')")
               .arg(id)
               .arg(c.Quote(menu)));
    c.Commit();
}

void InserirDireitoExtra(data::Connection &c, int id, const QString &form, const QString &componente)
{
    // The component goes to the menu column and the form to nomeForm, the reverse of the
    // parameters' order.
    c.Exec(
        QStringLiteral(
            "INSERT INTO acesso_menuex (idOperador, modulo, menu, nomeForm, keyForm) VALUES (%1, 'LRVT', %2, %3, '')")
            .arg(id)
            .arg(c.Quote(componente), c.Quote(form)));
    c.Commit();
}

} // namespace acessoteste
