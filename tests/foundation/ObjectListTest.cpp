/*
 * Checks a record list that keeps a memory table in step with its records, in both directions.
 * Writing a field of a record updates its row; posting, appending or deleting a row changes,
 * creates or removes the record behind it. A hidden "_index" column ties the two together, because
 * the order of the list and the order of the rows can differ. The tests also cover who frees the
 * records, searching and sorting, and the path of an edited row to the database through TBLO.
 */
#include "RecordProbe.h"
#include "uBLO.h"
#include "uObjListDto.h"

#include "DataSource.h"
#include "Field.h"
#include "MemTable.h"

#include <gtest/gtest.h>

namespace
{

// A record class whose texts sit on either side of the memo threshold.
class TTextosDto : public TDto
{
public:
    TTextosDto()
    {
        Id = new TIntegerField(this, "id", "", 0, TKeyField::PrimaryKey);
        // A size of 1000 becomes a Memo column, while the 999 of the next field still gives a
        // String column.
        Longo = new TStringField(this, "longo", "Longo", 1000, "", TKeyField::Normal);
        Medio = new TStringField(this, "medio", "Médio", 999, "", TKeyField::Normal);
        Publish({{"Id", Id}, {"Longo", Longo}, {"Medio", Medio}});
    }
    static QString StaticClassName() { return QStringLiteral("TTextosDto"); }
    QString ClassName() const override { return StaticClassName(); }
    QString GetTableName() const override { return QStringLiteral("textos"); }
    TIntegerField *Id;
    TStringField *Longo, *Medio;
};
// The constant exists to make the call happen during static initialisation, so the class is
// registered before a test builds a list of it.
const bool textosRegistered = TDtoClasses::Register<TTextosDto>();

// The record is allocated here and belongs to the caller until a list that owns its records takes
// it.
TProbeDto *Probe(int id, const QString &nome, int qtd)
{
    auto *r = new TProbeDto;
    r->Id->SetValue(id);
    r->Nome->SetValue(nome);
    r->Qtd->SetValue(qtd);
    return r;
}

} // namespace

TEST(ObjectList, TableIsBuiltFromTheRecordClass)
{
    TObjLstDto<TProbeDto> list(true, true);
    data::MemTable *t = list.FDMenTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "fdmTProbeDto");
    EXPECT_EQ(list.DataSource()->Name(), "dsTProbeDto");
    EXPECT_EQ(list.IndexFieldName(), "_index");
    QStringList names;
    for (const auto &f : t->Fields())
        names << f->FieldName();
    // "_index" comes first, and the enumeration "cor" yields two columns: the calculated text
    // "cor_calc", which is shown, and the number itself, which is hidden.
    EXPECT_EQ(names, QStringList({"_index", "id", "nome", "qtd", "total", "valor", "ativo", "dia", "hora", "momento",
                                  "cor_calc", "cor", "grupo", "rotulo"}));
    EXPECT_FALSE(t->FieldByName("_index")->Visible());
    EXPECT_EQ(t->FieldByName("_index")->DataType(), data::FieldType::LargeInt);
    // A column's component name is the table's name followed by the field name.
    EXPECT_EQ(t->FieldByName("nome")->Name(), "fdmTProbeDtonome");
    EXPECT_EQ(t->FieldByName("nome")->DisplayLabel(), "Nome");
    EXPECT_EQ(t->FieldByName("cor_calc")->Kind(), data::FieldKind::InternalCalc);
    EXPECT_EQ(t->FieldByName("cor_calc")->DisplayLabel(), "Cor");
    EXPECT_FALSE(t->FieldByName("cor")->Visible());
    EXPECT_EQ(t->FieldByName("valor")->DisplayFormat(), "0.00");
    EXPECT_FALSE(t->FieldByName("valor")->IsCurrency());
    EXPECT_EQ(t->FieldByName("rotulo")->Kind(), data::FieldKind::Calculated);
    EXPECT_EQ(t->FieldByName("total")->DataType(), data::FieldType::LargeInt);

    TObjLstDto<TTextosDto> textos(true, true);
    const data::MemTable *tt = textos.FDMenTable();
    EXPECT_EQ(tt->FieldByName("longo")->DataType(), data::FieldType::Memo);
    EXPECT_EQ(tt->FieldByName("medio")->DataType(), data::FieldType::String);
    EXPECT_EQ(tt->FieldByName("medio")->Size(), 999);
    // The width on screen stops at 50 although the text may hold 999 characters.
    EXPECT_EQ(tt->FieldByName("medio")->DisplayWidth(), 50);
    EXPECT_FALSE(tt->FieldByName("id")->Visible()) << "no display label hides the column";

    // Built with one argument the list has no table, and it must still work as a plain list.
    TObjLstDto<TProbeDto> plain(true);
    EXPECT_EQ(plain.FDMenTable(), nullptr);
    EXPECT_EQ(plain.IndexFieldName(), "");
    plain.Add(Probe(1, "a", 1));
    EXPECT_EQ(plain.Count(), 1);
}

