/*
 * Types, pastes and leaves in the data-bound edits and checks three things each time: the text
 * shown, the value that reaches the field, and what the operator is told when the text is refused.
 * Most tests share a one-record dataset and a window; they bind the edit, show the window, enter
 * the edit, type, and then leave it, because leaving is what triggers the limit check and the
 * write-back. Refusals and corrections appear in one shared balloon, which has to be hidden
 * between cases. The last test runs the same path through a query to a real table.
 */
#include "DBEditEx.h"
#include "BalloonHint.h"
#include "Connection.h"
#include "Currency.h"
#include "DBButtonEditEx.h"
#include "DBMaskEdit.h"
#include "DataSource.h"
#include "EditEx.h"
#include "Janela.h"
#include "MemTable.h"
#include "Query.h"
#include "TestDatabase.h"

#include "CampoTeste.h"
#include "ScriptedPrompts.h"
#include <QClipboard>
#include <QFormLayout>

#include <gtest/gtest.h>

using namespace data;

namespace
{

// A record with a number of each kind, a text and a masked postal code.
struct Registro {
    // Declared before ds, which keeps a pointer to it, so it outlives the source.
    MemTable t;
    DataSource ds{&t};

    Registro()
    {
        t.AddField(Campo("qtd", FieldType::Integer));
        t.AddField(Campo("valor", FieldType::Currency));
        t.AddField(Campo("nome", FieldType::String, 30));
        FieldDef cep = Campo("cep", FieldType::String, 8);
        // A 0 is a required digit, a 9 an optional one, and the backslash marks a literal. The
        // middle part, 0, keeps the literals out of the stored text, and the last part is the
        // blank shown for a missing digit.
        cep.EditMask = QStringLiteral("00\\.000\\-999;0;_");
        t.AddField(cep);
        t.CreateDataSet();
        // nome and cep are left unset, hence NULL; the limits test relies on that to prove that
        // nothing was written.
        t.Append();
        t.FieldByName("qtd")->SetAsInteger(7);
        t.FieldByName("valor")->SetAsString(QStringLiteral("10,5"));
        t.Post();
    }
};

// An edit in the window bound to a column of the record, the record in edit.
TDBEditEx *Ligado(Janela &j, Registro &r, const char *campo)
{
    auto *e = j.Add(new TDBEditEx);
    e->SetDataSource(&r.ds);
    e->SetDataField(QString::fromLatin1(campo));
    // The record is in edit before the control is entered, so what is typed later has an open
    // record to go to.
    r.t.Edit();
    return e;
}

} // namespace

TEST(DBEditEx, NumericColumnFiltersAsDigitsOnly)
{
    Registro r;
    Janela j;
    auto *e = j.Add(new TDBEditEx);
    e->SetDataSource(&r.ds);
    e->SetDataField(QStringLiteral("qtd"));
    j.Show();
    EXPECT_EQ(e->text(), QStringLiteral("7"));
    Janela::Enter(e);
    EXPECT_EQ(e->selectedText(), QStringLiteral("7")) << "a numeric column selects its text on entry";
    // The selected 7 is replaced by the first key, and the letter is dropped: "1a2" gives "12".
    QTest::keyClicks(e, QStringLiteral("1a2"));
    EXPECT_EQ(e->text(), QStringLiteral("12"));
    // No code here turned the filter on; it follows from the integer field the edit is bound to.
    EXPECT_TRUE(e->NumbersOnly());
    j.Leave();
    EXPECT_EQ(r.t.FieldByName("qtd")->AsInteger(), 12) << "written back on leaving";
}

