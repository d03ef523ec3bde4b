// Whether this program may work with the server and the database it finds:
// server version, the connected user's grants, and the program version the
// database records.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace data
{
class Connection;
}

// True when the server is MySQL 5.5 or later (MariaDB 10 and later included).
// Works on a second connection to information_schema; connection errors reach the caller.
bool ChecaVersaoMySQL(data::Connection &Conexao);
// True when a grant row of the connected account allows the schema upgrade
// (GRANT ALL PRIVILEGES, or the sixteen privileges it needs).
bool ChecaPermissoesMySQL(data::Connection &Conexao);

// The answers of ChecaVersaoSistema.
enum ResultadoVersao {
    VersaoErro = -1,         // the check failed; the reason was shown (or the connection was refused)
    VersaoIgual = 0,         // the database records this program's version
    VersaoAtualizar = 1,     // the schema must be created or upgraded
    VersaoBancoMaisNova = 2, // the database records a newer program (warning shown)
    VersaoAguardar = 3       // a secondary server whose schema is older: wait for the main server
};
// Reconnects the program's connection (its after-connect handlers run), reads
// the recorded versions from configuracoes and compares them; disconnects at the end.
// VersaoPrograma empty: the FileVersion of the running program.
int ChecaVersaoSistema(const QString &CodigoModulo, data::Connection &Conexao, int VersaoBDSistema,
                       const QString &VersaoPrograma = QString());

// The access code of a day (an invalid date: today) that the main menu asks
// before opening the settings form: a decimal number as text, never stored.
QString GerarCodigoAcesso(const QDate &Data = QDate());

// Helpers of the checks, public for their tests.
// The version numbers at the start of a server's version text ("10.11.6-MariaDB" gives {10, 11, 6}).
QList<int> NumerosVersao(const QString &Texto);
// -1, 0, 1 as a is older, equal to or newer than b (missing parts count as 0).
int CompararNumerosVersao(const QList<int> &a, const QList<int> &b);
// Whether one grant row qualifies for the upgrade.
bool GrantPermiteAtualizar(const QString &Linha);
