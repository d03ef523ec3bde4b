/*
 * Turns the states, periods and kinds of work items into SQL text, and manages the current kind
 * that windows take when they open. The state conditions are put together from small correlated
 * tests on the history and item tables, so they need no join and do not multiply the rows of the
 * outer query. The kind comes from the global TipoProcessoAtual: a window reads it once and is
 * marked with it, and AbrirNoTipo changes it only while another window is being opened.
 */
#include "UModeloProcessos.h"

#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UString.h"

#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

namespace processos
{

namespace
{

// The subquery names its own table h, and the item tests below use i, so `alias` must be neither:
// the comparison would then be of a row with itself and no longer depend on the outer work item.
QString Existe(const QString &alias, int status)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM processos_historico h WHERE h.idProcesso = %1.idProcesso AND "
                          "h.status = %2)")
        .arg(alias)
        .arg(status);
}

QString NaoExiste(const QString &alias, int status)
{
    return QStringLiteral("NOT ") + Existe(alias, status);
}

// An item is open while `conclusao` is NULL. A work item without items has none open, so the
// negated test holds for it.
QString ItensAbertos(const QString &alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM processos_itens i WHERE i.idProcesso = %1.idProcesso AND "
                          "i.conclusao IS NULL)")
        .arg(alias);
}

// The earliest deadline among the open items; null when none is open.
QString Prazo(const QString &alias)
{
    return QStringLiteral("(SELECT MIN(i.dtPrazo) FROM processos_itens i WHERE i.idProcesso = %1.idProcesso AND "
                          "i.conclusao IS NULL)")
        .arg(alias);
}

} // namespace

// The states are not exclusive: a work item both verified and audited, but not closed, matches
// Conferido and Auditado alike. Each condition comes in its own parentheses, so it can be joined
// with AND or OR as it is.
QString CondicaoEstado(TEstadoProcesso estado, const QString &alias)
{
    const QString &a = alias;
    switch (estado) {
    case TEstadoProcesso::Todos:
        return {};
    case TEstadoProcesso::Pendentes:
        // Unread and not closed, or overdue (a deadline before today's midnight).
        return QStringLiteral("((") + NaoExiste(a, shVisualizacao) + QStringLiteral(" AND ") +
               NaoExiste(a, shEncerramento) + QStringLiteral(") OR ") + Prazo(a) + QStringLiteral(" < CURDATE())");
    // A deadline of today still counts as open, since Pendentes takes only those before CURDATE().
    // When no open item has a deadline the minimum is NULL and the comparison fails.
    case TEstadoProcesso::EmAberto:
        return QStringLiteral("((SELECT COUNT(*) FROM processos_historico h WHERE h.idProcesso = %1.idProcesso AND "
                              "h.status = %2) = 1 AND ")
                   .arg(a)
                   .arg(int(shVisualizacao)) +
               ItensAbertos(a) + QStringLiteral(" AND ") + Prazo(a) + QStringLiteral(" >= CURDATE())");
    // Also holds for a work item without items, because the last test only asks that none is open.
    case TEstadoProcesso::Concluido:
        return QStringLiteral("(") + NaoExiste(a, shEncerramento) + QStringLiteral(" AND ") +
               NaoExiste(a, shConferencia) + QStringLiteral(" AND ") + NaoExiste(a, shAuditoria) +
               QStringLiteral(" AND NOT ") + ItensAbertos(a) + QStringLiteral(")");
    case TEstadoProcesso::Conferido:
        return QStringLiteral("(") + NaoExiste(a, shEncerramento) + QStringLiteral(" AND ") + Existe(a, shConferencia) +
               QStringLiteral(")");
    case TEstadoProcesso::Auditado:
        return QStringLiteral("(") + NaoExiste(a, shEncerramento) + QStringLiteral(" AND ") + Existe(a, shAuditoria) +
               QStringLiteral(")");
    case TEstadoProcesso::Encerrado:
        return QStringLiteral("(") + Existe(a, shEncerramento) + QStringLiteral(")");
    }
    return {};
}

