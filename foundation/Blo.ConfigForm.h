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

// Restores the view's stored layout when there is one; a stored layout that
// cannot be applied leaves the view as it was and is reported. Nothing is
// committed.
TReturnBoolean CarregarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid,
                                  data::Connection *aConector);
// Stores the view's current layout, inserting or updating its row. Nothing is
// committed: the caller commits after success and rolls back after failure.
TReturnBoolean SalvarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector);
