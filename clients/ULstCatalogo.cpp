/*
 * Binds one shared dataset to a list form's grid and opens it when the form is shown. The search
 * button moves that same dataset, so the form keeps no position of its own.
 */
#include "ULstCatalogo.h"

#include "DataSet.h"
#include "DataSource.h"
#include "UGradeDados.h"

TlstCatalogo::TlstCatalogo(QWidget *parent, const QString &aLegenda, data::DataSource *aOrigem,
                           const TFormClass &aFicha, const QString &aCampoChave, const QStringList &aBusca)
    : TlstBase(parent), FOrigem(aOrigem), FCampoChave(aCampoChave), FBusca(aBusca)
{
    setWindowTitle(aLegenda);
    cxGrid1DBTableView1->SetDataSource(aOrigem);
    Ficha = aFicha;
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    ListaAuxiliar = ListaAuxiliarPadrao(this);
}

void TlstCatalogo::FormShow()
{
    // Opened before the base class runs its own show step, which therefore starts with the dataset
    // already open.
    FOrigem->GetDataSet()->Open();
    TlstBase::FormShow();
}

void TlstCatalogo::BtnLocalizarClick(QObject *)
{
    // The callback is read at click time, so one assigned after construction takes effect.
    LocalizarNaLista(ListaAuxiliar, FBusca, *FOrigem->GetDataSet(), FCampoChave, cxGrid1DBTableView1);
}