TEST(DBEditEx, FullDigitRule)
{
    struct Caso {
        const char *nome;
        int decimais;
        // Both at 0 mean no limits: "-1" is then kept, while 0 and 100 turn it into "1" because no
        // negative value would fit.
        double min, max;
        QString inicial;
        // Whether the whole starting text is selected before typing; otherwise the caret goes to
        // the end.
        bool tudo;
        QString teclas, esperado;
    };
    const Caso casos[] = {
        {"decimals complete refuse a digit", 2, 0, 0, "12,34", false, "5", "12,34"},
        {"anywhere the caret stands", 2, 0, 0, "12,34", false, "\x01", "12,34"},
        {"unless the whole text is selected", 2, 0, 0, "12,34", true, "5", "5"},
        // Dropped, the comma would make 125 of "12,5": it enters, and leaving refuses it.
        {"a comma without decimals is kept", 0, 0, 0, "12", false, ",", "12,"},
        {"no minus when only positives fit", 2, 0, 100, "", false, "-1", "1"},
        {"minus at the start without limits", 2, 0, 0, "", false, "-1", "-1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Registro r;
        Janela j;
        auto *e = j.Add(new TDBEditEx);
        e->SetDataSource(&r.ds);
        e->SetDataField(QStringLiteral("valor"));
        e->SetDecimais(c.decimais);
        e->SetMinValue(c.min);
        e->SetMaxValue(c.max);
        j.Show();
        Janela::Enter(e);
        // Set directly, so the starting text does not pass through the key filter under test.
        e->setText(c.inicial);
        if (c.tudo)
            e->selectAll();
        else
            e->end(false);
        // "\x01" is only a marker in the table and is not typed: it asks for a 9 at the start of
        // the text. With "12,34" the decimals are complete, so even a digit before the comma is
        // refused.
        if (QString(c.teclas) == QLatin1String("\x01")) {
            e->home(false);
            QTest::keyClick(e, Qt::Key_9);
        } else {
            QTest::keyClicks(e, c.teclas);
        }
        EXPECT_EQ(e->text(), c.esperado);
    }

    // Backspace still works when the decimals are complete.
    Registro r;
    Janela j;
    auto *e = j.Add(new TDBEditEx);
    e->SetDataSource(&r.ds);
    e->SetDataField(QStringLiteral("valor"));
    j.Show();
    Janela::Enter(e);
    e->setText(QStringLiteral("12,34"));
    e->end(false);
    // Removing the 4 leaves "12,3", which has room for one more decimal, so the 7 gives "12,37".
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_7);
    EXPECT_EQ(e->text(), QStringLiteral("12,37"));
}

TEST(DBEditEx, LimitsCorrectTheTextWarnAndKeepTheFocus)
{
    struct Caso {
        QString digitado, corrigido, aviso;
    };
    // Too high goes to the maximum, 1000 to 999; too low goes to the minimum, 0 to 1. An empty
    // text counts as 0 as well and so becomes 1.
    const Caso casos[] = {
        {"1000", "999", "O Valor não pode ser superior a 999"},
        {"0", "1", "O Valor não pode ser inferior a 1"},
        {"", "1", "O Valor não pode ser inferior a 1"},
        {"abc", "1", "O Valor não pode ser inferior a 1"}, // no number counts as 0
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        Registro r;
        Janela j;
        auto *d = j.Add(new TDBEditEx);
        d->SetDataSource(&r.ds);
        d->SetDataField(QStringLiteral("nome")); // a text column: letters reach the check
        d->SetDecimais(0);
        d->SetMinValue(1);
        d->SetMaxValue(999);
        j.Show();
        Janela::Enter(d);
        // Set rather than typed, so that even a text without a number reaches the check made on
        // leaving.
        d->setText(c.digitado);
        j.Leave();
        // Pending events run first, so the focus and the balloon are checked in their final state.
        QApplication::processEvents();
        EXPECT_EQ(d->text(), c.corrigido);
        EXPECT_TRUE(d->hasFocus()) << "the focus stays in the control";
        // The corrected text is selected as a whole, so the operator's next key replaces it.
        EXPECT_EQ(d->selectedText(), c.corrigido);
        EXPECT_TRUE(Balao().isVisible());
        EXPECT_EQ(Balao().Title(), QStringLiteral("Alerta"));
        EXPECT_EQ(Balao().Description(), c.aviso);
        // The balloon points at the middle of the control's lower edge, in screen coordinates.
        EXPECT_EQ(Balao().Tip(), d->mapToGlobal(QPoint(d->width() / 2, d->height())));
        EXPECT_TRUE(r.t.FieldByName("nome")->IsNull()) << "nothing is written in that pass";
        // The balloon is shared between cases; left open, it would satisfy the next case's
        // visibility check by itself.
        Balao().hide();
    }
}

