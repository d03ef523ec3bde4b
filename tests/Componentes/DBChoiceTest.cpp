/*
 * Binds the date edit, the check box, the radio group and the grid to a one-table in-memory
 * dataset and checks both directions: a key or click must reach the field, and a field change must
 * reach the control. Each test builds its own table, adds its rows and only then binds the
 * controls, so the row added last is the current one. Edits stay in the unposted record until Post
 * keeps them or Cancel takes them back, and the tests use both to tell what was really stored.
 */
#include "DBCheckBoxEx.h"
#include "DBDateEditEx.h"
#include "DBGridEx.h"
#include "DBRadioGroupEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Janela.h"
#include "MemTable.h"
#include "ScriptedPrompts.h"

#include "CampoTeste.h"
#include <QAction>
#include <QImage>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace data;

namespace
{

// The source points at the dataset, so t has to stay declared before ds: it is then built first
// and destroyed last.
struct Tabela {
    MemTable t;
    DataSource ds{&t};

    Tabela()
    {
        t.AddField(Campo("nome", FieldType::String, 30));
        t.AddField(Campo("ativo", FieldType::String, 1));
        t.AddField(Campo("tipo", FieldType::String, 1));
        t.AddField(Campo("dt", FieldType::Date));
        t.AddField(Campo("obs", FieldType::Memo));
        t.CreateDataSet();
    }
    // Leaves the new row posted and current. tipo is "F" in each row, which is why the radio group
    // starts on its first item.
    void Linha(const QString &nome, const QString &ativo, const QDate &dt, const QString &obs = {})
    {
        t.Append();
        t.FieldByName("nome")->SetAsString(nome);
        t.FieldByName("ativo")->SetAsString(ativo);
        t.FieldByName("tipo")->SetAsString(QStringLiteral("F"));
        t.FieldByName("dt")->SetValue(dt);
        t.FieldByName("obs")->SetAsString(obs);
        t.Post();
    }
};

} // namespace

TEST(DBDateEditEx, ValidDateGoesInInvalidOneIsMarkedAndRefused)
{
    Tabela tab;
    tab.Linha(QStringLiteral("Ana"), QStringLiteral("S"), QDate(2024, 1, 10));
    Janela j;
    auto *d = j.Add(new TDBDateEditEx);
    d->SetDataSource(&tab.ds);
    d->SetDataField(QStringLiteral("dt"));
    j.Show();
    EXPECT_EQ(d->text(), QStringLiteral("10/01/2024"));

    // With the caret at the start, the eight digits are typed over the shown date and the slashes
    // stay: "15032024" reads as 15/03/2024.
    Janela::Enter(d);
    d->home(false);
    QTest::keyClicks(d, QStringLiteral("15032024"));
    EXPECT_FALSE(d->Invalid());
    // Return alone writes the date; the field is read next while the edit still has the focus.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(tab.t.FieldByName("dt")->AsDate(), QDate(2024, 3, 15));

    // All eight digits are present but February has no day 31, so the mark shows while typing,
    // before the edit is left.
    d->home(false);
    QTest::keyClicks(d, QStringLiteral("31022024"));
    EXPECT_TRUE(d->Invalid());
    EXPECT_TRUE(d->ErrorMark()->isVisible());
    EXPECT_EQ(d->ErrorMark()->toolTip(), QStringLiteral("Data inválida"));
    {
        // The message has to be announced before leaving, because leaving is what raises it. The
        // short wait lets the event loop run before the focus is read.
        testsupport::ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Data inválida"));
        j.Leave();
        QTest::qWait(10);
        EXPECT_EQ(QApplication::focusWidget(), d) << "refused on leaving: the focus comes back";
    }
    tab.t.Post(); // before a post the controls write back: the invalid date must not
    EXPECT_EQ(tab.t.FieldByName("dt")->AsDate(), QDate(2024, 3, 15)) << "the field keeps its value, never today";
    EXPECT_EQ(d->text(), QStringLiteral("15/03/2024")) << "and the edit shows what was kept";

    tab.t.Edit();
    tab.t.FieldByName("dt")->SetValue(QDate(2023, 12, 1));
    EXPECT_EQ(d->text(), QStringLiteral("01/12/2023"));
    EXPECT_FALSE(d->Invalid()) << "a value shown from the field clears the mark";

    // An empty edit is not an invalid one: no message is announced here, and the date is replaced
    // by NULL.
    Janela::Enter(d);
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Delete);
    j.Leave();
    EXPECT_TRUE(tab.t.FieldByName("dt")->IsNull()) << "an emptied date stores NULL";
}

