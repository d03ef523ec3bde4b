#include "Currency.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

TEST(Currency, ReadsAmountsAsBrazilians)
{
    struct Case {
        const char *text;
        qint64 raw; // ten-thousandths; INT64_MIN: unreadable
    };
    // "," is the decimal mark, "." groups thousands; a point is decimal only
    // where it cannot group (not followed by exactly three digits).
    const Case cases[] = {
        {"12", 120000},
        {"12,5", 125000},
        {"12.5", 125000},
        {"1.234,56", 12345600},
        {"1.500", 15000000},
        {"12.345", 123450000},
        {"1.234.567", 12345670000},
        {"1.500,5", 15005000},
        {"R$ 1.500,00", 15000000},
        {"-R$ 2,5", -25000},
        {"R$ -2,5", -25000},
        {" 1.500 ", 15000000},
        {"-0,0001", -1},
        {" 7 ", 70000},
        {"0.00005", 1},
        {"0.00004", 0},
        {",5", 5000},
        {"0,001", 10},
        {"1500.25", 15002500},
        {"", INT64_MIN},
        {"abc", INT64_MIN},
        {"1,2,3", INT64_MIN},
        {"-", INT64_MIN},
        {"1,234.56", INT64_MIN},
        {"0.500", INT64_MIN},
        {"12.34.567", INT64_MIN},
        {"1.5000.000", INT64_MIN},
        {"1e308", INT64_MIN},
        {"1.500,", INT64_MIN},
        {"1 500", INT64_MIN},
        {"R$", INT64_MIN},
        {"١٢", INT64_MIN},
    };
    for (const Case &c : cases) {
        const auto v = Currency::Parse(QString::fromUtf8(c.text));
        if (c.raw == INT64_MIN)
            EXPECT_FALSE(v.has_value()) << c.text;
        else
            EXPECT_EQ(v ? v->Raw() : -999, c.raw) << c.text;
    }
    // Typed into a column of two decimals: more is refused, never rounded.
    EXPECT_FALSE(Currency::Parse("0,001", 2).has_value());
    EXPECT_EQ(Currency::Parse("0,0100", 2), Currency::FromString("0,01"));
    EXPECT_FALSE(Currency::Parse("99999999999999999999").has_value()) << "past the 64-bit range";
    EXPECT_EQ(Currency::FromString("1234.5").ToString(2, ','), "1234,50");
    const std::pair<const char *, const char *> vistos[] = {{"-1234567,891", "-1.234.567,89"}, {"0", "0,00"},
                                                            {"999,995", "1.000,00"},           {"-0,004", "0,00"},
                                                            {"123456", "123.456,00"},          {"-100", "-100,00"}};
    for (const auto &[valor, visto] : vistos)
        EXPECT_EQ(Currency::FromString(valor).ToDisplay(2), visto) << valor;
    EXPECT_EQ(Currency::FromString("1234.5678").ToDisplay(4), "1.234,5678");
    EXPECT_EQ(Currency::FromString("1234.5").ToDisplay(0), "1.235");
    EXPECT_EQ(Currency::FromString("3.10").ToSql(), "3.1");
    EXPECT_EQ(Currency::FromString("-0,004").ToString(2), "0,00");
}

// What an operator types is read the same by every typed reading; a lone
// point is a decimal mark there only before one or two digits. The program's
// own texts (the server's four decimals) keep every digit behind the point.
TEST(Currency, TypedPointMarksOnlyOneOrTwoDecimals)
{
    struct Case {
        const char *text;
        const char *typed;   // LerValorDigitado and Parse into two decimals; nullptr: refused
        const char *program; // Parse of the program's own text, in plain form; nullptr: refused
    };
    const Case cases[] = {
        {"12.5", "12.5", "12.5"},       {"2345.67", "2345.67", "2345.67"}, {"1.500", "1500", "1500"},
        {"1.5000", nullptr, "1.5"},     {"1500.2500", nullptr, "1500.25"}, {"-0.1000", nullptr, "-0.1"},
        {"2345.678", nullptr, nullptr}, {"0.500", nullptr, nullptr},       {"1.5000,00", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<QString> lido = LerValorDigitado(text);
        const std::optional<Currency> digitado = Currency::Parse(text, 2), doPrograma = Currency::Parse(text);
        if (c.typed) {
            EXPECT_EQ(lido.value_or(QStringLiteral("-")), QLatin1String(c.typed));
            EXPECT_EQ(digitado ? digitado->ToSql() : QStringLiteral("-"), QLatin1String(c.typed));
        } else {
            EXPECT_FALSE(lido.has_value());
            EXPECT_FALSE(digitado.has_value());
        }
        EXPECT_EQ(doPrograma ? doPrograma->ToSql() : QStringLiteral("-"), QLatin1String(c.program ? c.program : "-"));
    }
}

TEST(Currency, ArithmeticIsExact)
{
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::FromString("0,1");
    EXPECT_EQ(sum, Currency(1));
    EXPECT_EQ(Currency::FromString("10,50") + Currency::FromString("0,25") - Currency(1), Currency::FromString("9,75"));
    // The fifth decimal of a product rounds half to even.
    EXPECT_EQ((Currency::FromString("0.0001") * Currency::FromString("0.5")).Raw(), 0);
    EXPECT_EQ((Currency::FromString("0.0003") * Currency::FromString("0.5")).Raw(), 2);
    EXPECT_EQ(Currency(10) / Currency(3), Currency::FromString("3.3333"));
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
}

TEST(Currency, FromDoubleRefusesWhatDoesNotFit)
{
    EXPECT_EQ(Currency::FromDouble(2.5).Raw(), 25000);
    EXPECT_EQ(Currency::FromDouble(-0.00005).Raw(), -1);
    EXPECT_EQ(Currency::FromDouble(900000000000000.0).Raw(), 9000000000000000000);
    for (double v : {922337203685478.0, -922337203685478.0, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Currency::FromDouble(v), std::overflow_error) << v;
}

// Code that handles a value generically reads an amount as its stored text
// and as its number, so two amounts differ there whenever they differ.
TEST(Currency, AnAmountInAVariantReadsAsTextAndNumber)
{
    const struct {
        const char *typed, *text;
        double number;
    } cases[] = {
        {"800,00", "800", 800}, {"937,45", "937.45", 937.45}, {"-0,0001", "-0.0001", -0.0001}, {"1.500", "1500", 1500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QVariant v = QVariant::fromValue(Currency::FromString(QString::fromLatin1(c.typed)));
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(v.toDouble(), c.number);
    }
    EXPECT_NE(QVariant::fromValue(Currency(800)).toString(),
              QVariant::fromValue(Currency::FromString("937,45")).toString());
}
