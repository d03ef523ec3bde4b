#include "MemTable.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "FieldLink.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace data;

namespace
{

// The shape of an object list's table: hidden key, an enum's text and code.
std::unique_ptr<MemTable> Table()
{
    auto t = std::make_unique<MemTable>();
    t->setObjectName("fdmTPessoa");
    FieldDef index{"_index", FieldType::LargeInt};
    index.Visible = false;
    t->AddField(index);
    FieldDef nome{"nome", FieldType::String, 10};
    nome.DisplayLabel = "Nome";
    t->AddField(nome);
    FieldDef tipoCalc{"tipo_calc", FieldType::String, 20, FieldKind::InternalCalc};
    tipoCalc.DisplayLabel = "Tipo";
    t->AddField(tipoCalc);
    FieldDef tipo{"tipo", FieldType::Integer};
    tipo.Visible = false;
    t->AddField(tipo);
    FieldDef valor{"valor", FieldType::Currency};
    valor.DisplayFormat = "0.00";
    t->AddField(valor);
    t->AddField({"dt", FieldType::Date});
    t->CreateDataSet();
    return t;
}

void AddRow(MemTable &t, qint64 idx, const QString &nome, int tipo, const QString &valor)
{
    t.Append();
    t.FieldByName("_index")->SetAsLargeInt(idx);
    t.FieldByName("nome")->SetAsString(nome);
    t.FieldByName("tipo")->SetAsInteger(tipo);
    t.FieldByName("tipo_calc")->SetAsString(tipo == 1 ? "Física" : "Jurídica");
    t.FieldByName("valor")->SetAsString(valor);
    t.Post();
}

TEST(MemTable, KeepsRowsWithTheDatasetInterface)
{
    auto t = Table();
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(t->IsEmpty());
    AddRow(*t, 1, "Ana", 1, "10,5");
    AddRow(*t, 2, "bruno", 2, "2");
    AddRow(*t, 3, "Carla", 1, "1.234,5");
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->FieldByName("valor")->DisplayText(), "1234,50");
    EXPECT_EQ(t->FieldByName("tipo_calc")->Kind(), FieldKind::InternalCalc);
    EXPECT_EQ(t->FieldByName("tipo_calc")->AsString(), "Física");

    ASSERT_TRUE(t->Locate("_index", "2"));
    t->Edit();
    t->FieldByName("dt")->SetAsString("");
    EXPECT_TRUE(t->FieldByName("dt")->IsNull());
    t->FieldByName("nome")->SetAsString("Bruno");
    t->Post();
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Bruno");
    EXPECT_THROW(t->FieldByName("nome")->SetAsString("x"), DataError) << "not in edit";

    // A text longer than the field is refused, not cut.
    t->Edit();
    EXPECT_THROW(t->FieldByName("nome")->SetAsString("nome longo demais"), DataError);
    t->Cancel();

    t->Refresh(); // rows kept in memory stay
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Bruno");

    t->SetIndexFieldNames("valor:D");
    t->First();
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Carla");
    t->Delete();
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Ana");
    t->EmptyDataSet();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Active());
}

// Texts of every kind stored beside other values in one row, and read back
// as they were set; a text no UTF-8 holds reads back as the canonical text
// stores it.
TEST(MemTable, TextsOfARowKeepTheirValues)
{
    auto t = Table();
    const QString solto = QStringLiteral("a") + QChar(0xD800);
    const QString casos[] = {QStringLiteral("ação 😀"), QString(), QStringLiteral(""), QStringLiteral("x"), solto};
    qint64 idx = 0;
    for (const QString &nome : casos)
        AddRow(*t, ++idx, nome, 2, QStringLiteral("1,5"));
    idx = 0;
    for (const QString &nome : casos) {
        ASSERT_TRUE(t->Locate("_index", QString::number(++idx)));
        EXPECT_EQ(t->FieldByName("nome")->AsString(), QString::fromUtf8(nome.toUtf8())) << idx;
        EXPECT_EQ(t->FieldByName("tipo_calc")->AsString(), "Jurídica");
        EXPECT_EQ(t->FieldByName("valor")->DisplayText(), "1,50");
    }
    EXPECT_TRUE(t->Locate("nome", QStringLiteral("ação 😀")));
    EXPECT_EQ(t->FieldByName("_index")->AsInteger(), 1);
}

