/*
 * Checks how the combo box, radio group and check list box find an item by code or value, and when
 * the combo box reports a change. Tests of pure selection use a bare control, while those
 * involving the drop-down list, the wheel or the focus put it in a Janela and show it first. A
 * QSignalSpy counts the change events; its count adds up through a test, so the order of the steps
 * matters.
 */
#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "Janela.h"
#include "RadioGroupEX.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

// The bracketed letter is the code and the rest is the text, so "E" is index 1 and "M" index 2.
const QStringList Esferas{QStringLiteral("[N] Nacional"), QStringLiteral("[E] Estadual"),
                          QStringLiteral("[M] Municipal")};

} // namespace

// The first half runs with change events off and expects none; the second switches them on and
// repeats the same kind of call.
TEST(ComboBoxEx2, FindsItemsByCodeSilentlyFromCode)
{
    TComboBoxEx2 c;
    c.SetItems(Esferas);
    QSignalSpy mudou(&c, &TComboBoxEx2::Change);

    c.SetIndexByCode(QStringLiteral("E"), -1);
    EXPECT_EQ(c.ItemIndex(), 1);
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_EQ(c.GetCode(), QVariant(QStringLiteral("E")));
    EXPECT_EQ(c.GetText(), QStringLiteral("Estadual"));

    // Each default differs from the index selected before it (1 to 2, then 2 to 0), so a call that
    // did nothing would fail.
    c.SetIndexByCode(QVariant(), 2);
    EXPECT_EQ(c.ItemIndex(), 2) << "a null code takes the default";
    c.SetIndexByCode(QStringLiteral("X"), 0);
    EXPECT_EQ(c.ItemIndex(), 0) << "a code no item has takes the default";
    c.SetIndexByCode(QStringLiteral("e"), -1);
    EXPECT_EQ(c.ItemIndex(), -1) << "codes compare case-sensitively";
    EXPECT_EQ(mudou.count(), 0);

    c.SetActiveChangeIndex(true);
    c.SetIndexByCode(QStringLiteral("M"), -1);
    EXPECT_EQ(mudou.count(), 1);
    // Events are still switched on here, so the unchanged count proves that Clear itself is
    // silent.
    c.Clear();
    EXPECT_EQ(mudou.count(), 1) << "Clear never fires the change event";
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.ItemIndex(), -1);
}

TEST(ComboBoxEx2, CodeAndTextOfTheCurrentItem)
{
    struct Caso {
        QString item;
        QVariant codigo;
        QString texto;
    };
    // A code ends at "]" and needs no opening bracket, though the text is then kept whole. Without
    // a code the result is the integer -1, and a leading dash is dropped from the text.
    const Caso casos[] = {
        {"[12]  Fiscal", QStringLiteral("12"), "Fiscal"},
        {"-Todos", -1, "Todos"},
        {"- Todos", -1, "Todos"},
        {"Maria [3] ", QStringLiteral("3"), "Maria"},
        {"7] sem abertura", QStringLiteral("7"), "7] sem abertura"},
        {"Sem código", -1, "Sem código"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.item.toStdString());
        TComboBoxEx2 c;
        c.SetItems({k.item});
        c.SetItemIndex(0);
        EXPECT_EQ(c.GetCode(), k.codigo);
        // The type is checked by itself: a code is text even when all digits, and only its absence
        // is a number.
        EXPECT_EQ(c.GetCode().typeId(), k.codigo.typeId());
        EXPECT_EQ(c.GetText(), k.texto);
    }
}

// Opening the list moves the index from 1 to -1 and closing it brings 1 back. Both moves would
// fire Change, so the control switches its events off in between and must restore the setting
// afterwards.
TEST(ComboBoxEx2, ListClosedWithoutChoiceRestoresSelectionSilently)
{
    Janela j;
    auto *c = j.Add(new TComboBoxEx2);
    c->SetItems(Esferas);
    c->SetActiveChangeIndex(true);
    c->SetItemIndex(1);
    j.Show();
    // Attached after the initial selection, so that setting up the test adds nothing to the count.
    QSignalSpy mudou(c, &TComboBoxEx2::Change);

    c->showPopup();
    EXPECT_EQ(c->ItemIndex(), -1) << "the list opens with nothing highlighted";
    EXPECT_FALSE(c->ActiveChangeIndex());
    c->hidePopup();
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_TRUE(c->ActiveChangeIndex());

    // A choice of the operator fires the change event.
    c->showPopup();
    QAbstractItemView *v = c->view();
    // Picks the third entry in the list's view and confirms it with Return, as an operator would;
    // the index goes from the restored 1 to 2.
    v->setCurrentIndex(v->model()->index(2, 0));
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(c->ItemIndex(), 2);
    EXPECT_EQ(mudou.count(), 1);
}

