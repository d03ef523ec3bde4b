/*
 * Edits one item of a work item through the shared query DM1->zqProcessosItens, with titles and
 * template lists that follow the kind of process. Choosing a template fills the description and
 * the days, and the days in turn set the deadline. OK completes the item's keys and leaves the
 * saving to TfchBase. The target work item is fixed when the form is created, so later moves of
 * the shared zqProcessos do not redirect the item.
 */
#include "UfchCriaProcessos.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Prompt.h"
#include "Query.h"
#include "SpinEditEx.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UString.h"
#include "UfmdCriaProcessos.h"
#include "uHelpers.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>

using namespace processos;

// The kind is read once, here, and the titles and the template list use this copy rather than
// asking again.
TfchCriaProcessos::TfchCriaProcessos(QWidget *parent) : TfchBase(parent), FTipo(TipoAtual())
{
    setWindowTitle(QStringLiteral("Ficha de Itens de Processos"));
    DBENumReg->SetDataSource(DM1->dsProcessosItens);
    DBENumReg->SetDataField(QStringLiteral("idItem"));
    lblProcessoBase = new QLabel(QStringLiteral("Processo Base"), Conteudo);
    lblProcessoBase->setObjectName(QStringLiteral("lblProcessoBase"));
    btnSelecionarDescricao = new QPushButton(QStringLiteral("Selecionar descrição"), Conteudo);
    btnSelecionarDescricao->setObjectName(QStringLiteral("btnSelecionarDescricao"));
    DBMemo1 = new TDBMemoEx(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DM1->dsProcessosItens);
    DBMemo1->SetDataField(QStringLiteral("descricao"));
    DBMemo1->setReadOnly(true);
    sePraso = new TSpinEditEx(Conteudo);
    sePraso->setObjectName(QStringLiteral("sePraso"));
    sePraso->setDecimals(0);
    sePraso->setRange(0, 999);
    dbePrazo = new TDBEditEx(Conteudo);
    dbePrazo->setObjectName(QStringLiteral("dbePrazo"));
    dbePrazo->SetDataSource(DM1->dsProcessosItens);
    dbePrazo->SetDataField(QStringLiteral("dtPrazo"));
    dbeConclusao = new TDBEditEx(Conteudo);
    dbeConclusao->setObjectName(QStringLiteral("dbeConclusao"));
    dbeConclusao->SetDataSource(DM1->dsProcessosItens);
    dbeConclusao->SetDataField(QStringLiteral("conclusao"));
    dbeConclusao->setReadOnly(true);
    auto *f = new QFormLayout(Conteudo);
    f->addRow(lblProcessoBase, btnSelecionarDescricao);
    f->addRow(QStringLiteral("Descrição"), DBMemo1);
    f->addRow(QStringLiteral("Prazo (Dias)"), sePraso);
    f->addRow(QStringLiteral("Prazo"), dbePrazo);
    f->addRow(QStringLiteral("Conclusão"), dbeConclusao);

    ListaAuxiliar = ListaAuxiliarPadrao(this);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(btnSelecionarDescricao, &QPushButton::clicked, this,
            [this] { Proteger([this] { btnSelecionarDescricaoClick(); }); });
    connect(sePraso, &TSpinEditEx::Change, this, [this] { Proteger([this] { sePrasoChange(); }); });
}

void TfchCriaProcessos::FormCreate()
{
    TfchBase::FormCreate();
    // The work item this item goes to, kept now: the creation form's that
    // opened it, otherwise the one the shared query stands on as it opens.
    if (const auto *criacao = qobject_cast<const TfmdCriaProcessos *>(TMDI::Dono(this)))
        IdProcesso = criacao->IdProcesso();
    else if (IdProcesso == 0)
        IdProcesso = DM1->zqProcessos->FieldByName(QStringLiteral("idProcesso"))->AsLargeInt();
    const data::Field *praso = DM1->zqProcessosItens->FieldByName(QStringLiteral("praso"));
    // Change is held off while the stored days are loaded. Otherwise sePrasoChange could run on a
    // query in edit mode and replace the saved deadline with one counted from today.
    sePraso->SetActiveChangeValue(false);
    sePraso->SetValue(praso->IsNull() ? 0 : praso->AsInteger());
    sePraso->SetActiveChangeValue(true);
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Ficha de Itens de Processos"),
                           QStringLiteral("Ficha de Itens de Pendências"),
                           QStringLiteral("Ficha de Itens de Obrigações"), windowTitle()));
    lblProcessoBase->setText(PorTipo(FTipo, QStringLiteral("Processo Base"), QStringLiteral("Pendência Base"),
                                     QStringLiteral("Obrigações Base"), lblProcessoBase->text()));
}

