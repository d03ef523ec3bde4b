/*
 * Checks the record classes and their typed fields from creation to storage. A write through
 * SetValue cuts or rounds the value, stores it, moves the record's state and tells a bound
 * callback, while SetValueBySQL takes database values by a path of its own that converts but does
 * not round. The state then says whether a record is to be inserted, updated or deleted. The same
 * fields give their SQL form, display text and JSON, so much of the checking compares these
 * outputs, and null is kept apart from an empty or default value throughout.
 */
#include "Dto.ConfigForm.h"
#include "RecordProbe.h"
#include "URegistroClasses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace
{

// Keeps what a field reports on each write, so that a test can count the reports and see the
// values sent.
struct CallbackLog {
    QList<QVariant> Values;
    QStringList Texts;
    void Bind(TBaseField &f)
    {
        // The callback holds a pointer to this log, so a bound field must not be written after the
        // log is gone.
        f.SetOnUpdateDataSetField([this](qint64, const QString &, const QVariant &v, const QString &t) {
            Values.append(v);
            Texts.append(t);
        });
    }
};

} // namespace

TEST(RecordObjects, NewRecordAndTheStateMachine)
{
    TProbeDto r;
    EXPECT_EQ(r.State(), TState::New);
    EXPECT_FALSE(r.Id->IsNull()) << "an AutoInc key starts not null, holding its default";
    for (const auto &p : r.Published()) {
        if (p.Field != r.Id) {
            EXPECT_TRUE(p.Field->IsNull()) << p.PropertyName.toStdString();
        }
    }

    CallbackLog log;
    log.Bind(*r.Nome);
    r.Nome->SetValue(QString()); // null: writing even the value it holds is a change
    EXPECT_EQ(log.Values.size(), 1);
    EXPECT_EQ(r.State(), TState::Insert);
    r.Nome->SetValue(QString()); // not null and equal: nothing
    EXPECT_EQ(log.Values.size(), 1);

    r.MarkStored();
    r.Nome->SetValue("a");
    EXPECT_EQ(r.State(), TState::Update);
    // OldValue holds what was there before the last write, here the empty text written above.
    EXPECT_EQ(r.Nome->OldValue(), QString());

    // ChangeState moves only New and Ready; SetForDeleting leaves New and Excluded alone.
    struct Case {
        // Each row gives a starting state, the state after ChangeState and the state after
        // SetForDeleting. A New record stays New when deleted, as there is nothing stored to
        // remove.
        TState from, changed, deleting;
    } cases[] = {
        {TState::New, TState::Insert, TState::New},       {TState::Insert, TState::Insert, TState::Delete},
        {TState::Ready, TState::Update, TState::Delete},  {TState::Update, TState::Update, TState::Delete},
        {TState::Delete, TState::Delete, TState::Delete}, {TState::Excluded, TState::Excluded, TState::Excluded}};
    for (const Case &c : cases) {
        // Two records per case, since each transition changes the state and must start from the
        // same one.
        TProbeDto a, b;
        // Reaches each state through the public calls. A fresh record is already New, and Update
        // needs MarkStored first, because ChangeState on a New record would give Insert.
        auto bring = [](TProbeDto &x, TState s) {
            switch (s) {
            case TState::New:
                break;
            case TState::Insert:
                x.ChangeState();
                break;
            case TState::Ready:
                x.MarkStored();
                break;
            case TState::Update:
                x.MarkStored();
                x.ChangeState();
                break;
            case TState::Delete:
                x.MarkStored();
                x.SetForDeleting();
                break;
            case TState::Excluded:
                x.MarkExcluded();
                break;
            }
        };
        bring(a, c.from);
        bring(b, c.from);
        a.ChangeState();
        b.SetForDeleting();
        EXPECT_EQ(a.State(), c.changed) << int(c.from);
        EXPECT_EQ(b.State(), c.deleting) << int(c.from);
    }

    TProbeDto gone;
    gone.Nome->SetValue("antes");
    gone.MarkExcluded();
    gone.Nome->SetValue("depois");
    EXPECT_EQ(gone.Nome->Value(), "antes") << "a deleted record ignores writes";
}

