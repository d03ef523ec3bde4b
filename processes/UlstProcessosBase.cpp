/*
 * Lists the templates of one kind, fixed when the window is constructed. FormShow filters the
 * shared template query by that kind before the base shows the window, and the search button
 * offers descriptions of the same kind and moves the grid to the one chosen.
 */
#include "UlstProcessosBase.h"

#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UModeloProcessos.h"
#include "UfchProcessosBase.h"
#include "uHelpers.h"

using namespace processos;

TlstProcessosBase::TlstProcessosBase(QWidget *parent) : TlstBase(parent), FTipo(TipoDaJanela(this))
{
    setWindowTitle(QStringLiteral("Lista de processos Base"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsProcessosBase);
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    ListaAuxiliar = ListaAuxiliarPadrao(this);
    // The previous handler is copied into the capture before being replaced, so the wrapper can
    // still call it.
    Membros->ChamaFicha = [this, abrir = Membros->ChamaFicha] { AbrirNoTipo(FTipo, abrir); };
}

void TlstProcessosBase::FormCreate()
{
    Ficha = TFormClass::Of<TfchProcessosBase>(QStringLiteral("TfchProcessosBase"));
    TlstBase::FormCreate();
}

void TlstProcessosBase::FormShow()
{
    // A negative kind would index outside the table, so it is raised to 0 and lists the templates
    // of the first kind.
    SQLAddWhere(*DM1->zqProcessosBase, QStringLiteral("tipoProcesso = ") + TiposProcesso[size_t(std::max(0, FTipo))]);
    DM1->FDConnection->Rollback(); // a read leaves nothing open
    TlstBase::FormShow();
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Lista de processos Base"), QStringLiteral("Lista de pendências Base"),
                           QStringLiteral("Lista de obrigações Base"), windowTitle()));
}

void TlstProcessosBase::BtnLocalizarClick(QObject *)
{
    const auto linha = ListaAuxiliar(QStringLiteral("Busca"), SqlDescricoes(FTipo, false));
    DM1->FDConnection->Rollback();
    // Nothing chosen leaves the grid on its current row.
    if (!linha)
        return;
    DM1->zqProcessosBase->Locate(QStringLiteral("idProcessoBase"), linha->value(QStringLiteral("ID")));
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}
