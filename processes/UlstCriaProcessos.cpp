/*
 * Fills the shared process query with the work items of one creator that have a history row within
 * a period, optionally narrowed to one owner, and shows them in the grid of the base list.
 * FormCreate loads the combos and default dates; FormShow and later filter changes go through
 * cbCriadorChange, which builds the conditions, reads, and keeps them in FCondicoes. The search
 * button reuses FCondicoes, so it looks only among the work items last listed, then moves the grid
 * to the chosen one.
 */
#include "UlstCriaProcessos.h"

#include "ComboBoxEx2.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UModeloProcessos.h"
#include "UfmdCriaProcessos.h"
#include "uHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace processos;

TlstCriaProcessos::TlstCriaProcessos(QWidget *parent) : TlstBase(parent), FTipo(TipoDaJanela(this))
{
    setWindowTitle(QStringLiteral("Lista de Criação de Processos"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsProcessos);
    PintarPorPrazo(cxGrid1DBTableView1->DatasetModel());
    cbCriador = new TComboBoxEx2(this);
    cbCriador->setObjectName(QStringLiteral("cbCriador"));
    cbProprietario = new TComboBoxEx2(this);
    cbProprietario->setObjectName(QStringLiteral("cbProprietario"));
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Criador"), this));
    filtros->addWidget(cbCriador, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Proprietário"), this));
    filtros->addWidget(cbProprietario, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Período de:"), this));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("a"), this));
    filtros->addWidget(dtpFim);
    // The filter row goes to the top of the base layout; the cast gives null, and the row is not
    // inserted, if that layout is not a vertical box.
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertLayout(0, filtros);

    ListaAuxiliar = ListaAuxiliarPadrao(this);
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    // The capture copies the handler already installed before the assignment replaces it, so the
    // new one wraps the old one with this window's kind instead of calling itself.
    Membros->ChamaFicha = [this, abrir = Membros->ChamaFicha] { AbrirNoTipo(FTipo, abrir); };
    FFiltro.Acompanhar({cbCriador, cbProprietario, dtpInicio, dtpFim});
    auto filtrar = [this] { Proteger([this] { cbCriadorChange(); }); };
    connect(cbCriador, &TComboBoxEx2::Change, this, filtrar);
    connect(cbProprietario, &TComboBoxEx2::Change, this, filtrar);
    connect(dtpInicio, &TDateEditEx::Change, this, filtrar);
    connect(dtpFim, &TDateEditEx::Change, this, filtrar);
}

void TlstCriaProcessos::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfmdCriaProcessos>(QStringLiteral("TfmdCriaProcessos"));
    cbCriador->SetFonte([] { return ListaOperadores(*DM1->FDConnection, QString()); });
    cbCriador->SetIndexByCode(IdOperadorLogado, -1);
    cbProprietario->SetFonte([] { return ListaOperadores(*DM1->FDConnection, QStringLiteral("Todos")); });
    cbProprietario->SetItemIndex(0);
    // Qt clamps to the end of a shorter month, so opening the list on 31 March starts the period
    // on the last day of February.
    dtpInicio->SetDate(QDate::currentDate().addMonths(-1));
    dtpFim->SetDate(QDate::currentDate());
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Lista de Criação de Processos"),
                           QStringLiteral("Lista de Criação de Pendências"),
                           QStringLiteral("Lista de Criação de Obrigações"), windowTitle()));
}

void TlstCriaProcessos::FormShow()
{
    cbCriadorChange();
    TlstBase::FormShow();
}

void TlstCriaProcessos::cbCriadorChange()
{
    // The always-true first term lets each later condition begin with AND, whichever of them are
    // present.
    QStringList c{QStringLiteral("(1=1)")};
    // An operator missing from the list (not an active user) sees every creator's work items.
    if (cbCriador->ItemIndex() >= 0)
        c << QStringLiteral("AND idCriador= ") + QString::number(cbCriador->GetCode().toString().toInt());
    // The cast drops the time of day, so a row recorded at 23:50 on the final date still counts.
    // BETWEEN includes both ends, and a start later than the end matches nothing.
    c << QStringLiteral("AND pr.idProcesso IN (SELECT idProcesso FROM processos_historico WHERE CAST(dtHrRegistro AS "
                        "DATE) BETWEEN ") +
             DataSQL(dtpInicio->Date()) + QStringLiteral(" AND ") + DataSQL(dtpFim->Date()) + QStringLiteral(")");
    if (cbProprietario->ItemIndex() > 0)
        c << QStringLiteral("AND pr.idProprietario= ") + QString::number(cbProprietario->GetCode().toString().toInt());
    c << CondicaoTipo(FTipo);
    const QString condicoes = c.join(QLatin1Char(' '));
    FFiltro.Ler([&] { SQLAddWhere(*DM1->zqProcessos, condicoes); });
    // Stored only after the read, so if that throws, the search keeps using the conditions of the
    // previous list.
    FCondicoes = condicoes;
    DM1->FDConnection->Rollback(); // a read leaves nothing open
}

void TlstCriaProcessos::BtnLocalizarClick(QObject *)
{
    // The first four lines of the shared statement are taken as its SELECT and FROM part, and
    // WHERE is added again from FCondicoes. Changing how that statement is split into lines breaks
    // this search.
    const QStringList sql{
        QStringLiteral("SELECT pr.dtHrAbertura AS Abertura, pr.FimDoPrazo AS \"Fim Do Prazo\", pr.dtHrEncerramento AS "
                       "Encerramento, pr.NomeCliente, pr.descricao AS \"Descrição\", pr.Setor, pr.Proprietario, "
                       "pr.Criador, pr.idProcesso AS ID"),
        QStringLiteral("FROM (") + DM1->zqProcessos->SQL().mid(0, 4).join(QLatin1Char('\n')) +
            QStringLiteral("\nWHERE ") + FCondicoes + QStringLiteral(") pr"),
        QStringLiteral("WHERE (pr.dtHrAbertura LIKE \"%%\" OR pr.FimDoPrazo LIKE \"%%\" OR pr.dtHrEncerramento LIKE "
                       "\"%%\" OR pr.NomeCliente LIKE \"%%\" OR pr.descricao LIKE \"%%\" OR pr.Setor LIKE \"%%\" OR "
                       "pr.Proprietario LIKE \"%%\" OR pr.Criador LIKE \"%%\" OR pr.idProcesso LIKE \"%%\")"),
        QStringLiteral("ORDER BY pr.idProcesso")};
    const auto linha = ListaAuxiliar(QStringLiteral("Busca"), sql);
    // Done before the test below, so the search's read is ended whether or not a row was chosen.
    DM1->FDConnection->Rollback();
    if (!linha)
        return;
    DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), linha->value(QStringLiteral("ID")));
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}

void TlstCriaProcessos::FormClose()
{
    TlstBase::FormClose();
}