TEST(RecordObjects, StoredValuesAreCutAndRoundedOnWriteOnly)
{
    TProbeDto r;
    // A size of 10 cuts the 12 letters to "abcdefghij", while 0 and -1 both mean that there is no
    // limit.
    TStringField curto(&r, "c", "", 10, "", TKeyField::Normal), livre(&r, "l", "", 0, "", TKeyField::Normal),
        semLimite(&r, "s", "", -1, "", TKeyField::Normal);
    curto.SetValue("abcdefghijkl");
    livre.SetValue("abcdefghijkl");
    semLimite.SetValue("abcdefghijkl");
    EXPECT_EQ(curto.Value(), "abcdefghij");
    EXPECT_EQ(livre.Value(), "abcdefghijkl");
    EXPECT_EQ(semLimite.Value(), "abcdefghijkl");

    // ABNT NBR 5891: exactly one half goes to the even digit; the sign is kept.
    const struct {
        // 2,345 is exactly half way and 4 is even, so it stays 2.34; in 2,355 the 5 is odd and
        // goes up to 2.36. 2.3451 lies above the half and rounds up as usual. Comma and point are
        // both read as the decimal sign.
        const char *in, *out;
    } amounts[] = {{"2,345", "2.34"}, {"2,355", "2.36"}, {"2.3451", "2.35"}, {"-2,355", "-2.36"}, {"2.3449", "2.34"}};
    for (const auto &a : amounts) {
        r.Valor->SetValue(Currency::FromString(a.in));
        EXPECT_EQ(r.Valor->GetValueToSQL(), a.out) << a.in;
    }
    r.Valor->SetValueBySQL(QVariant::fromValue(Currency::FromString("2.3451")));
    EXPECT_EQ(r.Valor->GetValueToSQL(), "2.3451") << "values read from SQL are not rounded";
}

TEST(RecordObjects, SqlFormsDisplayTextsAndKeys)
{
    TProbeDto r;
    // Holds a quote and a backslash, the two characters that must be doubled inside an SQL text;
    // the display text shows them as they are.
    r.Nome->SetValue("O'Neil\\x");
    r.Ativo->SetValue(true);
    r.Dia->SetValue(QDate(2023, 4, 3));
    r.Valor->SetValue(Currency::FromString("1234.5"));
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold, so a detour
    // through floating point would change its last digit.
    r.Total->SetValue(Q_INT64_C(9007199254740993));
    r.Hora->SetValue(QTime(7, 8, 9));
    r.Momento->SetValue(QDateTime(QDate(2023, 4, 3), QTime(10, 11, 12)));
    r.Cor->SetValue(probe::TCor::Vermelho);

    // Each field has two written forms. SQL gets quoted dates with the year first, a decimal point
    // and the enumeration's number; the display text has the day first, a decimal comma and the
    // enumeration's name.
    const struct {
        TBaseField *field;
        const char *sql, *text;
    } cases[] = {
        {r.Nome, "'O''Neil\\\\x'", "O'Neil\\x"},
        {r.Ativo, "'S'", "S"},
        {r.Dia, "'2023-04-03'", "03/04/2023"},
        {r.Valor, "1234.5", "1234,5"},
        {r.Total, "9007199254740993", "9007199254740993"},
        {r.Hora, "'07:08:09'", "07:08:09"},
        {r.Momento, "'2023-04-03 10:11:12'", "03/04/2023 10:11:12"},
        {r.Cor, "2", "Vermelho"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.field->GetValueToSQL(), c.sql) << c.field->FieldName().toStdString();
        EXPECT_EQ(c.field->ToString(), QString::fromUtf8(c.text)) << c.field->FieldName().toStdString();
    }
    // A key is the display text in brackets with a blank after it.
    EXPECT_EQ(r.Dia->ToKey(), "[03/04/2023] ");

    r.Ativo->SetValue(false);
    EXPECT_EQ(r.Ativo->GetValueToSQL(), "'N'");
    r.Nome->SetIsNull();
    EXPECT_EQ(r.Nome->GetValueToSQL(), "NULL") << "a null field is written as NULL";
    EXPECT_EQ(r.ToString(), "0");
}

