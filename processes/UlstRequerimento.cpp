/*
 * Lists document requests filtered by the operator, status and dates of their history. FormCreate
 * opens the shared history query and sets the default filters, Filtrar rebuilds the request query
 * from the four controls, and FormClose closes the history query again. FormShow filters once
 * before the base shows the window; afterwards a change in a control filters again.
 */
#include "UlstRequerimento.h"

#include "ComboBoxEx2.h"
#include "DateEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "URequerimentos.h"
#include "UString.h"
#include "UfmdRequerimento.h"
#include "uRequerimento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TlstRequerimento::TlstRequerimento(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Requerimentos"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsRequerimentos);
    cbSolicitante = new TComboBoxEx2(this);
    cbSolicitante->setObjectName(QStringLiteral("cbSolicitante"));
    cbStatus = new TComboBoxEx2(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Solicitante"), this));
    filtros->addWidget(cbSolicitante, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this));
    filtros->addWidget(cbStatus);
    filtros->addWidget(new QLabel(QStringLiteral("Data de criação"), this));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral(" a "), this));
    filtros->addWidget(dtpFim);
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertLayout(0, filtros);
    SetClique(BtnPrint, [this](QObject *s) { BtnPrintClick(s); });
    FFiltro.Acompanhar({cbSolicitante, cbStatus, dtpInicio, dtpFim});
    auto filtrar = [this] { Proteger([this] { Filtrar(); }); };
    connect(cbSolicitante, &TComboBoxEx2::Change, this, filtrar);
    connect(cbStatus, &TComboBoxEx2::Change, this, filtrar);
    connect(dtpInicio, &TDateEditEx::Change, this, filtrar);
    connect(dtpFim, &TDateEditEx::Change, this, filtrar);
}

void TlstRequerimento::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfmdRequerimento>(QStringLiteral("TfmdRequerimento"));
    // Stays open while the window is in use; FormClose holds the matching Close.
    DM1->zqRequerimentosHistorico->Open();
    cbSolicitante->SetFonte([] {
        return MontaListaCombo(
            *DM1->FDConnection,
            QStringLiteral("SELECT idOperador, nomeExibicao FROM acesso_operadores WHERE tipo = \"U\" AND status = 0 "
                           "ORDER BY nomeExibicao"),
            QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos"));
    });
    cbSolicitante->SetIndexByCode(IdOperadorLogado, -1);
    // The position in this list is the status number that Filtrar passes on, so reordering or
    // inserting an entry changes what each choice selects.
    cbStatus->SetItems({QStringLiteral("Todos"), QStringLiteral("Criado"), QStringLiteral("Entrege"),
                        QStringLiteral("Transferido"), QStringLiteral("Devolvido"), QStringLiteral("Andamento")});
    cbStatus->SetItemIndex(0);
    const QDate hoje = QDate::currentDate();
    // The default period is the whole current month: on 10 February 2024 it runs from the 1st to
    // the 29th.
    dtpInicio->SetDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFim->SetDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    DM1->FDConnection->Rollback(); // a read leaves nothing open
}

void TlstRequerimento::FormShow()
{
    Filtrar();
    TlstBase::FormShow();
}

void TlstRequerimento::Filtrar()
{
    const int operador = cbSolicitante->ItemIndex() > 0 ? cbSolicitante->GetCode().toString().toInt() : 0;
    FFiltro.Ler([&] {
        SQLAddWhere(*DM1->zqRequerimentos, CondicaoRequerimentos(operador, std::max(0, cbStatus->ItemIndex()),
                                                                 dtpInicio->Date(), dtpFim->Date()));
    });
    DM1->FDConnection->Rollback();
}

void TlstRequerimento::BtnPrintClick(QObject *Sender)
{
    // The base handles the grid's printout first; the receipt below follows for the current row
    // only.
    TlstBase::BtnPrintClick(Sender);
    data::Query *q = DM1->zqRequerimentos;
    // A closed or empty query has no current request, so there is no id to read and no receipt to
    // print.
    if (!q->Active() || q->IsEmpty())
        return;
    TRequerimento recibo(*DM1->FDConnection);
    recibo.ID = q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
    recibo.Imprimir();
    // Ends the reads the receipt made on the shared connection.
    DM1->FDConnection->Rollback();
}

void TlstRequerimento::FormClose()
{
    // Undoes the Open of FormCreate before the base closes the window.
    DM1->zqRequerimentosHistorico->Close();
    TlstBase::FormClose();
}