TEST(ObjectList, RecordsAndRowsFollowEachOther)
{
    TObjLstDto<TProbeDto> list(true, true);
    data::MemTable &t = *list.FDMenTable();
    TProbeDto *a = Probe(1, "um", 10);
    a->Cor->SetValue(probe::TCor::Verde);
    list.Add(a);
    list.Add(Probe(2, "dois", 20));
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    // Keys are handed out from 1 upwards in the order in which records are added.
    EXPECT_EQ(t.FieldByName("_index")->AsLargeInt(), 1);
    EXPECT_EQ(t.FieldByName("nome")->AsString(), "um");
    EXPECT_EQ(t.FieldByName("cor")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("cor_calc")->AsString(), "Verde");
    EXPECT_TRUE(t.FieldByName("dia")->IsNull()) << "a zero date leaves its column empty";
    EXPECT_EQ(t.FieldByName("rotulo")->AsString(), "UM") << "the record class's calculated fields";

    // The record changes: its row changes.
    a->Nome->SetValue("UM");
    a->Dia->SetValue(QDate(2024, 2, 29));
    a->Cor->SetValue(probe::TCor::Vermelho);
    // The row is looked up by its key before it is read, so the checks do not depend on where the
    // writes to the record left the cursor.
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(1))));
    EXPECT_EQ(t.FieldByName("nome")->AsString(), "UM");
    EXPECT_EQ(t.FieldByName("dia")->AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(t.FieldByName("cor_calc")->AsString(), "Vermelho");
    // An invalid date empties the column just as a null field does, so no made-up date shows up in
    // the grid.
    a->Dia->SetValue(QDate());
    a->Nome->SetIsNull();
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(1))));
    EXPECT_TRUE(t.FieldByName("dia")->IsNull());
    EXPECT_TRUE(t.FieldByName("nome")->IsNull());

    // The grid edits a row: the record behind it changes and is marked for update.
    a->MarkStored();
    t.Edit();
    t.FieldByName("qtd")->SetAsInteger(11);
    t.Post();
    EXPECT_EQ(a->Qtd->Value(), 11);
    // MarkStored put the record in Ready, from where a change leads to Update. Without it the
    // earlier writes would have left the record in Insert, and it would stay there.
    EXPECT_EQ(a->State(), TState::Update);

    // The grid appends a row: a new record at the end; deleting it removes it.
    t.Append();
    t.FieldByName("id")->SetAsInteger(3);
    t.FieldByName("nome")->SetAsString("três");
    t.FieldByName("dia")->SetValue(QDate(2023, 4, 3));
    t.Post();
    ASSERT_EQ(list.Count(), 3);
    TProbeDto *c = list.Items(2);
    EXPECT_EQ(c->Nome->Value(), "três");
    EXPECT_EQ(c->Dia->Value(), QDate(2023, 4, 3));
    // The new record's fields carry the number 3, the same one its row has in "_index" below.
    EXPECT_EQ(c->Id->RegId(), 3);
    EXPECT_EQ(t.FieldByName("_index")->AsLargeInt(), 3);
    c->Qtd->SetValue(33);
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(3))));
    EXPECT_EQ(t.FieldByName("qtd")->AsInteger(), 33) << "a record made by the grid tells its row too";
    t.Delete();
    EXPECT_EQ(Ids(list), QList<int>({1, 2}));

    // The list removes a record: its row goes; keys are never handed out twice.
    list.Delete(0);
    EXPECT_EQ(t.RecordCount(), 1);
    // One record is left at this point, so index 5 is out of range and is reported by an
    // exception, not ignored.
    EXPECT_THROW(list.Delete(5), EArgumentOutOfRange);
    list.Clear();
    EXPECT_EQ(t.RecordCount(), 0);
    list.Add(Probe(4, "quatro", 40));
    t.First();
    // 1, 2 and 3 have been used, so the new row gets 4 although the table had just been emptied.
    EXPECT_EQ(t.FieldByName("_index")->AsLargeInt(), 4);
    // GetObject returns the record behind the table's current row, not the first in the list.
    EXPECT_EQ(list.GetObject()->Id->Value(), 4);

    // A record taken out of the list no longer tells it anything.
    TProbeDto *out = list.Extract(list.First());
    EXPECT_EQ(t.RecordCount(), 0);
    out->Nome->SetValue("solto");
    // Extract gives the record to the caller along with the duty to free it; the list will no
    // longer do so.
    delete out;
    EXPECT_EQ(list.GetObject(), nullptr);
}

