#include "URequerimentos.h"

#include "Connection.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"

void HistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo, const QString &Descricao)
{
    Conexao.Exec(QStringLiteral("INSERT INTO requerimentos_historico (idRequerimento, idOperador, tipo, descricao) "
                                "VALUES (%1, %2, %3, %4)")
                     .arg(IdRequerimento)
                     .arg(IdOperadorLogado.toInt())
                     .arg(Tipo)
                     .arg(Descricao.isEmpty() ? QStringLiteral("NULL") : Conexao.Quote(Descricao)));
}

int ContarHistoricoRequerimento(data::Connection &Conexao, qint64 IdRequerimento, int Tipo)
{
    return Conexao
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM requerimentos_historico WHERE idRequerimento = %1 AND tipo = %2")
                    .arg(IdRequerimento)
                    .arg(Tipo))
        .toInt();
}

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
