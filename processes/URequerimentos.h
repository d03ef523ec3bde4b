// What the request forms share: the history kinds, writing one history
// entry, and the list's filter condition on each request's latest entry.
#pragma once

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
// Entries of that kind the request has.
int ContarHistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo);

// The list's condition: operator and kind of the latest entry (0: any), and
// its time within the period, both days whole.
QString CondicaoRequerimentos(int Operador, int Tipo, const QDate &Inicio, const QDate &Fim);