TEST(ObjectList, UnownedRecordsOutliveTheirList)
{
    auto *r = Probe(1, "a", 1);
    {
        // The second argument, false, leaves the records with the caller, so r outlives the list
        // that ends with this block.
        TObjLstDto<TProbeDto> list(true, false);
        list.Add(r);
    }
    r->Nome->SetValue("depois"); // must not reach the freed list
    EXPECT_EQ(r->Nome->Value(), "depois");
    delete r;
}

TEST(ObjectList, FindLocateAndSortByKind)
{
    TObjLstDto<TProbeDto> list(true, true);
    EXPECT_EQ(list.Find("Nome", "x"), nullptr);
    list.Sort("Qtd", TOrdem::Crescente); // nothing on an empty list
    list.AddRange({Probe(1, "Carlos Alberto", 10), Probe(2, "ana", 2), Probe(3, "Bruno", 1)});
    // Amounts chosen so that an ordering by text would show: "10.5" sorts before "9.75" as text
    // but after it as an amount.
    list.Items(0)->Valor->SetValue(Currency::FromString("10.5"));
    list.Items(1)->Valor->SetValue(Currency::FromString("9.75"));
    list.Items(2)->Valor->SetValue(Currency::FromString("-100"));

    EXPECT_EQ(list.Find("Qtd", 2)->Id->Value(), 2);
    // The field passed in just says which property to search. It belongs to the first record, yet
    // the match is the third.
    EXPECT_EQ(list.Find(list.First()->Nome, "Bruno")->Id->Value(), 3);
    EXPECT_EQ(list.Find("Valor", QVariant::fromValue(Currency::FromString("9.75")))->Id->Value(), 2);

    // PartialKey finds the key anywhere in the text, so "Alberto" matches "Carlos Alberto". Case
    // counts unless CaseInsensitive is given, and with no option the whole text must match, so
    // "an" does not find "ana".
    const struct {
        const char *key;
        data::LocateOptions options;
        int expected; // 0: none
    } locates[] = {
        {"Alberto", data::PartialKey, 1},
        {"alberto", data::PartialKey, 0},
        {"alberto", data::PartialKey | data::CaseInsensitive, 1},
        {"ANA", data::CaseInsensitive, 2},
        {"an", data::LocateNone, 0},
    };
    for (const auto &l : locates) {
        EXPECT_EQ(list.Locate("Nome", QString::fromUtf8(l.key), l.options), l.expected != 0) << l.key;
        // A search that fails leaves Registro null instead of keeping the record of the search
        // before.
        EXPECT_EQ(list.Registro() ? list.Registro()->Id->Value() : 0, l.expected) << l.key;
    }

    // Numbers order as numbers, amounts as amounts, texts by code unit.
    list.Sort("Qtd", TOrdem::Crescente);
    // The quantities 1, 2 and 10 belong to ids 3, 2 and 1. Sorted as text, 10 would come before 2.
    EXPECT_EQ(Ids(list), QList<int>({3, 2, 1}));
    list.Sort(list.First()->Qtd, TOrdem::Decrecente);
    EXPECT_EQ(Ids(list), QList<int>({1, 2, 3}));
    list.Sort("Valor", TOrdem::Crescente);
    EXPECT_EQ(Ids(list), QList<int>({3, 2, 1}));
    list.Sort("Nome", TOrdem::Crescente);
    // Upper-case letters have lower code units than lower-case ones, so "Bruno" and "Carlos
    // Alberto" come before "ana".
    EXPECT_EQ(Ids(list), QList<int>({3, 1, 2}));
    list.Items(0)->Qtd->SetIsNull();
    list.Sort("Qtd", TOrdem::Crescente);
    EXPECT_EQ(Ids(list).first(), 3) << "a null value sorts first";

    // Inserting moves the record in the list; its row is appended last.
    list.Insert(0, Probe(9, "nove", 9));
    EXPECT_EQ(list.First()->Id->Value(), 9);
    list.InsertRange(1, {Probe(7, "sete", 7), Probe(8, "oito", 8)});
    // The list keeps the range in the order given, 7 before 8, while the rows are appended as 8
    // and then 7; list order and row order are separate things.
    EXPECT_EQ(Ids(list).mid(0, 3), QList<int>({9, 7, 8}));
    list.FDMenTable()->Last();
    EXPECT_EQ(list.FDMenTable()->FieldByName("id")->AsInteger(), 7) << "range rows go in last element first";

    // Operations this list turns down, each with the text it must give. The casts to the base list
    // type select the overloads that take a whole list, not the ones for an initialiser list.
    const struct {
        std::function<void()> call;
        const char *message;
    } refused[] = {
        {[&] { list.AddRange(static_cast<const TObjLst<TProbeDto> &>(list)); }, "Função inacessível"},
        {[&] { list.InsertRange(0, static_cast<const TObjLst<TProbeDto> &>(list)); }, "Função indisponível"},
        {[&] { list.ExtractItem(list.First(), TDirection::FromBeginning); }, "Função indisponível"},
        {[&] { list.RemoveItem(list.First(), TDirection::FromEnd); }, "Função indisponível"},
        {[&] { list.DeleteRange(0, 1); }, "Função indisponível"},
    };
    for (const auto &r : refused) {
        try {
            r.call();
            // Reached when the call returns without throwing, which would mean the operation was
            // carried out.
            ADD_FAILURE() << r.message;
        } catch (const EListaRecusada &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(r.message));
        }
    }
    // Three records, one inserted and two from the range: the refused calls have neither added nor
    // removed anything.
    EXPECT_EQ(list.Count(), 6);
}

