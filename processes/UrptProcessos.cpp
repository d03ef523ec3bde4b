/*
 * Prints work items grouped by owner and then by work item, with one detail line per item and
 * totals in the group footers. The constructor builds the filter panel and, through Montar, the
 * bands; BtnPrintClick checks the period, puts the statement from Sql into zqMestre and leaves the
 * printing to the base. The owner header zeroes four counters, each work item header adds to them,
 * and the owner footer prints them, so the groups depend on the order of rows that Sql asks for.
 * The kind of the window decides the captions.
 */
#include "UrptProcessos.h"

#include "ComboBoxEx2.h"
#include "DateEditEx.h"
#include "Query.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UModeloProcessos.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// Must be spelled exactly as in the StatusAtual expression of Sql, because the header compares the
// two to tell closed work items from open ones.
const QString Encerrado = QStringLiteral("Encerrado");

QString DataHora(const data::Field *f)
{
    return f->IsNull() ? QString() : f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Whole days from the opening to the start of today.
QString Dias(const data::Field *abertura)
{
    if (abertura->IsNull())
        return {};
    // Opened two days ago at 15:00, 33 hours lie between that and today's midnight, which gives 1
    // and "1 Dia". Opened today at 10:00, the difference is minus 10 hours, which truncates to 0
    // and gives "0 Dia".
    const qint64 segundos = abertura->AsDateTime().secsTo(QDateTime(QDate::currentDate(), QTime(0, 0)));
    const qint64 inteiros = segundos / 86400; // truncated toward zero, as a fraction of a day counts none
    return QString::number(inteiros) + (inteiros < 2 ? QStringLiteral(" Dia") : QStringLiteral(" Dias"));
}

} // namespace

TrptProcessos::TrptProcessos(QWidget *parent) : TrptFiltrado(parent)
{
    setObjectName(QStringLiteral("rptProcessos"));
    auto *painel = new QWidget(this);
    auto *coluna = new QVBoxLayout(painel);
    auto *filtros = new QWidget(painel);
    const int tipo = processos::TipoDaJanela(this);
    Filtros = new processos::TFiltrosRelatorio(
        filtros, tipo,
        processos::TFiltrosRelatorio::Cliente | processos::TFiltrosRelatorio::Proprietario |
            processos::TFiltrosRelatorio::Criador | processos::TFiltrosRelatorio::Setor);
    Filtros->RotuloDoPeriodo(QStringLiteral("Período:"), true);
    coluna->addWidget(filtros);
    auto *status = new QHBoxLayout;
    cbStatus = new TComboBoxEx2(painel);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    // The position in this list is cast to TEstadoProcesso in Sql and compared with it elsewhere,
    // so the entries must stay in the order of that enumeration.
    cbStatus->SetItems({QStringLiteral("-Todos"), QStringLiteral("Pendentes"), QStringLiteral("Em aberto"),
                        QStringLiteral("Concluído"), QStringLiteral("Conferido"), QStringLiteral("Auditado"),
                        QStringLiteral("Encerrado")});
    cbStatus->SetItemIndex(0);
    status->addWidget(new QLabel(QStringLiteral("Status"), painel));
    status->addWidget(cbStatus, 1);
    coluna->addLayout(status);
    chkPularPagina = new QCheckBox(QStringLiteral("Pular Página a Cada Proprietário."), painel);
    chkPularPagina->setObjectName(QStringLiteral("chkPularPagina"));
    chkSomenteAbertos = new QCheckBox(QStringLiteral("Imprimir somente Itens em Aberto."), painel);
    chkSomenteAbertos->setObjectName(QStringLiteral("chkSomenteAbertos"));
    coluna->addWidget(chkPularPagina);
    coluna->addWidget(chkSomenteAbertos);
    AdicionarFiltro(painel);
    connect(cbStatus, &TComboBoxEx2::Change, this, &TrptProcessos::cbStatusChange);
    connect(Filtros, &processos::TFiltrosRelatorio::Limpo, this, [this] {
        cbStatus->SetItemIndex(0);
        // Called directly so that the date fields are enabled again whether or not setting the
        // index by code raises Change.
        cbStatusChange();
        chkPularPagina->setChecked(false);
        chkSomenteAbertos->setChecked(false);
    });

    const QString legenda =
        processos::PorTipo(tipo, QStringLiteral("Relatório de Processos"), QStringLiteral("Relatório de Pendências"),
                           QStringLiteral("Relatório de Obrigações"), QStringLiteral("Relatório de Processos"));
    setWindowTitle(legenda);
    QRLTitulo->Caption = legenda;
    QuickRep.Title = legenda;
    // Comes last because the bands need what was built above: the footer captions ask Filtros for
    // the kind, and the owner header reads chkPularPagina when printing.
    Montar();
}

