// Dump and restore of the office database through the MySQL/MariaDB
// command-line tools. The tools run from an argument list (no shell), the
// password travels in an option file only the user can read, and a dump is
// written to a temporary file beside the target that replaces it only when
// the tool succeeded.
#pragma once

#include "URetorno.h"

#include <QString>
#include <QStringList>

namespace data
{
class Connection;
}

// Locates the folder of the dump and client tools.
class TMySQL
{
public:
    // Value: the tools' folder with a trailing "/".
    static TReturnString Find();
    // The dump and client programs inside a folder returned by Find
    // ("mysqldump"/"mysql", or the "mariadb-dump"/"mariadb" names).
    static QString DumpTool(const QString &folder);
    static QString ClientTool(const QString &folder);
};

class TBackup
{
public:
    TBackup();
    void Clear();

    // False when the tools are missing, the operator cancelled the file
    // dialog, or the dump failed (Mensage says why; Local is left untouched).
    bool Execute(bool aMsg);

    data::Connection *Conector = nullptr;
    QString HostName;
    QString Usuario;
    QString Senha;
    int Porta = 0;
    QString DataBase;
    QString Local;
    // Why the last Execute failed (the tool's own error text when it ran).
    QString Mensage;

private:
    void Preencher();
    QString NomeProposto() const;
};

class TRestore
{
public:
    TRestore();
    void Clear();

    QString SelecionaArquivo();
    // False when the tools are missing, Arquivo does not exist or the client
    // tool failed (Mensage says why).
    bool Execute();

    data::Connection *Conector = nullptr;
    QString Arquivo;
    QString Mensage;
};
