/*
 * Ties the base list form to the document kinds held in DM1, opening their dataset before the base
 * class shows the list and naming the record form once creation is done.
 */
#include "UlstDocumentosTipo.h"

#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UfchDocumentoTipo.h"

TlstDocumentosTipo::TlstDocumentosTipo(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Tipos de Documentos"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsDocumentosTipos);
}

void TlstDocumentosTipo::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchDocumentosTipo>(QStringLiteral("TfchDocumentosTipo"));
}

void TlstDocumentosTipo::FormShow()
{
    DM1->zqDocumentosTipos->Open();
    TlstBase::FormShow();
}
