// Reads a dump file statement by statement, the way the server will read
// each statement (quotes, comments, executable comments and DELIMITER
// understood), and accepts only what the program's own backup writes: table
// definitions and their rows, locks, session settings and the routines and
// triggers of one schema. A statement of any other kind, one that names a
// database, or a second database's dump refuses the whole file, so a file
// that is not a backup of this system never reaches the server. The accepted
// statements are handed over one at a time, to be run each as one query:
// nothing in the file is a command to a client tool.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TLeitorDump
{
public:
    // `bancos`: the databases on the server that a routine of the dump must
    // not name (compared without case; information_schema may be read).
    explicit TLeitorDump(const QStringList &bancos = {});

    // Reads the whole file and hands each statement to run to `executar`
    // (which may throw). False when the file was refused: Erro says what was
    // found and on which line, and Incompleto tells a dump cut short.
    bool Ler(const QString &arquivo, const std::function<void(const QByteArray &sql)> &executar = {});

    QString Erro;
    bool Incompleto = false;
    int Comandos = 0; // statements handed over
    // Tables the dump made with another engine (MyISAM, Aria, MEMORY), made
    // InnoDB by the reading before their rows: only InnoDB rows commit and
    // roll back, and a cluster replicates nothing else.
    QStringList Convertidas;

private:
    QSet<QByteArray> m_bancos;
};
