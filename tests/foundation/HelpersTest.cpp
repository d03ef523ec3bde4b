/*
 * Tests small helpers for SQL date literals and display dates, money text, integer parsing and
 * keyboard focus. The text helpers are checked by input and expected output, using Portuguese
 * names and separators. The focus tests build real widgets and show them, since whether a control
 * can take focus depends on its page, its enabled state and its place in a scroll area.
 */
#include "uHelpers.h"

#include "Printers.h"
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(DataHoraHelper, SqlLiteralsAndDisplayTexts)
{
    const QDateTime dt(QDate(2023, 4, 3), QTime(14, 5, 9));
    EXPECT_EQ(TDataHoraHelper::DataToStr(dt, "yyyy-mm-dd"), "'2023-04-03'");
    // DataToStr keeps only the date, so a mask with hours prints zeros; ToStr on the next line
    // keeps 14:05:09.
    EXPECT_EQ(TDataHoraHelper::DataToStr(dt, "yyyy-mm-dd hh:nn:ss"), "'2023-04-03 00:00:00'"); // time dropped
    EXPECT_EQ(TDataHoraHelper::ToStr(dt, "yyyy-mm-dd hh:nn:ss"), "'2023-04-03 14:05:09'");
    EXPECT_EQ(TDataHoraHelper::ToStr(dt, "dd\"'\""), "'03'''"); // an inner quote is doubled
    EXPECT_EQ(TDataHoraHelper::ToStrOuVazio(QDateTime(), "dd/mm/yyyy"), "");
    // Midnight of 1899-12-30 is Delphi's zero date, so it counts as empty just like an invalid
    // QDateTime.
    EXPECT_EQ(TDataHoraHelper::ToStrOuVazio(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "dd/mm/yyyy"), "");
    EXPECT_EQ(TDataHoraHelper::ToStrOuVazio(dt, "dd/mm/yyyy hh:mm"), "03/04/2023 14:05"); // m after h: minutes
    EXPECT_EQ(TDataHoraHelper::SomenteData(dt), QDate(2023, 4, 3));
    EXPECT_EQ(FormatarDataHora(dt, "d/m/yy \"às\" h:nn"), "3/4/23 às 14:05");
    EXPECT_EQ(FormatarDataHora(dt, "dddd, d 'de' mmmm"), "segunda-feira, 3 de abril");
}

TEST(MoedaHelper, CurrencyTextInTheLocale)
{
    const struct {
        // Money as an integer with four implied decimals: 12345678 is 1234.5678, which shows as
        // 1234,57 with two digits, and 15 is 0.0015.
        qint64 value4;
        TFloatFormat format;
        int digits;
        const char *expected;
    } cases[] = {
        {12345678, ffFixed, 2, "1234,57"},
        {12345678, ffNumber, 2, "1.234,57"},
        {12345678, ffCurrency, 2, "R$\u00a01.234,57"},
        {-12345678, ffNumber, 2, "-1.234,57"},
        {12345678, ffGeneral, 2, "1234,5678"},
        {10000, ffGeneral, 2, "1"},
        {10000000000, ffNumber, 0, "1.000.000"},
        {-4, ffFixed, 2, "0,00"}, // rounds to zero: no sign
        {5000, ffFixed, 0, "1"},  // half away from zero
        {-5000, ffFixed, 0, "-1"},
        {15, ffFixed, 5, "0,00150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        QString got = TMoedaHelper::ToStr(c.value4, c.format, c.digits);
        // Both sides have plain blanks turned into no-break ones, so either kind after "R$"
        // passes.
        EXPECT_EQ(got.replace(QChar(' '), QChar(0xa0)), QString::fromUtf8(c.expected).replace(QChar(' '), QChar(0xa0)));
    }
}

TEST(TextoHelper, ToIntegerTrimsOrFails)
{
    EXPECT_EQ(TTextoHelper::ToInteger(" 42 "), 42);
    EXPECT_EQ(TTextoHelper::ToInteger("-7"), -7);
    // Trailing letters and empty text raise an error; neither is read as a partial number or as
    // zero.
    EXPECT_THROW(TTextoHelper::ToInteger("4a"), std::invalid_argument);
    EXPECT_THROW(TTextoHelper::ToInteger(""), std::invalid_argument);
}

TEST(ControleHelper, FocusOnlyWhereTheControlCanTakeIt)
{
    QWidget form;
    auto *tabs = new QTabWidget(&form);
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    tabs->addTab(page1, "1");
    tabs->addTab(page2, "2");
    auto *visible = new QLineEdit(page1);
    auto *onHiddenPage = new QLineEdit(page2);
    auto *disabled = new QLineEdit(page1);
    disabled->setEnabled(false);
    (new QVBoxLayout(&form))->addWidget(tabs);
    // The form must be on screen first, because a control on a hidden form could not count as
    // focusable.
    form.show();

    // A null control is accepted here, and SetFocusSeguro ignores one below.
    EXPECT_TRUE(TControleHelper::PodeFocar(nullptr));
    EXPECT_TRUE(TControleHelper::PodeFocar(visible));
    EXPECT_FALSE(TControleHelper::PodeFocar(onHiddenPage));
    EXPECT_FALSE(TControleHelper::PodeFocar(disabled));
    EXPECT_EQ(TControleHelper::GetPai(visible), page1);

    TControleHelper::SetFocusSeguro(visible);
    TControleHelper::SetFocusSeguro(onHiddenPage); // no error, no move
    TControleHelper::SetFocusSeguro(disabled);
    TControleHelper::SetFocusSeguro(nullptr);
    // Focus is still on the first field, so the three refused calls neither moved nor cleared it.
    EXPECT_EQ(form.focusWidget(), visible);
}

// A field refused by a message, below the part of a record in sight: the
// record scrolls to it ("IE Inválido" at the foot of a long record).
TEST(ControleHelper, FocusScrollsTheFieldIntoSight)
{
    QScrollArea rolagem;
    rolagem.resize(200, 100);
    auto *conteudo = new QWidget;
    auto *coluna = new QVBoxLayout(conteudo);
    for (int i = 0; i < 30; ++i)
        coluna->addWidget(new QLineEdit(conteudo));
    auto *ultimo = new QLineEdit(conteudo);
    coluna->addWidget(ultimo);
    rolagem.setWidget(conteudo);
    rolagem.show();
    // Guards the test itself: if the last field were already in sight, the check after
    // SetFocusSeguro would prove nothing. Thirty fields in an area 100 pixels high push it well
    // below.
    ASSERT_FALSE(rolagem.viewport()->rect().contains(ultimo->mapTo(rolagem.viewport(), QPoint(0, 0))));
    TControleHelper::SetFocusSeguro(ultimo);
    // The field's whole rectangle has to fit in the viewport, not just its corner.
    EXPECT_TRUE(
        rolagem.viewport()->rect().contains(QRect(ultimo->mapTo(rolagem.viewport(), QPoint(0, 0)), ultimo->size())));
}
