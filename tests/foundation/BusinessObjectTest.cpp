/*
 * Runs TBLO, the template that turns record objects into SQL and query rows into records, against
 * a live test database. The write tests post a record and compare both the statement text the BLO
 * keeps and the row that ends up in the table; the read tests fill `probe`, run a select and check
 * the list that comes back. Every test starts from emptied tables, because expected keys, counts
 * and positions depend on it. Calls answer with a result holding HasError, Mensage and Value, and
 * a returned list must be released with FreeAndClear.
 */
#include "Blo.ConfigForm.h"
#include "RecordProbe.h"
#include "SuiteDatabase.h"
#include "URegistroClasses.h"
#include "uBLO.h"

#include "Field.h"
#include "MemTable.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace
{

// Passes itself to the base template, so the base can reach Prefix and CreateTables as statics of
// the concrete fixture.
class BusinessObject : public testsupport::SuiteDatabase<BusinessObject>
{
public:
    static constexpr const char *Prefix = "blo";
    // Static, so there is no fixture object here: the schemas go through the connection handed in,
    // not through `conn`.
    static void CreateTables(data::Connection &c)
    {
        RegistrarClassesDeRegistro();
        CreateProbeSchema(c);
        CreateConfigFormSchema(c);
    }

protected:
    void SetUp() override
    {
        SuiteDatabase::SetUp();
        // An empty config_form is what makes the first generated key 1, as the tests expect.
        // getid_fila holds the keys queued by a test; one left over would be taken by the next
        // test's insert.
        for (const char *t : {"probe", "grupos", "config_form", "getid_fila"})
            conn->Exec(QStringLiteral("TRUNCATE TABLE %1").arg(t));
        conn->Commit();
    }

    // The condition is pasted into the statement as SQL text. The default "1" is true for each
    // row, so Count() gives the size of the whole table.
    int Count(const QString &where = QStringLiteral("1")) const
    {
        return conn->Scalar("SELECT COUNT(*) FROM config_form WHERE " + where).toInt();
    }
};

// A stored layout row with the given texts.
TConfigFormDto *NewLayout(const QString &form, const QString &config)
{
    // The key stays unset so that Post has to fetch one. The caller owns the record.
    auto *r = new TConfigFormDto;
    r->Modulo()->SetValue("LRVT");
    r->IdOperador()->SetValue(3);
    r->Form()->SetValue(form);
    r->Objeto()->SetValue("gvLista");
    r->Config()->SetValue(config);
    return r;
}

} // namespace

// TProbeDto also has the fields Grupo and Rotulo, but neither is listed: a joined column is read
// only when the query itself adds it.
TEST_F(BusinessObject, DefaultSelectListsOnlyStoredColumns)
{
    TBLO<TProbeDto> blo(conn.get());
    EXPECT_EQ(blo.GetDefaultSelect(), QStringList({"SELECT", "  probe.id,", "  probe.nome,", "  probe.qtd,",
                                                   "  probe.total,", "  probe.valor,", "  probe.ativo,", "  probe.dia,",
                                                   "  probe.hora,", "  probe.momento,", "  probe.cor", "FROM probe"}));
    // This BLO adds a column from a joined table. It comes before the record's own columns, which
    // therefore start at index 2, and the join is the last entry, after FROM.
    TConfigFormBlo cfg(conn.get());
    const QStringList sql = cfg.GetDefaultSelect();
    EXPECT_EQ(sql.at(1), "  a.nomeExibicao AS operador,");
    EXPECT_EQ(sql.at(2), "  config_form.idConfigForm,");
    EXPECT_EQ(sql.last(), " LEFT JOIN acesso_operadores AS a ON (a.idOperador = config_form.idOperador)");
}

