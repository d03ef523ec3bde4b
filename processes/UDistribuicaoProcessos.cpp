/*
 * Chooses the owner of a new work item by counting what each operator already holds, and moves
 * lists of work items to other operators. The choice runs two queries built on the same candidate
 * text, one to lock and one to count, and relies on a transaction the caller has already opened.
 * The transfer opens its own transaction, but first asks whether an earlier run with the same
 * pairs was stored.
 */
#include "UDistribuicaoProcessos.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "Transaction.h"
#include "UAcoesProcesso.h"
#include "UModeloProcessos.h"

namespace processos
{

namespace
{

// Returns the query from FROM onward, so each caller puts its own column list before it and its
// ordering after it. Without a sector, an operator in two sectors yields two rows; both carry the
// same load, so LIMIT 1 still picks correctly.
QString Candidatos(int idSetor)
{
    QString sql = QStringLiteral("FROM acesso_operadores o "
                                 "JOIN setores_por_operador s ON s.idOperador = o.idOperador "
                                 "WHERE s.processos = 1 AND o.status = 0");
    if (idSetor > 0)
        sql += QStringLiteral(" AND s.idSetor= ") + QString::number(idSetor);
    return sql;
}

} // namespace

QString SemOperadorDisponivel()
{
    return QStringLiteral("Nenhum operador disponível para receber o processo.\r"
                          "Escolha o proprietário ou marque um operador do setor para receber processos.");
}

std::optional<TOperadorEscolhido> DistribuirProcesso(data::Connection &c, int idSetor, qint64 excluir)
{
    // Locking the candidates first makes a second workstation wait here until
    // this one commits; its count then sees the work item stored meanwhile.
    c.Query(QStringLiteral("SELECT o.idOperador ") + Candidatos(idSetor) +
            QStringLiteral(" ORDER BY o.idOperador FOR UPDATE"));
    // Counting in a subquery keeps operators that own nothing, with a load of 0. With loads 3, 1
    // and 1 for operators 4, 7 and 9, operator 7 is chosen.
    const data::Rows r = c.Query(QStringLiteral("SELECT o.idOperador, o.login, "
                                                "(SELECT COUNT(*) FROM processos AS p WHERE p.idProprietario = "
                                                "o.idOperador AND p.idProcesso <> %1) AS qtde ")
                                     .arg(excluir) +
                                 Candidatos(idSetor) + QStringLiteral(" ORDER BY qtde, o.idOperador LIMIT 1"));
    if (r.IsEmpty())
        return std::nullopt;
    return TOperadorEscolhido{r.Data[0][0].toInt(), r.Data[0][1].toString()};
}

QString GetResponsavel(data::Connection &c, int idSetor, qint64 idCliente)
{
    QString sql = QStringLiteral("SELECT idFuncionario FROM setores_por_pessoa WHERE idSetor = %1").arg(idSetor);
    if (idCliente > 0)
        sql += QStringLiteral(" AND idPessoa = %1").arg(idCliente);
    const QVariant v = c.Scalar(sql + QStringLiteral(" ORDER BY idPessoa, idFuncionario LIMIT 1"));
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

void TransferirProcessos(data::Connection &c, const QList<TParTransferencia> &pares, int idOperadorLogado,
                         QObject *acao)
{
    // The pairs become one text in list order, such as "12>5 13>5"; the same pairs in another
    // order count as a different transfer.
    QStringList partes;
    for (const TParTransferencia &p : pares)
        partes << QStringLiteral("%1>%2").arg(p.IdProcesso).arg(p.IdOperador);
    const QString alvo = partes.join(QLatin1Char(' '));
    const data::EarlierCommit antes = data::AskEarlierCommit(c, acao);
    if (antes.Stored && antes.Target == alvo)
        return;
    TAcoesProcesso acoes(c, idOperadorLogado);
    data::Transaction transacao(c);
    for (const TParTransferencia &p : pares) {
        // The left joins keep the row when an operator is missing, so an empty result can only
        // mean that the work item itself is gone.
        const data::Rows r =
            c.Query(QStringLiteral("SELECT pr.idProprietario, COALESCE(a.login, ''), COALESCE(n.login, '') "
                                   "FROM processos pr "
                                   "LEFT JOIN acesso_operadores a ON a.idOperador = pr.idProprietario "
                                   "LEFT JOIN acesso_operadores n ON n.idOperador = %2 "
                                   "WHERE pr.idProcesso = %1 FOR UPDATE")
                        .arg(p.IdProcesso)
                        .arg(p.IdOperador));
        if (r.IsEmpty())
            throw std::runtime_error(QStringLiteral("O processo %1 não existe mais.").arg(p.IdProcesso).toStdString());
        // Already with its target (moved by an earlier transfer of the same
        // pair, stored after all): there is nothing to move nor to tell.
        if (r.Data[0][0].toInt() == p.IdOperador)
            continue;
        c.Exec(QStringLiteral("UPDATE processos SET idProprietario = %1 WHERE idProcesso = %2")
                   .arg(p.IdOperador)
                   .arg(p.IdProcesso));
        acoes.Historico(
            p.IdProcesso, shAtualizacao,
            QStringLiteral("Transferido de %1 para %2").arg(r.Data[0][1].toString(), r.Data[0][2].toString()));
    }
    // The pair text goes along with the commit so that the next run can compare it with its own.
    data::CommitAction(c, acao, alvo);
    transacao.Release();
}

} // namespace processos
