/*
 * Edits one activity code and its description directly in DM1->zqCnaes. The constructor swaps the
 * base form's number edit for a visible edit on the same field and routes the OK button to this
 * class. BtnOkClick then checks the two fields and hands over to TfchBase::BtnOkClick when both
 * are filled.
 */
#include "UfchCnae.h"

#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "uHelpers.h"

#include <QFormLayout>
#include <QLabel>

TfchCnae::TfchCnae(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha do Cnae"));
    DBENumReg->SetDataSource(DM1->dsCnaes);
    DBENumReg->SetDataField(QStringLiteral("idCnae"));
    // The code is the key the operator types: the number edit takes it here.
    DBENumReg->hide();
    lblRegistro->hide();
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = new TDBEditEx(Conteudo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DM1->dsCnaes);
    DBEdit1->SetDataField(QStringLiteral("idCnae"));
    DBEdit1->setMaxLength(10);
    f->addRow(QStringLiteral("Cód. Cnae"), DBEdit1);
    DBEdit2 = new TDBEditEx(Conteudo);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->SetDataSource(DM1->dsCnaes);
    DBEdit2->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), DBEdit2);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchCnae::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqCnaes;
    // The checks below read the dataset's fields and not the text of the edits, so this call has
    // to stay ahead of them.
    GravarControles(q);
    if (q->FieldByName(QStringLiteral("idCnae"))->IsNull()) {
        ExibirMensagem(QStringLiteral("Preencha o numero do CNAE."), windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(DBEdit1);
        return;
    }
    // Trimmed before the test, so a description made of blanks is refused like an empty one.
    if (q->FieldByName(QStringLiteral("descricao"))->AsString().trimmed().isEmpty()) {
        ExibirMensagem(QStringLiteral("Preencha o campo Descrição."), windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(DBEdit2);
        return;
    }
    TfchBase::BtnOkClick(Sender);
}
