/*
 * Works the stand-alone date edit by key, click and code and checks the text, the date it answers
 * and the Change event. The text is a row of fixed-width parts, so a caret position picks the part
 * that the arrow keys step, and a step carries over into the other parts when the calendar needs
 * it. Typed text that forms no real date answers a null date and is refused when the edit is left.
 * Changes by the operator fire Change; those made by code do so only when that is switched on.
 */
#include "DateEditEx.h"
#include "Janela.h"
#include "ScriptedPrompts.h"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

// The text must match the pattern exactly, two digits per part and four for the year; otherwise
// the result is an invalid date-time.
QDateTime Dt(const char *texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

TEST(DateEditEx, NewEditShowsTodayAndCodeIsSilent)
{
    TDateEditEx d;
    EXPECT_EQ(d.Date(), QDate::currentDate());
    EXPECT_EQ(d.text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QSignalSpy mudou(&d, &TDateEditEx::Change);
    d.SetDate(QDate(2024, 3, 15));
    EXPECT_EQ(d.text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(mudou.count(), 0);
    // From here on a date set by code is announced too, so the next SetDate raises the count from
    // 0 to 1.
    d.SetActiveChangeValue(true);
    d.SetDate(QDate(2024, 3, 16));
    EXPECT_EQ(mudou.count(), 1);
}

TEST(DateEditEx, ArrowKeysMoveOverThePartsAndChangeTheSelectedOne)
{
    Janela j;
    auto *d = j.Add(new TDateEditEx);
    // The time parts exist only in this kind; with the date alone the arrows would stop at the
    // year.
    d->SetKind(TDateEditKind::DateTime);
    d->SetDateTime(Dt("15/03/2024 10:20:30"));
    j.Show();
    Janela::Enter(d);
    EXPECT_EQ(d->selectedText(), QStringLiteral("15")) << "entering selects the day";

    QSignalSpy mudou(d, &TDateEditEx::Change);
    QTest::keyClick(d, Qt::Key_Right);
    // The month begins at position 3 of "15/03/2024", after two digits and a slash.
    EXPECT_EQ(d->selectionStart(), 3);
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->text(), QStringLiteral("15/04/2024 10:20:30"));
    EXPECT_EQ(d->selectedText(), QStringLiteral("04")) << "the month stays selected";
    EXPECT_EQ(mudou.count(), 1) << "the operator's own change fires the event";

    // The last value is repeated on purpose: on the seconds, the last part, another Right stays
    // where it is.
    const QString partes[] = {"2024", "10", "20", "30", "30"};
    for (const QString &p : partes) {
        QTest::keyClick(d, Qt::Key_Right);
        EXPECT_EQ(d->selectedText(), p);
    }
    // The way back starts from the seconds, so the minutes come first; the repeated 15 shows that
    // Left stops at the day.
    const QString volta[] = {"20", "10", "2024", "04", "15", "15"};
    for (const QString &p : volta) {
        QTest::keyClick(d, Qt::Key_Left);
        EXPECT_EQ(d->selectedText(), p);
    }
}

TEST(DateEditEx, StepsFollowTheCalendar)
{
    struct Caso {
        const char *inicio;
        // Where the parts start in the text: day 0, month 3, year 6, hour 11, minute 14, second
        // 17.
        int parte; // selection start
        Qt::Key tecla;
        const char *esperado;
    };
    // A day that the new month lacks falls back to its last one: 31/01 plus a month is 29/02 in
    // 2024, and 29/02/2024 plus a year is 28/02/2025. Day and time steps carry instead of
    // wrapping: 23:30 plus an hour is 00:30 on the next day, here also the next year.
    const Caso casos[] = {
        {"31/01/2024 08:00:00", 0, Qt::Key_Up, "01/02/2024 08:00:00"},
        {"31/01/2024 08:00:00", 3, Qt::Key_Up, "29/02/2024 08:00:00"},
        {"31/03/2024 08:00:00", 3, Qt::Key_Down, "29/02/2024 08:00:00"},
        {"29/02/2024 08:00:00", 6, Qt::Key_Up, "28/02/2025 08:00:00"},
        {"31/12/2024 23:30:00", 11, Qt::Key_Up, "01/01/2025 00:30:00"},
        {"01/01/2024 00:00:00", 14, Qt::Key_Down, "31/12/2023 23:59:00"},
        {"01/01/2024 00:00:00", 17, Qt::Key_Down, "31/12/2023 23:59:59"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado);
        Janela j;
        auto *d = j.Add(new TDateEditEx);
        d->SetKind(TDateEditKind::DateTime);
        d->SetDateTime(Dt(c.inicio));
        j.Show();
        Janela::Enter(d);
        // Entering selected the day, so the part under test has to be chosen before the key is
        // sent.
        d->SelectPartAtClick(c.parte);
        QTest::keyClick(d, c.tecla);
        EXPECT_EQ(d->text(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(d->DateTime(), Dt(c.esperado));
    }
}

// A date that does not exist (or half typed) answers no date, is marked, and
// is refused when the operator leaves the edit: "Data inválida", the focus
// back on it.
TEST(DateEditEx, AnswersOnlyTheDateItShowsAndRefusesOneThatDoesNotExist)
{
    struct Caso {
        const char *nome;
        QString digitado; // typed over the cleared edit
        QDate esperada;   // null: no date
        // The two differ for a half-typed date: "0104" may still become a date, so it is not
        // marked while typing, but it is refused on leaving. "31022027" is complete and is marked
        // at once.
        bool marcadaAoDigitar, recusadaAoSair;
    };
    const Caso casos[] = {
        {"cleared", "", QDate(), false, false},
        {"31/02", "31022027", QDate(), true, true},
        {"29/02 of a common year", "29022027", QDate(), true, true},
        {"day 00", "00012027", QDate(), true, true},
        {"day 32", "32012027", QDate(), true, true},
        {"31/04", "31042027", QDate(), true, true},
        {"month 13", "12132027", QDate(), true, true},
        {"day and month only", "0104", QDate(), false, true},
        {"year half typed", "010420", QDate(), false, true},
        {"29/02 of a leap year", "29022028", QDate(2028, 2, 29), false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Janela j;
        auto *d = j.Add(new TDateEditEx);
        d->SetDate(QDate(2024, 3, 15));
        j.Show();
        Janela::Enter(d);
        // Attached after the starting date is set, so only the operator's changes are counted.
        QSignalSpy mudou(d, &TDateEditEx::Change);
        d->selectAll();
        QTest::keyClick(d, Qt::Key_Delete);
        // The digits have to fill the cleared positions from the first one on; "29022028" then
        // reads as 29/02/2028.
        d->home(false);
        QTest::keyClicks(d, c.digitado);
        EXPECT_EQ(d->Date(), c.esperada) << "shows " << d->displayText().toStdString();
        EXPECT_EQ(d->Invalid(), c.marcadaAoDigitar);
        EXPECT_EQ(d->ErrorMark()->isVisible(), c.marcadaAoDigitar);
        {
            testsupport::ScriptedPrompts p;
            // Only the refused cases announce a message; a cleared edit or a real date is left
            // without one.
            if (c.recusadaAoSair)
                p.ExpectMessage(QStringLiteral("Data inválida"));
            QTest::keyClick(d, Qt::Key_Tab);
            QTest::qWait(10);
            EXPECT_EQ(QApplication::focusWidget() == d, c.recusadaAoSair) << "refused: the focus comes back";
        }
        EXPECT_EQ(d->Date(), c.esperada) << "leaving keeps the answer";
        // Leaving marks the half-typed dates as well, so the mark now matches the refusal for
        // every case.
        EXPECT_EQ(d->Invalid(), c.recusadaAoSair);
        EXPECT_GE(mudou.count(), 1) << "the old date is gone: the operator changed the answer";
        EXPECT_EQ(d->DateTime().isValid(), c.esperada.isValid());

        d->SetDate(QDate(2024, 5, 1));
        EXPECT_EQ(d->text(), QStringLiteral("01/05/2024"));
        EXPECT_FALSE(d->Invalid()) << "a date set from code clears the mark";
    }
}

TEST(DateEditEx, ClickSelectsThePartUnderIt)
{
    TDateEditEx d;
    d.SetDate(QDate(2024, 3, 15));
    // Position 2 is the slash after the day and already counts as the month. Position 11 lies
    // beyond the ten characters of the date and falls to the year, the last part.
    const std::pair<int, QString> casos[] = {{1, "15"}, {2, "03"}, {9, "2024"}, {11, "2024"}};
    for (const auto &[s, parte] : casos) {
        d.SelectPartAtClick(s);
        EXPECT_EQ(d.selectedText(), parte) << s;
    }
    // The date was set without a time, so the hour shown is 00.
    d.SetKind(TDateEditKind::DateTime);
    d.SelectPartAtClick(11);
    EXPECT_EQ(d.selectedText(), QStringLiteral("00")) << "with the time shown, 11 is the hour";
}

TEST(DateEditEx, ReadOnlyColour)
{
    Janela j;
    auto *d = j.Add(new TDateEditEx);
    j.Show();
    d->SetReadOnlyEx(true);
    // Passing the focus in and out must not put the normal colour back in place of the read-only
    // one.
    Janela::Enter(d);
    j.Leave();
    EXPECT_EQ(Fundo(d), QColor(0xD7, 0xE4, 0xF2));
    // The key is sent straight to the edit, which no longer has the focus; a new edit starts on
    // today, so an unchanged date is still today.
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->Date(), QDate::currentDate()) << "a read-only date does not step";
}