// A point typed into a number of a numeric column reaches the text, and the
// one reader of typed amounts decides: thousands, a decimal mark, or a text
// refused on leaving (the field keeps its value). Where decimals are complete
// nothing more enters; where none are taken the marks enter and a decimal
// part is refused on leaving; text columns refuse the point.
TEST(DBEditEx, PointReachesNumbersAndTheReaderDecides)
{
    struct Caso {
        const char *campo;
        // Limits what enters after the mark: with 1, the last digit of "2345.67" is dropped and
        // 2345,60 is stored. An integer column takes no decimal part even when this is 2.
        int decimais;
        QString teclas, texto, gravado; // gravado empty: refused
    };
    // How a lone point reads depends on the digits around it: "12.5" is twelve and a half, "1.500"
    // is one thousand five hundred. "2345.678" is refused because it fits neither reading: four
    // digits stand before the point and three after it. Once a comma follows, as in "1.500,50",
    // the points can only be grouping.
    const Caso casos[] = {
        {"valor", 2, "2345.67", "2345.67", "2345,67"},
        {"valor", 2, "12.5", "12.5", "12,50"},
        {"valor", 2, "1.500", "1.500", "1500,00"},
        {"valor", 2, "1.500,50", "1.500,50", "1500,50"},
        {"valor", 2, "1.234.567,8", "1.234.567,8", "1234567,80"},
        {"valor", 2, "1.5000", "1.5000", ""}, // four digits: neither thousands nor centavos
        {"valor", 2, "1.50001", "1.5000", ""},
        {"valor", 2, "2345.678", "2345.678", ""},
        {"valor", 2, "0.500", "0.500", ""},
        {"valor", 1, "2345.67", "2345.6", "2345,60"},
        {"valor", 0, "1.5,0", "1.5,0", ""}, // no decimals taken: refused, never 150
        {"valor", 0, "12,5", "12,5", ""},
        {"valor", 0, "12", "12", "12,00"},
        {"qtd", 0, "12.5", "12.5", ""},
        {"qtd", 0, "12,5", "12,5", ""},
        {"qtd", 0, "1.500", "1.500", "1500"},
        {"qtd", 2, "1.500", "1.500", "1500"},
        {"qtd", 2, "12.5", "12.5", ""},
        {"qtd", 2, "12,5", "12,5", ""},
        {"nome", 2, "1.5,", "15,", "15,"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.campo).arg(c.decimais).arg(c.teclas).toStdString());
        Registro r;
        data::Field *f = r.t.FieldByName(c.campo);
        // Amounts are compared with two fixed decimals, so the initial 10,5 reads "10,50"; other
        // columns are compared as their plain text.
        const auto gravado = [&] {
            return f->DataType() == FieldType::Currency ? f->AsCurrency().ToString(2) : f->AsString();
        };
        // Taken before any typing, as the value a refused text must leave in the field.
        const QString antes = gravado();
        Janela j;
        auto *e = Ligado(j, r, c.campo);
        e->SetDecimais(c.decimais);
        // Needed for nome, a text column: with the filter on, its point is dropped and "1.5,"
        // becomes "15,".
        e->SetNumbersOnly(true);
        j.Show();
        Janela::Enter(e);
        // The first key replaces the old value instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, c.teclas);
        EXPECT_EQ(e->text().toStdString(), c.texto.toStdString());
        j.Leave();
        QApplication::processEvents();
        if (c.gravado.isEmpty()) {
            EXPECT_EQ(gravado().toStdString(), antes.toStdString()) << "refused: the field keeps its value";
            EXPECT_TRUE(e->hasFocus());
            EXPECT_TRUE(Balao().Description().startsWith(
                QStringLiteral("O valor de \"%1\" não pôde ser lido.").arg(QString::fromLatin1(c.campo))))
                << Balao().Description().toStdString();
            // A whole-number column says so, not how amounts are typed.
            const bool inteiro = f->DataType() == FieldType::Integer || c.decimais == 0;
            // The hint follows the column and the decimals: "12.5" in qtd asks for a whole number
            // even with decimals set to 2, while "1.5000" in valor with two decimals shows how an
            // amount is typed.
            EXPECT_EQ(Balao().Description().contains(QStringLiteral("Digite um número inteiro")), inteiro);
            EXPECT_EQ(Balao().Description().contains(QStringLiteral("1.500,00")), !inteiro);
            Balao().hide();
        } else {
            EXPECT_EQ(gravado().toStdString(), c.gravado.toStdString());
        }
    }
}