TEST(RecordObjects, NullClearAndConversionErrors)
{
    TProbeDto r;
    TStringField f(&r, "f", "", 10, "X", TKeyField::Normal);
    CallbackLog log;
    log.Bind(f);
    f.SetValue("abc");
    // Becoming null puts the default "X" back as the value and sets the null mark, so Value()
    // alone cannot tell a null field from one that holds its default.
    f.SetIsNull();
    EXPECT_EQ(f.Value(), "X");
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.OldValue(), "abc");
    ASSERT_EQ(log.Values.size(), 2);
    EXPECT_FALSE(log.Values[1].isValid()) << "becoming null is told with a null value";
    f.SetValue("abc");
    // ClearValue also returns to the default but leaves the field not null.
    f.ClearValue();
    EXPECT_EQ(f.Value(), "X");
    EXPECT_FALSE(f.IsNull());
    // SetIsNew marks the field null and empties the value instead of using the default, which
    // stays available through DefaultValue().
    f.SetIsNew();
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.Value(), "");
    EXPECT_EQ(f.DefaultValue(), "X");

    const struct {
        QVariant in;
        // "S" in either case is true and other text is false, without an error; a real boolean is
        // taken as it is.
        bool out;
    } booleans[] = {{QVariant("s"), true},
                    {QVariant("S"), true},
                    {QVariant("N"), false},
                    {QVariant("x"), false},
                    {QVariant(true), true}};
    for (const auto &b : booleans) {
        r.Ativo->SetValueBySQL(b.in);
        EXPECT_EQ(r.Ativo->Value(), b.out) << b.in.toString().toStdString();
    }
    // Set to true so that a failed conversion which reset the field to false would be noticed.
    r.Ativo->SetValue(true);
    try {
        r.Ativo->SetValueBySQL(1);
        FAIL() << "a number is no boolean text";
    } catch (const EDtoConvertError &e) {
        EXPECT_EQ(e.Message(), "BOLEANO: O valor informado não é uma String válida");
    }
    EXPECT_TRUE(r.Ativo->Value()) << "a failed conversion keeps the value";
    try {
        r.Cor->SetValueBySQL("Verde");
        FAIL() << "an enumeration is read from its number";
    } catch (const EDtoConvertError &e) {
        EXPECT_EQ(e.Message(), "ENUMERATOR: O valor informado não é um inteiro");
    }
    EXPECT_THROW(r.Qtd->SetValueBySQL("doze"), EDtoInvalidCast);

    // Dates and times given as text: the server's forms only.
    const struct {
        TBaseField *field;
        const char *text;
        QVariant value; // invalid: refused
    } texts[] = {
        {r.Dia, " 2023-04-03 ", QDate(2023, 4, 3)},
        {r.Dia, "2023-04-03 10:11:12", QDate(2023, 4, 3)},
        {r.Dia, "abcd-04-03", QVariant()},
        {r.Dia, "03/04/2023", QVariant()},
        {r.Dia, "2023-4-3", QVariant()},
        {r.Dia, "2023-02-30", QVariant()},
        {r.Hora, "07:08:09", QTime(7, 8, 9)},
        {r.Hora, "7:08:09", QVariant()},
        {r.Hora, "07:08:09.5", QVariant()},
        {r.Momento, "2023-04-03 10:11:12", QDateTime(QDate(2023, 4, 3), QTime(10, 11, 12))},
        {r.Momento, "2023-04-03T10:11:12", QVariant()},
        {r.Momento, "2023-04-03 25:11:12", QVariant()},
    };
    // Blanks around the text are dropped and a date field ignores a time that follows the date.
    // Missing leading zeros, day-first dates, fractions of a second, a "T" between date and time
    // and impossible values such as 30 February are refused.
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        if (t.value.isValid()) {
            t.field->SetValueBySQL(QString::fromUtf8(t.text));
            EXPECT_EQ(t.field->GetValue(), t.value);
        } else {
            EXPECT_THROW(t.field->SetValueBySQL(QString::fromUtf8(t.text)), EDtoInvalidCast);
        }
    }

    try {
        // The constructor itself throws, so no amount field can exist as a primary key; the
        // boolean field below follows the same rule.
        TCurrencyField bad(&r, "v", "", 2, Currency(0), TKeyField::PrimaryKey);
        FAIL();
    } catch (const EDtoNotImplemented &e) {
        EXPECT_EQ(e.Message(), "TCurrencyField não pode ser TKeyField.PrimaryKey");
    }
    EXPECT_THROW(TBooleanField(&r, "b", "", false, TKeyField::PrimaryKey), EDtoNotImplemented);

    // The clone takes over name, size and null state but is independent: the write to Nome that
    // follows does not reach it. The caller has to delete it.
    TStringField *copy = r.Nome->Clone();
    r.Nome->SetValue("original");
    EXPECT_EQ(copy->FieldName(), "nome");
    EXPECT_EQ(copy->MaxSize(), 40);
    EXPECT_TRUE(copy->IsNull());
    delete copy;
}