// Takes one row through its whole life: Insert, Ready after the first Post, changed, Ready again,
// marked for deletion, Excluded. The SQL text is compared at each step because it shows which
// columns were written and which key was used.
TEST_F(BusinessObject, InsertUpdateDeleteThroughGeneratedStatements)
{
    // Holds a quote, a backslash, line ends, a tab and accented letters. In the statement only the
    // first two change: O'Neil\x is sent as O''Neil\\x, and the rest goes through as it is.
    const QString config = QString::fromUtf8("[Grid]\r\nName=O'Neil\\x\r\n\tação\r\n");
    TBLO<TConfigFormDto> blo(conn.get());
    std::unique_ptr<TConfigFormDto> r(NewLayout("frmLista", config));
    blo.SetDto(r.get());
    ASSERT_EQ(r->State(), TState::Insert);
    TReturnBoolean ok = blo.Post();
    ASSERT_FALSE(ok.HasError) << ok.Mensage.toStdString();
    EXPECT_TRUE(ok.Value);
    EXPECT_EQ(blo.SQL(), "INSERT INTO config_form (`idConfigForm`, `modulo`, `idOperador`, `form`, `objeto`, `config`)"
                         " VALUES (1, 'LRVT', 3, 'frmLista', 'gvLista', '" +
                             QString(config).replace("\\", "\\\\").replace("'", "''") + "')\n");
    EXPECT_EQ(r->State(), TState::Ready);
    // Reading the value back shows that the server undoes the escaping exactly.
    EXPECT_EQ(conn->Scalar("SELECT config FROM config_form WHERE idConfigForm = 1").toString(), config);

    // Stored and unchanged: nothing runs.
    blo.SetSQL("antes");
    // SetSQL left a marker in the statement text. A generated statement would replace it, so
    // finding it intact means Post built none.
    ok = blo.Post();
    EXPECT_FALSE(ok.HasError);
    EXPECT_EQ(blo.SQL(), "antes");

    // A fresh record with no field set inserts its key alone.
    TConfigFormDto bare;
    // SetDto only borrows the record: this one lives on the stack and the previous one still
    // belongs to its unique_ptr.
    blo.SetDto(&bare);
    ASSERT_FALSE(blo.Post().HasError);
    EXPECT_EQ(blo.SQL(), "INSERT INTO config_form (`idConfigForm`) VALUES (2)\n");

    // Ends the transaction, so that the second session opened below can see row 1 and change it
    // without waiting for a lock.
    conn->Commit();

    // Another workstation changes a column after this one read the row; the
    // update writes only what this one changed, found by the key it read.
    TReturnObjLstDto<TConfigFormDto> found = blo.SelectBy("idConfigForm", 1);
    ASSERT_FALSE(found.HasError) << found.Mensage.toStdString();
    ASSERT_EQ(found.Value->Count(), 1);
    // The list owns this record, so the pointer is good only until found.FreeAndClear().
    TConfigFormDto *loaded = found.Value->First();
    EXPECT_EQ(loaded->State(), TState::Ready);
    auto other = db->Connect();
    other->Exec("UPDATE config_form SET objeto = 'gvOutra' WHERE idConfigForm = 1");
    other->Commit();
    // Set twice on purpose: only the last value, 'novo 2', may reach the UPDATE.
    loaded->Config()->SetValue("novo");
    loaded->Form()->SetIsNull();
    loaded->Config()->SetValue("novo 2");
    blo.SetDto(loaded);
    ok = blo.Post();
    ASSERT_FALSE(ok.HasError) << ok.Mensage.toStdString();
    // Columns follow the order of the record's fields, not of the calls: config was set first, yet
    // form is written first. objeto is missing because this record never changed it, which is why
    // 'gvOutra' survives.
    EXPECT_EQ(blo.SQL(), "UPDATE config_form\nSET\nform = NULL\n,`config` = 'novo 2'\nWHERE\n`idConfigForm` = 1\n");
    EXPECT_EQ(conn->Query("SELECT form, objeto, config FROM config_form WHERE idConfigForm = 1").Data.first(),
              QVariantList({QVariant(), "gvOutra", "novo 2"}));

    // Null already stored is not written again; set back to what was stored is no change.
    loaded->Config()->SetValue("outra");
    // The last Post made 'novo 2' the recorded value. Going to 'outra' and back leaves the field
    // equal to it, so it no longer counts as changed.
    loaded->Config()->SetValue("novo 2");
    ok = blo.Update();
    EXPECT_FALSE(ok.HasError);
    // Having nothing to update is not an error: HasError stays false, and Value false with a
    // message tells the caller that no update was made.
    EXPECT_FALSE(ok.Value);
    EXPECT_EQ(ok.Mensage, "config_form: Não existem campos para atualizar");

    // A key changed after reading: delete finds the row it was read as.
    loaded->IdConfigForm()->SetValue(999);
    // Only marks the record. The DELETE runs at the next Post, which then moves the state to
    // Excluded.
    loaded->SetForDeleting();
    ok = blo.Post();
    ASSERT_FALSE(ok.HasError) << ok.Mensage.toStdString();
    EXPECT_EQ(blo.SQL(), "DELETE FROM config_form\nWHERE\n`idConfigForm` = 1\n");
    EXPECT_EQ(loaded->State(), TState::Excluded);
    // The row left is the one inserted with key 2 alone.
    EXPECT_EQ(Count(), 1);
    blo.SetSQL("depois");
    EXPECT_FALSE(blo.Post().HasError);
    EXPECT_EQ(blo.SQL(), "depois") << "a deleted record stores nothing more";
    // Frees `loaded`, which the BLO still points to, so SetDto has to replace it before the next
    // Post.
    found.FreeAndClear();

    blo.SetDto(nullptr);
    // With no record held, Post answers with an error instead of following the null pointer.
    EXPECT_TRUE(blo.Post().HasError);
}