void TrptProcessos::cbStatusChange()
{
    // Pendentes is the one state for which the dates are switched off; Sql adds no period of its
    // own for it.
    const bool datas = cbStatus->currentIndex() != int(TEstadoProcesso::Pendentes);
    Filtros->dtpInicio->setEnabled(datas);
    Filtros->dtpFim->setEnabled(datas);
}

void TrptProcessos::Montar()
{
    using namespace rpt;
    const double largura = QuickRep.Page.PrintableWidth();
    QuickRep.Font = QFont(QStringLiteral("Arial"), 9);
    // A new group starts when idProprietario changes, which is why Sql sorts by it first; unsorted
    // rows would split one owner into several groups.
    qrProprietario = QuickRep.AddGroup(QStringLiteral("idProprietario"), 8, 24);
    qrProprietario->Name = QStringLiteral("qrProprietario");
    qrProprietario->AddLabel(0, 1, 30, 6, QStringLiteral("Proprietário:"))->Font.setBold(true);
    qrProprietario->AddField(30, 1, largura - 30, 6, zqMestre, QStringLiteral("Proprietario"))->Font.setBold(true);
    // Runs as each owner starts: it reads the page-skip option at that moment and clears the
    // counters, so the totals in the footer cover this owner alone.
    qrProprietario->BeforePrint = [this](Band &b, bool &) {
        b.ForceNewPage = chkPularPagina->isChecked();
        m_abertos = m_fechados = m_itensAbertos = m_itensFechados = 0;
    };
    MontarProcesso(largura);

    DetailBand1->Height = 5;
    const auto campo = [&](double x, double w, const QString &nome) {
        return DetailBand1->AddField(x, 0, w, 5, zqMestre, nome);
    };
    campo(0, 12, QStringLiteral("idItem"));
    // A stretching memo instead of a plain field, so that a long description can take more than
    // one line.
    auto *descricao = DetailBand1->Add<Memo>(14, 0, 106, 5);
    descricao->DataSet = zqMestre;
    descricao->FieldName = QStringLiteral("ItemDescricao");
    descricao->Stretch = true;
    campo(122, 20, QStringLiteral("Status"));
    auto *fechamento = DetailBand1->AddLabel(144, 0, 30, 5, QString());
    campo(176, largura - 176, QStringLiteral("praso"));
    // Setting the flag to false suppresses the line. The left join yields a row with a null idItem
    // when no item passes the join, and such a row has nothing to show.
    DetailBand1->BeforePrint = [this, fechamento](Band &, bool &imprimir) {
        // the row of a work item whose items the open-only option left out
        imprimir = !zqMestre->FieldByName(QStringLiteral("idItem"))->IsNull();
        fechamento->Caption = DataHora(zqMestre->FieldByName(QStringLiteral("conclusao")));
    };
    MontarRodapes(largura);
}

