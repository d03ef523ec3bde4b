// Small helpers on values: dates as SQL literals and display texts, money as
// text, choice-item keys, and the focus guard for controls.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class QWidget;

// Formats with a Delphi-style pattern ("dd/mm/yyyy hh:nn:ss": m after h is the
// minute, n the minute, z milliseconds, ddd/dddd and mmm/mmmm names, text in
// quotes kept) in the default locale.
QString FormatarDataHora(const QDateTime &aValor, const QString &aFormato);

struct TDataHoraHelper {
    // The date part (time dropped) as an SQL literal: '2023-04-03'.
    static QString DataToStr(const QDateTime &aValor, const QString &aFormato = QStringLiteral("yyyy-mm-dd"));
    // The whole date-time as an SQL literal.
    static QString ToStr(const QDateTime &aValor, const QString &aFormato = QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    // Empty for the zero date (a null value or 30/12/1899 00:00), else the text without quotes.
    static QString ToStrOuVazio(const QDateTime &aValor, const QString &aFormato = QStringLiteral("dd/mm/yyyy"));
    static QDate SomenteData(const QDateTime &aValor);
    static bool EhZero(const QDateTime &aValor);
};

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

struct TMoedaHelper {
    // aValor4: the amount in ten-thousandths, as the fixed-point currency keeps it.
    static QString ToStr(qint64 aValor4, TFloatFormat aFormato, int aDigitos);
};

struct TTextoHelper {
    // The bracketed key of a choice item as text, or the integer -1 when it has no "]".
    static QVariant GetCodigo(const QString &aTexto);
    // The trimmed text as an integer; throws std::invalid_argument when it is none.
    static int ToInteger(const QString &aTexto);
};

struct TControleHelper {
    static QWidget *GetPai(const QWidget *aControle);
    // True for no control; else its parents can take focus and it is neither hidden nor disabled.
    static bool PodeFocar(const QWidget *aControle);
    // Moves the focus only to a control that can take it; never fails.
    static void SetFocusSeguro(QWidget *aControle);
};
