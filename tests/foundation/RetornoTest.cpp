/*
 * Checks how the return records are reset. Clear puts a record into the error state with empty
 * value and text but leaves a held object alive, while FreeAndClear also deletes what the record
 * points to. Ownership is measured with Counted, whose static counter is shared by the tests and
 * therefore set to zero before each measurement.
 */
#include "URetorno.h"

#include "Printers.h"

#include <gtest/gtest.h>

namespace
{

struct Counted {
    static inline int Destroyed = 0;
    ~Counted() { ++Destroyed; }
};

// The cleared record is compared with these member defaults: Id 0 and an empty Nome.
struct LookUp {
    int Id = 0;
    QString Nome;
};

// Nenhuma has the value 0, which is what a cleared status is expected to equal.
enum class Situacao { Nenhuma, Encontrado };

} // namespace

TEST(Retorno, ClearedRecordsReportFailureWithEmptyText)
{
    TReturnBoolean b{false, true, "x"};
    b.Clear();
    EXPECT_TRUE(b.HasError);
    EXPECT_FALSE(b.Value);
    EXPECT_TRUE(b.Mensage.isEmpty());

    TReturnDate d{false, QDate(2023, 4, 3), "x"};
    d.Clear();
    EXPECT_TRUE(d.HasError);
    EXPECT_TRUE(d.Value.isNull());

    TReturnCustom<LookUp> l{false, {7, "Fiscal"}, "x"};
    l.Clear();
    EXPECT_TRUE(l.HasError);
    EXPECT_EQ(l.Value.Id, 0);
    EXPECT_TRUE(l.Value.Nome.isEmpty());

    TReturnCustomStatus<LookUp, Situacao> s{false, {1, "a"}, Situacao::Encontrado, "x"};
    s.FreeAndClear(); // plain values: nothing to release
    EXPECT_TRUE(s.HasError);
    EXPECT_EQ(s.Status, Situacao::Nenhuma);
}

TEST(Retorno, FreeAndClearReleasesHeldObjectsOnlyOnRequest)
{
    Counted::Destroyed = 0;
    TReturnCustom<Counted *> r;
    r.Value = new Counted;
    Counted *kept = r.Value;
    r.Clear(); // Clear never releases
    EXPECT_EQ(Counted::Destroyed, 0);
    EXPECT_EQ(r.Value, nullptr);
    // Clear only dropped the pointer; the object is still alive and is put back to be released
    // this time.
    r.Value = kept;
    r.FreeAndClear();
    EXPECT_EQ(Counted::Destroyed, 1);
    EXPECT_TRUE(r.HasError);
    EXPECT_EQ(r.Value, nullptr);
    r.FreeAndClear(); // holding nothing: only clears
    EXPECT_EQ(Counted::Destroyed, 1);

    TReturnCustomStatus<Counted *, Counted *> s;
    s.Value = new Counted;
    s.Status = new Counted;
    // The counter goes from 1 to 3 because Value and Status are both pointers and both are
    // deleted.
    s.FreeAndClear();
    EXPECT_EQ(Counted::Destroyed, 3);
}

TEST(Retorno, ListFreeAndClearDestroysItemsOnlyWhenAsked)
{
    Counted::Destroyed = 0;
    auto *items = new QList<Counted *>{new Counted, new Counted};
    // The pointers are saved now because the list itself is gone after FreeAndClear, and the test
    // must delete the items.
    Counted *a = items->at(0), *b = items->at(1);
    TReturnList<Counted *> keep;
    keep.Value = items;
    keep.FreeAndClear(false); // the list goes, the items stay
    EXPECT_EQ(Counted::Destroyed, 0);
    EXPECT_EQ(keep.Value, nullptr);
    delete a;
    delete b;

    Counted::Destroyed = 0;
    TReturnList<Counted *> destroy;
    destroy.Value = new QList<Counted *>{new Counted, new Counted, new Counted};
    destroy.FreeAndClear(true);
    EXPECT_EQ(Counted::Destroyed, 3);
    EXPECT_TRUE(destroy.HasError);

    // Items that are not pointers have nothing to delete, so the flag may be true and only the
    // list is freed.
    TReturnList<QString> texts;
    texts.Value = new QList<QString>{"a", "b"};
    texts.FreeAndClear(true);
    EXPECT_EQ(texts.Value, nullptr);
    EXPECT_TRUE(texts.Mensage.isEmpty());
}
