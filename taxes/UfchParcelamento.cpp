/*
 * Builds and drives three nested record forms over the shared datasets of DM1: an installment
 * plan, a tax of that plan, and a debt of that tax. The plan and tax forms edit their rows through
 * bound controls, and both check and post the current row before a child is added, so that the
 * child finds its parent stored. The debt form instead works on a private copy and saves it with
 * statements of its own. Changes to debts flow upward: the tax form puts their total into
 * valorParcelado, then generates parcels from the stored tax. Detail datasets are opened in
 * FormCreate and closed in FormClose, so the lists can be read only between the two.
 */
#include "UfchParcelamento.h"

#include "ComboBoxEx2.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UParcelamentos.h"
#include "UProtocolos.h"
#include "uHelpers.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The name is read as Latin-1, which suits the unaccented column names used here; look-up rows,
// which have accented keys, are read with QStringLiteral instead.
data::Field *Campo(data::DataSet *d, const char *nome)
{
    return d->FieldByName(QString::fromLatin1(nome));
}

// An edit with its ". . ." look-up button on one form row.
QHBoxLayout *ComBotao(QWidget *dono, TEditEx *&edit, QPushButton *&botao, const QString &nomeEdit,
                      const QString &nomeBotao)
{
    // edit and botao are references to the caller's own members and get their values here, so a
    // constructor has to call this before it connects the button.
    auto *l = new QHBoxLayout;
    edit = new TEditEx(dono);
    edit->setObjectName(nomeEdit);
    // The text only describes an id chosen through the button; typing over it could not change
    // that id.
    edit->setReadOnly(true);
    botao = new QPushButton(QStringLiteral(". . ."), dono);
    botao->setObjectName(nomeBotao);
    l->addWidget(edit, 1);
    l->addWidget(botao);
    return l;
}

TDBEditEx *Editor(QWidget *dono, const QString &nome, data::DataSource *fonte, const QString &campo)
{
    auto *e = new TDBEditEx(dono);
    e->setObjectName(nome);
    e->SetDataSource(fonte);
    e->SetDataField(campo);
    return e;
}

// Asks, deletes the current row by its key (committed) and reads the list
// again; an error comes back named after the handler. True when deleted.
bool ApagarLinha(data::Query *d, const char *chave, void (*apagar)(data::Connection &, qint64), const QString &onde)
{
    // The empty test comes first, so nobody is asked about a row that does not exist. An empty
    // list and an answer other than Yes both give false, with nothing changed.
    if (d->IsEmpty() ||
        ExibirMensagem(QStringLiteral("Deseja apagar o registro atual?"), QStringLiteral("Apagar registro"),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return false;
    try {
        apagar(*d->GetConnection(), Campo(d, chave)->AsLargeInt());
    } catch (...) {
        // Only the handler's name is passed, so this has to be called inside the catch block,
        // while the exception is still the current one.
        Relancar(onde);
    }
    // The deletion went through the connection and not through the dataset, which keeps the old
    // row until it is read again.
    d->Refresh();
    return true;
}

} // namespace

TfchParcelamento::TfchParcelamento(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Parcelamento"));
    DBENumReg->SetDataSource(DM1->dsParcelamentos);
    DBENumReg->SetDataField(QStringLiteral("idParcelamento"));
    auto *corpo = new QVBoxLayout(Conteudo);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tipo Parcelamento"),
              ComBotao(Conteudo, edtTipoParcelamento, BitBtn2, QStringLiteral("edtTipoParcelamento"),
                       QStringLiteral("BitBtn2")));
    DBEditEx1 = Editor(Conteudo, QStringLiteral("DBEditEx1"), DM1->dsParcelamentos, QStringLiteral("codParcelamento"));
    f->addRow(QStringLiteral("Código Parcelamento"), DBEditEx1);
    DBEditEx2 = new TDBDateEditEx(Conteudo);
    DBEditEx2->setObjectName(QStringLiteral("DBEditEx2"));
    DBEditEx2->SetDataSource(DM1->dsParcelamentos);
    DBEditEx2->SetDataField(QStringLiteral("dtParcelamento"));
    f->addRow(QStringLiteral("Dt. Parcelamento"), DBEditEx2);
    cbSituacao = new TComboBoxEx2(Conteudo);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // This combo is not bound to a data source: FormCreate sets it from the situacao field and
    // VerificarPlano writes it back, so a new choice reaches the row only there.
    cbSituacao->SetItems(ItensSituacaoParcelamento());
    f->addRow(QStringLiteral("Situação"), cbSituacao);
    DBRadioGroup1 = new TDBRadioGroupEx(Conteudo);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    // Each caption is paired with a code for tipoPagamento. Zero is a real choice, so
    // VerificarPlano tests that field for null and not for zero.
    DBRadioGroup1->AddItem(QStringLiteral("Boleto"), 0);
    DBRadioGroup1->AddItem(QStringLiteral("Débito"), 1);
    DBRadioGroup1->SetDataSource(DM1->dsParcelamentos);
    DBRadioGroup1->SetDataField(QStringLiteral("tipoPagamento"));
    f->addRow(QStringLiteral("Tipo Pagamento"), DBRadioGroup1);
    corpo->addLayout(f);
    TOpcoesMembros o;
    o.Grade = QStringLiteral("DBGrid1");
    Impostos = NovosMembros(o);
    Impostos->Grade->SetDataSource(DM1->dsParcelamentosImpostos);
    Impostos->Ficha = TFormClass::Of<TfchParcelamentoImpostos>(QStringLiteral("TfchParcelamentoImpostos"));
    // The plan is checked and saved first, so that its tax has a parent.
    Impostos->AntesDeAdicionar = [this] { return VerificarPlano() && PostarRegistro(); };
    SetClique(Impostos->BtnDelete, [](QObject *) {
        // The plan is put in edit state only after a tax was really deleted; when the deletion is
        // declined, the && stops and the plan's state stays as it was.
        if (ApagarLinha(DM1->zqParcelamentosImpostos, "idParcelamentoImposto", ApagarPlanoImposto,
                        QStringLiteral("TfchParcelamento.BtnDeleteClick")) &&
            !DM1->zqParcelamentos->Editing())
            DM1->zqParcelamentos->Edit();
    });
    corpo->addWidget(Impostos, 1);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Proteger([this] { BitBtn2Click(); }); });
    // BitBtn2Click reaches the look-up through this member, so assigning another function replaces
    // the dialog without touching the handler.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

