// The font families the program names (the reports' "Arial" and "Courier New",
// the forms' "Tahoma"), each drawn with an installed font of the same widths,
// so that a report breaks its lines and pages alike on every machine, whatever
// else fontconfig could pick for a family that is not there.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace ui
{

// The installed family that stands for `pedida`; a family with no counterpart
// answers itself and is remembered among the missing ones.
QString FamiliaInstalada(const QString &pedida);
QFont FonteInstalada(const QFont &pedida);
// Families asked for so far that no installed font stands for.
QStringList FamiliasSemCorrespondencia();

} // namespace ui