// An insert refused for a duplicate key waits, takes the next key and tries again, up to five
// attempts. QueueKeys decides which keys are handed out, so a collision can be staged without a
// second session.
TEST_F(BusinessObject, DuplicateKeysAreRetriedWithFreshKeys)
{
    TBLO<TConfigFormDto> blo(conn.get());
    std::unique_ptr<TConfigFormDto> first(NewLayout("a", "1"));
    blo.SetDto(first.get());
    ASSERT_FALSE(blo.Post().HasError);
    // The collisions below rely on key 1 being taken.
    ASSERT_EQ(first->IdConfigForm()->Value(), 1);

    // Two workstations got key 1 before either inserted; the second retries.
    QueueKeys(*conn, {1, 1, 5});
    std::unique_ptr<TConfigFormDto> second(NewLayout("b", "2"));
    blo.SetDto(second.get());
    QElapsedTimer timer;
    timer.start();
    TReturnBoolean ok = blo.Post();
    ASSERT_FALSE(ok.HasError) << ok.Mensage.toStdString();
    // Keys 1 and 1 are refused and 5 goes in, hence two pauses. Only a lower bound is checked,
    // with 50 ms of slack, since the statements add time of their own.
    EXPECT_GE(timer.elapsed(), 2 * blo::kInsertPauseMs - 50) << "two refusals, two pauses";
    EXPECT_EQ(second->IdConfigForm()->Value(), 5);
    EXPECT_EQ(conn->Scalar("SELECT form FROM config_form WHERE idConfigForm = 5").toString(), "b");

    // Five taken keys and then a free one. Each attempt uses up one, so the 9 must still be queued
    // at the end; a sixth attempt would have taken it and succeeded.
    QueueKeys(*conn, {1, 1, 1, 1, 1, 9});
    std::unique_ptr<TConfigFormDto> third(NewLayout("c", "3"));
    blo.SetDto(third.get());
    ok = blo.Post();
    EXPECT_TRUE(ok.HasError);
    EXPECT_EQ(ok.Mensage, "config_form: Tabela em Processamento, tente novamente");
    // A failed insert leaves the record in Insert, so the same object can be posted again, as is
    // done below.
    EXPECT_EQ(third->State(), TState::Insert);
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM getid_fila").toInt(), 1) << "five attempts in all";

    // Any other refusal is not retried.
    conn->Exec("TRUNCATE TABLE getid_fila");
    QueueKeys(*conn, {20, 21});
    // Too long for its column, so the server refuses the row for a reason other than its key. Key
    // 20 is used up and 21 stays in the queue.
    third->Modulo()->SetValue("LONGO DEMAIS");
    ok = blo.Post();
    EXPECT_TRUE(ok.HasError);
    EXPECT_TRUE(ok.Mensage.startsWith("config_form: Data too long")) << ok.Mensage.toStdString();
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM getid_fila").toInt(), 1);
    EXPECT_EQ(third->IdConfigForm()->Value(), 20) << "the fetched key stays";
}