// The caret and a paste: the point is judged where it goes.
TEST(DBEditEx, PointWhereTheCaretStandsAndPasted)
{
    Registro r;
    Janela j;
    auto *e = Ligado(j, r, "valor");
    j.Show();
    Janela::Enter(e);
    QTest::keyClicks(e, QStringLiteral("2345,6"));
    // The caret ends up after the 2, with "345,6" behind it. Three digits before the comma make a
    // point there a thousands mark.
    e->home(false);
    QTest::keyClick(e, Qt::Key_Right);
    QTest::keyClick(e, Qt::Key_Period);
    EXPECT_EQ(e->text(), QStringLiteral("2.345,6"));
    e->setText(QStringLiteral("2345.6"));
    e->home(false);
    QTest::keyClick(e, Qt::Key_1);
    EXPECT_EQ(e->text(), QStringLiteral("12345.6")) << "one decimal behind the point: not complete";
    e->selectAll();
    // A paste is filtered like typing: the currency sign, the spaces and the letter go, and
    // "1.500,50" is left with both marks.
    QApplication::clipboard()->setText(QStringLiteral("R$ 1.500,50x"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("1.500,50"));
    j.Leave();
    EXPECT_EQ(r.t.FieldByName("valor")->AsCurrency(), Currency::FromString(QStringLiteral("1500,50")));
}

TEST(DBEditEx, DecimalsFollowTheLimits)
{
    // Not bound to any field, so only the defaults and the setters decide.
    TDBEditEx e;
    EXPECT_EQ(e.Decimais(), 2);
    // Raising the limit to 1.125 raises the decimals from 2 to 3, so the limit can be typed in
    // full.
    e.SetMaxValue(1.125);
    EXPECT_EQ(e.Decimais(), 3);
    e.SetMinValue(-0.5);
    // It works the other way too: fewer decimals cut the limits already set, so 1.125 becomes 1.1
    // and -0.5 still fits.
    e.SetDecimais(1);
    EXPECT_DOUBLE_EQ(e.MaxValue(), 1.1);
    EXPECT_DOUBLE_EQ(e.MinValue(), -0.5);
    e.SetDecimais(0);
    EXPECT_DOUBLE_EQ(e.MaxValue(), 1.0);
    EXPECT_DOUBLE_EQ(e.MinValue(), 0.0) << "-0,5 cut to no decimals";
}

TEST(DBButtonEditEx, NumericColumnFiltersAndPasteLeavesClipboard)
{
    Registro r;
    Janela j;
    auto *e = j.Add(new TDBButtonEditEx);
    e->SetDataSource(&r.ds);
    e->SetDataField(QStringLiteral("qtd"));
    j.Show();
    Janela::Enter(e);
    // The x is dropped from the pasted text only. The clipboard keeps "4x2", so the operator can
    // still paste it elsewhere.
    QApplication::clipboard()->setText(QStringLiteral("4x2"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("42"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4x2"));
    j.Leave();
    EXPECT_EQ(r.t.FieldByName("qtd")->AsInteger(), 42);
}

// A code picker bound to an integer column and a year edit, typed key by
// key or pasted over: "." and "," reach the text as typed, and a text that
// is no whole number is refused with a word on leaving, on Enter and at the
// save, the focus and the text kept and nothing written meanwhile, so "12.5"
// never becomes code 125. A point grouping thousands reads as every typed
// number does.
TEST(DBButtonEditEx, WholeNumberCodeKeepsTheMarkAndIsRefusedWithAWord)
{
    struct Caso {
        const char *teclas;
        const char *colado; // pasted over the whole text afterwards; nullptr: nothing
        int valor;          // -1: refused
    };
    const Caso casos[] = {
        {"125", nullptr, 125}, {"12.5", nullptr, -1}, {"12,5", nullptr, -1},
        {"7.", nullptr, -1},   {",5", nullptr, -1},   {"1.500", nullptr, 1500},
        {"12,0", nullptr, 12}, {"12", "12.5", -1},    {"12", "1a2", 12},
    };
    // The cases with a comma depend on it being the decimal mark: under another locale "12,0"
    // would not have to read as 12.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const QString aviso =
        QStringLiteral("O valor de \"Código\" não pôde ser lido. Digite um número inteiro, sem casas decimais.");
    for (const Caso &c : casos) {
        for (const bool picker : {true, false}) {
            for (const bool enter : {false, true}) {
                SCOPED_TRACE(std::string(c.teclas) + " / " + (c.colado ? c.colado : "") +
                             (picker ? " picker" : " year") + (enter ? " Enter" : " Tab"));
                // A balloon left open by an earlier case or test would break the check that no
                // word appears while typing.
                Balao().hide();
                Registro r;
                Janela j;
                j.w.setWindowTitle(QStringLiteral("Ficha"));
                auto *form = new QWidget;
                auto *linhas = new QFormLayout(form);
                j.Add(form);
                // Points at one of two classes, and picker tells which; the casts further down are
                // valid only because they test the same flag.
                TCustomEditEx *e = nullptr;
                if (picker) {
                    auto *b = new TDBButtonEditEx;
                    b->SetDataSource(&r.ds);
                    b->SetDataField(QStringLiteral("qtd"));
                    e = b;
                } else {
                    auto *a = new TEditEx;
                    // The year edit has no field behind it: its text is its only value, and it
                    // starts at 7 like the record's qtd.
                    a->SetInteiro(true);
                    a->setText(QStringLiteral("7"));
                    e = a;
                }
                // The message names the value after the label of its form row, without the colon:
                // "Código:" becomes "Código".
                linhas->addRow(QStringLiteral("Código:"), e);
                // The picker's value is what the field holds, so a refused text leaves it at 7.
                // The year's value is read from the text itself, so a refused text gives none.
                const auto valor = [&]() -> std::optional<qint64> {
                    if (picker)
                        return r.t.FieldByName("qtd")->AsInteger();
                    return static_cast<TEditEx *>(e)->ValorInteiro();
                };
                j.Show();
                Janela::Enter(e);
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(c.teclas));
                // The paste goes over the whole typed text, so the result depends on the pasted
                // text alone: "12" followed by "12.5" is refused.
                if (c.colado) {
                    e->selectAll();
                    QApplication::clipboard()->setText(QString::fromLatin1(c.colado));
                    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                }
                // What the edit should show: a refused paste stays as it was, "12.5"; an accepted
                // one is filtered, "1a2" to "12", which equals its number; typed text stays as
                // typed, so "1.500" keeps its point.
                const QString digitado = c.colado && c.valor < 0 ? QString::fromLatin1(c.colado)
                                         : c.colado              ? QString::number(c.valor)
                                                                 : QString::fromLatin1(c.teclas);
                EXPECT_EQ(e->text().toStdString(), digitado.toStdString()) << "what was typed, as typed";
                EXPECT_FALSE(Balao().isVisible()) << "no word before the text is done";
                if (enter)
                    QTest::keyClick(e, Qt::Key_Return);
                else
                    j.Leave();
                QApplication::processEvents();
                if (c.valor < 0) {
                    EXPECT_EQ(e->text().toStdString(), digitado.toStdString());
                    EXPECT_TRUE(e->hasFocus()) << "the focus stays for the correction";
                    EXPECT_TRUE(Balao().isVisible());
                    EXPECT_EQ(Balao().Description().toStdString(), aviso.toStdString());
                    if (picker)
                        EXPECT_EQ(valor(), 7) << "nothing written to the field";
                    else
                        EXPECT_FALSE(valor().has_value());
                    // The save asks again, in a box captioned with the form.
                    Balao().hide();
                    j.Leave();
                    QApplication::processEvents();
                    {
                        // The box has to be announced before the save asks, since RefuseUnreadable
                        // raises it during the call and answers true to stop the save.
                        testsupport::ScriptedPrompts p;
                        p.ExpectMessage(aviso);
                        const bool recusado = picker ? static_cast<TDBButtonEditEx *>(e)->RefuseUnreadable()
                                                     : static_cast<TEditEx *>(e)->RefuseUnreadable();
                        EXPECT_TRUE(recusado);
                    }
                    EXPECT_TRUE(e->hasFocus());
                } else {
                    // Enter accepts the text but does not count as leaving, so the edit is left
                    // here as well; both ways then have to give the same value with no balloon.
                    if (enter)
                        j.Leave();
                    QApplication::processEvents();
                    EXPECT_FALSE(Balao().isVisible());
                    EXPECT_EQ(valor(), c.valor);
                    const bool recusado = picker ? static_cast<TDBButtonEditEx *>(e)->RefuseUnreadable()
                                                 : static_cast<TEditEx *>(e)->RefuseUnreadable();
                    EXPECT_FALSE(recusado);
                }
                Balao().hide();
            }
        }
    }
}

TEST(DBMaskEditEx, FieldMaskAndPasteOfLettersAndDigits)
{
    Registro r;
    Janela j;
    auto *e = j.Add(new TDBMaskEditEx);
    e->SetDataSource(&r.ds);
    e->SetDataField(QStringLiteral("cep"));
    j.Show();
    // The field's mask is translated, not copied: in a Qt mask 9 is the required digit and 0 the
    // optional one, the reverse of the field's, so the two swap places.
    EXPECT_EQ(e->inputMask(), QStringLiteral("99.999-000;_"));
    Janela::Enter(e);
    e->home(false);
    QApplication::clipboard()->setText(QStringLiteral("12.345-67"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    // Seven digits fill all but the last position. That one is optional, so the text is accepted
    // and stored without point, hyphen or blank.
    EXPECT_EQ(e->displayText(), QStringLiteral("12.345-67_"));
    EXPECT_EQ(e->StoredText(), QStringLiteral("1234567"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12.345-67"));
    j.Leave();
    EXPECT_EQ(r.t.FieldByName("cep")->AsString(), QStringLiteral("1234567"));

    // The other direction: eight digits stored without literals are shown with them.
    r.t.Edit();
    r.t.FieldByName("cep")->SetAsString(QStringLiteral("60000000"));
    r.t.Post();
    EXPECT_EQ(e->displayText(), QStringLiteral("60.000-000"));
}

// Clearing a numeric edit reaches the database: NULL where the column takes
// it, zero where it does not.
TEST(DBEditEx, ClearedNumberStoresNullOrZero)
{
    testsupport::TestDatabase db;
    auto conn = db.Connect();
    // The two columns differ in what they take: qtd refuses NULL and valor allows it, so the same
    // cleared edit has to store different values.
    conn->Exec("CREATE TABLE itens (id INT PRIMARY KEY, qtd INT NOT NULL, valor DECIMAL(12,2) NULL) ENGINE=InnoDB");
    conn->Exec("INSERT INTO itens VALUES (1, 5, 10.50)");
    conn->Commit();
    // Declared after the connection it points to, so it is destroyed before it.
    Query q;
    q.setObjectName("zqItens");
    q.SetConnection(conn.get());
    q.SetSQLText("SELECT id, qtd, valor FROM itens");
    q.Open();
    DataSource ds(&q);

    Janela j;
    auto *qtd = j.Add(new TDBEditEx);
    qtd->SetDataSource(&ds);
    qtd->SetDataField(QStringLiteral("qtd"));
    auto *valor = j.Add(new TDBEditEx);
    valor->SetDataSource(&ds);
    valor->SetDataField(QStringLiteral("valor"));
    j.Show();
    EXPECT_EQ(valor->text(), QStringLiteral("10,5"));
    // Both edits are cleared in the same record and sent together by the single Post below.
    for (TDBEditEx *e : {qtd, valor}) {
        Janela::Enter(e);
        QTest::keyClick(e, Qt::Key_Delete); // the whole text is selected
        EXPECT_TRUE(e->text().isEmpty());
        j.Leave();
    }
    q.Post();
    conn->Commit();
    // Read back through the connection rather than from the query's own row, so it shows what the
    // table really holds.
    const data::Rows linhas = conn->Query("SELECT qtd, valor FROM itens WHERE id = 1");
    ASSERT_EQ(linhas.Data.size(), 1);
    EXPECT_EQ(linhas.Value(0, "qtd").toInt(), 0);
    // NULL arrives as an invalid variant, which tells it apart from a stored zero.
    EXPECT_FALSE(linhas.Value(0, "valor").isValid()) << "NULL";
}