TEST(MemTable, HandlersSeeEveryWriteAndCanRefuseIt)
{
    auto t = Table();
    AddRow(*t, 1, "Ana", 1, "1");
    std::vector<UpdateKind> seen;
    t->OnUpdateRecord = [&](DataSet &ds, UpdateKind k, UpdateAction &) {
        seen.push_back(k);
        if (k == UpdateKind::Modify) {
            EXPECT_NE(ds.FieldByName("nome")->OldValue(), ds.FieldByName("nome")->Value());
        }
    };
    t->BeforeDelete = [](DataSet &ds) {
        if (ds.FieldByName("nome")->AsString() == "Fixo")
            Abort();
    };
    t->Edit();
    t->FieldByName("nome")->SetAsString("Fixo");
    t->Post();
    EXPECT_THROW(t->Delete(), AbortError);
    EXPECT_EQ(t->RecordCount(), 1);
    AddRow(*t, 2, "Bia", 2, "2");
    EXPECT_EQ(seen, (std::vector<UpdateKind>{UpdateKind::Modify, UpdateKind::Insert}));

    // An insert cancelled by BeforePost leaves the table as it was.
    t->BeforePost = [](DataSet &) { Abort(); };
    t->Append();
    EXPECT_THROW(t->Post(), AbortError);
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST(DataSource, GridModelAndFieldLinksFollowTheDataset)
{
    auto t = Table();
    AddRow(*t, 1, "Ana", 1, "1");
    AddRow(*t, 2, "Bia", 2, "2");
    DataSource ds(t.get());
    DatasetModel model(&ds);
    // Checks every signal and answer of the model while the test drives it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 4); // hidden fields are not columns
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Tipo");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Bia");
    model.SetCellData([](DataSet &d, int, int, int role) -> QVariant {
        if (role == Qt::UserRole + 50 && d.FieldByName("tipo")->AsInteger() == 2)
            return "destaque";
        return {};
    });
    EXPECT_EQ(model.data(model.index(1, 0), Qt::UserRole + 50).toString(), "destaque");
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::UserRole + 50).isValid());

    // An edit control bound to "nome".
    QString shown;
    QString typed;
    bool editable = false;
    FieldLink link;
    link.ShowValue = [&](const QVariant &v) { shown = v.toString(); };
    link.ReadValue = [&] { return QVariant(typed); };
    link.SetEditable = [&](bool e) { editable = e; };
    link.SetDataSource(&ds);
    link.SetFieldName("nome");
    EXPECT_EQ(shown, "Bia"); // the last appended row is current
    EXPECT_TRUE(editable);
    t->First();
    EXPECT_EQ(shown, "Ana");

    // The operator types: the dataset goes into edit, the value is written back at post.
    typed = "Alice";
    ASSERT_TRUE(link.Edit());
    EXPECT_EQ(t->State(), DataSetState::Edit);
    t->Post();
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Alice");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Alice");

    // A grid edit moves to the row and edits it; leaving the row posts it.
    ASSERT_TRUE(model.setData(model.index(1, 0), "Beatriz"));
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(shown, "Beatriz");
    t->First();
    EXPECT_EQ(t->State(), DataSetState::Browse);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Beatriz");
    // An edit begun by a control (a record form's) is held: no move posts it.
    typed = "Ana Maria";
    ASSERT_TRUE(link.Edit());
    EXPECT_THROW(t->Next(), EditingDataSetError);
    EXPECT_EQ(t->RecNo(), 1);
    // A grid cell typed into it leaves it held.
    ASSERT_TRUE(model.setData(model.index(0, 1), 3));
    EXPECT_THROW(t->Next(), EditingDataSetError);
    t->Cancel();

    // An append shows one more row in the grid until cancelled.
    t->Append();
    EXPECT_EQ(model.rowCount(), 3);
    t->Cancel();
    EXPECT_EQ(model.rowCount(), 2);

    t->Close();
    EXPECT_FALSE(editable);
    EXPECT_EQ(model.rowCount(), 0);
}