QString CondicaoPendenteOuAberto(const QString &alias)
{
    return QStringLiteral("(") + CondicaoEstado(TEstadoProcesso::Pendentes, alias) + QStringLiteral(" OR ") +
           CondicaoEstado(TEstadoProcesso::EmAberto, alias) + QStringLiteral(")");
}

// The dates are stored with a time, so the cast to DATE keeps the whole last day: a closing on the
// 31st at 17:30 is inside a period that ends on the 31st. Without a matching row the date is NULL
// and the work item is left out.
QString CondicaoPeriodo(TDataPeriodo data, const QDate &inicio, const QDate &fim, const QString &alias)
{
    QString expr;
    switch (data) {
    case TDataPeriodo::Abertura:
        expr = QStringLiteral("(SELECT MIN(h.dtHrRegistro) FROM processos_historico AS h WHERE h.idProcesso = "
                              "%1.idProcesso AND h.status = 1)");
        break;
    case TDataPeriodo::UltimaConclusao:
        expr = QStringLiteral("(SELECT MAX(i.conclusao) FROM processos_itens AS i WHERE i.idProcesso = %1.idProcesso)");
        break;
    case TDataPeriodo::Encerramento:
        expr = QStringLiteral("(SELECT MAX(h.dtHrRegistro) FROM processos_historico AS h WHERE h.idProcesso = "
                              "%1.idProcesso AND h.status = 3)");
        break;
    }
    return QStringLiteral("AND CAST(") + expr.arg(alias) + QStringLiteral(" AS DATE) BETWEEN ") + DataSQL(inicio) +
           QStringLiteral(" AND ") + DataSQL(fim);
}

int TipoAtual()
{
    return TipoProcessoAtual <= 2 ? int(TipoProcessoAtual) : -1;
}

// An unknown kind is written as its number, so -1 gives "tipoProcesso = -1" and selects none of
// the kinds 0 to 2, where leaving the condition out would show them all.
QString CondicaoTipo(int tipo, const QString &alias)
{
    return QStringLiteral("AND ") + alias + QStringLiteral(".tipoProcesso = ") +
           (tipo >= 0 && tipo <= 2 ? TiposProcesso[size_t(tipo)] : QString::number(tipo));
}

int TipoDaJanela(QWidget *janela)
{
    const int tipo = TipoAtual();
    janela->setProperty(PropriedadeTipoProcesso, tipo);
    return tipo;
}

QString PorTipo(int tipo, const QString &processos, const QString &pendencias, const QString &obrigacoes,
                const QString &padrao)
{
    switch (tipo) {
    case tpNormal:
        return processos;
    case tpAuditoria:
        return pendencias;
    case tpObrigacoes:
        return obrigacoes;
    default:
        return padrao;
    }
}

// The rollback object restores the menu's kind when `abrir` returns and also when it throws. The
// opened window must therefore read its kind before `abrir` returns. An unknown kind, -1, becomes
// 0, as the global is unsigned.
void AbrirNoTipo(int tipo, const std::function<void()> &abrir)
{
    const QScopedValueRollback<uint8_t> menu(TipoProcessoAtual, uint8_t(std::max(0, tipo)));
    abrir();
}

QString DescricaoStatus(int status)
{
    switch (status) {
    case shCriacao:
        return QStringLiteral("Criação");
    case shVisualizacao:
        return QStringLiteral("Visualização");
    case shEncerramento:
        return QStringLiteral("Encerramento");
    case shAtualizacao:
        return QStringLiteral("Atualização");
    case shConferencia:
        return QStringLiteral("Conferência");
    case shAuditoria:
        return QStringLiteral("Auditoria");
    default:
        return {};
    }
}

QString NumeroItem(qint64 idItem)
{
    return CompletarEsquerda(QString::number(idItem), QStringLiteral("0"), 3);
}

} // namespace processos
