// Restoring a dump whole or not at all: the file is first read through and
// refused whole unless it is a complete backup of this system (see
// ULeitorDump.h); it is then loaded, statement by statement through the
// program's own connection, into a scratch database, and only when it loaded
// completely do its tables take the place of all of the target's in one
// atomic RENAME TABLE; its routines and triggers are then created in the
// target. The target becomes exactly the backup: a table the backup does not
// hold goes with the old ones (the schema check of the next start brings the
// database up to the program's version again), so no key is left pointing
// at a discarded table. The scratch and old databases are dropped whatever
// the outcome, but when the answer to the swap was lost and no new session
// can tell whether it was done: both are then kept and named. Both are named
// after the target, so the office's account needs rights on those names only.
#pragma once

#include <QString>

namespace data
{
class Connection;
}

struct TRestauracaoBanco {
    // Server and account (from the program's connection).
    QString Servidor, Usuario, Senha;
    int Porta = 0;
    QString Destino; // the database restored into
    QString Arquivo; // the dump

    // False (with Mensagem) when the target was left as it was.
    bool Executar();
    QString Mensagem;
    // What was done besides the tables (for the log).
    QString Resumo;
};
