/*
 * Names a sector in a bound edit, moving the typed text into the dataset and refusing a blank name
 * before the base save runs.
 */
#include "UfchSetores.h"

#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "uHelpers.h"

#include <QFormLayout>

TfchSetores::TfchSetores(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Setores"));
    DBENumReg->SetDataSource(DM1->dsSetores);
    DBENumReg->SetDataField(QStringLiteral("idSetor"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = new TDBEditEx(Conteudo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DM1->dsSetores);
    DBEdit1->SetDataField(QStringLiteral("nome"));
    f->addRow(QStringLiteral("Nome"), DBEdit1);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchSetores::BtnOkClick(QObject *Sender)
{
    // The check below reads the field, not the edit, so text still being typed must reach the row
    // first; a name of spaces alone trims to nothing and is refused.
    TControleHelper::SetFocusSeguro(BtnOk);
    GravarControles(DM1->zqSetores);
    if (DM1->zqSetores->FieldByName(QStringLiteral("nome"))->AsString().trimmed().isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe o nome do setor."), windowTitle(), ui::MbIconError);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}