TEST(ObjectList, SelectedRowsMirrorIntoTheTable)
{
    testsupport::TestDatabase db(QStringLiteral("lst"));
    auto conn = db.Connect();
    CreateProbeSchema(*conn);
    conn->Exec("INSERT INTO probe (id, nome, qtd, valor) VALUES (1, 'a', 10, 1.5), (2, 'b', 9, 2.25)");
    TBLO<TProbeDto> blo(conn.get());
    // Has to be set before the select, because the list that SelectAll returns gets its table from
    // this setting.
    blo.SetCreateDataSet(true);
    TReturnObjLstDto<TProbeDto> r = blo.SelectAll();
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    data::MemTable &t = *r.Value->FDMenTable();
    ASSERT_EQ(t.RecordCount(), 2);
    t.Last();
    EXPECT_EQ(t.FieldByName("valor")->AsCurrency(), Currency::FromString("2.25"));
    // Moving the table's cursor to the last row is enough to change which record GetObject
    // returns.
    EXPECT_EQ(r.Value->GetObject()->Nome->Value(), "b");

    // An edit in the grid reaches the database through the record.
    t.Edit();
    t.FieldByName("nome")->SetAsString("B");
    t.Post();
    TProbeDto *b = r.Value->GetObject();
    // Posting the row changed just the record in memory; the database is written when that record
    // is given to the TBLO and posted there.
    blo.SetDto(b);
    TReturnBoolean ok = blo.Post();
    ASSERT_FALSE(ok.HasError) << ok.Mensage.toStdString();
    // The statement sets the one changed column and finds the row by its key; qtd and valor are
    // left out.
    EXPECT_EQ(blo.SQL(), "UPDATE probe\nSET\n`nome` = 'B'\nWHERE\n`id` = 2\n");
    EXPECT_EQ(conn->Scalar("SELECT nome FROM probe WHERE id = 2").toString(), "B");
    r.FreeAndClear();
}
