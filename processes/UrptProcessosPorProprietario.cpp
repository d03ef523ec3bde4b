/*
 * Lists operators with four counts of the work items they own, one per state, and adds up each
 * column at the foot. The constructor binds the detail fields and the totals to columns of
 * zqMestre, so a print click just has to replace that query's SQL and hand over to the base class.
 * The sector filter narrows which operators are listed, while type, creator and period narrow
 * which items are counted.
 */
#include "UrptProcessosPorProprietario.h"

#include "ComboBoxEx2.h"
#include "Query.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UModeloProcessos.h"

#include <QLineEdit>
#include <QWidget>

namespace
{

// These names serve as detail fields and as totals fields, and must equal the aliases given in
// Sql. Their order follows the titles in Montar.
const char *const Colunas[] = {"pendente", "EmAberto", "conferido", "encerrado"};

} // namespace

TrptProcessosPorProprietario::TrptProcessosPorProprietario(QWidget *parent) : TrptFiltrado(parent)
{
    setObjectName(QStringLiteral("rptProcessosPorProprietario"));
    const int tipo = processos::TipoDaJanela(this);
    // Creator and sector are the optional filters asked for here, and they are the ones Sql and
    // TextoFiltro look at besides the type and the period.
    Filtros = processos::PrepararRelatorio(
        this, tipo, processos::TFiltrosRelatorio::Criador | processos::TFiltrosRelatorio::Setor,
        processos::PorTipo(tipo, QStringLiteral("Processos por proprietário"),
                           QStringLiteral("Pendências por proprietário"), QStringLiteral("Obrigações por proprietário"),
                           QStringLiteral("Processos por proprietário")));
    Filtros->RotuloDoPeriodo(QStringLiteral("Período de: "), false);
    Montar();
}

void TrptProcessosPorProprietario::Montar()
{
    using namespace rpt;
    const double largura = QuickRep.Page.PrintableWidth();
    // Four figure columns of 26 take 104 of the width and the name gets the rest.
    const double col = 26, nome = largura - 4 * col;
    Band *cab = QuickRep.AddBand(BandType::ColumnHeader, 7);
    const QStringList titulos = {QStringLiteral("Pendente"), QStringLiteral("Em Aberto"), QStringLiteral("Concluído"),
                                 QStringLiteral("Encerrado")};
    cab->AddLabel(0, 0, nome, 6, QStringLiteral("Nome"))->Font.setBold(true);
    DetailBand1->Height = 5.5;
    DetailBand1->AddField(0, 0, nome, 5.5, zqMestre, QStringLiteral("nomeExibicao"));
    Band *resumo = QuickRep.AddBand(BandType::Summary, 8);
    resumo->AddLabel(0, 1, nome, 6, QStringLiteral("Totais"))->Font.setBold(true);
    for (int i = 0; i < 4; ++i) {
        const double x = nome + i * col;
        Label *t = cab->AddLabel(x, 0, col, 6, titulos[i]);
        t->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        t->Font.setBold(true);
        DetailBand1->AddField(x, 0, col, 5.5, zqMestre, QString::fromLatin1(Colunas[i]))->Alignment =
            Qt::AlignRight | Qt::AlignVCenter;
        // Each total works on the same zqMestre column as the detail field above it, so this
        // report needs no second query for its last band.
        auto *soma = resumo->Add<Total>(x, 1, col, 6);
        soma->DataSet = zqMestre;
        soma->FieldName = QString::fromLatin1(Colunas[i]);
        soma->Font.setBold(true);
    }
}

QString TrptProcessosPorProprietario::Sql() const
{
    // The conditions are written for the alias "p", which must stay the alias of processos in the
    // subqueries below.
    const processos::TContagemEstados e =
        processos::CondicoesContagem(QStringLiteral("p"), Filtros->Inicio(), Filtros->Fim(), false);
    // A negative type is counted as type 0, so -1 gives "p.tipoProcesso = 0".
    const QString tipo = QString::number(std::max(0, Filtros->Tipo()));
    // Builds one count as a subquery tied to the operator of the outer row. An operator who owns
    // no matching items therefore keeps a line, with 0 in that column; a join with grouping could
    // drop it. The condition stands between ANDs without brackets, so an OR at its top level would
    // escape the owner and type tests. The alias carries its own comma, which the last column must
    // not have.
    const auto contar = [&](const QString &condicao, const QString &nome) {
        return QStringLiteral("  (SELECT COUNT(*) FROM processos p WHERE p.idProprietario = ao.idOperador AND "
                              "p.tipoProcesso = ") +
               tipo + QStringLiteral(" AND ") + condicao + QStringLiteral(" ::Filtro::) AS ") + nome;
    };
    QStringList sql = {QStringLiteral("SELECT ao.idOperador, ao.nomeExibicao,"),
                       contar(e.Pendente, QStringLiteral("pendente,")), contar(e.EmAberto, QStringLiteral("EmAberto,")),
                       contar(e.Concluido, QStringLiteral("conferido,")),
                       contar(e.Encerrado, QStringLiteral("encerrado")), QStringLiteral("FROM acesso_operadores ao"),
                       // One line per operator, however many sectors it sits in.
                       QStringLiteral("WHERE ao.idOperador IN (SELECT spo.idOperador FROM setores_por_operador spo "
                                      "WHERE spo.processos = 1")};
    // The bracket of the IN subquery is still open here, and this condition has to go in before it
    // is closed, as spo exists just inside it. With no sector chosen, an operator from any sector
    // with processos = 1 is listed.
    if (Filtros->IdSetor() > 0)
        sql << QStringLiteral("  AND spo.idSetor = ") + QString::number(Filtros->IdSetor());
    // The id settles the order of operators who share a name.
    sql << QStringLiteral(")") << QStringLiteral("ORDER BY ao.nomeExibicao, ao.idOperador");
    // One replace fills the marker in all four counts. Creator 7 turns it into " AND p.idCriador =
    // 7"; with no creator it becomes nothing, since a marker left behind would break the SQL.
    return sql.join(QLatin1Char('\n'))
        .replace(QStringLiteral("::Filtro::"),
                 Filtros->IdCriador > 0 ? QStringLiteral(" AND p.idCriador = ") + QString::number(Filtros->IdCriador)
                                        : QString());
}

QString TrptProcessosPorProprietario::TextoFiltro() const
{
    // Uses the same "above 0" tests as Sql, so the caption names a filter exactly when the query
    // applies it.
    QString f;
    if (Filtros->IdSetor() > 0)
        f += QStringLiteral("Setor: ") + Filtros->cbSetor->currentText() + QStringLiteral(" ");
    if (Filtros->IdCriador > 0)
        f += QStringLiteral("Criador: ") + Filtros->edtCriador->text() + QStringLiteral(" ");
    return f + QStringLiteral("Período: ") + Filtros->TextoPeriodo();
}

void TrptProcessosPorProprietario::BtnPrintClick()
{
    if (!Filtros->PeriodoValido(windowTitle()))
        return;
    // The query is closed before its text changes, and the base click comes last, once the SQL and
    // the caption are both ready.
    zqMestre->Close();
    zqMestre->SetSQLText(Sql());
    QRLabelFiltro->Caption = TextoFiltro();
    TrptFiltrado::BtnPrintClick();
}
