// The layout of a grid view as text: column order, widths (marked where the
// operator chose them), visibility and the sort column, in INI form, so that
// it can be stored and given back later.
// Columns are known by name (the header's name role, else its caption), so a
// layout still applies after the model gained or lost columns.
#pragma once

#include <QString>
#include <Qt>

class QTableView;

namespace ui
{

// The role under which a model's header gives a column's field name.
constexpr int kColumnNameRole = Qt::UserRole + 1;

// Widths the operator set by hand: the grids' own fitting leaves them as
// they are, and the layout stores and gives them back as chosen.
bool WidthChosen(const QTableView &view, int section, int nameRole = kColumnNameRole);
void SetWidthChosen(QTableView &view, int section, bool chosen, int nameRole = kColumnNameRole);

// The view's current layout, one INI line per entry (lines end with "\n").
QString SaveGridLayout(const QTableView &view, int nameRole = kColumnNameRole);

// Applies a layout made by SaveGridLayout. A text that cannot be read changes
// nothing and returns false with the reason in *error. Columns that the layout
// names but the model lacks are skipped; columns it does not name keep their
// place after the named ones.
bool RestoreGridLayout(QTableView &view, const QString &layout, QString *error = nullptr,
                       int nameRole = kColumnNameRole);

} // namespace ui