void TrptProcessos::MontarProcesso(double largura)
{
    using namespace rpt;
    qrProcesso = QuickRep.AddGroup(QStringLiteral("idProcesso"), 24);
    qrProcesso->Name = QStringLiteral("qrProcesso");
    const auto rotulo = [&](double x, double y, double w, const QString &texto) {
        qrProcesso->AddLabel(x, y, w, 5, texto)->Font.setBold(true);
    };
    rotulo(0, 1, 16, QStringLiteral("Cliente:"));
    qrProcesso->AddField(16, 1, 110, 5, zqMestre, QStringLiteral("NomeCliente"));
    rotulo(128, 1, 18, QStringLiteral("Número:"));
    qrProcesso->AddField(146, 1, largura - 146, 5, zqMestre, QStringLiteral("Codigo"));
    rotulo(0, 7, 25, QStringLiteral("Dt. Abertura:"));
    auto *abertura = qrProcesso->AddLabel(25, 7, 35, 5, QString());
    rotulo(62, 7, 18, QStringLiteral("Situação:"));
    qrProcesso->AddField(80, 7, 30, 5, zqMestre, QStringLiteral("StatusAtual"));
    rotulo(112, 7, 26, QStringLiteral("Fim do Prazo:"));
    auto *prazo = qrProcesso->AddLabel(138, 7, largura - 138, 5, QString());
    rotulo(0, 13, 33, QStringLiteral("Dt. Encerramento:"));
    auto *encerramento = qrProcesso->AddLabel(33, 13, 40, 5, QString());
    rotulo(75, 13, 12, QStringLiteral("Dias:"));
    auto *dias = qrProcesso->AddLabel(87, 13, 30, 5, QString());
    const QStringList titulos = {QStringLiteral("Item"), QStringLiteral("Descrição"), QStringLiteral("Situação"),
                                 QStringLiteral("Dt. Fechamento"), QStringLiteral("Prazo")};
    // The same horizontal positions as the item fields in the detail band set up by Montar; move
    // both together to keep the headings over their columns.
    const double xs[] = {0, 14, 122, 144, 176};
    for (int i = 0; i < titulos.size(); ++i)
        rotulo(xs[i], 19, i == 1 ? 100 : 30, titulos[i]);
    // Fills the captions that need formatting and also does the counting for the owner. It has to
    // run once per work item: running it again for the same one would count it twice.
    qrProcesso->BeforePrint = [this, abertura, prazo, encerramento, dias](Band &, bool &) {
        const data::Field *a = zqMestre->FieldByName(QStringLiteral("dtHrAbertura"));
        abertura->Caption = DataHora(a);
        prazo->Caption = DataHora(zqMestre->FieldByName(QStringLiteral("FimDoPrazo")));
        encerramento->Caption = DataHora(zqMestre->FieldByName(QStringLiteral("dtHrEncerramento")));
        dias->Caption = Dias(a);
        // each work item once, whatever the number of its items
        if (zqMestre->FieldByName(QStringLiteral("StatusAtual"))->AsString() == Encerrado)
            ++m_fechados;
        else
            ++m_abertos;
        // These counts come from subqueries over the work item's whole set of items, not from the
        // printed lines. With 3 open and 2 closed items they add 3 and 2 even when the open-only
        // option leaves just 3 lines.
        m_itensAbertos += zqMestre->FieldByName(QStringLiteral("Aberto"))->AsLargeInt();
        m_itensFechados += zqMestre->FieldByName(QStringLiteral("Fechado"))->AsLargeInt();
    };
}

