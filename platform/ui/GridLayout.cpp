/*
 * Writes the columns of a table view (order, widths, visibility, sort) as INI-like text and
 * applies such text to a view again. Saving walks the header from left to right; restoring parses
 * the whole text before touching the view, so a rejected layout changes nothing. Columns are
 * matched by name and not by index, so both directions need the same nameRole. The marks of chosen
 * widths live in a property of the view, which saving reads and restoring updates.
 */
#include "GridLayout.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMap>
#include <QTableView>
#include <algorithm>

namespace ui
{

namespace
{

// Parse accepts this number alone: raising it makes every layout already stored unreadable unless
// Parse learns to take the older one too.
constexpr int kVersion = 1;

// The column's key in the stored text and in the chosen marks. A header with nothing under
// nameRole falls back to its visible caption, so changing that caption then loses the column's
// stored settings.
QString ColumnName(const QAbstractItemModel &model, int section, int nameRole)
{
    QString name = model.headerData(section, Qt::Horizontal, nameRole).toString();
    if (name.isEmpty())
        name = model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    // One line per entry: a caption with line breaks still reads back.
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

struct StoredColumn {
    QString Name;
    int Position = 0;
    // 0 for a column saved while hidden.
    int Width = 0;
    bool Visible = true;
    bool Chosen = false;
};

// The names of the columns whose widths were chosen, kept on the view itself
// so that any grid and its layout share them.
constexpr char kChosenProperty[] = "larguraEscolhida";

// Answers a copy, empty when the property was never set; a change counts only once it is written
// back with setProperty.
QStringList ChosenNames(const QTableView &view)
{
    return view.property(kChosenProperty).toStringList();
}

struct StoredLayout {
    // Empty when the grid was not sorted.
    QString SortColumn;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
    QList<StoredColumn> Columns;
};

using Sections = QList<QPair<QString, QMap<QString, QString>>>;

// Splits the text into sections in the order they appear, keeping each one's keys. Blank lines and
// those starting with ';' are skipped, and a repeated key keeps its last value. Errors give the
// line counted from 1.
bool ReadSections(const QString &text, Sections &out, QString &error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        // The first '=' divides the line, so a value may hold others: "Name=a=b" reads as Name and
        // "a=b". A line without a key, or before any section, makes the whole text unreadable.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || out.isEmpty()) {
            error = QStringLiteral("linha %1 ilegível: %2").arg(i + 1).arg(line);
            return false;
        }
        out.last().second.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

// A missing key reads as an empty string, which is no number, so it fails just as a negative value
// does.
bool ReadInt(const QMap<QString, QString> &keys, const QString &key, int &out, QString &error)
{
    bool ok = false;
    out = keys.value(key).toInt(&ok);
    if (!ok || out < 0) {
        error = QStringLiteral("valor inválido em %1: \"%2\"").arg(key, keys.value(key));
        return false;
    }
    return true;
}

// On failure `layout` may be partly filled, so the caller must use it only when this answers true.
bool Parse(const QString &text, StoredLayout &layout, QString &error)
{
    Sections sections;
    if (!ReadSections(text, sections, error))
        return false;
    if (sections.isEmpty() || sections.first().first != QLatin1String("Grid")) {
        error = QStringLiteral("seção [Grid] ausente");
        return false;
    }
    const auto &grid = sections.first().second;
    int version = 0, count = 0;
    if (!ReadInt(grid, QStringLiteral("Version"), version, error) ||
        !ReadInt(grid, QStringLiteral("Columns"), count, error))
        return false;
    if (version != kVersion) {
        error = QStringLiteral("versão %1 desconhecida").arg(version);
        return false;
    }
    // Every section after [Grid] is a column: 12 announced need 13 sections in all. A text cut
    // between two columns is caught here.
    if (count != sections.size() - 1) {
        error = QStringLiteral("%1 colunas anunciadas, %2 encontradas").arg(count).arg(sections.size() - 1);
        return false;
    }
    layout.SortColumn = grid.value(QStringLiteral("SortColumn"));
    // A missing order means ascending, but one that is present must be spelled exactly.
    const QString order = grid.value(QStringLiteral("SortOrder"), QStringLiteral("Ascending"));
    if (order != QLatin1String("Ascending") && order != QLatin1String("Descending")) {
        error = QStringLiteral("ordem inválida: \"%1\"").arg(order);
        return false;
    }
    layout.SortOrder = order == QLatin1String("Descending") ? Qt::DescendingOrder : Qt::AscendingOrder;
    for (int i = 1; i < sections.size(); ++i) {
        const auto &keys = sections[i].second;
        StoredColumn c;
        c.Name = keys.value(QStringLiteral("Name"));
        const QString visible = keys.value(QStringLiteral("Visible"));
        // Sections must be numbered from 1 without gaps, in the order they stand, and each needs a
        // name, as restoring finds its column by it.
        if (sections[i].first != QStringLiteral("Column%1").arg(i) || c.Name.isEmpty() ||
            (visible != QLatin1String("True") && visible != QLatin1String("False"))) {
            error = QStringLiteral("coluna %1 incompleta").arg(i);
            return false;
        }
        c.Visible = visible == QLatin1String("True");
        // Layouts stored before widths were told apart have no mark: computed.
        c.Chosen = keys.value(QStringLiteral("Chosen")) == QLatin1String("True");
        if (!ReadInt(keys, QStringLiteral("Position"), c.Position, error) ||
            !ReadInt(keys, QStringLiteral("Width"), c.Width, error))
            return false;
        layout.Columns.append(c);
    }
    return true;
}

} // namespace

// The mark goes with the column's name, so it follows a column that moves. Without a model, or for
// a section out of range, the answer is no.
bool WidthChosen(const QTableView &view, int section, int nameRole)
{
    const QAbstractItemModel *model = view.model();
    if (!model || section < 0 || section >= model->columnCount())
        return false;
    return ChosenNames(view).contains(ColumnName(*model, section, nameRole));
}

void SetWidthChosen(QTableView &view, int section, bool chosen, int nameRole)
{
    const QAbstractItemModel *model = view.model();
    if (!model || section < 0 || section >= model->columnCount())
        return;
    const QString name = ColumnName(*model, section, nameRole);
    QStringList names = ChosenNames(view);
    // Leaving when nothing changes keeps each name at most once in the list and spares the view a
    // needless property change.
    if (names.contains(name) == chosen)
        return;
    if (chosen)
        names << name;
    else
        names.removeAll(name);
    view.setProperty(kChosenProperty, names);
}

// Without a model the text is a [Grid] section announcing 0 columns, which still parses.
QString SaveGridLayout(const QTableView &view, int nameRole)
{
    const QHeaderView *header = view.horizontalHeader();
    const QAbstractItemModel *model = view.model();
    const int count = model ? model->columnCount() : 0;
    // The header may point at no section, or at one the model lacks; the range test also keeps a
    // null model from being read below.
    const int sortSection = header->sortIndicatorSection();
    const bool sorted =
        (view.isSortingEnabled() || header->isSortIndicatorShown()) && sortSection >= 0 && sortSection < count;

    // The view's object name is written for the reader; Parse does not check it, so one grid's
    // layout can be applied to another.
    QStringList lines{QStringLiteral("[Grid]"),
                      QStringLiteral("Name=") + view.objectName(),
                      QStringLiteral("Version=%1").arg(kVersion),
                      QStringLiteral("Columns=%1").arg(count),
                      QStringLiteral("SortColumn=") + (sorted ? ColumnName(*model, sortSection, nameRole) : QString()),
                      QStringLiteral("SortOrder=") + (header->sortIndicatorOrder() == Qt::DescendingOrder
                                                          ? QStringLiteral("Descending")
                                                          : QStringLiteral("Ascending"))};
    // In the order the operator sees them.
    for (int visual = 0; visual < count; ++visual) {
        // Sections are numbered by place on screen: if logical column 2 was dragged to the front,
        // it is written as [Column1] with Position=0.
        const int logical = header->logicalIndex(visual);
        const bool hidden = header->isSectionHidden(logical);
        lines << QStringLiteral("[Column%1]").arg(visual + 1)
              << QStringLiteral("Name=") + ColumnName(*model, logical, nameRole)
              << QStringLiteral("Position=%1").arg(visual)
              << QStringLiteral("Width=%1").arg(hidden ? 0 : header->sectionSize(logical))
              << QStringLiteral("Visible=") + (hidden ? QStringLiteral("False") : QStringLiteral("True"));
        if (WidthChosen(view, logical, nameRole))
            lines << QStringLiteral("Chosen=True");
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Answers false only for text that cannot be parsed, with the reason in `error` when given. A view
// without a model answers true and stays as it is, and stored columns the model no longer has are
// passed over.
bool RestoreGridLayout(QTableView &view, const QString &layout, QString *error, int nameRole)
{
    StoredLayout stored;
    QString why;
    if (!Parse(layout, stored, why)) {
        if (error)
            *error = why;
        return false;
    }
    QHeaderView *header = view.horizontalHeader();
    const QAbstractItemModel *model = view.model();
    if (!model)
        return true;
    QMap<QString, int> logicalOf;
    // When two columns share a name, the later one takes the entry.
    for (int s = 0; s < model->columnCount(); ++s)
        logicalOf.insert(ColumnName(*model, s, nameRole), s);

    // Stable, so columns with equal positions keep the order they have in the text.
    std::stable_sort(stored.Columns.begin(), stored.Columns.end(),
                     [](const StoredColumn &a, const StoredColumn &b) { return a.Position < b.Position; });
    // Counts only the columns found, so a missing one leaves no gap. Filling places from the left
    // never disturbs those already set: with A, B, C on the view and C, A stored, C goes to 0 and
    // A to 1, and B, which is not stored, ends last.
    int target = 0;
    for (const StoredColumn &c : stored.Columns) {
        const auto it = logicalOf.constFind(c.Name);
        if (it == logicalOf.constEnd())
            continue;
        header->moveSection(header->visualIndex(*it), target++);
        header->setSectionHidden(*it, !c.Visible);
        // A width of 0 is not applied: a hidden column keeps the size it will have when shown
        // again.
        if (c.Visible && c.Width > 0)
            header->resizeSection(*it, c.Width);
        // Done after the resize, so the stored mark stands even if something marks the column
        // while its width changes. A layout without the mark clears it.
        SetWidthChosen(view, *it, c.Chosen, nameRole);
    }
    // The indicator takes the logical index, which the moves above did not change. Section -1
    // clears it when nothing was sorted or the sorted column is gone.
    const auto sortIt = logicalOf.constFind(stored.SortColumn);
    if (!stored.SortColumn.isEmpty() && sortIt != logicalOf.constEnd())
        header->setSortIndicator(*sortIt, stored.SortOrder);
    else
        header->setSortIndicator(-1, stored.SortOrder);
    return true;
}

} // namespace ui
