#include "UfchBase.h"

#include "DBEditEx.h"
#include "DBEditLink.h"
#include "FieldLink.h"
#include "Query.h"
#include "Transaction.h"
#include "UFuncoesBD.h"
#include "UGradeMembros.h"
#include "UMensagem.h"
#include "UString.h"
#include "uHelpers.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

data::DataSet *DataSetDoControle(const TDBEditEx *aEdit)
{
    return aEdit && aEdit->Binding() ? aEdit->Binding()->Link()->GetDataSet() : nullptr;
}

void CriarNumeroRegistro(QWidget *aForm, QLabel *&aRotulo, TDBEditEx *&aEdit)
{
    aRotulo = new QLabel(QStringLiteral("Registro Nº"), aForm);
    QFont negrito = aRotulo->font();
    negrito.setBold(true);
    aRotulo->setFont(negrito);
    aEdit = new TDBEditEx(aForm);
    aEdit->setObjectName(QStringLiteral("DBENumReg"));
    aEdit->SetReadOnlyEx(true);
    aEdit->setFixedWidth(74);
    aEdit->setFocusPolicy(Qt::NoFocus);
}

TfchBase::TfchBase(QWidget *parent) : TFormFilho(parent)
{
    CriarNumeroRegistro(this, lblRegistro, DBENumReg);
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));

    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnPrint =
        NovoBotao(barra, QStringLiteral("BtnPrint"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), liPrint);
    BtnOk = NovoBotao(barra, QStringLiteral("BtnOk"), QStringLiteral("Salvar"), QStringLiteral("Salvar e Sair"), liOk);
    BtnCancel = NovoBotao(barra, QStringLiteral("BtnCancel"), QStringLiteral("Cancelar"),
                          QStringLiteral("Cancelar e Sair"), liCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(lblRegistro);
    layout->addWidget(DBENumReg);
    layout->addWidget(Conteudo, 1);
    layout->addWidget(lcBotoes);

    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnCancel, [this](QObject *s) { BtnCancelClick(s); });
}

TfchBase::~TfchBase() = default;

void TfchBase::FormCreate()
{
    if (auto *q = qobject_cast<data::Query *>(DataSetDoControle(DBENumReg))) {
        FDQMestre = q;
        State = q->State();
    }
    liPrint->setVisible(Relatorio.has_value());
    ContinuarFicha = true;
    AutoCommit = true;
    AutoRefresh = false;
    FecharQuery = false;
}

void TfchBase::FocarPrimeiroControle()
{
    // The record's own controls come before the button bar.
    for (QWidget *dentro : {Conteudo, static_cast<QWidget *>(this)})
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (dentro->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && TControleHelper::PodeFocar(w) &&
                w->isVisibleTo(this)) {
                TControleHelper::SetFocusSeguro(w);
                return;
            }
}

void TfchBase::BtnOkClick(QObject *Sender)
{
    if (!PodeAgir(Sender) || !FDQMestre)
        return;
    GravarControles(FDQMestre);
    // Without AutoCommit the caller takes the transaction over.
    data::Transaction transacao(AutoCommit ? FDQMestre->GetConnection() : nullptr);
    if (!sttSalvar(*FDQMestre))
        return;
    transacao.Commit();
    if (AutoRefresh)
        FDQMestre->Refresh();
    if (State == data::DataSetState::Insert && ContinuarFicha &&
        ExibirMensagem(QStringLiteral("Deseja inserir outro registro?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes) {
        if (!FDQMestre->Active())
            FDQMestre->Open();
        FDQMestre->Append();
        FocarPrimeiroControle();
        return;
    }
    State = data::DataSetState::Browse;
    close();
}

bool TfchBase::PostarRegistro()
{
    if (!FDQMestre)
        return false;
    GravarControles(FDQMestre);
    data::Transaction transacao(FDQMestre->GetConnection());
    if (!sttSalvar(*FDQMestre))
        return false;
    transacao.Commit();
    return true;
}

TGradeMembros *TfchBase::NovosMembros(const TOpcoesMembros &aOpcoes, QWidget *aPagina)
{
    auto *membros = new TGradeMembros(this, aOpcoes, aPagina ? aPagina : Conteudo);
    membros->AntesDeAdicionar = [this] { return PostarRegistro(); };
    return membros;
}

void TfchBase::BtnCancelClick(QObject *)
{
    data::DataSet *ds = DataSetDoControle(DBENumReg);
    if (!ds || ds->State() != data::DataSetState::Insert)
        if (ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), windowTitle(), 36) != 6)
            return;
    if (ds && ds->Editing())
        ds->Cancel();
    close();
}

bool TfchBase::FormKeyDown(QKeyEvent *Key)
{
    QWidget *ativo = ControleAtivo();
    if (!ControleNaoEhDoTipo(ativo, tcListaEditor | tcGrade) || qobject_cast<QAbstractItemView *>(ativo))
        return false;
    if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        QAbstractButton *ok = Botao(QStringLiteral("BtnOk"));
        if (!ok || !ok->isEnabled())
            return false;
        // Leaving the edited control writes its value into the field.
        TControleHelper::SetFocusSeguro(ok);
        Clicar(ok);
        return true;
    }
    if (Key->key() == Qt::Key_Escape) {
        QAbstractButton *cancelar = Botao(QStringLiteral("BtnCancel"));
        if (!cancelar)
            return false;
        Clicar(cancelar);
        return true;
    }
    return false;
}

void TfchBase::FormClose()
{
    if (!FDQMestre)
        return;
    try {
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        if (FDQMestre->MasterSource())
            if (data::DataSet *mestre = FDQMestre->MasterSource()->GetDataSet())
                if (mestre->Active() && !mestre->Editing())
                    mestre->Edit();
        if (FecharQuery)
            SQLRemoveWhere(*FDQMestre);
    } catch (const std::exception &e) {
        if (!MensagemErro(e).toUpper().contains(QLatin1String("CLOSE")))
            throw;
    }
}
