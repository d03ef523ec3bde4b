// The small calculation class of the installment plans: rounding after ABNT
// NBR 5891, truncation, and the quantity whose price gives a total.
#pragma once

#include "Currency.h"

enum TTipoCalculo { tcArredondamento = 0, tcTruncamento = 1 };

class TCalculo
{
public:
    TCalculo() = delete;

    // Value rounded to |Digit| decimals (Digit from -37 to 37), half to even
    // as ABNT NBR 5891 reads it; a negative value rounds by its magnitude.
    // Errors come as "TCalculo.Arredondamento: " + "\r" + the cause.
    static double Arredondamento(double Value, int Digit);
    // Value cut to |Digit| decimals towards zero; the scaled value is first
    // rounded to nine places, so 1.15 cut to 2 places stays 1.15.
    static double Truncamento(double Value, int Digit);
    // A quantity, with DigitQtde decimals, whose price Valor gives Total once
    // rounded or cut to DigitTotal decimals; the nearest found in three steps
    // when none matches exactly. A Valor of 0 has no quantity: refused.
    static Currency CalcularQtde(Currency Total, Currency Valor, TTipoCalculo TipoCalculo, int DigitQtde,
                                 int DigitTotal);
};
