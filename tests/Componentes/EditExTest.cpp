/*
 * Puts the edit controls in a real, active window and works them as an operator would: entering,
 * typing, pasting, leaving. Janela supplies the window and a second edit to take the focus, since
 * several rules act only on entry or on leaving. Typed keys and pasted text are checked against
 * the same filters, and numbers are judged when the control is left. The clipboard and the balloon
 * from Balao() outlive a single case, so the loops set or hide them for each one. Most tests are
 * tables of cases, each case with a fresh window.
 */
#include "EditEx.h"
#include "BalloonHint.h"
#include "EditNumericEx.h"
#include "Janela.h"
#include "SpinEditEx.h"

#include <QAction>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

TEST(EditEx, FocusColoursChangedFlagAndUpperCase)
{
    Janela j;
    // The window becomes the parent and deletes the control, so the plain new needs no delete.
    auto *e = j.Add(new TEditEx);
    e->setText(QStringLiteral("velho"));
    j.Show();
    // Taken before the control is entered, as the reference for the colour that must come back on
    // leaving.
    const QColor normal = Fundo(e);

    Janela::Enter(e);
    EXPECT_EQ(Fundo(e), QColor(0xFF, 0xFF, 0xE1)); // 0xE1FFFF stored blue-green-red
    EXPECT_EQ(e->OldText(), QStringLiteral("velho"));
    EXPECT_FALSE(e->Alterado());
    Digitar(e, QStringLiteral("ação"));
    EXPECT_EQ(e->text(), QStringLiteral("AÇÃO")); // the whole text was selected on entry
    j.Leave();
    EXPECT_TRUE(e->Alterado());
    EXPECT_EQ(Fundo(e), normal);

    // Entering again takes "AÇÃO" as the new starting text, so the change made on the earlier
    // visit no longer counts.
    Janela::Enter(e);
    j.Leave();
    EXPECT_FALSE(e->Alterado()) << "left with the text it had on entry";

    e->SetReadOnlyEx(true);
    // 15918295 is 0xF2E4D7 with blue in the high byte, hence red D7, green E4, blue F2.
    EXPECT_EQ(Fundo(e), QColor(0xD7, 0xE4, 0xF2)); // 15918295
    Janela::Enter(e);
    EXPECT_EQ(Fundo(e), QColor(0xD7, 0xE4, 0xF2)) << "a read-only edit keeps its colour when entered";
    j.Leave();
    EXPECT_EQ(Fundo(e), QColor(0xD7, 0xE4, 0xF2));

    // No selection colour: the marker for the platform's default paints none.
    e->SetReadOnlyEx(false);
    e->SetColorSelection(clDefault);
    Janela::Enter(e);
    EXPECT_EQ(Fundo(e), normal);
}