// A list read from a catalogue learns what was stored after it was read:
// when it opens, and when a code asked for is missing. The selection stays
// on its code without the change event; one whose code left the catalogue
// stays shown. Fixed items and a cleared list read nothing again.
TEST(ComboBoxEx2, ListFromASourceIsReadAgainWhenOpenedOrMissingACode)
{
    Janela j;
    auto *c = j.Add(new TComboBoxEx2);
    QStringList catalogo{QStringLiteral("- Todos"), QStringLiteral("[1]  FISCAL")};
    int leituras = 0;
    // Captures by reference, so later edits of catalogo are what the next read returns, and
    // leituras counts the reads.
    c->SetFonte([&] {
        ++leituras;
        return catalogo;
    });
    EXPECT_EQ(c->Items(), catalogo);
    c->SetIndexByCode(QStringLiteral("1"), 0);
    j.Show();
    QSignalSpy mudou(c, &TComboBoxEx2::Change);

    // Inserted ahead of the selected entry, which moves code 1 from index 1 to 2: keeping the old
    // index would select the wrong item.
    catalogo.insert(1, QStringLiteral("[2]  CONTABIL"));
    c->showPopup();
    c->hidePopup();
    EXPECT_EQ(c->Items(), catalogo);
    EXPECT_EQ(c->GetCode(), QStringLiteral("1")) << "still on its code, now the third item";
    EXPECT_EQ(c->ItemIndex(), 2);

    // The list is not opened this time; asking for the missing code is what causes the new read.
    catalogo << QStringLiteral("[3]  PESSOAL");
    EXPECT_TRUE(c->SetIndexByCode(QStringLiteral("3"), 0));
    EXPECT_EQ(c->GetText(), QStringLiteral("PESSOAL"));
    const int antes = leituras;
    // A code the source does not have either costs a single read, then answers false and takes the
    // default 0.
    EXPECT_FALSE(c->SetIndexByCode(QStringLiteral("9"), 0));
    EXPECT_EQ(leituras, antes + 1) << "read once more for the missing code";
    EXPECT_EQ(c->ItemIndex(), 0);

    // Selects code 3 and then removes it from the catalogue, so the reread on opening no longer
    // finds the selected entry.
    c->SetIndexByCode(QStringLiteral("3"), 0);
    catalogo.removeLast();
    c->showPopup();
    c->hidePopup();
    EXPECT_EQ(c->GetCode(), QStringLiteral("3")) << "what the record holds stays shown";
    EXPECT_EQ(mudou.count(), 0);

    // After fixed items and a Clear, neither opening the list nor a missing code may call the
    // source again.
    c->SetItems(Esferas);
    c->Clear();
    const int fixos = leituras;
    c->showPopup();
    c->hidePopup();
    EXPECT_FALSE(c->SetIndexByCode(QStringLiteral("2"), -1));
    EXPECT_EQ(leituras, fixos);
    EXPECT_FALSE(c->TemFonte());
}

TEST(ComboBoxEx2, MouseWheelOnlyWhenAllowed)
{
    Janela j;
    auto *c = j.Add(new TComboBoxEx2);
    c->SetItems(Esferas);
    c->SetItemIndex(0);
    j.Show();
    // Sends one wheel notch downwards (-120) to the middle of the control. sendEvent delivers it
    // at once, so the index can be checked right after.
    auto girar = [c] {
        const QPointF p(c->width() / 2.0, c->height() / 2.0);
        QWheelEvent roda(p, c->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &roda);
    };
    // The same turn is made twice and only the setting differs, so the move from 0 to 1 comes from
    // SetUseMouseWheel.
    girar();
    EXPECT_EQ(c->ItemIndex(), 0);
    c->SetUseMouseWheel(true);
    girar();
    EXPECT_EQ(c->ItemIndex(), 1);
}

TEST(RadioGroupEx, IndexByValue)
{
    TRadioGroupEx r;
    r.AddItem(QStringLiteral("Fiscal"), QStringLiteral("F"));
    r.AddItem(QStringLiteral("Pessoal"), QStringLiteral("P"));
    // Stored as a number on purpose: the search below passes the text "2" and must still find it.
    r.AddItem(QStringLiteral("Dois"), 2);
    EXPECT_EQ(r.IndexByValue(), QVariant(-1));
    r.SetIndexByValue(QStringLiteral("P"));
    EXPECT_EQ(r.ItemIndex(), 1);
    EXPECT_EQ(r.IndexByValue(), QVariant(QStringLiteral("P")));
    r.SetIndexByValue(QStringLiteral("Z"));
    EXPECT_EQ(r.ItemIndex(), 1) << "a value no item has leaves the selection alone";
    r.SetIndexByValue(QStringLiteral("2")); // compared as text
    EXPECT_EQ(r.ItemIndex(), 2);
    EXPECT_EQ(r.GetItems(), (QStringList{"Fiscal", "Pessoal", "Dois"}));
    // With the selection removed the value is -1 again, as it was before anything was chosen.
    r.SetItemIndex(-1);
    EXPECT_EQ(r.IndexByValue(), QVariant(-1));
}

// Here the item's own text is its value. With nothing selected the result is a null QVariant,
// unlike the radio group's -1.
TEST(CheckListBoxEx, IndexByValue)
{
    TCheckListBoxEx l;
    l.SetItems({QStringLiteral("ICMS"), QStringLiteral("PIS")});
    EXPECT_TRUE(l.IndexByValue().isNull());
    l.SetIndexByValue(QStringLiteral("PIS"));
    EXPECT_EQ(l.ItemIndex(), 1);
    EXPECT_EQ(l.IndexByValue(), QVariant(QStringLiteral("PIS")));
    l.SetIndexByValue(QStringLiteral("IPI"));
    EXPECT_EQ(l.ItemIndex(), 1);
    EXPECT_EQ(l.GetItems(), (QStringList{"ICMS", "PIS"}));
}

TEST(ComboBoxEx2, AutoDropOpensTheListWhenEnteredByKeyboard)
{
    Janela j;
    auto *c = j.Add(new TComboBoxEx2);
    c->SetItems(Esferas);
    c->SetAutoDrop(true);
    j.Show();
    Janela::Enter(c);
    // Pending events are processed before the check, so the list may also open through a queued
    // event after the focus arrives.
    QApplication::processEvents();
    EXPECT_TRUE(c->view()->isVisible());
    c->hidePopup();
    j.Leave();
    EXPECT_TRUE(c->AutoDrop()) << "AutoDrop keeps its value across entering and leaving";
}