TEST(RecordObjects, JsonRoundTripOfEveryKindAndAwkwardText)
{
    // Mixes a control character, line breaks, a tab, both kinds of quote, accented and Japanese
    // letters. The backslash at the very end would swallow the closing quote if it were not
    // escaped.
    const QString awkward = QString::fromUtf8("a\x01\r\nb\t\"q\" \\b\\ 'ap' ação 日本 \\");
    TProbeDto r;
    r.Id->SetValue(42);
    r.Nome->SetValue(awkward);
    r.Qtd->SetValue(-7);
    r.Total->SetValue(Q_INT64_C(9007199254740993));
    r.Valor->SetValue(Currency::FromString("-1234.56"));
    r.Ativo->SetValue(true);
    r.Dia->SetValue(QDate(2023, 4, 3));
    r.Hora->SetValue(QTime(23, 59, 58));
    r.Momento->SetValue(QDateTime(QDate(1999, 12, 31), QTime(1, 2, 3)));
    r.Cor->SetValue(probe::TCor::Verde);
    r.Grupo->SetValue("g\n\"1\"");

    const QString json = r.ToJSON();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    // Checked on the raw text, because QJsonObject sorts its keys and would hide the order in
    // which the fields are written.
    EXPECT_TRUE(json.startsWith("{\"id\":42,\"nome\":")) << json.toStdString();
    EXPECT_FALSE(doc.object().contains("rotulo")) << "null fields are left out";
    EXPECT_EQ(doc.object().value("valor").toDouble(), -1234.56);
    EXPECT_EQ(doc.object().value("ativo").toBool(), true);

    TProbeDto back;
    back.FromJSON(json);
    // The SQL form serves as a common measure for fields of every type. The null marks are
    // compared separately, so a field left out of the JSON must come back null.
    for (const auto &p : r.Published()) {
        const TBaseField *other = back.FieldByProperty(p.PropertyName);
        EXPECT_EQ(other->IsNull(), p.Field->IsNull()) << p.PropertyName.toStdString();
        EXPECT_EQ(other->GetValueToSQL(), p.Field->GetValueToSQL()) << p.PropertyName.toStdString();
    }
    EXPECT_EQ(back.Nome->Value(), awkward);

    TProbeDto empty;
    // A new record's key is not null, so it would show up in the output unless it is made null
    // first.
    empty.Id->SetIsNull();
    EXPECT_EQ(empty.ToJSON(), "{}");
    // Reading is no merge: a field missing from the object becomes null, so the values read before
    // are gone, the key's included.
    back.FromJSON("{}");
    for (const auto &p : back.Published())
        EXPECT_TRUE(p.Field->IsNull()) << p.PropertyName.toStdString();

    // This date text has exactly 24 characters, the longest form accepted, and the date field
    // keeps just its day. The one refused further down has 27.
    back.FromJSON(R"({"dia":"2023-04-03T10:11:12.000Z","hora":"08:09:10"})");
    EXPECT_EQ(back.Dia->Value(), QDate(2023, 4, 3));
    EXPECT_EQ(back.Hora->Value(), QTime(8, 9, 10));

    back.Nome->SetValue("fica");
    // Valid JSON that is an array and JSON that breaks off are both turned down before a field is
    // touched.
    EXPECT_THROW(back.FromJSON("[1,2]"), EDtoConvertError);
    EXPECT_THROW(back.FromJSON("{\"nome\":"), EDtoConvertError);
    EXPECT_EQ(back.Nome->Value(), "fica") << "a text that is no object changes nothing";
    try {
        back.FromJSON(R"({"dia":"2023-04-03T10:11:12.000000Z"})");
        FAIL() << "a date text longer than 24 characters";
    } catch (const EDtoConvertError &e) {
        EXPECT_EQ(e.Message(), "O formato não confere com a string.");
    }
}

TEST(RecordObjects, FactoryMakesRegisteredClassesOnly)
{
    std::unique_ptr<TProbeDto> made(CreateDto<TProbeDto>());
    // The record publishes 12 fields; a list's table has 14 columns for it, as it adds "_index"
    // and the text column of the enumeration.
    EXPECT_EQ(made->Published().size(), 12);
    EXPECT_EQ(made->Published().first().PropertyName, "Id");
    // An unknown class name throws instead of returning null, so callers need not test the result.
    EXPECT_THROW(TDtoClasses::Create("TNaoExisteDto"), EDtoInvalidCast);
}

// The program's own record classes are registered by the start, not by
// static initialisers that the static link may drop.
TEST(RecordObjects, StartRegistersTheProgramsRecordClasses)
{
    RegistrarClassesDeRegistro();
    RegistrarClassesDeRegistro(); // twice does no harm
    // Creation throws for a class that is not registered, so getting a record here already proves
    // that the start-up call did its work.
    std::unique_ptr<TConfigFormDto> made(CreateDto<TConfigFormDto>());
    EXPECT_EQ(made->ClassName(), "TConfigFormDto");
}
