// Delphi-style display masks in Brazilian Portuguese: number masks as the
// reports write them ("#,##0.00", "R$ ###,###,##0.00", "00000", with
// positive;negative;zero sections) and date masks ("dd/mm/yyyy hh:nn").
#pragma once

#include <QString>
#include <QVariant>

namespace rpt
{

// A number through a number mask: "." thousands, "," decimals.
QString FormatFloat(const QString &mask, double value);
// The same for an exact amount (no binary rounding on the way).
QString FormatCurrency(const QString &mask, qint64 raw, int rawDecimals);
// A date and time through a Delphi date mask (d, m, y, h, n for minutes, s).
QString FormatDateTime(const QString &mask, const QDateTime &value);
// A field's value through a mask: numbers and dates as above, texts unchanged,
// null as empty. An empty mask gives the value's plain text.
QString FormatarValor(const QVariant &value, const QString &mask);

} // namespace rpt
