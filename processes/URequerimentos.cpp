/*
 * Writes and counts the history entries of requests and builds the list's filter over them. A
 * station's step goes through RegistrarEventoRequerimento, which inserts the entry and commits it
 * under a text naming the step; comparing that text later tells a repeated step from a new one.
 */
#include "URequerimentos.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "Transaction.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"

void HistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo, const QString &Descricao)
{
    // An empty description is stored as NULL. The description is substituted last, so a %1 typed
    // in it is not taken for a placeholder.
    Conexao.Exec(QStringLiteral("INSERT INTO requerimentos_historico (idRequerimento, idOperador, tipo, descricao) "
                                "VALUES (%1, %2, %3, %4)")
                     .arg(IdRequerimento)
                     .arg(IdOperadorLogado.toInt())
                     .arg(Tipo)
                     .arg(Descricao.isEmpty() ? QStringLiteral("NULL") : Conexao.Quote(Descricao)));
}

QString RegistrarEventoRequerimento(data::Connection &Conexao, QObject *Acao, qint64 IdRequerimento, int Tipo,
                                    const QString &Descricao, const data::EarlierCommit &antes)
{
    // Request 12, kind 2 and text "abc" give "requerimento 12 2 abc". Changing this format breaks
    // the match with steps committed under the old one.
    const QString alvo = QStringLiteral("requerimento %1 %2 ").arg(IdRequerimento).arg(Tipo) + Descricao;
    if (!(antes.Stored && antes.Target == alvo)) {
        data::Transaction transacao(Conexao);
        HistoricoRequerimento(Conexao, IdRequerimento, Tipo, Descricao);
        data::CommitAction(Conexao, Acao, alvo, IdRequerimento);
        transacao.Release();
    }
    // The request of the step before is still where it was and must be read again.
    if (antes.Lost && antes.Target != alvo)
        return QStringLiteral("A leitura anterior, do requerimento %1, não foi gravada no servidor: leia esse "
                              "requerimento de novo.")
            .arg(antes.Result.toLongLong());
    return {};
}

int ContarHistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo)
{
    return Conexao
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM requerimentos_historico WHERE idRequerimento = %1 AND tipo = %2")
                    .arg(IdRequerimento)
                    .arg(Tipo))
        .toInt();
}

// The calling query must give the history table the alias h. A period ending on 31/03 becomes
// "before 01/04".
QString CondicaoRequerimentos(int Operador, int Tipo, const QDate &Inicio, const QDate &Fim)
{
    QString c = QStringLiteral("(1=1)");
    if (Operador > 0)
        c += QStringLiteral(" AND h.idOperador = %1").arg(Operador);
    if (Tipo > 0)
        c += QStringLiteral(" AND h.tipo = %1").arg(Tipo);
    // The end date is a whole day: an entry made on it at any hour is within.
    return c + QStringLiteral(" AND h.dtHrRegistro >= %1 AND h.dtHrRegistro < %2")
                   .arg(DataSQL(Inicio), DataSQL(Fim.addDays(1)));
}
