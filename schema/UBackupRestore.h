// Dump and restore of the office database through the MySQL/MariaDB
// command-line tools. The tools run from an argument list (no shell), the
// password travels in an option file only the user can read, and a dump is
// written to a temporary file beside the target that replaces it only when
// the tool succeeded. A dump reads the tables in one consistent transaction
// without locking them and names no database, so it can be restored into any;
// a restore reads the whole file first, refuses what is not a complete backup
// of this system, loads it aside and replaces the target only when it loaded
// completely.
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
    // What a successful dump had to leave out (the routines an account may
    // not read); also written to the log.
    QString Aviso;

private:
    void Preencher();
    bool RotinasLegiveis();
    QString NomeProposto() const;
};

// What a dump's own comments say, each empty when the file does not say it.
struct TCabecalhoDump {
    QString Banco; // the database its header names
    QString Data;  // when it was completed, "dd/mm/yyyy hh:nn:ss"
};

class TRestore
{
public:
    TRestore();
    void Clear();

    // Reads the header and the last line the dump tools write ("-- Host: …
    // Database: NAME" and "-- Dump completed on YYYY-MM-DD hh:mm:ss"), as in
    // the program's backups and any plain dump of one database.
    static TCabecalhoDump LerCabecalho(const QString &arquivo);

    QString SelecionaArquivo();
    // False when the tools are missing, Arquivo does not exist or the dump
    // could not be restored whole (Mensage says why; the target is then left
    // as it was).
    bool Execute();

    data::Connection *Conector = nullptr;
    QString Arquivo;
    // The database restored into; empty: the connection's database.
    QString Banco;
    QString Mensage;
};
