/*
 * Binds the key box and one description edit of up to 100 characters to DM1->dsDocumentosTipos;
 * with no OK handler or FormCreate of its own, the form leaves loading and saving to TfchBase.
 */
#include "UfchDocumentoTipo.h"

#include "DBEditEx.h"
#include "UDM1.h"

#include <QFormLayout>

TfchDocumentosTipo::TfchDocumentosTipo(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Tipos de Documentos"));
    DBENumReg->SetDataSource(DM1->dsDocumentosTipos);
    DBENumReg->SetDataField(QStringLiteral("idDocumentoTipo"));
    auto *f = new QFormLayout(Conteudo);
    edtDescricao = new TDBEditEx(Conteudo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->SetDataSource(DM1->dsDocumentosTipos);
    edtDescricao->SetDataField(QStringLiteral("descricao"));
    edtDescricao->setMaxLength(100);
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
}