// Defaults are given only to a new plan and only where the field is still null, so a stored plan
// opens exactly as it was saved. If no client row is available, idPessoa stays null here and
// VerificarPlano tries again before the save.
void TfchParcelamento::FormCreate()
{
    TfchBase::FormCreate();
    data::Query *q = DM1->zqParcelamentos;
    cbSituacao->SetIndexByCode(Campo(q, "situacao")->AsString().trimmed(), 0);
    if (State == data::DataSetState::Insert && Campo(q, "dtParcelamento")->IsNull())
        Campo(q, "dtParcelamento")->SetAsDateTime(QDateTime::currentDateTime());
    // A new plan belongs to the client it was opened for, wherever the shared
    // client dataset stands by the time it is saved.
    if (State == data::DataSetState::Insert && Campo(q, "idPessoa")->IsNull() && DM1->zqPessoas->Active() &&
        !DM1->zqPessoas->IsEmpty())
        Campo(q, "idPessoa")->SetValue(Campo(DM1->zqPessoas, "idPessoa")->Value());
    edtTipoParcelamento->setText(Campo(q, "TipoParcelamento")->AsString());
    // BtnOkClick and the tax grid both depend on this list being open; FormClose closes it again.
    DM1->zqParcelamentosImpostos->Open();
}

void TfchParcelamento::FormClose()
{
    DM1->zqParcelamentosImpostos->Close();
    TfchBase::FormClose();
}

// Puts the chosen type into the row twice over: the id, which VerificarPlano checks, and the
// description, which the read-only box shows. The look-up row is keyed by column name, so the
// query has to yield "ID" and "Descrição".
void TfchParcelamento::BitBtn2Click()
{
    const std::optional<QVariantMap> l =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Tipo de parcelamentos"), SqlListaTipoParcelamento());
    // No value means that nothing was chosen: the row and its state stay untouched.
    if (!l)
        return;
    data::Query *q = DM1->zqParcelamentos;
    if (!q->Editing())
        q->Edit();
    Campo(q, "idTipoParcelamento")->SetAsLargeInt(l->value(QStringLiteral("ID")).toLongLong());
    Campo(q, "TipoParcelamento")->SetAsString(l->value(QStringLiteral("Descrição")).toString());
    edtTipoParcelamento->setText(l->value(QStringLiteral("Descrição")).toString());
    TControleHelper::SetFocusSeguro(DBEditEx1);
}

