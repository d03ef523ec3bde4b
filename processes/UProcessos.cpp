/*
 * Generates the periodic obligations of clients from templates, in bulk, with one work item, one
 * item and one creation row for each client and template. A run fixes its date and time, locks and
 * filters the templates, and then works through the clients template by template. The caller must
 * hold a transaction around the whole run: it keeps the template locks alive, and its rollback
 * removes what was written when a step throws. DtHrOperacao is shared by every step, so deadlines,
 * periods and creation rows agree on one moment.
 */
#include "UProcessos.h"

#include "Connection.h"
#include "ListaSql.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGeracaoLote.h"
#include "UGlobais.h"
#include "UString.h"

namespace
{

// Clients per statement: few statements, and the progress still moves.
constexpr int Lote = 2000;
// Another workstation holds the templates of the run.

QDate InicioDoMes(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

} // namespace

// Finds the period an obligation refers to, counting back `competencia` periods from the month of
// D. For 15 March 2024 and `competencia` 1, a monthly interval gives 1 to 29 February, "Obrigações
// 02/24", and an interval of 3 gives 1 December to 29 February, "Obrigações 12/23 - 02/24". An
// interval of 0 or less counts as 1.
TCompetenciaObrigacao CompetenciaObrigacao(const QDate &D, int competencia, int intervalo)
{
    TCompetenciaObrigacao c;
    const int n = intervalo > 0 ? intervalo : 1;
    const QDate m = InicioDoMes(D);
    // A yearly period is the calendar year, January to December, whatever the month of D. For
    // March 2024 and `competencia` 1 that is all of 2023, not the twelve months before March.
    if (n == 12) {
        const int ano = D.addMonths(-12 * competencia).year();
        c.Inicio = QDate(ano, 1, 1);
        c.Fim = QDate(ano, 12, 31);
    } else {
        c.Inicio = m.addMonths(-n * competencia);
        c.Fim = c.Inicio.addMonths(n).addDays(-1);
    }
    const QString formato = QStringLiteral("MM/yy");
    c.Descricao = QStringLiteral("Obrigações ") + c.Inicio.toString(formato);
    if (n > 1)
        c.Descricao += QStringLiteral(" - ") + c.Fim.toString(formato);
    return c;
}

// The span of creation dates in which an earlier obligation stops a new one. It ends with the
// month of D and covers `intervalo` months: for 15 March 2024 and 3 it runs from 1 January to 31
// March.
TJanelaObrigacao JanelaObrigacao(const QDate &D, int intervalo)
{
    const int n = intervalo > 0 ? intervalo : 1;
    const QDate m = InicioDoMes(D);
    return {m.addMonths(-(n - 1)), m.addMonths(1).addDays(-1)};
}

struct TProcessos::Modelo {
    // Filled by position from the query in Modelos, where NULL in the last four columns becomes 0.
    // Mes matters only when Intervalo is 12, and Setor only when Dono is 0.
    int Id = 0, Praso = 0, Competencia = 0, Intervalo = 0, Mes = 0, Setor = 0;
    int Dono = 0; // the template's own operator, when it names one
};

TProcessos::TProcessos() : FConexao(*DM1->FDConnection)
{
}

// The connection is held by reference and must outlive this object.
TProcessos::TProcessos(data::Connection &Conexao) : FConexao(Conexao)
{
}

int TProcessos::Criador() const
{
    return Operador > 0 ? Operador : IdOperadorLogado.toInt();
}

// Finds the templates assigned to at least one client, locks them, and only then reads their
// settings, so the values used are the ones under the lock. Returns those that are due on the date
// of the operation.
QList<TProcessos::Modelo> TProcessos::Modelos()
{
    const QString escolhido =
        ProcessoBase > 0 ? QStringLiteral(" AND b.idProcessoBase = %1").arg(ProcessoBase) : QString();
    const data::Rows ids = FConexao.Query(
        QStringLiteral("SELECT DISTINCT op.idProcessoBase FROM obrigacoes_por_pessoa op JOIN processos_base b ON "
                       "b.idProcessoBase = op.idProcessoBase WHERE 1 = 1") +
        escolhido);
    QList<int> lista;
    for (const QVariantList &l : ids.Data)
        lista << l[0].toInt();
    // Leaves before any lock is taken; the IN list below also needs at least one number.
    if (lista.isEmpty())
        return {};
    // The templates' rows stay locked until the caller commits or rolls back:
    // a second workstation generating the same templates waits here, and then
    // its period checks see what this run wrote.
    data::Rows r;
    try {
        // The templates' serialisation rows first: row locks are a node's
        // own, written rows conflict across the nodes of a cluster too.
        QStringList chaves;
        for (int id : lista)
            chaves << QStringLiteral("processo_base.") + QString::number(id);
        data::Serializar(FConexao, chaves);
        // The operator is looked up again in acesso_operadores, so a template naming one that no
        // longer exists gets 0 and falls back to its sector. The fixed order makes stations ask
        // for the rows in the same sequence.
        r = FConexao.Query(
            QStringLiteral("SELECT b.idProcessoBase, b.praso, IFNULL(b.competencia, 0), IFNULL(b.intervaloCompetencia, "
                           "0), IFNULL(b.mesCompetencia, 0), IFNULL(b.idSetor, 0), IFNULL((SELECT o.idOperador FROM "
                           "acesso_operadores o WHERE o.idOperador = b.idOperador), 0) FROM processos_base b WHERE "
                           "b.idProcessoBase IN (%1) ORDER BY b.idProcessoBase FOR UPDATE")
                .arg(data::ListaNumeros(lista)));
    } catch (const data::DbError &e) {
        // Only a lock conflict becomes the message to try again; any other database error goes on
        // unchanged.
        if (data::errors::Conflict(e.Code()))
            throw std::runtime_error("Outra estação está gerando estas obrigações agora.\rTente novamente quando ela "
                                     "terminar.");
        throw;
    }
    const QDate d = DtHrOperacao.date();
    QList<Modelo> modelos;
    for (const QVariantList &l : r.Data) {
        Modelo m;
        m.Id = l[0].toInt();
        m.Praso = l[1].toInt();
        m.Competencia = l[2].toInt();
        m.Intervalo = l[3].toInt();
        m.Mes = l[4].toInt();
        m.Setor = l[5].toInt();
        m.Dono = l[6].toInt();
        // Irregular obligations have no period to check against: they are
        // generated only when their template is chosen, once a month.
        if (m.Intervalo <= 0 && ProcessoBase != m.Id)
            continue;
        // Yearly templates are due only in their own month. One without a month has 0 here, which
        // equals no month, so it is never generated.
        if (m.Intervalo == 12 && m.Mes != d.month())
            continue;
        // With neither operator nor sector there is nowhere to take an owner from.
        if (m.Dono == 0 && m.Setor == 0)
            continue;
        modelos << m;
    }
    return modelos;
}

// Creates the obligations of one template for the listed clients and returns how many. Three
// inserts depend on each other: the work items, then their items, then the creation rows, which
// are found through the items.
int TProcessos::GerarModelo(const QString &Clientes, const Modelo &m, int Criador)
{
    const QDate d = DtHrOperacao.date();
    // `c` only names the period the obligation refers to; `j` decides whether the client already
    // has one.
    const TCompetenciaObrigacao c = CompetenciaObrigacao(d, m.Competencia, m.Intervalo);
    const TJanelaObrigacao j = JanelaObrigacao(d, m.Intervalo);
    // The owner: the template's operator, else the client's responsible
    // employee of its sector (the lowest id when there are several).
    const QString dono = m.Dono > 0 ? QString::number(m.Dono)
                                    : QStringLiteral("(SELECT MIN(sp.idFuncionario) FROM setores_por_pessoa sp JOIN "
                                                     "acesso_operadores a ON a.idOperador = sp.idFuncionario WHERE "
                                                     "sp.idPessoa = op.idPessoa AND sp.idSetor = %1)")
                                          .arg(m.Setor);
    // NOT EXISTS skips clients with a creation row for this template inside the window, so a
    // repeated run adds nothing for them. The upper limit is the day after the window's end,
    // exclusive, to take in the whole last day. HAVING drops clients whose sector has no
    // responsible employee. Each arg call fills the lowest marker left, so the calls must keep the
    // order %1 to %9.
    const quint64 n = FConexao.Exec(
        QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idCliente, idProprietario, descricao) "
                       "SELECT %1, %2, op.idPessoa, %3 AS dono, %4 FROM obrigacoes_por_pessoa op "
                       "WHERE op.idProcessoBase = %5 AND op.idPessoa IN (%6) AND NOT EXISTS (SELECT 1 FROM processos "
                       "p JOIN processos_itens i ON i.idProcesso = p.idProcesso AND i.idProcessoBase = %5 JOIN "
                       "processos_historico h ON h.idProcesso = p.idProcesso AND h.status = 1 AND h.dtHrRegistro >= "
                       "%7 AND h.dtHrRegistro < %8 WHERE p.idCliente = op.idPessoa AND p.tipoProcesso = %9) "
                       "HAVING dono IS NOT NULL ORDER BY op.idPessoa")
            .arg(int(Tipo))
            .arg(Criador)
            .arg(dono, FConexao.Quote(c.Descricao))
            .arg(m.Id)
            .arg(Clientes, DataSQL(j.Inicio), DataSQL(j.Fim.addDays(1)))
            .arg(int(tpObrigacoes)));
    // Without a new row there is no first key to start the next two inserts from.
    if (n == 0)
        return 0;
    // The new work items are the ones from the first new key on that have no
    // item yet: the item and the creation row go to exactly those.
    const qint64 primeiro = qint64(FConexao.LastInsertId());
    const QDateTime prazo = SomarDias(DtHrOperacao, m.Praso, true);
    // Description and days are copied from the template, so a later change to the template does
    // not alter this item.
    const quint64 itens = FConexao.Exec(
        QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, dtPrazo) "
                       "SELECT p.idProcesso, 1, b.idProcessoBase, b.descricao, b.praso, %1 FROM processos p JOIN "
                       "processos_base b ON b.idProcessoBase = %2 WHERE p.idProcesso >= %3 AND p.idCriador = %4 AND "
                       "p.tipoProcesso = %5 AND p.idCliente IN (%6) AND NOT EXISTS (SELECT 1 FROM processos_itens i "
                       "WHERE i.idProcesso = p.idProcesso)")
            .arg(DataSQL(prazo.date(), prazo.time()))
            .arg(m.Id)
            .arg(primeiro)
            .arg(Criador)
            .arg(int(Tipo))
            .arg(Clientes));
    // This row, with status 1 and the time of the operation, is what the NOT EXISTS of the first
    // insert finds in a later run.
    const quint64 historico = FConexao.Exec(
        QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, dtHrRegistro, status) SELECT "
                       "i.idProcesso, %1, %2, 1 FROM processos_itens i WHERE i.idProcesso >= %3 AND i.idProcessoBase "
                       "= %4 AND NOT EXISTS (SELECT 1 FROM processos_historico h WHERE h.idProcesso = i.idProcesso)")
            .arg(Criador)
            .arg(DataSQL(DtHrOperacao.date(), DtHrOperacao.time()))
            .arg(primeiro)
            .arg(m.Id));
    // Every new work item must have received exactly one item and one creation row. Any difference
    // stops the run, so that the caller can undo it.
    if (itens != n || historico != n)
        throw std::runtime_error(QStringLiteral("Obrigação %1: %2 obrigações, %3 itens e %4 registros de criação.")
                                     .arg(m.Id)
                                     .arg(n)
                                     .arg(itens)
                                     .arg(historico)
                                     .toStdString());
    // Keeps the highest new id. Each template and batch that creates something overwrites it, so
    // the last one remains.
    Processo = FConexao
                   .Scalar(QStringLiteral("SELECT MAX(idProcesso) FROM processos WHERE idProcesso >= %1 AND "
                                          "idCriador = %2")
                               .arg(primeiro)
                               .arg(Criador))
                   .toLongLong();
    return int(n);
}