// Who began the edit and who asks for the move: a move asked for by the
// window whose controls (an edit bound to a field, a grid's cell) began the
// edit posts it and goes, as a grid leaving its row does; one asked for by
// another window, or by code for an edit held by a control, is refused and
// leaves the record in edit where it was. Code's own Edit is held against all.
TEST(DataSource, AMoveOfTheWindowThatBeganTheEditPostsIt)
{
    auto t = Table();
    AddRow(*t, 1, "Ana", 1, "1");
    AddRow(*t, 2, "Bia", 2, "2");
    DataSource ds(t.get());
    QObject janelaA, janelaB;
    DatasetModel model(&ds);
    model.Window = [&janelaA] { return &janelaA; };
    QString typed;
    FieldLink link;
    link.ReadValue = [&] { return QVariant(typed); };
    link.Window = [&janelaA] { return &janelaA; };
    link.SetDataSource(&ds);
    link.SetFieldName("nome");

    enum Inicio { Codigo, Controle, Celula };
    const struct {
        const char *caso;
        Inicio inicio;
        const QObject *movidoPor;
        bool posta;
    } casos[] = {
        {"code's edit, moved by code", Codigo, nullptr, false},
        {"code's edit, moved by a window", Codigo, &janelaA, false},
        {"a control's edit, moved by its window", Controle, &janelaA, true},
        {"a control's edit, moved by another window", Controle, &janelaB, false},
        {"a control's edit, moved by code", Controle, nullptr, false},
        {"a cell's edit, moved by its window", Celula, &janelaA, true},
        {"a cell's edit, moved by another window", Celula, &janelaB, false},
        {"a cell's edit, moved by code", Celula, nullptr, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        t->First();
        typed = "Xavier";
        switch (c.inicio) {
        case Codigo:
            t->Edit();
            t->FieldByName("nome")->SetAsString(typed);
            break;
        case Controle:
            ASSERT_TRUE(link.Edit());
            break;
        case Celula:
            ASSERT_TRUE(model.setData(model.index(0, 0), typed));
            break;
        }
        if (c.posta) {
            const ActingFor janela(c.movidoPor);
            t->Next();
            EXPECT_EQ(t->State(), DataSetState::Browse);
            EXPECT_EQ(t->RecNo(), 2);
            t->First();
            EXPECT_EQ(t->FieldByName("nome")->AsString(), "Xavier");
            t->Edit();
            t->FieldByName("nome")->SetAsString("Ana");
            t->Post();
        } else {
            {
                const ActingFor janela(c.movidoPor);
                EXPECT_THROW(t->Next(), EditingDataSetError);
            }
            EXPECT_EQ(t->State(), DataSetState::Edit);
            EXPECT_EQ(t->RecNo(), 1);
            t->Cancel();
            EXPECT_EQ(t->FieldByName("nome")->AsString(), "Ana");
        }
    }
    // The window's control typing into the record its cell began: still that window's.
    ASSERT_TRUE(model.setData(model.index(0, 0), "Alice"));
    typed = "Alícia";
    ASSERT_TRUE(link.Edit());
    {
        const ActingFor janela(&janelaB);
        EXPECT_THROW(t->Next(), EditingDataSetError);
    }
    {
        const ActingFor janela(&janelaA);
        t->Next();
    }
    t->First();
    EXPECT_EQ(t->FieldByName("nome")->AsString(), "Alícia");
}

} // namespace
