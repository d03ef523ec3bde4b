/*
 * Lists the installment types and edits one in a small record form, both over the shared query
 * DM1->zqTipoParcelamento. The list opens the query, and its look-up only moves the current
 * record. The form, made through Ficha, binds its controls to the same data source, and checks the
 * description before the base class handles OK.
 */
#include "UlstTipoParcelamento.h"

#include "DBEditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UParcelamentos.h"
#include "uHelpers.h"

#include <QFormLayout>

TlstTipoParcelamento::TlstTipoParcelamento(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Tipos de Parcelamento"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsTipoParcelamento);
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TlstTipoParcelamento::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchTipoParcelamento>(QStringLiteral("TfchTipoParcelamento"));
}

void TlstTipoParcelamento::FormShow()
{
    DM1->zqTipoParcelamento->Open();
    TlstBase::FormShow();
}

void TlstTipoParcelamento::BtnLocalizarClick(QObject *)
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(QStringLiteral("Busca"), SqlListaTipoParcelamento());
    if (!linha)
        return;
    // The look-up runs SQL of its own, so the chosen row is found again by its ID in the list's
    // query.
    DM1->zqTipoParcelamento->Locate(QStringLiteral("idTipoParcelamento"), linha->value(QStringLiteral("ID")));
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}

TfchTipoParcelamento::TfchTipoParcelamento(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Tipo de Parcelamentos"));
    DBENumReg->SetDataSource(DM1->dsTipoParcelamento);
    DBENumReg->SetDataField(QStringLiteral("idTipoParcelamento"));
    auto *f = new QFormLayout(Conteudo);
    edtDescricao = new TDBEditEx(Conteudo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->SetDataSource(DM1->dsTipoParcelamento);
    edtDescricao->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchTipoParcelamento::BtnOkClick(QObject *Sender)
{
    // The typed text must reach the field first, otherwise the check below would judge the old
    // description.
    GravarControles(DM1->zqTipoParcelamento);
    // A description of blanks counts as empty. Returning here keeps the base class's OK from
    // running, and the focus goes to the field to be filled.
    if (DM1->zqTipoParcelamento->FieldByName(QStringLiteral("descricao"))->AsString().trimmed().isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe a descrição do tipo de parcelamento."), windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(edtDescricao);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}
