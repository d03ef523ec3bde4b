// Runs one of the MySQL command-line tools with an argument list and hands
// it the password through an option file that only the user can read and
// that is removed when the run ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace data
{
class Connection;
}

// A session with the tools' account on the server, without a database and
// without reconnecting by itself (not connected yet).
void ConfigurarConexaoServidor(data::Connection &c, const QString &host, int porta, const QString &usuario,
                               const QString &senha);

struct TExecucaoFerramenta {
    QString Programa;       // full path of the tool
    QString Senha;          // goes into the option file, never onto the command line
    QStringList Argumentos; // after the option file's argument
    QString PastaTrabalho;
};

struct TResultadoFerramenta {
    bool Ok = false;
    QString Erro; // the tool's error lines, or why it could not run
};

TResultadoFerramenta ExecutarFerramentaMySQL(const TExecucaoFerramenta &e);

// A tool's error text cut down for a message box: a failing statement can be
// echoed whole, hundreds of kilobytes long.
QString ResumirErro(const QString &erro);