void TfchCriaProcessos::FormShow()
{
    TfchBase::FormShow();
    TControleHelper::SetFocusSeguro(btnSelecionarDescricao);
}

void TfchCriaProcessos::btnSelecionarDescricaoClick()
{
    // No line comes back when nothing was chosen; the item is then left as it was, without
    // entering edit mode.
    const auto linha = ListaAuxiliar(QStringLiteral("Lista auxiliar de Descrições"), SqlDescricoes(FTipo, false));
    if (!linha)
        return;
    data::Query *q = DM1->zqProcessosItens;
    // Edit mode must come before the fields are written, and sePrasoChange below does nothing
    // without it.
    if (!q->Editing())
        q->Edit();
    q->FieldByName(QStringLiteral("idProcessoBase"))->SetValue(linha->value(QStringLiteral("ID")));
    q->FieldByName(QStringLiteral("descricao"))->SetValue(linha->value(QStringLiteral("Descrição")));
    sePraso->SetValue(linha->value(QStringLiteral("Prazo")).toInt());
    sePrasoChange(); // also when the template's days equal the spin edit's
    TControleHelper::SetFocusSeguro(sePraso);
}

// The deadline is counted from the present moment, not from the item's creation, so changing the
// days of an old item moves its deadline relative to today.
void TfchCriaProcessos::sePrasoChange()
{
    data::Query *q = DM1->zqProcessosItens;
    // Outside edit mode the deadline stays as it is; a change of the days does not open an edit by
    // itself.
    if (!q->Editing())
        return;
    q->FieldByName(QStringLiteral("dtPrazo"))
        ->SetAsDateTime(SomarDias(QDateTime::currentDateTime(), int(sePraso->Value()), true));
}

void TfchCriaProcessos::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqProcessosItens;
    GravarControles(q);
    // Without a template the method returns before the base class's OK, so nothing is saved and no
    // number is taken.
    if (q->FieldByName(QStringLiteral("idProcessoBase"))->AsString().isEmpty()) {
        ExibirMensagem(QStringLiteral("Selecione o processo base."), windowTitle(), ui::MbIconError);
        return;
    }
    // Both keys are filled only when null: an existing item keeps its work item and its number,
    // whatever IdProcesso holds.
    const qint64 processo = IdProcesso;
    if (q->FieldByName(QStringLiteral("idProcesso"))->IsNull())
        q->FieldByName(QStringLiteral("idProcesso"))->SetAsLargeInt(processo);
    if (q->FieldByName(QStringLiteral("idItem"))->IsNull()) {
        // The next number after the highest, with the work item's row locked:
        // a deleted item leaves no number to repeat, and a second workstation
        // adding to the same work item waits for this one's save.
        data::Connection &c = *q->GetConnection();
        // The result is not used; the statement is there for its lock. A row lock lasts until its
        // transaction ends, so the save below must run in the same transaction on this connection.
        c.Query(QStringLiteral("SELECT idProcesso FROM processos WHERE idProcesso = %1 FOR UPDATE").arg(processo));
        // Items 1, 2 and 4 give 5, and a work item without items starts at 1 through COALESCE.
        q->FieldByName(QStringLiteral("idItem"))
            ->SetAsLargeInt(c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idItem), 0) + 1 FROM processos_itens WHERE "
                                                    "idProcesso = %1")
                                         .arg(processo))
                                .toLongLong());
    }
    // The spin edit is not bound to a field, so its days are copied to praso here, before the base
    // class saves the record.
    q->FieldByName(QStringLiteral("praso"))->SetAsInteger(int(sePraso->Value()));
    TfchBase::BtnOkClick(Sender);
}
