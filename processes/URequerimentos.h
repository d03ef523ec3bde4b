// What the request forms share: the history kinds, writing one history
// entry, and the list's filter condition on each request's latest entry.
#pragma once

#include "ActionCommit.h"

#include <QDate>
#include <QString>

namespace data
{
class Connection;
}

enum TTipoHistoricoRequerimento {
    thrCriado = 1,
    thrEntregue,
    thrTransferido,
    thrDevolvido,
    thrAndamento,
    thrCancelado
};

// Appends an entry of the logged-in operator; the database stamps its time.
// Commits nothing: the caller's action does.
void HistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo, const QString &Descricao);
// The station's step: the entry appended and committed as one action of
// `Acao` (the station). `Antes` is what the station's step before, whose
// commit answer was lost, turned out to do (data::AskEarlierCommit): the
// same step on the same request found stored is done, nothing sent again.
// Answers what the station says after it: that the step before turned out
// not stored (naming its request), or nothing.
QString RegistrarEventoRequerimento(data::Connection &Conexao, QObject *Acao, qint64 IdRequerimento, int Tipo,
                                    const QString &Descricao, const data::EarlierCommit &Antes = {});
// Entries of that kind the request has.
int ContarHistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo);

// The list's condition: operator and kind of the latest entry (0: any), and
// its time within the period, both days whole.
QString CondicaoRequerimentos(int Operador, int Tipo, const QDate &Inicio, const QDate &Fim);
