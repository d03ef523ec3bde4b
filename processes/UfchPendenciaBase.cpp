/*
 * Builds the form for one pending-item template; the key box and the description memo are both
 * bound to the shared template data source, so this code neither loads nor copies values itself.
 */
#include "UfchPendenciaBase.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "UDM1.h"

#include <QFormLayout>

TfchPendenciaBase::TfchPendenciaBase(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Pendências Base"));
    DBENumReg->SetDataSource(DM1->dsPendenciasBase);
    DBENumReg->SetDataField(QStringLiteral("idPendenciaBase"));
    auto *f = new QFormLayout(Conteudo);
    DBMemo1 = new TDBMemoEx(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DM1->dsPendenciasBase);
    DBMemo1->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), DBMemo1);
}