// Three rows cover the cases: row 1 has a value in each column, row 2 has a text full of quoting
// characters, and row 3 has only its key, so its other columns test NULL.
TEST_F(BusinessObject, SelectsReadEveryKindAndQuoteEveryValue)
{
    conn->Exec("INSERT INTO grupos VALUES (1, 'Primeiro')");
    conn->Exec("INSERT INTO probe VALUES (1, 'O''Neil\\\\', 12, 9007199254740993, 2.5, 'S', '2023-04-03',"
               " '07:08:09', '2023-04-03 10:11:12', 2, 1)");
    conn->Exec("INSERT INTO probe (id, nome) VALUES (2, " + conn->Quote("x\\' OR 1=1 -- ") + ")");
    conn->Exec("INSERT INTO probe (id) VALUES (3)");

    TBLO<TProbeDto> blo(conn.get());
    QStringList sql = blo.GetDefaultSelect();
    // The default select ends with its last column line followed by FROM, so size() - 2 is the
    // place to append one more column before FROM.
    sql[sql.size() - 2] += ", grupos.grupo";
    sql << "LEFT JOIN grupos ON grupos.idGrupo = probe.idGrupo"
        << "ORDER BY probe.id";
    TReturnObjLstDto<TProbeDto> all = blo.GetList(sql);
    ASSERT_FALSE(all.HasError) << all.Mensage.toStdString();
    ASSERT_EQ(all.Value->Count(), 3);
    const TProbeDto *full = all.Value->Items(0);
    EXPECT_EQ(full->Nome->Value(), "O'Neil\\");
    EXPECT_EQ(full->Total->Value(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(full->Valor->GetValueToSQL(), "2.5");
    EXPECT_TRUE(full->Ativo->Value());
    EXPECT_EQ(full->Dia->Value(), QDate(2023, 4, 3));
    EXPECT_EQ(full->Hora->Value(), QTime(7, 8, 9));
    EXPECT_EQ(full->Momento->Value(), QDateTime(QDate(2023, 4, 3), QTime(10, 11, 12)));
    EXPECT_EQ(full->Cor->Value(), probe::TCor::Vermelho);
    EXPECT_EQ(full->Grupo->Value(), "Primeiro") << "a joined column is read when the query brings it";
    EXPECT_TRUE(full->Rotulo->IsNull());
    // The row with key 3, inserted with nothing but that key.
    const TProbeDto *bare = all.Value->Items(2);
    EXPECT_TRUE(bare->Nome->IsNull()) << "a NULL column leaves the field null";
    EXPECT_EQ(bare->Qtd->RecordedValue(), 0);
    EXPECT_TRUE(bare->Grupo->IsNull());
    all.FreeAndClear();

    // Values of every kind through the quoting routine; texts match exactly.
    const struct {
        const char *name;
        QVariant value;
        // Number of rows the filter must find. The third text would match all three rows if its
        // quote closed the SQL literal; taken as plain text it matches none.
        int expected;
    } filters[] = {
        {"nome", QVariant(QString::fromUtf8("O'Neil\\")), 1},
        {"nome", QVariant(QString::fromUtf8("x\\' OR 1=1 -- ")), 1},
        {"nome", QVariant(QString::fromUtf8("' OR 1=1 -- ")), 0},
        {"valor", QVariant(2.5), 1},
        {"valor", QVariant::fromValue(Currency::FromString("2.5")), 1},
        {"total", QVariant(qlonglong(Q_INT64_C(9007199254740993))), 1},
        {"id", QVariant(3), 1},
    };
    for (const auto &f : filters) {
        TReturnObjLstDto<TProbeDto> r = blo.SelectBy(f.name, f.value);
        EXPECT_FALSE(r.HasError) << f.name << " " << r.Mensage.toStdString();
        // The -1 stands for a null Value, so a refused filter shows up as a failed comparison
        // rather than a crash.
        EXPECT_EQ(r.Value ? r.Value->Count() : -1, f.expected) << f.name << " " << f.value.toString().toStdString();
        r.FreeAndClear();
    }

    // Never posted, it only carries filter values. Dates and booleans are accepted when they come
    // in as fields, while the same types given as plain variants are refused further down.
    TProbeDto filtro;
    filtro.Dia->SetValue(QDate(2023, 4, 3));
    filtro.Ativo->SetValue(true);
    filtro.Qtd->SetValue(12);
    TReturnObjLstDto<TProbeDto> byFields =
        blo.SelectBy(QList<const TBaseField *>{filtro.Dia, filtro.Ativo, filtro.Qtd});
    ASSERT_FALSE(byFields.HasError) << byFields.Mensage.toStdString();
    EXPECT_EQ(byFields.Value->Count(), 1);
    byFields.FreeAndClear();

    // The calls run while this array is being built. In the last case the filter on id is valid,
    // yet the one on ativo makes the whole call fail.
    const struct {
        TReturnObjLstDto<TProbeDto> result;
        const char *message;
    } refused[] = {
        {blo.SelectBy("  ", 1), "Informe o nome do campo."},
        {blo.SelectBy("id", QVariant()), "Informe o valor do filtro."},
        {blo.SelectBy(QList<const TBaseField *>{}), "Informe no mínimo um filtro."},
        {blo.SelectBy(QList<TBLO<TProbeDto>::TFiltro>{}), "Informe no mínimo um filtro."},
        {blo.SelectBy("dia", QVariant(QDate(2023, 4, 3))),
         "O filtro do campo dia tem um valor de tipo não suportado (QDate)."},
        {blo.SelectBy(QList<TBLO<TProbeDto>::TFiltro>{{"id", 1}, {"ativo", true}}),
         "O filtro do campo ativo tem um valor de tipo não suportado (bool)."},
    };
    for (const auto &r : refused) {
        EXPECT_TRUE(r.result.HasError);
        // A refused filter makes no list, so there is nothing to release here.
        EXPECT_EQ(r.result.Value, nullptr);
        EXPECT_EQ(r.result.Mensage, QString::fromUtf8(r.message));
    }

    // A failed read names the table (when a record is held) and the field.
    TProbeDto held;
    blo.SetDto(&held);
    // id and nome can be filled; qtd is the first field of the record with no column in the
    // result, so it is the one named.
    TReturnObjLstDto<TProbeDto> broken = blo.GetList({"SELECT id, nome FROM probe ORDER BY id"});
    EXPECT_TRUE(broken.HasError);
    EXPECT_EQ(broken.Mensage, "probe.qtd: Campo 'qtd' não encontrado");
    broken.FreeAndClear();
    broken = blo.GetList({"SELECT * FROM nao_existe"});
    EXPECT_TRUE(broken.Mensage.startsWith("probe: ")) << broken.Mensage.toStdString();
    broken.FreeAndClear();
}

namespace
{
// Rows 1..n of `probe`, named after their keys, with qtd = 10 * key.
void InsertProbes(data::Connection &c, int n)
{
    // The key is also the day of January, so n must stay at 31 or below. Key 3 gives 'n3', 30 and
    // 2024-01-03.
    for (int id = 1; id <= n; ++id)
        c.Exec(QStringLiteral("INSERT INTO probe (id, nome, qtd, dia) VALUES (%1, 'n%1', %2, '2024-01-%1')")
                   .arg(id)
                   .arg(id * 10));
    // Committed so that rows are visible to tests that read through a connection of their own.
    c.Commit();
}

// The order by key fixes the positions the tests use: Items(2) is the record with key 3.
QStringList ProbeSelect(TBLO<TProbeDto> &blo)
{
    return blo.GetDefaultSelect() << "ORDER BY probe.id";
}
} // namespace

TEST_F(BusinessObject, AValueThatDoesNotFitItsFieldFailsTheReadAtItsRow)
{
    // The fourth row is good and comes after the bad one, so a count of 2 shows that reading
    // stopped at row 3 instead of skipping it.
    InsertProbes(*conn, 4);
    TBLO<TProbeDto> blo(conn.get());
    TProbeDto held;
    blo.SetDto(&held);
    // Row 3 brings a value its field cannot take; the columns around it are fine.
    const struct {
        const char *column;
        // SQL text, not a value: the inner quotes of 'abc' belong to the statement. 3000000000 is
        // a valid number for the server but lies above 2147483647, the largest 32-bit integer.
        const char *expression;
        const char *message;
    } cases[] = {
        {"qtd", "'abc'", "probe.qtd: Não foi possível converter o valor \"abc\" (QString) para inteiro."},
        {"qtd", "3000000000", "probe.qtd: Não foi possível converter o valor \"3000000000\" (qlonglong) para inteiro."},
        {"cor", "'x'", "probe.cor: ENUMERATOR: O valor informado não é um inteiro"},
        {"dia", "'03/04/2023'", "probe.dia: Não foi possível converter o valor \"03/04/2023\" (QString) para data."},
        {"valor", "'abc'", "probe.valor: Não foi possível converter o valor \"abc\" (QString) para moeda."},
        {"valor", "CAST(-1234567890123456.5 AS DECIMAL(20,1))",
         "probe.valor: Não foi possível converter o valor \"-1234567890123456.5000\" (QString) para moeda."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        QStringList sql = ProbeSelect(blo);
        const QString column = QStringLiteral("  probe.") + c.column;
        // Column lines end in a comma except the last one, so both "  probe.cor" and "
        // probe.qtd," have to be found. If neither form is there, the result is -1 and the next
        // check stops the test.
        const qsizetype at = sql.indexOf(column) >= 0 ? sql.indexOf(column) : sql.indexOf(column + ",");
        ASSERT_GE(at, 0);
        // Only the name inside the line is replaced, so a trailing comma survives, and the alias
        // lets the field still find its column: "  probe.qtd," becomes "  CASE WHEN probe.id = 3
        // THEN 'abc' ELSE probe.qtd END AS qtd,".
        sql[at].replace(QStringLiteral("probe.") + c.column,
                        QStringLiteral("CASE WHEN probe.id = 3 THEN %1 ELSE probe.%2 END AS %2")
                            .arg(QString::fromUtf8(c.expression), c.column));
        TReturnObjLstDto<TProbeDto> r = blo.GetList(sql);
        EXPECT_TRUE(r.HasError);
        EXPECT_EQ(r.Mensage, QString::fromUtf8(c.message));
        // The rows before it stay, whole and stored; nothing of row 3 on.
        ASSERT_NE(r.Value, nullptr);
        ASSERT_EQ(r.Value->Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TProbeDto *p = r.Value->Items(i);
            EXPECT_EQ(p->Id->Value(), i + 1);
            EXPECT_EQ(p->Nome->Value(), QStringLiteral("n%1").arg(i + 1));
            EXPECT_EQ(p->Dia->RecordedValue(), QDate(2024, 1, i + 1));
            EXPECT_EQ(p->State(), TState::Ready);
        }
        // Unlike a refused filter, a read that fails halfway still returns a list, and it must be
        // released.
        r.FreeAndClear();
    }
}

TEST_F(BusinessObject, ARecordReadIsMadeOnceWhenFirstAskedFor)
{
    InsertProbes(*conn, 5);
    TBLO<TProbeDto> blo(conn.get());
    TReturnObjLstDto<TProbeDto> r = blo.GetList(ProbeSelect(blo));
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    TObjLstDto<TProbeDto> &list = *r.Value;
    ASSERT_EQ(list.Count(), 5);

    // Made on first access, marked stored, and the same object from then on.
    TProbeDto *third = list.Items(2);
    EXPECT_EQ(third->State(), TState::Ready);
    EXPECT_EQ(third->Qtd->Value(), 30);
    // The old and recorded values come from the row as well, so a record made late does not look
    // changed.
    EXPECT_EQ(third->Qtd->OldValue(), 30);
    EXPECT_EQ(third->Nome->RecordedValue(), "n3");
    EXPECT_FALSE(third->Dia->IsNull());
    EXPECT_TRUE(third->Total->IsNull()) << "a NULL column leaves the field null";
    EXPECT_EQ(list.Items(2), third);
    EXPECT_EQ(list.IndexOf(third), 2);
    QList<TProbeDto *> walked;
    for (TProbeDto *p : list)
        walked << p;
    // Walking the list makes the records still missing but must reuse the one already handed out.
    EXPECT_EQ(walked.at(2), third);
    EXPECT_EQ(list.First(), walked.first());
    EXPECT_EQ(list.Find("Nome", "n5"), walked.last());

    // Records never asked for leave, move and stay as records always did.
    TBLO<TProbeDto> other(conn.get());
    TReturnObjLstDto<TProbeDto> fresh = other.GetList(ProbeSelect(other));
    TObjLstDto<TProbeDto> &untouched = *fresh.Value;
    untouched.Delete(1);
    untouched.Sort("Qtd", TOrdem::Decrecente);
    // Index 1 was key 2. The remaining qtd values in falling order are 50, 40, 30 and 10, which
    // gives keys 5, 4, 3 and 1.
    EXPECT_EQ(Ids(untouched), QList<int>({5, 4, 3, 1}));
    // Extract takes the record out without freeing it, so the caller has to delete it.
    TProbeDto *taken = untouched.Extract(untouched.Items(3));
    EXPECT_EQ(taken->Id->Value(), 1);
    EXPECT_EQ(untouched.Count(), 3);
    delete taken;
    untouched.Clear();
    EXPECT_EQ(untouched.Count(), 0);
    fresh.FreeAndClear();

    // A list that does not own its records hands each one over as it is made.
    blo.SetObjectsOwnInList(false);
    TReturnObjLstDto<TProbeDto> loose = blo.GetList(ProbeSelect(blo));
    // As the list does not own this record, the unique_ptr must free it, and the record must
    // outlive the list.
    std::unique_ptr<TProbeDto> kept(loose.Value->Items(4));
    loose.Value->Delete(0); // never made: nothing to hand over
    loose.FreeAndClear();
    EXPECT_EQ(kept->Nome->Value(), "n5");
    kept->Nome->SetValue("depois"); // tells the freed list nothing
    r.FreeAndClear();
}

TEST_F(BusinessObject, RowsOfAMirroredReadBindTheirRecordsWhenMade)
{
    InsertProbes(*conn, 4);
    TBLO<TProbeDto> blo(conn.get());
    // Has to be set before GetList. The list then also fills a MemTable with one row per record,
    // and the `_index` column ties the two together.
    blo.SetCreateDataSet(true);
    TReturnObjLstDto<TProbeDto> r = blo.GetList(ProbeSelect(blo));
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    TObjLstDto<TProbeDto> &list = *r.Value;
    data::MemTable &t = *list.FDMenTable();
    ASSERT_EQ(t.RecordCount(), 4);
    // No record has been asked for yet, so these values come from the read itself and not from
    // record objects.
    t.Last();
    EXPECT_EQ(t.FieldByName("_index")->AsLargeInt(), 4);
    EXPECT_EQ(t.FieldByName("nome")->AsString(), "n4");
    EXPECT_EQ(t.FieldByName("dia")->AsDate(), QDate(2024, 1, 4));
    EXPECT_EQ(t.FieldByName("cor_calc")->AsString(), "Azul");

    // A record made now carries its row's key and tells its row of changes.
    TProbeDto *third = list.Items(2);
    // The `_index` keys start at 1, so the record at position 2 carries 3.
    EXPECT_EQ(third->Nome->RegId(), 3);
    EXPECT_EQ(third->State(), TState::Ready);
    third->Nome->SetValue("três");
    // Last() left the cursor on row 4; it has to move to the changed record's row before the value
    // is read.
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(3))));
    EXPECT_EQ(t.FieldByName("nome")->AsString(), "três");

    // The grid edits and deletes rows whose records were never asked for.
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(4))));
    t.Edit();
    t.FieldByName("qtd")->SetAsInteger(99);
    t.Post();
    EXPECT_EQ(list.Items(3)->Qtd->Value(), 99);
    // The recorded value keeps the 40 that was read. The difference from 99 is what puts the
    // record in Update.
    EXPECT_EQ(list.Items(3)->Qtd->RecordedValue(), 40);
    EXPECT_EQ(list.Items(3)->State(), TState::Update);
    ASSERT_TRUE(t.Locate("_index", QVariant(qlonglong(2))));
    // Deleting the current row of the table takes its record out of the list too.
    t.Delete();
    EXPECT_EQ(Ids(list), QList<int>({1, 3, 4}));

    // The list deletes a record never asked for: its row goes; keys go on.
    TBLO<TProbeDto> other(conn.get());
    other.SetCreateDataSet(true);
    TReturnObjLstDto<TProbeDto> fresh = other.GetList(ProbeSelect(other));
    data::MemTable &ft = *fresh.Value->FDMenTable();
    fresh.Value->Delete(0);
    EXPECT_EQ(ft.RecordCount(), 3);
    EXPECT_FALSE(ft.Locate("_index", QVariant(qlonglong(1))));
    fresh.Value->Add(new TProbeDto);
    ft.Last();
    // Only three rows were left, but the new one gets 5 and not 4: the numbering goes on from the
    // highest key given, so a key is not used twice.
    EXPECT_EQ(ft.FieldByName("_index")->AsLargeInt(), 5);
    ft.First();
    // GetObject follows the table's cursor. With row 1 deleted, First() stands on the row with key
    // 2.
    EXPECT_EQ(fresh.Value->GetObject()->Id->Value(), 2);
    fresh.FreeAndClear();
    r.FreeAndClear();
}

TEST_F(BusinessObject, RecordsReadAreMadeAfterTheSessionDied)
{
    InsertProbes(*conn, 3);
    // A separate connection, because its session is killed below and `conn` must stay usable.
    auto own = db->Connect();
    TBLO<TProbeDto> blo(own.get());
    TReturnObjLstDto<TProbeDto> r = blo.GetList(ProbeSelect(blo));
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    testsupport::KillSession(own->ThreadId());
    // What was read is kept whole: making the records asks nothing of the server.
    EXPECT_EQ(Ids(*r.Value), QList<int>({1, 2, 3}));
    EXPECT_EQ(r.Value->Items(2)->Nome->Value(), "n3");
    r.FreeAndClear();
}