// Stops at the first failed check, so the operator gets one message at a time, with the focus on
// the control to correct. When all pass, the fields that no bound control fills are completed and
// the row is left in edit state, ready to be posted.
bool TfchParcelamento::VerificarPlano()
{
    data::Query *q = DM1->zqParcelamentos;
    // The checks below read the fields and not the controls, so what the bound controls still hold
    // has to be handed over first.
    GravarControles(q);
    // The message comes before the focus change, because a message box takes the focus while it is
    // open. The constant false lets each check refuse in a single return.
    const auto recusar = [this](const QString &texto, QWidget *foco) {
        ExibirMensagem(texto, windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(foco);
        return false;
    };
    if (Campo(q, "idTipoParcelamento")->AsLargeInt() <= 0)
        return recusar(QStringLiteral("Selecione um Tipo de Parcelamento."), BitBtn2);
    // A code made only of spaces counts as empty.
    if (Campo(q, "codParcelamento")->AsString().trimmed().isEmpty())
        return recusar(QStringLiteral("Informe o Código Pagamento."), DBEditEx1);
    if (Campo(q, "dtParcelamento")->IsNull())
        return recusar(QStringLiteral("Informe a Dt. Parcelamento."), DBEditEx2);
    if (Campo(q, "tipoPagamento")->IsNull())
        return recusar(QStringLiteral("Selecione o Tipo Pagamento."), DBRadioGroup1);
    if (!q->Editing())
        q->Edit();
    // A client already set is kept: a plan opened for client 12 stays with 12 even if zqPessoas
    // now stands on client 40. Only a null takes the current one.
    if (Campo(q, "idPessoa")->IsNull())
        Campo(q, "idPessoa")->SetValue(Campo(DM1->zqPessoas, "idPessoa")->Value());
    Campo(q, "situacao")->SetAsString(cbSituacao->GetCode().toString());
    return true;
}

// The plan is checked before its taxes are counted. With no tax the focus goes to the add button,
// whose own path posts the plan first, so a new plan can get its first tax without having been
// saved through Ok.
void TfchParcelamento::BtnOkClick(QObject *Sender)
{
    if (!VerificarPlano())
        return;
    if (DM1->zqParcelamentosImpostos->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Informe um Imposto."), windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(Impostos->BtnAdd);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}

TfchParcelamentoImpostos::TfchParcelamentoImpostos(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Parcelamento Impostos"));
    DBENumReg->SetDataSource(DM1->dsParcelamentosImpostos);
    DBENumReg->SetDataField(QStringLiteral("idParcelamentoImposto"));
    auto *corpo = new QVBoxLayout(Conteudo);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Imposto"),
              ComBotao(Conteudo, edtImposto, btnImposto, QStringLiteral("edtImposto"), QStringLiteral("btnImposto")));
    edtQtdeParcelas = Editor(Conteudo, QStringLiteral("edtQtdeParcelas"), DM1->dsParcelamentosImpostos,
                             QStringLiteral("qtdeParcelas"));
    f->addRow(QStringLiteral("Qtde. Parcelas"), edtQtdeParcelas);
    edtValorParcelado = Editor(Conteudo, QStringLiteral("edtValorParcelado"), DM1->dsParcelamentosImpostos,
                               QStringLiteral("valorParcelado"));
    f->addRow(QStringLiteral("Valor Parcelado"), edtValorParcelado);
    corpo->addLayout(f);
    TOpcoesMembros o;
    o.Grade = QStringLiteral("grdDebitos");
    o.Add = QStringLiteral("BtnAddDebito");
    o.Delete = QStringLiteral("BtnDeleteDebito");
    o.Edit = QStringLiteral("BtnEditDebito");
    Debitos = NovosMembros(o);
    Debitos->Grade->SetDataSource(DM1->dsParcelamentosDebitos);
    Debitos->Ficha = TFormClass::Of<TfchParcelamentoDebitos>(QStringLiteral("TfchParcelamentoDebitos"));
    // The tax has to be stored before a debt is added, since the debt form copies its
    // idParcelamentoImposto and saves the debt under that key.
    Debitos->AntesDeAdicionar = [this] { return VerificarImposto() && PostarRegistro(); };
    Debitos->ChamaFicha = [this] {
        // Raised before the debt form opens, so that FormActivate sums the debts when this form
        // becomes active again. The debt form itself knows nothing of the total.
        bCalcular = true;
        Debitos->AbrirFicha();
    };
    // A debt is unlinked from its generated tax first, then deleted, committed.
    SetClique(Debitos->BtnDelete, [this](QObject *) {
        // Deleting opens no form, so no activation is sure to follow and the total has to be
        // renewed right here.
        if (ApagarLinha(DM1->zqParcelamentosDebitos, "idParcelamentoDebito", ApagarDebito,
                        QStringLiteral("TfchParcelamentoImpostos.BtnDeleteDebitoClick")))
            RecalcularValor();
    });
    corpo->addWidget(Debitos, 1);
    // The options object is used again for the second grid. All four names are replaced, so none
    // of the debt grid's names carries over to the parcels.
    o.Grade = QStringLiteral("grdParcelas");
    o.Add = QStringLiteral("BtnAddParcela");
    o.Delete = QStringLiteral("BtnDeleteParcela");
    o.Edit = QStringLiteral("BtnEditParcela");
    Parcelas = NovosMembros(o);
    Parcelas->Grade->SetDataSource(DM1->dsParcelamentosParcela);
    // Parcels come from generation; their due date, amounts and payment date
    // are corrected in the cells, each change saved and committed at once.
    Parcelas->liAdd->hide();
    Parcelas->liEdit->hide();
    Parcelas->Grade->SetCamposEditaveis({QStringLiteral("dtVencimento"), QStringLiteral("valor"),
                                         QStringLiteral("vMulta"), QStringLiteral("vJuros"),
                                         QStringLiteral("dtPagamento")});
    // Editing starts by double click, by the platform's edit key or simply by typing over the
    // cell.
    Parcelas->Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    // Selecting single cells instead of whole rows shows which cell a keystroke would start to
    // edit.
    Parcelas->Grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Qt's delegates signal commitData before closeEditor when an entry is accepted, so the row
    // already holds the new value here. The signal also comes when editing is abandoned, which is
    // why SalvarParcela first tests whether the row is being edited.
    connect(Parcelas->Grade->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { Proteger([this] { SalvarParcela(); }); });
    SetClique(Parcelas->BtnDelete, [this](QObject *s) {
        if (Parcelas->Apagar(s))
            RecalcularValor();
    });
    BtnGerarParcelas = new QPushButton(QStringLiteral("Gerar Parcelamentos"), Conteudo);
    BtnGerarParcelas->setObjectName(QStringLiteral("BtnGerarParcelas"));
    corpo->addWidget(BtnGerarParcelas, 0, Qt::AlignLeft);
    corpo->addWidget(Parcelas, 1);
    SetClique(BtnGerarParcelas, [this](QObject *) { BtnGerarParcelasClick(); });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(btnImposto, &QPushButton::clicked, this, [this] { Proteger([this] { btnImpostoClick(); }); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TfchParcelamentoImpostos::FormCreate()
{
    TfchBase::FormCreate();
    edtImposto->setText(Campo(DM1->zqParcelamentosImpostos, "Imposto")->AsString());
    DM1->zqParcelamentosDebitos->Open();
    DM1->zqParcelamentosParcela->Open();
    // Left false at opening, so that the first activation keeps the stored amount instead of
    // replacing it with the sum of the debts.
    bCalcular = false;
}

// A window is activated for many reasons, such as a message box closing, so the sum is made only
// when a debt form was opened. The flag is lowered before the sum: an activation during it, or an
// error in it, does not start it again.
void TfchParcelamentoImpostos::FormActivate()
{
    TfchBase::FormActivate();
    if (bCalcular) {
        bCalcular = false;
        RecalcularValor();
    }
}

void TfchParcelamentoImpostos::FormClose()
{
    DM1->zqParcelamentosDebitos->Close();
    DM1->zqParcelamentosParcela->Close();
    TfchBase::FormClose();
}

// Runs each time a cell editor closes, in a fixed order: check the amounts and due date, stamp a
// changed payment date, then save. A refusal by the check and a failed save both end in Cancel, so
// the row does not stay half edited.
void TfchParcelamentoImpostos::SalvarParcela()
{
    data::Query *q = DM1->zqParcelamentosParcela;
    // An editor closed without a change leaves nothing to save.
    if (!q->Active() || !q->Editing())
        return;
    // An empty answer means accepted. The plan's date is passed along with the parcel's due date,
    // so zqParcelamentos still has to stand on the plan that owns this parcel.
    const QString recusa = RecusaParcela(Campo(q, "valor")->AsCurrency(), Campo(q, "vMulta")->AsCurrency(),
                                         Campo(q, "vJuros")->AsCurrency(), Campo(q, "dtVencimento")->AsDate(),
                                         Campo(DM1->zqParcelamentos, "dtParcelamento")->AsDate());
    if (!recusa.isEmpty()) {
        // Cancelled before the message, so the grid is back to the stored values while the
        // operator reads it.
        q->Cancel();
        ExibirMensagem(recusa, windowTitle(), ui::MbIconError);
        return;
    }
    // A payment date typed here is a write-off as the station records it: who and when.
    data::Field *pagamento = Campo(q, "dtPagamento");
    // Only a changed payment date touches the stamp: correcting vMulta on a paid parcel keeps the
    // earlier operator and time. A date typed in sets both, and a date cleared sets both back to
    // null.
    if (pagamento->Value() != pagamento->OldValue()) {
        const bool pago = !pagamento->IsNull();
        Campo(q, "idOperadorBaixa")->SetValue(pago ? QVariant(IdOperadorLogado.toInt()) : QVariant());
        Campo(q, "dtBaixa")->SetValue(pago ? QVariant(QDateTime::currentDateTime()) : QVariant());
    }
    // The parcel grid's own save, apart from the plan's "Salvar".
    if (!GravarRegistro(*q, Parcelas))
        q->Cancel();
}

// Replaces whatever valorParcelado holds, typed amounts included, with the total asked of the
// connection for this tax's id. The row is left in edit state and is not posted here, so the new
// amount is stored only with the tax's next save.
void TfchParcelamentoImpostos::RecalcularValor()
{
    data::Query *q = DM1->zqParcelamentosImpostos;
    const qint64 id = Campo(q, "idParcelamentoImposto")->AsLargeInt();
    if (!q->Editing())
        q->Edit();
    Campo(q, "valorParcelado")->SetAsCurrency(TotalDebitos(*q->GetConnection(), id));
}

void TfchParcelamentoImpostos::btnImpostoClick()
{
    // The aliases ID and Nome are the keys read further down, so they have to change together with
    // those reads. The CASE has no ELSE: a tipo outside the four letters gives a null Regime.
    const std::optional<QVariantMap> l = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Impostos"),
        {QStringLiteral("SELECT idImposto AS ID, nome AS Nome, CASE tipo WHEN \"F\" THEN \"Federal\" WHEN \"E\" THEN "
                        "\"Estadual\" WHEN \"M\" THEN \"Municipal\" WHEN \"P\" THEN \"Pessoal\" END AS Regime"),
         QStringLiteral("FROM impostos"),
         QStringLiteral("WHERE idImposto LIKE \"%%\" OR nome LIKE \"%%\" OR tipo LIKE \"%%\""),
         QStringLiteral("ORDER BY nome")});
    if (!l)
        return;
    data::Query *q = DM1->zqParcelamentosImpostos;
    if (!q->Editing())
        q->Edit();
    Campo(q, "idImposto")->SetAsLargeInt(l->value(QStringLiteral("ID")).toLongLong());
    Campo(q, "Imposto")->SetAsString(l->value(QStringLiteral("Nome")).toString());
    edtImposto->setText(l->value(QStringLiteral("Nome")).toString());
    TControleHelper::SetFocusSeguro(edtQtdeParcelas);
}

// Checks only what a tax needs in order to be stored. An amount of zero passes, and the number of
// parcels is not looked at: GerarParcelas judges it when parcels are asked for.
bool TfchParcelamentoImpostos::VerificarImposto()
{
    data::Query *q = DM1->zqParcelamentosImpostos;
    GravarControles(q);
    if (Campo(q, "idImposto")->AsLargeInt() <= 0) {
        ExibirMensagem(QStringLiteral("Informe o Imposto."), windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(btnImposto);
        return false;
    }
    // Only the sign matters, so the raw number can be tested whatever its scale.
    if (Campo(q, "valorParcelado")->AsCurrency().Raw() < 0) {
        ExibirMensagem(QStringLiteral("O valor parcelado não pode ser negativo."), windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(edtValorParcelado);
        return false;
    }
    if (!q->Editing())
        q->Edit();
    // Links a new tax to its plan; a tax that already has one is not moved. The key exists by now
    // because the plan is posted before a tax is added.
    if (Campo(q, "idParcelamento")->IsNull())
        Campo(q, "idParcelamento")->SetValue(Campo(DM1->zqParcelamentos, "idParcelamento")->Value());
    return true;
}

// The tax is posted first because GerarParcelas receives just a connection and an id, and so
// cannot see values that are still unsaved in this form.
void TfchParcelamentoImpostos::BtnGerarParcelasClick()
{
    if (!VerificarImposto() || !PostarRegistro())
        return;
    data::Query *q = DM1->zqParcelamentosImpostos;
    QString recusa;
    GerarParcelas(*q->GetConnection(), Campo(q, "idParcelamentoImposto")->AsLargeInt(), recusa);
    // Posting ended the edit state. It is entered again before the refusal is tested, so the
    // operator can go on editing after a refusal as well as after a success.
    q->Edit();
    if (!recusa.isEmpty()) {
        ExibirMensagem(recusa, windowTitle(), ui::MbIconError);
        // The focus follows the wording of the refusal: "quantidade" leads to the number of
        // parcels, anything else to the amount. Rewording those messages can therefore change
        // where the cursor lands.
        TControleHelper::SetFocusSeguro(recusa.contains(QStringLiteral("quantidade")) ? edtQtdeParcelas
                                                                                      : edtValorParcelado);
        return;
    }
    // The parcels were written through the connection, so the open list has to be read again
    // before it can show them.
    DM1->zqParcelamentosParcela->Refresh();
    DM1->zqParcelamentosParcela->First();
}

// A tax is accepted only with at least one debt and one parcel. Adding a debt and generating
// parcels each post the tax by themselves, so these two checks do not keep a new tax from getting
// its first ones.
void TfchParcelamentoImpostos::BtnOkClick(QObject *Sender)
{
    if (!VerificarImposto())
        return;
    if (DM1->zqParcelamentosDebitos->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Informe pelo menos um débito."), windowTitle(), ui::MbIconError);
        return;
    }
    if (DM1->zqParcelamentosParcela->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Informe pelo menos uma parcela."), windowTitle(), ui::MbIconError);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}

TfchParcelamentoDebitos::TfchParcelamentoDebitos(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Parcelamento Débitos"));
    DBENumReg->SetDataSource(DM1->dsParcelamentosDebitos);
    DBENumReg->SetDataField(QStringLiteral("idParcelamentoDebito"));
    auto *f = new QFormLayout(Conteudo);
    f->addRow(QStringLiteral("Imposto Gerado"),
              ComBotao(Conteudo, edtImpostoGerado, btnImpostoGerado, QStringLiteral("edtImpostoGerado"),
                       QStringLiteral("btnImpostoGerado")));
    // These are plain edits, not bound ones: what is typed stays in the boxes until BtnOkClick
    // reads it, so closing without saving leaves the debt's row as it was.
    const auto edit = [&](const QString &nome, const QString &rotulo) {
        auto *e = new TEditEx(Conteudo);
        e->setObjectName(nome);
        f->addRow(rotulo, e);
        return e;
    };
    edtInicio = edit(QStringLiteral("edtInicio"), QStringLiteral("Competência Inicial (MM/aaaa)"));
    edtFim = edit(QStringLiteral("edtFim"), QStringLiteral("Competência Final (MM/aaaa)"));
    edtValor = edit(QStringLiteral("edtValor"), QStringLiteral("Valor"));
    edtMulta = edit(QStringLiteral("edtMulta"), QStringLiteral("Multa"));
    edtJuros = edit(QStringLiteral("edtJuros"), QStringLiteral("Juros"));
    edtEncargos = edit(QStringLiteral("edtEncargos"), QStringLiteral("Encargos"));
    // Most convenient for a debt of one month: 03/2024 in the first box also fills the second. It
    // overwrites an end already typed, so for a longer period the end is filled in after the
    // start.
    connect(edtInicio, &QLineEdit::editingFinished, this, [this] { edtFim->setText(edtInicio->text()); });
    // A charge left blank is shown as zero. edtValor is not in the list, so a missing main amount
    // stays visibly empty.
    for (TEditEx *e : {edtMulta, edtJuros, edtEncargos})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0,00"));
        });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(btnImpostoGerado, &QPushButton::clicked, this, [this] { Proteger([this] { btnImpostoGeradoClick(); }); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TfchParcelamentoDebitos::FormCreate()
{
    TfchBase::FormCreate();
    Preencher();
}

// Loads FLido first and then the boxes from it, so that both start out equal. It serves at opening
// and again when the operator goes on to another new debt, where it also clears the previous
// choice of generated tax.
void TfchParcelamentoDebitos::Preencher()
{
    data::Query *d = DM1->zqParcelamentosDebitos;
    // The debt this form is for, kept as it opened: the shared rows behind
    // it may move meanwhile.
    FLido = {};
    // Taken for new and stored debts alike. BtnOkClick saves under this copy, so a later move of
    // the tax dataset cannot give the debt another parent.
    FLido.IdParcelamentoImposto = Campo(DM1->zqParcelamentosImpostos, "idParcelamentoImposto")->AsLargeInt();
    if (State == data::DataSetState::Insert) {
        // A new debt starts at the previous month. QDate shortens the day where needed: opened on
        // 31/03/2024 it gives 29/02/2024, and both boxes show 02/2024.
        FLido.Inicio = FLido.Fim = QDate::currentDate().addMonths(-1);
    } else {
        FLido.IdParcelamentoDebito = Campo(d, "idParcelamentoDebito")->AsLargeInt();
        FLido.Inicio = Campo(d, "dtInicio")->AsDate();
        FLido.Fim = Campo(d, "dtFim")->AsDate();
        FLido.Valor = Campo(d, "valor")->AsCurrency();
        FLido.Multa = Campo(d, "vMulta")->AsCurrency();
        FLido.Juros = Campo(d, "vJuros")->AsCurrency();
        FLido.Encargos = Campo(d, "vEncargos")->AsCurrency();
        FLido.IdImpostoGerado = Campo(d, "idImpostoGerado")->AsLargeInt();
    }
    const QStringList textos = Textos(FLido);
    for (int i = 0; i < textos.size(); ++i)
        Caixas()[size_t(i)]->setText(textos[i]);
    // The current choice is kept apart from FLido, which must go on holding the value as read
    // while the look-up changes this one.
    FIdImpostoGerado = FLido.IdImpostoGerado;
    edtImpostoGerado->setText(FIdImpostoGerado > 0 ? QString::number(FIdImpostoGerado) : QString());
}

// The order has to match that of Textos, since Preencher and MostrarLido pair box and text by
// position.
std::array<TEditEx *, 6> TfchParcelamentoDebitos::Caixas() const
{
    return {edtInicio, edtFim, edtValor, edtMulta, edtJuros, edtEncargos};
}

QStringList TfchParcelamentoDebitos::Textos(const TDebitoPlano &aDebito)
{
    const QString mes = QStringLiteral("MM/yyyy");
    return {aDebito.Inicio.toString(mes), aDebito.Fim.toString(mes), aDebito.Valor.ToString(2),
            aDebito.Multa.ToString(2),    aDebito.Juros.ToString(2), aDebito.Encargos.ToString(2)};
}

// A box still showing the old text was not touched, so it takes the new value; any other keeps
// what was typed. Say a debt was read with Valor 100,00 and Multa 10,00, and FLido now holds a
// Multa of 15,00: a Valor typed as 120,00 stays, while Multa changes to 15,00. The comparison is
// by text, so 100 typed over 100,00 counts as typed.
void TfchParcelamentoDebitos::MostrarLido(const TDebitoPlano &aAntes)
{
    const QStringList antes = Textos(aAntes), agora = Textos(FLido);
    for (int i = 0; i < antes.size(); ++i)
        if (TEditEx *e = Caixas()[size_t(i)]; e->text().trimmed() == antes[i])
            e->setText(agora[i]);
}

void TfchParcelamentoDebitos::btnImpostoGeradoClick()
{
    const qint64 cliente = Campo(DM1->zqParcelamentos, "idPessoa")->AsLargeInt();
    const qint64 imposto = Campo(DM1->zqParcelamentosImpostos, "idImposto")->AsLargeInt();
    // Offers only rows of this plan's client and this tax, with no payment and no debt linked to
    // them yet. QString::arg replaces just the numbered markers, so the "%%" patterns pass through
    // unchanged.
    const std::optional<QVariantMap> l = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Impostos Gerados"),
        {QStringLiteral("SELECT idImpostoGerado AS ID, competenciaInicio AS \"Inicio Comp.\", competenciaFim AS "
                        "\"Final Comp.\", valor AS Valor"),
         QStringLiteral("FROM impostos_gerados"),
         QStringLiteral("WHERE idPessoa = %1 AND idImposto = %2 AND dtPagamento IS NULL AND IFNULL(vPago, 0) = 0 AND "
                        "ocorrencia = \"S\" AND idParcelamentoDebito IS NULL AND (idImpostoGerado LIKE \"%%\" OR "
                        "competenciaInicio LIKE \"%%\" OR competenciaFim LIKE \"%%\" OR valor LIKE \"%%\")")
             .arg(cliente)
             .arg(imposto),
         QStringLiteral("ORDER BY idImpostoGerado")});
    if (!l)
        return;
    // Held in memory only; the link is made when the debt is saved.
    FIdImpostoGerado = l->value(QStringLiteral("ID")).toLongLong();
    edtImpostoGerado->setText(QString::number(FIdImpostoGerado));
    edtInicio->setText(l->value(QStringLiteral("Inicio Comp.")).toDate().toString(QStringLiteral("MM/yyyy")));
    // setText does not emit editingFinished, so setting the start above does not copy it over this
    // end, and a period of several months arrives whole.
    edtFim->setText(l->value(QStringLiteral("Final Comp.")).toDate().toString(QStringLiteral("MM/yyyy")));
    edtValor->setText(Currency::FromString(l->value(QStringLiteral("Valor")).toString()).ToString(2));
    TControleHelper::SetFocusSeguro(edtMulta);
}

// Does not call the base handler, because the debt is saved by SalvarDebito and not by posting the
// dataset's row. Everything typed is parsed before the save, so a bad amount stops it with nothing
// stored. After a save the dataset's own pending edit is cancelled and the list is read again.
void TfchParcelamentoDebitos::BtnOkClick(QObject *)
{
    if (!PodeAgir(BtnOk))
        return;
    data::Query *d = DM1->zqParcelamentosDebitos;
    TDebitoPlano debito;
    const bool novo = State == data::DataSetState::Insert;
    debito.IdParcelamentoDebito = novo ? 0 : FLido.IdParcelamentoDebito;
    debito.IdParcelamentoImposto = FLido.IdParcelamentoImposto;
    debito.Inicio = CompetenciaDoTexto(edtInicio->text());
    debito.Fim = CompetenciaDoTexto(edtFim->text());
    debito.IdImpostoGerado = FIdImpostoGerado;
    debito.Acao = this;
    struct Valor {
        TEditEx *Edit;
        Currency *Destino;
        const char *Rotulo;
    };
    for (const Valor &v : {Valor{edtValor, &debito.Valor, "Valor"}, Valor{edtMulta, &debito.Multa, "Multa"},
                           Valor{edtJuros, &debito.Juros, "Juros"}, Valor{edtEncargos, &debito.Encargos, "Encargos"}}) {
        // A blank box takes the default amount, while text that Parse cannot read names its box in
        // the message and takes the focus there.
        const QString t = v.Edit->text().trimmed();
        const std::optional<Currency> lido = t.isEmpty() ? Currency() : Currency::Parse(t, 2);
        if (!lido) {
            ExibirMensagem(MensagemValorDigitado(QString::fromUtf8(v.Rotulo)), windowTitle(), ui::MbIconError);
            TControleHelper::SetFocusSeguro(v.Edit);
            return;
        }
        *v.Destino = *lido;
    }
    // A new debt has no earlier stored values to be compared with.
    if (!novo)
        debito.Lido = &FLido;
    // Copied before the save, which gets a pointer to FLido and may change it; MostrarLido needs
    // the values as they were until now.
    const TDebitoPlano lido = FLido;
    QString recusa;
    // Zero means refused, with the reason in recusa; any other number is the key of the stored
    // debt, used below to find its row.
    const qint64 id = SalvarDebito(*d->GetConnection(), debito, recusa);
    if (!id) {
        // Refused for another workstation's change: what this operator left
        // as read shows what is stored now, the rest as typed.
        if (!novo)
            MostrarLido(lido);
        ExibirMensagem(recusa, windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(recusa.contains(QStringLiteral("valor")) ? edtValor : edtInicio);
        return;
    }
    // Saved by its own statements: the grid's row is read again.
    d->Cancel();
    try {
        d->Refresh();
    } catch (const std::exception &e) {
        // Stored already: saving again would store it twice. The list stays
        // as it was read, open, and shows the debt at its next reading.
        State = data::DataSetState::Browse;
        close();
        throw std::runtime_error(
            (QStringLiteral("O débito foi gravado, mas a lista de débitos não pôde ser lida de novo.\r") +
             MensagemErro(e))
                .toStdString());
    }
    // Reading the list again can leave the cursor elsewhere, so it is put back on the debt just
    // saved.
    d->Locate(QStringLiteral("idParcelamentoDebito"), id);
    if (novo && ExibirMensagem(QStringLiteral("Deseja inserir outro registro?"), windowTitle(),
                               ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes) {
        // State is still Insert here, so the next Ok stores another debt instead of changing this
        // one.
        Preencher();
        TControleHelper::SetFocusSeguro(btnImpostoGerado);
        return;
    }
    State = data::DataSetState::Browse;
    close();
}