void TrptProcessos::MontarRodapes(double largura)
{
    using namespace rpt;
    Band *itens = qrProcesso->Footer;
    itens->Height = 8;
    itens->Name = QStringLiteral("FooterItens");
    itens->Add<Shape>(0, 0.5, largura, 0.5)->Kind = Shape::HorizontalLine;
    // Adds a bold caption and an empty label beside it, and returns the empty one so that a
    // BeforePrint can fill in the number.
    const auto contador = [](Band *b, double x, double y, const QString &texto) {
        b->AddLabel(x, y, 34, 5, texto)->Font.setBold(true);
        return b->AddLabel(x + 34, y, 20, 5, QString());
    };
    Label *aberto = contador(itens, 0, 2, QStringLiteral("Itens em aberto:"));
    Label *fechado = contador(itens, 60, 2, QStringLiteral("Itens fechados:"));
    Label *total = contador(itens, 120, 2, QStringLiteral("Itens total:"));
    itens->BeforePrint = [this, aberto, fechado, total](Band &, bool &) {
        // The join repeats the work item's columns on each of its rows, so the counts are read
        // from the row as they are and not added up here.
        const qint64 a = zqMestre->FieldByName(QStringLiteral("Aberto"))->AsLargeInt();
        const qint64 f = zqMestre->FieldByName(QStringLiteral("Fechado"))->AsLargeInt();
        aberto->Caption = QString::number(a);
        fechado->Caption = QString::number(f);
        total->Caption = QString::number(a + f);
    };

    Band *dono = qrProprietario->Footer;
    dono->Name = QStringLiteral("qrRodapeProprietario");
    dono->Add<Shape>(0, 0.5, largura, 0.5)->Kind = Shape::HorizontalLine;
    Label *iAberto = contador(dono, 0, 2, QStringLiteral("Itens em aberto:"));
    Label *iFechado = contador(dono, 60, 2, QStringLiteral("Itens fechados:"));
    Label *iTotal = contador(dono, 120, 2, QStringLiteral("Itens total:"));
    const QString tipo = processos::PorTipo(Filtros->Tipo(), QStringLiteral("Processos"), QStringLiteral("Pendências"),
                                            QStringLiteral("Obrigações"), QStringLiteral("Processos"));
    Label *pAberto = contador(dono, 0, 9, tipo + QStringLiteral(" em aberto:"));
    Label *pFechado = contador(dono, 60, 9, tipo + QStringLiteral(" fechados:"));
    Label *pTotal = contador(dono, 120, 9, tipo + QStringLiteral(" total:"));
    // The labels are captured by copying their pointers, since the local variables are gone by the
    // time the band prints; the counters are read through this, so they hold the values reached by
    // then.
    dono->BeforePrint = [=, this](Band &, bool &) {
        iAberto->Caption = QString::number(m_itensAbertos);
        iFechado->Caption = QString::number(m_itensFechados);
        iTotal->Caption = QString::number(m_itensAbertos + m_itensFechados);
        pAberto->Caption = QString::number(m_abertos);
        pFechado->Caption = QString::number(m_fechados);
        pTotal->Caption = QString::number(m_abertos + m_fechados);
    };
}