TEST(EditEx, TypingFilters)
{
    struct Caso {
        const char *nome;
        bool numeros, especiais;
        QString inicial;
        bool selecionarTudo;
        QString teclas, esperado;
    };
    // Keys are judged one by one against the text so far. In "1,5" plus ",7" the comma is refused
    // because one is there, and the 7 still goes in, giving "1,57". A minus needs an empty or
    // fully selected text.
    const Caso casos[] = {
        {"letter refused by digits only", true, false, "", false, "1a2", "12"},
        {"second comma refused", true, false, "1,5", false, ",7", "1,57"},
        {"minus refused inside a number", true, false, "12", false, "-", "12"},
        {"minus accepted over a fully selected number", true, false, "12", true, "-3", "-3"},
        {"minus accepted into an empty text", true, false, "", false, "-4,5", "-4,5"},
        {"punctuation refused, blanks and accents kept", false, true, "", false, "a#b. é,ç!", "AB ÉÇ"},
        {"both filters: the comma is punctuation too", true, true, "", false, "1.2,3", "123"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Janela j;
        auto *e = j.Add(new TEditEx);
        e->SetNumbersOnly(c.numeros);
        e->SetNoEspecialChar(c.especiais);
        j.Show();
        Janela::Enter(e);
        // Set after entering, because entry selects the whole text and the first key would then
        // replace it. The caret or selection of the case is put in place next.
        e->setText(c.inicial);
        if (c.selecionarTudo)
            e->selectAll();
        else
            e->end(false);
        Digitar(e, c.teclas);
        EXPECT_EQ(e->text(), c.esperado);
    }
}

TEST(EditEx, EnterIsNeverRefused)
{
    Janela j;
    auto *e = j.Add(new TEditEx);
    e->SetNumbersOnly(true);
    e->SetNoEspecialChar(true);
    j.Show();
    Janela::Enter(e);
    // Return carries a control character as its text, neither digit nor letter, so a filter
    // looking at the text alone would swallow it and the signal would not come.
    QSignalSpy enter(e, &QLineEdit::returnPressed);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
}

// Every way of pasting goes through the filters, and the clipboard keeps what
// the operator copied.
TEST(EditEx, PasteIsFilteredWhateverTheWayAndLeavesTheClipboardAlone)
{
    QClipboard *cb = QApplication::clipboard();
    const QString copiado = QStringLiteral("a1-b2,c");
    // Each character is judged against the text the paste builds: the minus
    // is refused once a digit stands before it; the comma is the locale's
    // decimal separator.
    const QString esperado = QStringLiteral("12,");

    // One way of getting the same text into the edit; the loop below expects the same result from
    // each.
    struct Via {
        const char *nome;
        std::function<void(TEditEx *)> colar;
    };
    const Via vias[] = {
        {"Ctrl+V", [](TEditEx *e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](TEditEx *e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu",
         [](TEditEx *e) {
             // The caller owns the menu, so the smart pointer deletes it after the action has run.
             std::unique_ptr<QMenu> menu(e->CreateContextMenu());
             QAction *colar = nullptr;
             // The paste entry is found by object name or, failing that, by its English caption.
             for (QAction *a : menu->actions())
                 if (a->objectName() == QLatin1String("edit-paste") || a->text().contains(QLatin1String("Paste")))
                     colar = a;
             // A failed ASSERT leaves only this lambda; the checks in the loop still run
             // afterwards.
             ASSERT_NE(colar, nullptr);
             colar->trigger();
         }},
        {"drop",
         [&copiado](TEditEx *e) {
             QMimeData dados;
             dados.setText(copiado);
             // A drag enters the widget before it drops, so both events are sent in that order.
             // The text travels in the event's own data, not on the clipboard.
             QDragEnterEvent entra(QPoint(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &entra);
             QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         }},
    };
    for (const Via &v : vias) {
        SCOPED_TRACE(v.nome);
        Janela j;
        auto *e = j.Add(new TEditEx);
        e->SetNumbersOnly(true);
        j.Show();
        Janela::Enter(e);
        // Set anew for each way, so that a paste which altered the clipboard cannot affect the
        // next case.
        cb->setText(copiado);
        v.colar(e);
        EXPECT_EQ(e->text(), esperado);
        // The filter has to work on a copy: cleaning the clipboard itself would give the right
        // text in the edit but fail here.
        EXPECT_EQ(cb->text(), copiado);
    }

    // Middle click pastes the selection where the platform keeps one.
    if (cb->supportsSelection()) {
        Janela j;
        auto *e = j.Add(new TEditEx);
        e->SetNumbersOnly(true);
        j.Show();
        cb->setText(copiado, QClipboard::Selection);
        // The click comes without entering the control first, and the text is read from the
        // selection, which is separate from the normal clipboard.
        QTest::mouseClick(e, Qt::MiddleButton, {}, QPoint(2, 2));
        EXPECT_EQ(e->text(), esperado);
        EXPECT_EQ(cb->text(QClipboard::Selection), copiado);
    }
}

TEST(EditEx, PastedDigitsAreJudgedAgainstTheTextTheyBuild)
{
    struct Caso {
        QString inicial;
        int de, ate; // the selection the paste replaces (caret alone when equal)
        QString colado, esperado;
    };
    // Characters go in one at a time between the text before and after the selection. For "7,5"
    // with the 7 selected, "-1,2" loses its minus because ",5" remains, then its comma because one
    // follows, which leaves "12,5". For "12" fully selected nothing remains, so "-3,4,5" keeps the
    // minus and the first comma: "-3,45".
    const Caso casos[] = {
        {"", 0, 0, "1,5,6", "1,56"},   {"", 0, 0, "-1-2", "-12"},     {"", 0, 0, "--7", "-7"},
        {"1,2", 3, 3, "5,5", "1,255"}, {"12", 2, 2, "-5", "125"},     {"12", 0, 2, "-3,4,5", "-3,45"},
        {"12", 0, 0, "-3", "312"},     {"7,5", 0, 1, "-1,2", "12,5"}, // the comma after the selection counts
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicial.toStdString() + " <- " + c.colado.toStdString());
        Janela j;
        auto *e = j.Add(new TEditEx);
        e->SetNumbersOnly(true);
        j.Show();
        Janela::Enter(e);
        e->setText(c.inicial);
        e->setSelection(c.de, c.ate - c.de);
        // Equal ends mean no selection, so the caret is placed explicitly; "-3" pasted at 0 before
        // "12" loses its minus and gives "312".
        if (c.de == c.ate)
            e->setCursorPosition(c.de);
        // Called directly, so these cases depend on neither the clipboard nor a key.
        e->InsertPasted(c.colado);
        EXPECT_EQ(e->text(), c.esperado);
    }
}

TEST(EditEx, PasteWithoutDigitFilterDropsPunctuationOnly)
{
    Janela j;
    auto *e = j.Add(new TEditEx);
    e->SetNoEspecialChar(true);
    j.Show();
    Janela::Enter(e);
    QApplication::clipboard()->setText(QStringLiteral("Rua #1, nº 2. Ação"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    // Blanks stay and letters are turned to upper case on paste too; "#", the comma and the point
    // go.
    EXPECT_EQ(e->text(), QStringLiteral("RUA 1 N 2 AÇÃO")); // º is an ordinal mark, not a letter
}

TEST(EditNumericEx, DecimalCommaAndPunctuationOnlyWhenTyped)
{
    Janela j;
    auto *e = j.Add(new TEditNumericEx);
    e->SetNoEspecialChar(true);
    j.Show();
    // Text set from code is not filtered: the comma stays here, though the same key is refused
    // when typed further down.
    e->SetValue(1234.5);
    EXPECT_EQ(e->text(), QStringLiteral("1234,5"));
    Janela::Enter(e);
    e->clear();
    QTest::keyClicks(e, QStringLiteral("12#,34"));
    EXPECT_EQ(e->text(), QStringLiteral("1234")) << "punctuation, the comma included, is refused when typed";
    EXPECT_DOUBLE_EQ(e->Value(), 1234.0);
    e->setText(QStringLiteral("12,34"));
    EXPECT_DOUBLE_EQ(e->Value(), 12.34);
    e->clear();
    // An empty text reads as zero, so only IsEmpty tells it from a typed 0.
    EXPECT_DOUBLE_EQ(e->Value(), 0.0);
    EXPECT_TRUE(e->IsEmpty());
}

// A number typed key by key, an amount or a whole number (hours, a port):
// read as every typed number is when left, or refused with a word, the text
// and the focus kept. "12.5" is never turned into 125, nor a whole 12 or 13.
TEST(EditNumericEx, ReadAsTypedOrRefusedWithAWord)
{
    struct Caso {
        bool inteiro;
        const char *teclas;
        std::optional<double> valor; // none: refused
    };
    // A point before one or two digits is a decimal mark, as in "12.5"; in "1.500" it groups
    // thousands and gives 1500. "2345.678" fits neither reading, since four digits stand before a
    // group of three, and is refused. A whole number also refuses "7,", where the mark has nothing
    // after it.
    const Caso casos[] = {
        {false, "12.5", 12.5},   {false, "2345.67", 2345.67}, {false, "1.500", 1500}, {false, "1.234,5", 1234.5},
        {false, "2345.678", {}}, {true, "120", 120},          {true, "12.5", {}},     {true, "12,5", {}},
        {true, "7,", {}},        {true, "1.500", 1500},       {true, "-3", -3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.inteiro ? "whole " : "amount ") + c.teclas);
        // The balloon is shared, so one left over from an earlier case would pass for this case's
        // refusal.
        Balao().hide();
        Janela j;
        auto *e = j.Add(new TEditNumericEx);
        e->SetInteiro(c.inteiro);
        e->SetValue(120);
        j.Show();
        Janela::Enter(e);
        // The keys have to replace the 120 set above, not join it.
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.teclas));
        j.Leave();
        // A further pass over the queue, so that focus and balloon have settled before they are
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(e->text(), QLatin1String(c.teclas)) << "as typed";
        // An empty optional means refused, and then the three states go together: unreadable,
        // still focused, balloon shown. An accepted number has none of them.
        EXPECT_EQ(e->Unreadable(), !c.valor);
        EXPECT_EQ(e->hasFocus(), !c.valor);
        EXPECT_EQ(Balao().isVisible(), !c.valor);
        if (!c.valor) {
            // The word fits the kind of field: a whole number is asked for, or an amount is shown
            // by example.
            EXPECT_TRUE(Balao().Description().contains(c.inteiro ? QStringLiteral("Digite um número inteiro")
                                                                 : QStringLiteral("1.500,00")))
                << Balao().Description().toStdString();
        } else {
            EXPECT_DOUBLE_EQ(e->Value(), *c.valor);
        }
        Balao().hide();
    }
}

TEST(SpinEditEx, ValueFromCodeIsSilentUnlessAsked)
{
    TSpinEditEx s;
    QSignalSpy mudou(&s, &TSpinEditEx::Change);
    s.SetValue(5);
    EXPECT_EQ(s.Value(), 5);
    // Counts add up through the test: 0 after a silent set, 1 once the flag is on, 2 after the
    // step.
    EXPECT_EQ(mudou.count(), 0);
    s.SetActiveChangeValue(true);
    s.SetValue(6);
    EXPECT_EQ(mudou.count(), 1);
    s.stepUp(); // the operator's own change
    EXPECT_EQ(mudou.count(), 2);

    s.SetReadOnlyEx(true);
    // Read-only takes the arrows away as well as changing the colour; switching it off must bring
    // them back.
    EXPECT_EQ(s.buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(Fundo(&s), QColor(0xD7, 0xE4, 0xF2));
    s.SetReadOnlyEx(false);
    EXPECT_EQ(s.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

// A count of days typed key by key under the program's locale: a decimal
// mark or a point stays in the text as typed, and a text that is no whole
// number is refused when left (or on Enter) with a word, the focus and the
// text kept, so "12.5" never goes on as 125, 12 or 15. A point grouping
// thousands reads as every typed number does.
TEST(SpinEditEx, WholeNumberRefusesADecimalPartWithAWord)
{
    struct Caso {
        const char *teclas;
        const char *colado; // pasted over the whole text afterwards; nullptr: nothing
        int valor;          // -1: refused
        QString aviso = {};
    };
    const QString inteiro = QStringLiteral("Digite um número inteiro, sem casas decimais.");
    // "12,0" passes because its decimal part is zero. "12.345" is read with a grouping point as
    // 12345, so it fails on the maximum and gets that message instead of the one about whole
    // numbers. The last two cases type 12 and then paste over it, so a paste is judged by the same
    // rules.
    const Caso casos[] = {
        {"30", nullptr, 30},
        {"12.5", nullptr, -1, inteiro},
        {"12,5", nullptr, -1, inteiro},
        {"1.5", nullptr, -1, inteiro},
        {",7", nullptr, -1, inteiro},
        {"7,", nullptr, -1, inteiro},
        {"12,0", nullptr, 12},
        {"1.500", nullptr, 1500},
        {"12.345", nullptr, -1, QStringLiteral("O Valor não pode ser superior a 9999")},
        {"12", "12,5", -1, inteiro},
        {"12", "45", 45},
    };
    // The cases assume a decimal comma; under another locale "12,5" and "1.500" could read
    // differently, so the test stops here.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    for (const Caso &c : casos) {
        const QString teclas = QString::fromLatin1(c.teclas);
        // The text the control should hold at the end: the pasted one if there is one, otherwise
        // the keys.
        const QString digitado = c.colado ? QString::fromLatin1(c.colado) : teclas;
        // Leaving and pressing Enter must both judge the text, so each case runs once each way.
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(std::string(c.teclas) + " / " + (c.colado ? c.colado : "") + (enter ? " Enter" : " Tab"));
            Balao().hide();
            Janela j;
            auto *s = j.Add(new TSpinEditEx);
            // The lower limit of 0 leaves -1 free to mean "refused" in the table; the upper one is
            // what 12345 breaks.
            s->setRange(0, 9999);
            // No case expects 3, so a typed number that was never taken over shows up as a wrong
            // value.
            s->SetValue(3);
            j.Show();
            Janela::Enter(s);
            s->selectAll();
            QTest::keyClicks(s, teclas);
            if (c.colado) {
                s->selectAll();
                QApplication::clipboard()->setText(digitado);
                QTest::keyClick(s, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(s->text().toStdString(), digitado.toStdString()) << "what was typed, as typed";
            EXPECT_FALSE(Balao().isVisible()) << "no word before the text is done";
            if (enter)
                QTest::keyClick(s, Qt::Key_Return);
            else
                j.Leave();
            QApplication::processEvents();
            if (c.valor < 0) {
                EXPECT_EQ(s->text().toStdString(), digitado.toStdString());
                EXPECT_TRUE(s->hasFocus()) << "the focus stays for the correction";
                EXPECT_TRUE(Balao().isVisible());
                EXPECT_EQ(Balao().Description(), c.aviso);
                EXPECT_TRUE(s->Unreadable());
            } else {
                EXPECT_EQ(s->Value(), c.valor);
                EXPECT_FALSE(Balao().isVisible());
                EXPECT_FALSE(s->Unreadable());
            }
            Balao().hide();
        }
    }
}
