/*
 * Ties the base list form to the archive places held in DM1, opening their dataset before the base
 * class runs its own show step.
 */
#include "UlstAcervo.h"

#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UfchAcervo.h"

TlstAcervo::TlstAcervo(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista do acervo"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsAcervo);
}

void TlstAcervo::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchAcervo>(QStringLiteral("TfchAcervo"));
}

void TlstAcervo::FormShow()
{
    DM1->zqAcervo->Open();
    TlstBase::FormShow();
}