QString TrptProcessos::Sql() const
{
    const auto sub = [](const QString &expr) { return QStringLiteral("    (") + expr + QStringLiteral(")"); };
    // Template for the two dates taken from the history: the earliest row with status 1 is the
    // opening, the latest with status 3 the closing. Without such a row the result is NULL and the
    // report prints an empty date.
    const QString historico =
        QStringLiteral("SELECT %1(h.dtHrRegistro) FROM processos_historico h WHERE h.idProcesso = pr.idProcesso AND "
                       "h.status = %2");
    // Template over the work item's items, split by whether conclusao is null. It gives the
    // nearest deadline among the open items and the two counts, so a work item with nothing open
    // has no deadline.
    const QString itens = QStringLiteral("SELECT %1 FROM processos_itens i WHERE i.idProcesso = pr.idProcesso AND "
                                         "i.conclusao IS %2");
    // The inner query gives one row per work item and keeps the alias pr, which the conditions
    // added later refer to; the outer join then multiplies it by its items. The operators are
    // inner joins, so a work item whose creator or owner has no row drops out, while a missing
    // client only leaves the name empty. The EXISTS drops work items without items.
    QStringList sql = {
        QStringLiteral("SELECT w.*, it.idItem, it.descricao AS ItemDescricao, it.conclusao, it.praso,"),
        QStringLiteral("  IF(it.conclusao IS NULL, \"Aberto\", \"Fechado\") AS Status"),
        QStringLiteral("FROM (SELECT pr.idProcesso, pr.tipoProcesso, pr.idCriador, pr.idCliente, pr.idProprietario, "
                       "pr.descricao,"),
        QStringLiteral("    o1.login AS Criador, o2.login AS Proprietario, p3.razaoSocial AS NomeCliente,"),
        QStringLiteral("    LPAD(pr.idProcesso, 12, \"0\") AS Codigo,"),
        sub(historico.arg(QStringLiteral("MIN")).arg(1)) + QStringLiteral(" AS dtHrAbertura,"),
        sub(historico.arg(QStringLiteral("MAX")).arg(3)) + QStringLiteral(" AS dtHrEncerramento,"),
        sub(itens.arg(QStringLiteral("MIN(i.dtPrazo)"), QStringLiteral("NULL"))) + QStringLiteral(" AS FimDoPrazo,"),
        sub(itens.arg(QStringLiteral("COUNT(*)"), QStringLiteral("NULL"))) + QStringLiteral(" AS Aberto,"),
        sub(itens.arg(QStringLiteral("COUNT(*)"), QStringLiteral("NOT NULL"))) + QStringLiteral(" AS Fechado,"),
        // Closed wins; otherwise the latest history row tells.
        QStringLiteral("    IF(EXISTS (SELECT 1 FROM processos_historico h WHERE h.idProcesso = pr.idProcesso AND "
                       "h.status = 3), \"Encerrado\", (SELECT CASE h.status WHEN 1 THEN \"Aberto\" WHEN 2 THEN "
                       "\"Lido\" WHEN 4 THEN \"Atualizado\" ELSE \"\" END FROM processos_historico h WHERE "
                       "h.idProcesso = pr.idProcesso ORDER BY h.dtHrRegistro DESC, h.idProcessoHistorico DESC LIMIT "
                       "1)) AS StatusAtual"),
        QStringLiteral("  FROM processos pr"),
        QStringLiteral("  JOIN acesso_operadores o1 ON o1.idOperador = pr.idCriador"),
        QStringLiteral("  JOIN acesso_operadores o2 ON o2.idOperador = pr.idProprietario"),
        QStringLiteral("  LEFT JOIN pessoas p3 ON p3.idPessoa = pr.idCliente"), QStringLiteral("  WHERE (1=1)"),
        QStringLiteral("  AND EXISTS (SELECT 1 FROM processos_itens ei WHERE ei.idProcesso = pr.idProcesso)")};
    const auto estado = TEstadoProcesso(std::max(0, cbStatus->currentIndex()));
    if (estado != TEstadoProcesso::Todos) {
        sql << QStringLiteral("  AND ") + processos::CondicaoEstado(estado);
        const QDate ini = Filtros->Inicio(), fim = Filtros->Fim();
        // The state decides which date the period applies to: the opening for open work items, the
        // last conclusion for the three finished states, and the closing for closed ones.
        switch (estado) {
        case TEstadoProcesso::EmAberto:
            sql << QStringLiteral("  ") + processos::CondicaoPeriodo(TDataPeriodo::Abertura, ini, fim);
            break;
        case TEstadoProcesso::Concluido:
        case TEstadoProcesso::Conferido:
        case TEstadoProcesso::Auditado:
            sql << QStringLiteral("  ") + processos::CondicaoPeriodo(TDataPeriodo::UltimaConclusao, ini, fim);
            break;
        case TEstadoProcesso::Encerrado:
            sql << QStringLiteral("  ") + processos::CondicaoPeriodo(TDataPeriodo::Encerramento, ini, fim);
            break;
        default:
            break;
        }
    }
    // Has to come before the parenthesis that ends the inner query, because pr is not visible
    // outside it.
    for (const QString &c : Filtros->Condicoes(true, false))
        sql << QStringLiteral("  ") + c;
    // The open-only test sits in ON, not in WHERE, so a work item with 0 open and 4 closed items
    // still yields one row with null item columns. Its header and counts remain while its detail
    // line is suppressed; in WHERE, work items could not be kept this way. The ORDER BY must match
    // the nesting of the groups: owner, then work item, then item.
    sql << QStringLiteral(") w")
        << QStringLiteral("LEFT JOIN processos_itens it ON it.idProcesso = w.idProcesso") +
               (chkSomenteAbertos->isChecked() ? QStringLiteral(" AND it.conclusao IS NULL") : QString())
        << QStringLiteral("ORDER BY w.idProprietario, w.idProcesso, it.idItem");
    return sql.join(QLatin1Char('\n'));
}

void TrptProcessos::BtnPrintClick()
{
    // The states after Pendentes are the ones for which Sql adds a period condition, so only for
    // them does an invalid period stop the printing.
    const bool comPeriodo = cbStatus->currentIndex() > int(TEstadoProcesso::Pendentes);
    if (comPeriodo && !Filtros->PeriodoValido(windowTitle()))
        return;
    // The query is closed before its text is replaced, so the printout cannot use rows read with
    // the previous filters.
    zqMestre->Close();
    zqMestre->SetSQLText(Sql());
    QRLabelFiltro->Caption = QStringLiteral("Periodo de:") + Filtros->TextoPeriodo() + QStringLiteral(":");
    // Comes last because the statement and the filter caption must be in place before the base
    // takes over.
    TrptFiltrado::BtnPrintClick();
}
