// The work items' model: the kinds with the captions each form takes from
// them, the history statuses, and the one builder of the SQL conditions of
// the derived states and periods that every form listing work items uses.
// A state is never stored: it follows from the history rows and the items.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// Kinds of work item, as stored in processos.tipoProcesso.
enum TTipoProcesso : int { tpNormal = 0, tpAuditoria = 1, tpObrigacoes = 2 };

// The two ways the maintenance form opens.
enum TTipoManutencaoProcesso : int { tmpManutencao = 0, tmpConferencia = 1 };

// History statuses.
enum TStatusHistorico : int {
    shCriacao = 1,
    shVisualizacao = 2,
    shEncerramento = 3,
    shAtualizacao = 4,
    shConferencia = 5,
    shAuditoria = 6
};

// Derived states, in the order of the maintenance form's state list.
enum class TEstadoProcesso : int { Todos = 0, Pendentes, EmAberto, Concluido, Conferido, Auditado, Encerrado };

// The date a period filter applies to.
enum class TDataPeriodo { Abertura, UltimaConclusao, Encerramento };

namespace processos
{

// The condition that selects the work items (alias `alias` of processos) in
// the state, without a leading AND; empty for Todos (no condition).
QString CondicaoEstado(TEstadoProcesso estado, const QString &alias = QStringLiteral("pr"));
// The transfer form's "Todos": pending or open.
QString CondicaoPendenteOuAberto(const QString &alias = QStringLiteral("pr"));
// "AND <date> BETWEEN 'inicio' AND 'fim'" on the date part of the chosen date.
QString CondicaoPeriodo(TDataPeriodo data, const QDate &inicio, const QDate &fim,
                        const QString &alias = QStringLiteral("pr"));
// "AND pr.tipoProcesso = " + the kind's code.
QString CondicaoTipo(int tipo, const QString &alias = QStringLiteral("pr"));

// The kind the last menu entry chose (TipoProcessoAtual), -1 when outside
// 0..2. A window reads it once, when it opens (TipoDaJanela): from then on
// its caption, rows, filters, prints and the records it opens are of that
// kind, whatever other menu entries choose meanwhile.
int TipoAtual();
// The kind the window opens with, marked on it (PropriedadeTipoProcesso) so
// that the main menu and the reminders know which kind it shows.
int TipoDaJanela(QWidget *janela);
// The text of a kind among three, or `padrao` when the kind is unknown.
QString PorTipo(int tipo, const QString &processos, const QString &pendencias, const QString &obrigacoes,
                const QString &padrao = QString());

// Runs `abrir` (which opens a window) with the kind set to `tipo`, so that
// the record form opened from another one takes its opener's kind; the kind
// the menu chose is put back afterwards.
void AbrirNoTipo(int tipo, const std::function<void()> &abrir);

// The text shown for a history status ("Criação" ...), empty when unknown.
QString DescricaoStatus(int status);
// An item number as grids and history texts show it ("001").
QString NumeroItem(qint64 idItem);

} // namespace processos
