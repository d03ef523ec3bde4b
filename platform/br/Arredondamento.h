// Rounding after ABNT NBR 5891: the first dropped digit below 5 keeps the
// last kept digit, above 5 raises it; a 5 followed by any non-zero digit
// raises it; a 5 followed only by zeros raises an odd kept digit and keeps an
// even one. Negative values round as their magnitude does.
#pragma once

#include <QtGlobal>

namespace br
{

// `valor` is a fixed-point amount with `escala` decimals (an integer holding
// value x 10^escala); the answer keeps that scale, rounded to `casas`
// decimals. `casas` at or above `escala` leaves the value as it is. A result
// that does not fit 64 bits (rounding up past the largest value) throws
// std::overflow_error.
qint64 ArredondarABNT(qint64 valor, int escala, int casas);

// The money type's raw value: four decimals.
inline qint64 ArredondarABNT(qint64 escala4, int casas)
{
    return ArredondarABNT(escala4, 4, casas);
}

// A floating value rounded to `casas` decimals and returned with four
// decimals (casas <= 4). The value is first read as the decimal it stands
// for: below 10^10 the one it prints as with 15 significant digits, so that
// 2.675 (stored as 2.67499999...) counts as 2.675; above, the shortest
// decimal that reads back as the same double, so no digit of the four
// decimals is lost. A value whose four-decimal form does not fit 64 bits
// (about 9.2 * 10^14 and beyond), infinity and NaN throw std::overflow_error.
qint64 ArredondarABNTParaEscala4(double valor, int casas);

// The same, answered as a floating value.
double ArredondarABNTReal(double valor, int casas);

} // namespace br
