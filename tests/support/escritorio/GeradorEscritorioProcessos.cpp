/*
 * Creates process templates and a large number of work items with their items and histories.
 * Processos() first inserts the templates, then copies operators, clients and templates into
 * temporary tables numbered from 0, so that SQL can pick one by a modulus of the sequence number.
 * Everything about a work item follows from q.seq: its id, owner, client, kind, opening time and
 * state. Separate statements therefore agree on it without reading anything back. The work runs in
 * batches with one commit each, and all times count back from a single server time held in
 * @fx_agora.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

namespace
{

// Work items written per statement (and per commit): large enough to keep
// the server busy, small enough for a modest undo log.
constexpr int Lote = 100000;
// Tarefas is indexed up to this number, so it must not exceed the number of names there. The
// template ids and positions are computed from it as well.
constexpr int ModelosPorTipo = 8;

// Reads the first column only; the ORDER BY of the query decides which position each id gets.
QList<int> Ids(data::Connection &c, const QString &sql)
{
    QList<int> ids;
    for (const QVariantList &l : c.Query(sql).Data)
        ids << l[0].toInt();
    return ids;
}

const char *const Tarefas[] = {"ABERTURA DE EMPRESA", "ALTERACAO CONTRATUAL", "BAIXA DE INSCRICAO",
                               "CERTIDAO NEGATIVA",   "DEFESA DE AUTO",       "PARCELAMENTO DE DEBITO",
                               "RECALCULO DE GUIA",   "ENTREGA DE DECLARACAO"};

} // namespace

// Templates of the three kinds, and work items spread over the months before
// the reference month in every derived state: new, read, overdue, concluded,
// verified, audited and closed, with their items and histories. The rows
// are made by the server (INSERT ... SELECT over a number sequence), so the
// benchmark's million work items take seconds, not hours.
void GeradorEscritorio::Processos()
{
    data::Connection &c = m_c;
    QList<int> operadores = IdsOperadores;
    // The fallback takes only operators of type 'U' with status 0.
    if (operadores.isEmpty())
        operadores = Ids(c, QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE tipo = 'U' AND "
                                           "status = 0 ORDER BY idOperador"));
    QList<int> clientes = IdsClientes;
    if (clientes.isEmpty())
        clientes = Ids(c, QStringLiteral("SELECT idPessoa FROM pessoas WHERE tpCliente = 'S' ORDER BY idPessoa"));
    QList<int> setores = IdsSetores;
    if (setores.isEmpty())
        setores = Ids(c, QStringLiteral("SELECT idSetor FROM setores ORDER BY idSetor"));
    // Both counts are divisors in the SQL below. Sectors may be missing; the templates then get
    // NULL.
    if (operadores.isEmpty() || clientes.isEmpty())
        return;

    // Templates: eight per kind, the obligations with a recurrence and a sector.
    const int modeloBase =
        c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idProcessoBase), 0) FROM processos_base")).toInt();
    QList<QVariantList> modelos;
    for (int tipo = 0; tipo < 3; ++tipo)
        for (int n = 0; n < ModelosPorTipo; ++n) {
            static const int intervalos[] = {1, 3, 6, 12};
            // Consecutive ids, kind by kind: after a highest id of 100, kind 0 gets 101 to 108,
            // kind 1 109 to 116 and kind 2 117 to 124.
            const int id = modeloBase + 1 + tipo * ModelosPorTipo + n;
            modelos << QVariantList{id,
                                    tipo,
                                    QString::fromLatin1(Tarefas[n]) +
                                        (tipo == 2 ? QStringLiteral(" (OBRIGACAO)") : QString()),
                                    1 + (n * 3) % 10,
                                    n % 2,
                                    tipo == 2 ? intervalos[n % 4] : 0,
                                    1 + n,
                                    setores.isEmpty() ? QVariant() : QVariant(setores[n % setores.size()]),
                                    QVariant()};
        }
    Inserir(QStringLiteral("processos_base"),
            {QStringLiteral("idProcessoBase"), QStringLiteral("tipoProcesso"), QStringLiteral("descricao"),
             QStringLiteral("praso"), QStringLiteral("competencia"), QStringLiteral("intervaloCompetencia"),
             QStringLiteral("mesCompetencia"), QStringLiteral("idSetor"), QStringLiteral("idOperador")},
            modelos);

    // Numbered look-up tables, so that the server picks operators, clients and templates by position.
    c.Exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS fx_ops (n INT PRIMARY KEY, id INT)"));
    c.Exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS fx_cli (n INT PRIMARY KEY, id INT)"));
    c.Exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS fx_tpl (tipo INT, n INT, id INT, praso INT, "
                          "descricao TEXT, PRIMARY KEY (tipo, n))"));
    // The temporary tables live as long as the connection, so a second call would otherwise hit
    // the primary keys of the first.
    c.Exec(QStringLiteral("DELETE FROM fx_ops"));
    c.Exec(QStringLiteral("DELETE FROM fx_cli"));
    c.Exec(QStringLiteral("DELETE FROM fx_tpl"));
    QList<QVariantList> linhas;
    for (int i = 0; i < operadores.size(); ++i)
        linhas << QVariantList{i, operadores[i]};
    Inserir(QStringLiteral("fx_ops"), {QStringLiteral("n"), QStringLiteral("id")}, linhas);
    linhas.clear();
    for (int i = 0; i < clientes.size(); ++i)
        linhas << QVariantList{i, clientes[i]};
    Inserir(QStringLiteral("fx_cli"), {QStringLiteral("n"), QStringLiteral("id")}, linhas);
    // Recovers kind and position from the id: with a base of 100, template 117 gives 16 % 8 = 0.
    // Older templates are left out, as they would break this numbering.
    c.Exec(QStringLiteral("INSERT INTO fx_tpl SELECT tipoProcesso, (idProcessoBase - %1 - 1) %% %2, idProcessoBase, "
                          "praso, descricao FROM processos_base WHERE idProcessoBase > %1")
               .arg(modeloBase)
               .arg(ModelosPorTipo)
               .replace(QStringLiteral("%%"), QStringLiteral("%")));
    // Fixed once, because NOW() would move on between batches and the histories would no longer
    // match the items.
    c.Exec(QStringLiteral("SET @fx_agora = NOW()"));

    // At least one work item per client, even with zero months or items configured. The 64-bit
    // factor comes first so that the product cannot overflow an int.
    const qint64 total = qint64(clientes.size()) * std::max(1, m_t.Meses) * std::max(1, m_t.ProcessosPorClienteMes);
    const qint64 base = c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idProcesso), 0) FROM processos")).toLongLong();
    const int dias = std::max(1, m_t.Meses) * 30;
    const unsigned semente = m_aleatorio() % 100;
    const QString nOps = QString::number(operadores.size());
    const QString nCli = QString::number(clientes.size());

    // Per work item q.seq: r picks its state and a second hash its kind, both
    // apart from the owner (q.seq modulo the operators) so that every owner
    // has work items of every kind and state.
    const QString r = QStringLiteral("(CRC32(q.seq * 7 + %1) % 100)").arg(semente);
    // One in five is kind 1, one in five kind 2, the rest kind 0.
    const QString tipo = QStringLiteral("(CASE CRC32(q.seq) % 5 WHEN 0 THEN 1 WHEN 1 THEN 2 ELSE 0 END)");
    // With 90 days, q.seq = 100 opens 10 days and 100 seconds ago. The space after each modulus
    // sign keeps arg() from reading it as a placeholder.
    const QString abertura =
        QStringLiteral("(@fx_agora - INTERVAL (q.seq % %1) DAY - INTERVAL (q.seq % 3600) SECOND)").arg(dias);
    const QString id = QStringLiteral("(%1 + q.seq)").arg(base);
    // Caps the time at now, so no event lies in the future: an item opened two days ago has its "5
    // DAY" event now.
    auto depois = [&](const QString &intervalo) {
        return QStringLiteral("LEAST(@fx_agora, ") + abertura + QStringLiteral(" + INTERVAL ") + intervalo +
               QStringLiteral(")");
    };
    // Writes one row per row of `de`, which must supply the alias q. The operator is picked as for
    // the creator of the work item, not its owner. An empty `onde` means no filter.
    auto historico = [&](const QString &de, const QString &status, const QString &quando, const QString &descricao,
                         const QString &onde) {
        c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, dtHrRegistro, status, "
                              "descricao) SELECT ") +
               id + QStringLiteral(", o.id, ") + quando + QStringLiteral(", ") + status + QStringLiteral(", ") +
               descricao + QStringLiteral(" FROM ") + de + QStringLiteral(" JOIN fx_ops o ON o.n = (q.seq * 7) % ") +
               nOps + (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde));
    };

    // A total of 250000 runs as 1 to 100000, 100001 to 200000 and 200001 to 250000.
    for (qint64 inicio = 1; inicio <= total; inicio += Lote) {
        const qint64 fim = std::min(total, inicio + Lote - 1);
        // A table of MariaDB's sequence engine, which yields the numbers without storing them.
        const QString seq = QStringLiteral("seq_%1_to_%2 q").arg(inicio).arg(fim);
        // Three neighbouring numbers share a client, since q.seq DIV 3 is 1 for 3, 4 and 5. With
        // ten operators, number 13 has owner 3 and creator 91 % 10 = 1.
        c.Exec(QStringLiteral("INSERT INTO processos (idProcesso, tipoProcesso, idCriador, idCliente, idProprietario, "
                              "descricao) SELECT ") +
               id + QStringLiteral(", ") + tipo +
               QStringLiteral(", cr.id, cl.id, pp.id, CONCAT('PROCESSO ', q.seq) "
                              "FROM ") +
               seq + QStringLiteral(" JOIN fx_ops pp ON pp.n = q.seq % ") + nOps +
               QStringLiteral(" JOIN fx_ops cr ON cr.n = (q.seq * 7) % ") + nOps +
               QStringLiteral(" JOIN fx_cli cl ON cl.n = (q.seq DIV 3) % ") + nCli);
        // One to three items, concluded from r = 45 on.
        c.Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, "
                              "dtPrazo, conclusao) SELECT ") +
               id + QStringLiteral(", k.seq, t.id, t.descricao, t.praso, IF(") + r +
               // A part of the read ones still within their deadline.
               QStringLiteral(" BETWEEN 20 AND 34, @fx_agora, ") + abertura +
               QStringLiteral(") + INTERVAL (t.praso + k.seq) DAY, IF(") + r + QStringLiteral(" >= 45, ") +
               depois(QStringLiteral("k.seq DAY")) + QStringLiteral(", NULL) FROM ") + seq +
               QStringLiteral(" JOIN seq_1_to_3 k ON k.seq <= 1 + q.seq % 3 JOIN fx_tpl t ON t.tipo = ") + tipo +
               QStringLiteral(" AND t.n = (q.seq + k.seq) % %1").arg(ModelosPorTipo));
        // Every work item has this first row; those with r below 20 have no other.
        historico(seq, QStringLiteral("1"), abertura, QStringLiteral("NULL"), QString());
        historico(seq, QStringLiteral("2"), depois(QStringLiteral("1 HOUR")), QStringLiteral("'Leitura do processo'"),
                  r + QStringLiteral(" >= 20"));
        // Repeats the join and the times of the items insert, so each concluded item has a row at
        // its own conclusao. Change both together.
        historico(seq + QStringLiteral(" JOIN seq_1_to_3 k ON k.seq <= 1 + q.seq % 3"), QStringLiteral("4"),
                  depois(QStringLiteral("k.seq DAY")), QStringLiteral("CONCAT('Concluído item ', LPAD(k.seq, 3, '0'))"),
                  r + QStringLiteral(" >= 45"));
        // Four days lies after the last item, which is concluded on day three at most, and before
        // the closing on day five.
        historico(seq, QStringLiteral("5"), depois(QStringLiteral("4 DAY")),
                  QStringLiteral("'Conferência do processo.'"),
                  QStringLiteral("(") + r + QStringLiteral(" BETWEEN 65 AND 74) OR (") + r +
                      QStringLiteral(" >= 75 AND ") + tipo + QStringLiteral(" = 2)"));
        // With r = 67 a work item gets status 5 and 6, with r = 72 only 5. From 75 on, only kind 2
        // gets them.
        historico(seq, QStringLiteral("6"), depois(QStringLiteral("4 DAY + INTERVAL 1 HOUR")),
                  QStringLiteral("'Auditoria do processo.'"),
                  QStringLiteral("(") + r + QStringLiteral(" BETWEEN 65 AND 69) OR (") + r +
                      QStringLiteral(" >= 75 AND ") + tipo + QStringLiteral(" = 2)"));
        // Written last and dated last: r = 80 and kind 0 gives the sequence 1, 2, 4, 3.
        historico(seq, QStringLiteral("3"), depois(QStringLiteral("5 DAY")), QStringLiteral("NULL"),
                  r + QStringLiteral(" >= 75"));
        // The first commit also covers the templates inserted before the loop.
        c.Commit();
    }
}

} // namespace fixture
