/*
 * Edits a price band in DM1->zqFaixaPreco and checks it before the base form's OK handler runs.
 * The checks in BtnOkClick read the dataset's fields, not the edits, so GravarControles has to run
 * before them. A failed check shows a message, focuses the edit concerned and leaves the form
 * open.
 */
#include "UfchFaixaPreco.h"

#include "Currency.h"
#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "uHelpers.h"

#include <QFormLayout>

TfchFaixaPreco::TfchFaixaPreco(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Faixa de Preço"));
    DBENumReg->SetDataSource(DM1->dsFaixaPreco);
    DBENumReg->SetDataField(QStringLiteral("idFaixaPreco"));
    auto *f = new QFormLayout(Conteudo);
    DBEditEx1 = new TDBEditEx(Conteudo);
    DBEditEx1->setObjectName(QStringLiteral("DBEditEx1"));
    DBEditEx1->SetDataSource(DM1->dsFaixaPreco);
    DBEditEx1->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), DBEditEx1);
    // a percentage: digits, one "," and the point the amount reader reads
    DBEditEx2 = new TDBEditEx(Conteudo);
    DBEditEx2->setObjectName(QStringLiteral("DBEditEx2"));
    DBEditEx2->SetDataSource(DM1->dsFaixaPreco);
    DBEditEx2->SetDataField(QStringLiteral("percentual"));
    DBEditEx2->SetDecimais(4);
    f->addRow(QStringLiteral("Percentual"), DBEditEx2);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchFaixaPreco::BtnOkClick(QObject *Sender)
{
    // Focus leaves the edit being typed in before the controls are written to the record.
    TControleHelper::SetFocusSeguro(BtnOk);
    GravarControles(DM1->zqFaixaPreco);
    // Trimming makes a description of spaces only count as empty.
    if (DM1->zqFaixaPreco->FieldByName(QStringLiteral("descricao"))->AsString().trimmed().isEmpty()) {
        ExibirMensagem(QStringLiteral("Digite a Descrição da Faixa de Preço"), windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(DBEditEx1);
        return;
    }
    data::Field *p = DM1->zqFaixaPreco->FieldByName(QStringLiteral("percentual"));
    // Null is tested apart from zero. Currency() is zero, so 0 and negative values are refused
    // while 0,5 passes.
    if (p->IsNull() || p->AsCurrency() <= Currency()) {
        ExibirMensagem(QStringLiteral("Digite a Porcentagem da Faixa de Preço"), windowTitle(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(DBEditEx2);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}