// ProcessosGerados is added to and not reset here, so it counts over all batches.
void TProcessos::Gerar(const QList<int> &Clientes, const QList<Modelo> &Modelos, int Criador)
{
    const QString lista = data::ListaNumeros(Clientes);
    for (const Modelo &m : Modelos)
        ProcessosGerados += GerarModelo(lista, m, Criador);
}

void TProcessos::GerarProcessos()
{
    // Set only when the caller gave no time, and kept afterwards: a second call on the same object
    // works with the same moment.
    if (!DtHrOperacao.isValid())
        DtHrOperacao = QDateTime::currentDateTime();
    const QList<int> clientes = ClientesDaGeracao(FConexao);
    if (clientes.isEmpty())
        return;
    // Called once, before the first batch, so the same locked templates serve all the clients.
    const QList<Modelo> modelos = Modelos();
    TProgressoGeracao progresso(QStringLiteral("Gerando Obrigações"), int(clientes.size()), Progresso);
    const int criador = Criador();
    // 4500 clients go as 2000, 2000 and 500, with progress at 2000, 4000 and 4500: mid stops at
    // the end of the list and the minimum caps the last step.
    for (qsizetype i = 0; i < clientes.size() && !modelos.isEmpty(); i += Lote) {
        Gerar(clientes.mid(i, Lote), modelos, criador);
        progresso.Avancar(int(std::min<qsizetype>(clientes.size(), i + Lote)));
    }
}

// The same path for a single client, without progress. The creator is the argument, not the one
// Criador() would choose.
void TProcessos::GerarProcesso(int Cliente, int Criador)
{
    if (!DtHrOperacao.isValid())
        DtHrOperacao = QDateTime::currentDateTime();
    const QList<Modelo> modelos = Modelos();
    if (!modelos.isEmpty())
        Gerar({Cliente}, modelos, Criador);
}
