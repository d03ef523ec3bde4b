// The stored grid layouts: the business object of config_form and the two
// routines that restore and store a grid view's layout per operator and form.
#pragma once

#include "Dto.ConfigForm.h"
#include "uBLO.h"

class QTableView;

class TConfigFormBlo : public TBLO<TConfigFormDto>
{
public:
    using TBLO<TConfigFormDto>::TBLO;

    // The base SELECT joined to the operator's display name.
    QStringList GetDefaultSelect() override;
    // The rows of the program's module for that operator, form and grid view.
    TReturnObjLstDto<TConfigFormDto> Select(int aIdOperador, const QString &aForm, const QString &aObjeto);
};

// Restores the view's stored layout when there is one. Nothing is committed.
// A stored layout that cannot be applied is reported (HasError, Mensage) on
// the first load of that layout into the view only; that load and the later
// ones leave the view with the layout it had at its first load, the form's
// own, and answer success, until another layout is stored for it. The
// memory lives on the view, so every caller gets this.
TReturnBoolean CarregarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid,
                                  data::Connection *aConector);

// What a base form keeps per grid view to load its layout often (each time
// it paints): the form's own layout, taken at the first load, and the stored
// layout text already found unreadable and reported.
struct TLayoutGridEstado {
    QString LayoutProprio;
    QString Ilegivel;
};
// The same load with the memory held by the caller: a base form keeps one
// TLayoutGridEstado per grid view, for the form's life, and shows the
// failure's Mensage in an error box; it arrives once per view and layout.
TReturnBoolean CarregarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector,
                                  TLayoutGridEstado &aEstado);
// Stores the view's current layout, inserting or updating its row. Nothing is
// committed: the caller commits after success and rolls back after failure.
TReturnBoolean SalvarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector);