TEST(DBCheckBoxEx, AndDBRadioGroupExFollowTheField)
{
    Tabela tab;
    tab.Linha(QStringLiteral("Ana"), QStringLiteral("S"), QDate(2024, 1, 10));
    TDBCheckBoxEx c;
    c.SetValueChecked(QStringLiteral("S"));
    c.SetValueUnchecked(QStringLiteral("N"));
    c.SetDataSource(&tab.ds);
    c.SetDataField(QStringLiteral("ativo"));
    EXPECT_TRUE(c.isChecked());
    EXPECT_FALSE(c.autoFillBackground());
    // No Edit call comes first: the click itself puts the record in edit and stores the unchecked
    // value "N".
    c.click();
    EXPECT_EQ(tab.t.FieldByName("ativo")->AsString(), QStringLiteral("N"));

    TDBRadioGroupEx r;
    // The caption and the stored value are separate: the operator sees "Física", the field holds
    // "F".
    r.AddItem(QStringLiteral("Física"), QStringLiteral("F"));
    r.AddItem(QStringLiteral("Jurídica"), QStringLiteral("J"));
    r.SetDataSource(&tab.ds);
    r.SetDataField(QStringLiteral("tipo"));
    EXPECT_EQ(r.ItemIndex(), 0);
    r.Button(1)->click();
    EXPECT_EQ(tab.t.FieldByName("tipo")->AsString(), QStringLiteral("J"));
    // Both clicks sit in the same unposted record, so one Cancel undoes both: tipo goes from "J"
    // back to "F" (index 0) and ativo from "N" back to "S" (checked).
    tab.t.Cancel();
    EXPECT_EQ(r.ItemIndex(), 0);
    EXPECT_TRUE(c.isChecked());
}

TEST(DBGridEx, StripesFromTheFirstRowShowsMemosAndTakesModelColours)
{
    Tabela tab;
    for (int i = 0; i < 5; ++i)
        tab.Linha(QStringLiteral("Linha %1").arg(i + 1), QStringLiteral("S"), QDate(2024, 1, i + 1),
                  i == 1 ? QStringLiteral("primeira linha\nsegunda linha") : QString());
    TDBGridEx g;
    g.SetDataSource(&tab.ds);
    g.SetCorZebrado(0x00FFFF); // yellow, stored blue-green-red
    g.resize(600, 300);
    g.show();
    QAbstractItemModel *m = g.model();
    // The column is looked up by field name, and the test stops if it is absent, since the index
    // is used for the memo checks below.
    const int obs = g.DatasetModel()->ColumnOfField(QStringLiteral("obs"));
    ASSERT_GE(obs, 0);
    EXPECT_TRUE(g.MemoColumn(obs));
    // The memo of the second row holds a line break; the cell shows it as a space so the text fits
    // on one line.
    EXPECT_EQ(g.CellText(m->index(1, obs)), QStringLiteral("primeira linha segunda linha"));

    // A selected or current row could be painted in its own colours and hide the stripe, so both
    // are cleared before the picture is taken.
    g.clearSelection();
    g.setCurrentIndex(QModelIndex());
    const QImage img = g.viewport()->grab().toImage();
    for (int linha = 0; linha < 5; ++linha) {
        const QRect r = g.visualRect(m->index(linha, 0));
        // Sampled near the lower right corner, where a short left-hand text such as "Linha 1" does
        // not reach.
        const QColor pixel = img.pixelColor(r.right() - 2, r.bottom() - 1);
        const QColor esperada = linha % 2 == 0 ? QColor(Qt::yellow) : g.palette().color(QPalette::Base);
        EXPECT_EQ(pixel, esperada) << "row " << linha + 1;
    }
    EXPECT_EQ(g.CellTextColor(m->index(0, 0)), g.palette().color(QPalette::ButtonText));

    // A form colours its rows through the model.
    g.DatasetModel()->SetCellData([](DataSet &ds, int, int, int role) -> QVariant {
        // The dataset answers for the row being asked about, not for the current record: row index
        // 2 finds "Linha 3".
        if (role == Qt::BackgroundRole && ds.FieldByName("nome")->AsString() == QLatin1String("Linha 3"))
            return QColor(Qt::red);
        if (role == Qt::ForegroundRole && ds.FieldByName("nome")->AsString() == QLatin1String("Linha 4"))
            return QColor(Qt::blue);
        // An empty answer leaves the grid's own colour in place, so row 0 stays yellow below.
        return {};
    });
    EXPECT_EQ(g.CellBackground(m->index(2, 0), false), QColor(Qt::red));
    EXPECT_EQ(g.CellBackground(m->index(0, 0), false), QColor(Qt::yellow));
    EXPECT_EQ(g.CellTextColor(m->index(3, 0)), QColor(Qt::blue));
    // With the second argument true the selection colour wins, even over the red the form gave
    // this row.
    EXPECT_EQ(g.CellBackground(m->index(2, 0), true), g.palette().color(QPalette::Highlight));

    // The grid follows the dataset and the dataset the grid.
    tab.t.SetRecNo(4);
    EXPECT_EQ(g.currentIndex().row(), 3);
    g.setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(tab.t.RecNo(), 2);
}
