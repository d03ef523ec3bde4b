// Runs one of the MySQL command-line tools with an argument list and hands
// it the password through an option file that only the user can read and
// that is removed when the run ends.
#pragma once

#include <QString>
#include <QStringList>

struct TExecucaoFerramenta {
    QString Programa;       // full path of the tool
    QString Senha;          // goes into the option file, never onto the command line
    QStringList Argumentos; // after the option file's argument
    QString Entrada;        // file read as standard input (empty: none)
    QString PastaTrabalho;
};

struct TResultadoFerramenta {
    bool Ok = false;
    QString Erro; // the tool's error lines, or why it could not run
};

TResultadoFerramenta ExecutarFerramentaMySQL(const TExecucaoFerramenta &e);
