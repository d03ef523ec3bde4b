// The input filters of the edit controls: which characters count as digits
// and which as punctuation, and the digit rules that decide whether a typed or
// pasted character may enter a numeric text.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

// Control characters that every filter lets through: select all, copy,
// backspace, tab, Enter, paste, cut, Esc.
bool CaracterDeControle(QChar c);
// "0" to "9", "-" and the control's decimal separator.
bool CaracterNumerico(QChar c, QChar separadorDecimal);
// The printable ASCII characters that are neither letters, digits nor the
// blank, and four Latin-1 marks (diaeresis, ordinal indicators, acute accent).
bool CaracterEspecial(QChar c);

// What a digit rule looks at besides the character.
struct TEstadoDigito {
    QString Texto;                // the text the character would enter
    bool TudoSelecionado = false; // the whole (non-empty) text is selected
    // Where the character goes: it replaces Texto from Inicio up to Fim (the
    // selection, or the caret when both are equal); -1: behind the text.
    qsizetype Inicio = -1;
    qsizetype Fim = -1;
};

// The text as it stands once the character is in.
QString TextoComCaracter(QChar c, const TEstadoDigito &estado);

// The plain rule (text edits without limits).
bool RegraDigitoSimples(QChar c, const TEstadoDigito &estado, QChar separadorDecimal);
// The plain rule of an edit holding a whole number (a code, a year): "." and
// "," always reach the text, as dropped they would change the number ("12.5"
// into 125); the reader of typed numbers refuses a decimal part on leaving.
bool RegraDigitoInteiro(QChar c, const TEstadoDigito &estado, QChar separadorDecimal);

// The full rule of the data-aware edit, which knows its decimals and limits.
struct TLimitesNumericos {
    int Decimais = 2;
    double MinValue = 0;
    double MaxValue = 0;
    // The text is a number of a numeric column, read as typed amounts are
    // (LerValorDigitado): "." and "," enter, grouping thousands or marking
    // decimals, also where the edit takes none (the reader then refuses them).
    bool Valor = false;
};
bool RegraDigitoCompleta(QChar c, const TEstadoDigito &estado, QChar separadorDecimal,
                         const TLimitesNumericos &limites);

// The text behind the first "," (empty when there is none).
QString ParteDecimal(const QString &texto);
// The decimals a text without "," surely carries behind its last ".": none
// while that point may still group thousands ("1.50" on its way to "1.500")
// or is followed by three digits, which only the reader decides ("0.500",
// "1.500"); otherwise the digits behind it ("2345.67": 2, "1.5000": 4).
// The full rule takes these as complete decimals, as those behind a ",".
int DecimaisDoPonto(const QString &texto);

// The whole-number edits (counts of days, copies, integer columns) read a
// typed text here, as every typed number is read (LerValorDigitado: "1.500"
// is 1500): nothing when it holds a decimal part or cannot be read one way
// for sure ("12.5", "12,5", "12."), so "12.5" is refused, never taken as 125
// or 12.
std::optional<qint64> LerInteiroDigitado(const QString &texto);
// What the operator is told when a whole number typed into `rotulo` cannot
// be read (no label: the plain request).
QString MensagemInteiroDigitado(const QString &rotulo);

// Removes punctuation from a text (blanks and accented letters stay).
QString SemCaracteresEspeciais(const QString &texto);
// Keeps only the ASCII letters and the digits.
QString SoLetrasEDigitos(const QString &texto);
