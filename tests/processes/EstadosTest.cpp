// The derived states, as every form lists them, against the database.
#include "ProcessosTeste.h"
#include "UModeloProcessos.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace processosteste;
using E = TEstadoProcesso;

namespace
{

// One row of the table: the history statuses and items a work item is built from, and the states
// that must select it. States may overlap, and an empty set means that none does.
struct Caso {
    const char *Nome;
    QList<int> Status;
    QList<Item> Itens;
    QSet<E> Esperados;
};

// Returns which of the ids meet the condition, written against the alias pr. The list must not be
// empty, since IN () is invalid SQL, and a condition with OR needs its own parentheses, or it
// would reach rows outside the list.
QSet<qint64> Selecionados(const QString &condicao, const QList<qint64> &ids)
{
    QStringList lista;
    for (qint64 id : ids)
        lista << QString::number(id);
    auto c = formteste::Conectar();
    QSet<qint64> r;
    for (const QVariantList &l : c->Query(QStringLiteral("SELECT pr.idProcesso FROM processos pr WHERE "
                                                         "pr.idProcesso IN (%1) AND %2")
                                              .arg(lista.join(QLatin1Char(',')), condicao))
                                     .Data)
        r.insert(l[0].toLongLong());
    return r;
}

} // namespace

TEST(EstadosProcesso, CadaCondicaoSelecionaOsCasosDaTabela)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(1);
    const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(10, 0));
    const QDateTime hojeMaisTarde(QDate::currentDate(), QTime(23, 59));
    const QDateTime amanha(QDate::currentDate().addDays(1), QTime(9, 0));
    // An item marked true is concluded. One overdue, unconcluded item is enough for Pendentes,
    // even when the work item is read or closed. Without items Concluido holds even unread, but a
    // status 3 row rules out Concluido and Conferido.
    const QList<Caso> casos = {
        {"novo, prazo amanhã", {1}, {{amanha}}, {E::Pendentes}},
        {"lido, prazo amanhã", {1, 2}, {{amanha}}, {E::EmAberto}},
        {"lido, prazo hoje mais tarde", {1, 2}, {{hojeMaisTarde}}, {E::EmAberto}},
        {"lido, prazo vencido ontem", {1, 2}, {{ontem}, {amanha}}, {E::Pendentes}},
        {"lido duas vezes", {1, 2, 2}, {{amanha}}, {}},
        {"lido, itens concluídos", {1, 2, 4}, {{ontem, true}, {amanha, true}}, {E::Concluido}},
        {"sem itens, não lido", {1}, {}, {E::Pendentes, E::Concluido}},
        {"sem itens, lido", {1, 2}, {}, {E::Concluido}},
        {"conferido", {1, 2, 5}, {{ontem, true}}, {E::Conferido}},
        {"conferido e auditado", {1, 2, 5, 6}, {{ontem, true}}, {E::Conferido, E::Auditado}},
        {"vencido e conferido", {1, 2, 5}, {{ontem}}, {E::Pendentes, E::Conferido}},
        {"encerrado e conferido", {1, 2, 5, 3}, {{ontem, true}}, {E::Encerrado}},
        {"encerrado com item vencido", {1, 2, 3}, {{ontem}}, {E::Pendentes, E::Encerrado}},
        {"encerrado sem leitura", {1, 3}, {}, {E::Encerrado}},
    };
    QList<qint64> ids;
    for (const Caso &c : casos)
        ids << NovoProcesso(eq.Operadores[0], c.Status, c.Itens);

    // One query per state covers all 14 work items, and ids[i] belongs to casos[i], so a wrongly
    // selected case fails as surely as a missing one.
    for (E estado : {E::Pendentes, E::EmAberto, E::Concluido, E::Conferido, E::Auditado, E::Encerrado}) {
        const QSet<qint64> achados = Selecionados(processos::CondicaoEstado(estado), ids);
        for (int i = 0; i < casos.size(); ++i) {
            SCOPED_TRACE(std::string(casos[i].Nome) + " / estado " + std::to_string(int(estado)));
            EXPECT_EQ(achados.contains(ids[i]), casos[i].Esperados.contains(estado));
        }
    }
    // The transfer's "Todos": pending or open.
    const QSet<qint64> abertos = Selecionados(processos::CondicaoPendenteOuAberto(), ids);
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].Nome);
        // A closed work item with an overdue item is expected here too, because its row lists
        // Pendentes beside Encerrado.
        EXPECT_EQ(abertos.contains(ids[i]),
                  casos[i].Esperados.contains(E::Pendentes) || casos[i].Esperados.contains(E::EmAberto));
    }
    EXPECT_TRUE(processos::CondicaoEstado(E::Todos).isEmpty());
}

TEST(EstadosProcesso, PeriodoPelaAberturaDeixaDeForaQuemNaoTemCriacao)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(1);
    const QDate hoje = QDate::currentDate();
    const qint64 criado = NovoProcesso(eq.Operadores[0], {1}, {});
    // Status 2 without status 1: there is no creation row, hence no opening date for the period to
    // match.
    const qint64 semCriacao = NovoProcesso(eq.Operadores[0], {2}, {});
    const qint64 encerrado = NovoProcesso(eq.Operadores[0], {1, 3}, {});
    auto periodo = [](TDataPeriodo d, const QDate &a, const QDate &b) {
        // The period text is appended straight after a condition, so it has to bring its own
        // leading AND; 1=1 gives it something to follow.
        return QStringLiteral("1=1 ") + processos::CondicaoPeriodo(d, a, b);
    };
    const QList<qint64> ids{criado, semCriacao, encerrado};
    EXPECT_EQ(Selecionados(periodo(TDataPeriodo::Abertura, hoje, hoje), ids), (QSet<qint64>{criado, encerrado}));
    EXPECT_TRUE(Selecionados(periodo(TDataPeriodo::Abertura, hoje.addDays(1), hoje.addDays(2)), ids).isEmpty());
    EXPECT_EQ(Selecionados(periodo(TDataPeriodo::Encerramento, hoje, hoje), ids), QSet<qint64>{encerrado});
}
