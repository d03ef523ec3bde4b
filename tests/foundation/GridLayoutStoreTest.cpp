/*
 * Checks that a grid's column order, widths, hidden columns and sort mark are stored as text in
 * config_form and restored from there. A row belongs to one module, operator, form and grid name.
 * The tests arrange one Grid, save it, and load it into another of the same shape, counting SQL
 * statements on `conn` to detect needless writes. Damaged rows are planted by hand to see what the
 * view falls back to and how often the error is reported.
 */
#include "Blo.ConfigForm.h"
#include "RecordProbe.h"
#include "URegistroClasses.h"

#include "GridLayout.h"
#include "SuiteDatabase.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

// A list form's grid: four named columns.
struct Grid {
    // Declared before the view, so the view that points at it is destroyed first.
    QStandardItemModel model{2, 4};
    QTableView view;
    Grid()
    {
        const char *names[] = {"id", "nome", "cidade", "valor"};
        for (int i = 0; i < 4; ++i) {
            auto *item = new QStandardItem(QString::fromLatin1(names[i]).toUpper());
            // The caption is upper case and the name kept under this role is lower case. Seen()
            // reads the role, so the checks do not depend on caption text.
            item->setData(QString::fromLatin1(names[i]), ui::kColumnNameRole);
            model.setHorizontalHeaderItem(i, item);
        }
        view.setObjectName("gvPessoas");
        view.setModel(&model);
        view.setSortingEnabled(true);
        view.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        for (int i = 0; i < 4; ++i)
            view.horizontalHeader()->resizeSection(i, 80);
    }
    // Column names in the order the operator sees them, hidden ones marked.
    QStringList Seen() const
    {
        QStringList out;
        const QHeaderView *h = view.horizontalHeader();
        for (int v = 0; v < 4; ++v) {
            // `v` is a position on screen and `l` the column's index in the model. They differ
            // once a section has been moved, and both the name and the hidden flag are looked up
            // by model index.
            const int l = h->logicalIndex(v);
            out << model.headerData(l, Qt::Horizontal, ui::kColumnNameRole).toString() +
                       (h->isSectionHidden(l) ? "-" : "");
        }
        return out;
    }
    // Puts the grid in the state the tests recognise: id, nome, cidade, valor becomes cidade, id,
    // nome, valor-, with nome 212 wide and sorted descending. Apart from moveSection, which takes
    // screen positions, these calls take model indexes, so 1 still means nome after the move.
    void Arrange()
    {
        QHeaderView *h = view.horizontalHeader();
        h->moveSection(h->visualIndex(2), 0); // cidade first
        h->resizeSection(1, 212);
        h->hideSection(3);
        h->setSortIndicator(1, Qt::DescendingOrder);
    }
};

class GridLayoutStore : public testsupport::SuiteDatabase<GridLayoutStore>
{
public:
    static constexpr const char *Prefix = "grd";
    static void CreateTables(data::Connection &c)
    {
        RegistrarClassesDeRegistro();
        CreateConfigFormSchema(c);
    }

protected:
    void SetUp() override
    {
        // The base class goes first because the statements below need its connection. Emptying the
        // tables keeps rows of one test from reaching the next.
        SuiteDatabase::SetUp();
        conn->Exec("TRUNCATE TABLE config_form");
        conn->Exec("TRUNCATE TABLE getid_fila");
    }
    // Reads the server's count of UPDATE statements run in this session, so it sees only what goes
    // through `conn`. The count keeps growing, hence the tests compare it with an earlier reading
    // instead of a fixed number.
    qlonglong Updates() const
    {
        return conn->Query("SHOW SESSION STATUS LIKE 'Com_update'").Data.first().at(1).toLongLong();
    }
    qlonglong Inserts() const
    {
        return conn->Query("SHOW SESSION STATUS LIKE 'Com_insert'").Data.first().at(1).toLongLong();
    }
};

} // namespace

TEST_F(GridLayoutStore, LayoutIsSavedPerOperatorAndFormAndRestored)
{
    Grid saved;
    TReturnBoolean r = CarregarLayoutGrid(7, "frmPessoas", &saved.view, conn.get());
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    // Having no stored row is a normal first use: success, with the grid left alone.
    EXPECT_TRUE(r.Value);
    EXPECT_EQ(saved.Seen(), QStringList({"id", "nome", "cidade", "valor"})) << "no stored row: unchanged";

    saved.Arrange();
    const qlonglong inserts = Inserts();
    r = SalvarLayoutGrid(7, "frmPessoas", &saved.view, conn.get());
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    EXPECT_EQ(Inserts(), inserts + 1);
    const data::Rows row =
        conn->Query("SELECT idConfigForm, modulo, idOperador, form, objeto, config FROM config_form");
    ASSERT_EQ(row.Data.size(), 1);
    // Skips the generated id in column 0 and compares the four columns that identify a layout.
    EXPECT_EQ(row.Data[0].mid(1, 4), QVariantList({"LRVT", 7, "frmPessoas", "gvPessoas"}));
    const QString config = row.Data[0][5].toString();
    EXPECT_TRUE(config.startsWith("[Grid]\r\n")) << config.toStdString();
    EXPECT_TRUE(config.endsWith("\r\n"));

    // Saving again without a change runs no statement.
    const qlonglong updates = Updates();
    r = SalvarLayoutGrid(7, "frmPessoas", &saved.view, conn.get());
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    EXPECT_EQ(Updates(), updates);
    EXPECT_EQ(Inserts(), inserts + 1);

    // Another grid of the same kind gets the layout back.
    Grid fresh;
    r = CarregarLayoutGrid(7, "frmPessoas", &fresh.view, conn.get());
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    EXPECT_EQ(fresh.Seen(), QStringList({"cidade", "id", "nome", "valor-"}));
    EXPECT_EQ(fresh.view.horizontalHeader()->sectionSize(1), 212);
    EXPECT_EQ(fresh.view.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(fresh.view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A moved column updates only the layout of the same row.
    fresh.view.horizontalHeader()->moveSection(0, 3);
    r = SalvarLayoutGrid(7, "frmPessoas", &fresh.view, conn.get());
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    EXPECT_EQ(Updates(), updates + 1);
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM config_form").toInt(), 1);
    EXPECT_NE(conn->Scalar("SELECT config FROM config_form").toString(), config);

    // Other operators, forms and modules neither see nor touch it; operator 0 is one.
    conn->Exec("INSERT INTO config_form (modulo, idOperador, form, objeto, config)"
               " VALUES ('OUTRO', 8, 'frmPessoas', 'gvPessoas', 'lixo')");
    for (const auto &[op, form] : {std::pair{8, "frmPessoas"}, std::pair{7, "frmOutro"}, std::pair{0, "frmPessoas"}}) {
        Grid other;
        r = CarregarLayoutGrid(op, form, &other.view, conn.get());
        ASSERT_FALSE(r.HasError) << op << form << r.Mensage.toStdString();
        EXPECT_EQ(other.Seen(), QStringList({"id", "nome", "cidade", "valor"})) << op << form;
    }
    Grid zero;
    zero.view.horizontalHeader()->hideSection(0);
    ASSERT_FALSE(SalvarLayoutGrid(0, "frmPessoas", &zero.view, conn.get()).HasError);
    // Three rows: operator 7, the row of the other module, and operator 0, which is a valid
    // operator and not "none".
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM config_form").toInt(), 3);
    EXPECT_EQ(conn->Scalar("SELECT config FROM config_form WHERE modulo = 'OUTRO'").toString(), "lixo");
}

TEST_F(GridLayoutStore, BadArgumentsAndUnreadableLayoutsAreReported)
{
    Grid g;
    // Operators below zero, a form name of blanks and a null view are refused. Loading and saving
    // must give the same message, and neither may leave a row behind.
    const struct {
        int op;
        const char *form;
        QTableView *view;
        const char *message;
    } cases[] = {
        {-1, "frmPessoas", &g.view, "Informe o operador do sistema"},
        {1, "   ", &g.view, "Informe o nome do Form"},
        {1, "frmPessoas", nullptr, "Informe a grid"},
    };
    for (const auto &c : cases) {
        for (const TReturnBoolean &r : {CarregarLayoutGrid(c.op, c.form, c.view, conn.get()),
                                        SalvarLayoutGrid(c.op, c.form, c.view, conn.get())}) {
            EXPECT_TRUE(r.HasError);
            EXPECT_EQ(r.Mensage, QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM config_form").toInt(), 0);

    // A stored layout that cannot be read leaves the view as it was, and says so.
    g.Arrange();
    const QStringList before = g.Seen();
    // The text starts like a real layout but declares 2 columns for a grid of 4. The doubled
    // backslashes reach MySQL as \r\n inside the literal, which it stores as real line breaks.
    conn->Exec("INSERT INTO config_form (modulo, idOperador, form, objeto, config)"
               " VALUES ('LRVT', 1, 'frmPessoas', 'gvPessoas', '[Grid]\\r\\nVersion=1\\r\\nColumns=2\\r\\n')");
    TReturnBoolean r = CarregarLayoutGrid(1, "frmPessoas", &g.view, conn.get());
    EXPECT_TRUE(r.HasError);
    EXPECT_TRUE(r.Mensage.startsWith("O layout salvo da grade gvPessoas não pôde ser restaurado:"))
        << r.Mensage.toStdString();
    EXPECT_EQ(g.Seen(), before);
    EXPECT_EQ(g.view.horizontalHeader()->sectionSize(1), 212);
    // Reported once per view: the list form loads its layout at every paint.
    for (int i = 0; i < 3; ++i) {
        // The damaged row is still there. These calls succeed because this view has already
        // reported it, and its arrangement is still untouched.
        r = CarregarLayoutGrid(1, "frmPessoas", &g.view, conn.get());
        EXPECT_FALSE(r.HasError) << r.Mensage.toStdString();
        EXPECT_EQ(g.Seen(), before);
    }
    Grid outra; // another view meets it afresh
    EXPECT_TRUE(CarregarLayoutGrid(1, "frmPessoas", &outra.view, conn.get()).HasError);

    // A failing select is the routines' failure.
    conn->Exec("DROP TABLE acesso_operadores");
    r = SalvarLayoutGrid(1, "frmPessoas", &g.view, conn.get());
    EXPECT_TRUE(r.HasError);
    EXPECT_TRUE(r.Mensage.contains("acesso_operadores")) << r.Mensage.toStdString();
    // Puts the table back for later tests on the same database. The checks above are EXPECT, not
    // ASSERT, so a failure there does not skip this line.
    conn->Exec("CREATE TABLE acesso_operadores (idOperador INT UNSIGNED PRIMARY KEY, nomeExibicao VARCHAR(60))");
}

// With a TLayoutGridEstado, a damaged row sends the grid back to the layout it had at its first
// load. Without one, as in the previous test, the view keeps whatever it was showing.
TEST_F(GridLayoutStore, BaseFormsFallBackToTheirOwnLayoutAndHearOfADamagedOneOnce)
{
    Grid g;
    TLayoutGridEstado estado;
    const QStringList proprio = g.Seen();
    // Has to come before Arrange(): this first load is where the state gets to know the form's own
    // layout, the one expected back later.
    ASSERT_FALSE(CarregarLayoutGrid(2, "frmPessoas", &g.view, conn.get(), estado).HasError);

    g.Arrange(); // the operator's arrangement, then a damaged row appears
    conn->Exec("INSERT INTO config_form (modulo, idOperador, form, objeto, config)"
               " VALUES ('LRVT', 2, 'frmPessoas', 'gvPessoas', 'lixo')");
    TReturnBoolean r = CarregarLayoutGrid(2, "frmPessoas", &g.view, conn.get(), estado);
    EXPECT_TRUE(r.HasError);
    EXPECT_EQ(g.Seen(), proprio) << "back to the form's own layout";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CarregarLayoutGrid(2, "frmPessoas", &g.view, conn.get(), estado).HasError);
    EXPECT_EQ(g.Seen(), proprio);

    // Storing a good layout puts things right; a new damage is reported again.
    g.Arrange();
    // Overwrites the damaged text with a good layout, so another grid can load it.
    ASSERT_FALSE(SalvarLayoutGrid(2, "frmPessoas", &g.view, conn.get()).HasError);
    Grid outra;
    TLayoutGridEstado estadoOutra;
    ASSERT_FALSE(CarregarLayoutGrid(2, "frmPessoas", &outra.view, conn.get(), estadoOutra).HasError);
    EXPECT_EQ(outra.Seen(), QStringList({"cidade", "id", "nome", "valor-"}));
    conn->Exec("UPDATE config_form SET config = 'outro lixo' WHERE idOperador = 2");
    EXPECT_TRUE(CarregarLayoutGrid(2, "frmPessoas", &outra.view, conn.get(), estadoOutra).HasError);
    // The grid was showing the stored order, cidade first. It returns to the form's id, nome,
    // cidade, valor, not to the last good layout it loaded.
    EXPECT_EQ(outra.Seen(), proprio);
}
