// The data grid's columns hold what their fields show: an amount up to
// 999.999,99, a date, a date-time whole from the start and after the rows are
// read again, the texts within reason and whole where the grid has width to
// spare; a width the operator dragged stays, in the grid and in its layout.
#include "DBGridEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "GridLayout.h"
#include "MemTable.h"

#include "CampoTeste.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace data;

namespace
{

// A tax of the client, its amount, due date, record time and a note.
struct Guias {
    MemTable t;
    DataSource ds{&t};

    Guias()
    {
        FieldDef valor = Campo("valor", FieldType::Currency);
        valor.IsCurrency = true;
        for (const FieldDef &f : {Campo("nome", FieldType::String, 30), valor, Campo("vencimento", FieldType::Date),
                                  Campo("registro", FieldType::DateTime), Campo("obs", FieldType::String, 250)})
            t.AddField(f);
        t.CreateDataSet();
        t.Append();
        t.FieldByName("nome")->SetAsString(QStringLiteral("ANA"));
        t.FieldByName("valor")->SetAsCurrency(Currency::FromRaw(15000));
        t.FieldByName("vencimento")->SetValue(QDate(2026, 12, 25));
        t.FieldByName("registro")->SetValue(QDateTime(QDate(2026, 12, 25), QTime(17, 45, 30)));
        t.Post();
    }
};

void Assentar()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The grid over the taxes, shown at the width and settled.
void Mostrar(TDBGridEx &g, Guias &guias, int largura)
{
    g.SetDataSource(&guias.ds);
    g.resize(largura, 300);
    g.show();
    Assentar();
}

// The width a column must have for the text to show whole in the grid's font.
int Precisa(const TDBGridEx &g, const QString &texto)
{
    return QFontMetrics(g.font()).horizontalAdvance(texto) + 4 + (g.showGrid() ? 1 : 0);
}

int Coluna(const TDBGridEx &g, const char *campo)
{
    return g.DatasetModel()->ColumnOfField(QString::fromLatin1(campo));
}

// The operator drags the right edge of a column's title by the given pixels.
void Arrastar(TDBGridEx &g, int coluna, int pixels)
{
    QHeaderView *h = g.horizontalHeader();
    const QPoint borda(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) - 1, h->height() / 2);
    const auto enviar = [&](QEvent::Type tipo, QPoint onde, Qt::MouseButtons botoes) {
        QMouseEvent e(tipo, onde, h->viewport()->mapToGlobal(onde), Qt::LeftButton, botoes, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    };
    enviar(QEvent::MouseButtonPress, borda, Qt::LeftButton);
    enviar(QEvent::MouseMove, borda + QPoint(pixels, 0), Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, borda + QPoint(pixels, 0), Qt::NoButton);
}

} // namespace

TEST(DBGridExLarguras, ValuesWholeAfterOpeningAndAfterTheRowIsReadAgain)
{
    Guias tab;
    TDBGridEx g;
    Mostrar(g, tab, 1200);
    EXPECT_GE(g.columnWidth(Coluna(g, "valor")), Precisa(g, QStringLiteral("R$ 999.999,99")));
    EXPECT_GE(g.columnWidth(Coluna(g, "vencimento")), Precisa(g, QStringLiteral("28/12/2088")));
    EXPECT_GE(g.columnWidth(Coluna(g, "registro")), Precisa(g, QStringLiteral("28/12/2088 23:58:58")));

    // A save that brings a wider amount and a long note.
    const QString nota = QString(120, QLatin1Char('N'));
    tab.t.Edit();
    tab.t.FieldByName("valor")->SetAsCurrency(Currency::FromRaw(123456789000));
    tab.t.FieldByName("obs")->SetAsString(nota);
    tab.t.Post();
    Assentar();
    EXPECT_GE(g.columnWidth(Coluna(g, "valor")), Precisa(g, QStringLiteral("R$ 12.345.678,90")));
    // The note takes the width left over: whole, or the grid full.
    const QHeaderView *h = g.horizontalHeader();
    EXPECT_TRUE(g.columnWidth(Coluna(g, "obs")) >= Precisa(g, nota) || h->length() >= g.viewport()->width())
        << g.columnWidth(Coluna(g, "obs")) << " of " << Precisa(g, nota) << ", grid " << h->length() << " of "
        << g.viewport()->width();

    // In a narrow grid one long text stops at its share; the values stay whole.
    TDBGridEx estreita;
    Mostrar(estreita, tab, 400);
    EXPECT_LE(estreita.columnWidth(Coluna(estreita, "obs")), estreita.LarguraMaximaDeTexto());
    EXPECT_GE(estreita.columnWidth(Coluna(estreita, "valor")), Precisa(estreita, QStringLiteral("R$ 12.345.678,90")));
}

TEST(DBGridExLarguras, AWidthTheOperatorDraggedStaysAndTravelsWithTheLayout)
{
    Guias tab;
    TDBGridEx g;
    Mostrar(g, tab, 1200);
    const int valor = Coluna(g, "valor");
    Arrastar(g, valor, -(g.columnWidth(valor) - 30));
    const int escolhida = g.columnWidth(valor);
    ASSERT_LT(escolhida, Precisa(g, QStringLiteral("R$ 1,50")));
    EXPECT_TRUE(ui::WidthChosen(g, valor));
    tab.t.Edit();
    tab.t.FieldByName("valor")->SetAsCurrency(Currency::FromRaw(123456789));
    tab.t.Post();
    Assentar();
    EXPECT_EQ(g.columnWidth(valor), escolhida) << "the operator's width stays";

    // Stored and given back: still the operator's. A width stored without
    // the mark (a layout of before) was the grid's own and is widened.
    const QString layout = ui::SaveGridLayout(g);
    EXPECT_TRUE(layout.contains(QStringLiteral("Chosen=True"))) << layout.toStdString();
    for (const bool marcada : {true, false}) {
        SCOPED_TRACE(marcada ? "marked" : "unmarked");
        TDBGridEx outra;
        Mostrar(outra, tab, 1200);
        ASSERT_TRUE(
            ui::RestoreGridLayout(outra, marcada ? layout : QString(layout).remove(QStringLiteral("Chosen=True\n"))));
        Assentar();
        EXPECT_EQ(ui::WidthChosen(outra, valor), marcada);
        if (marcada)
            EXPECT_EQ(outra.columnWidth(valor), escolhida);
        else
            EXPECT_GE(outra.columnWidth(valor), Precisa(outra, QStringLiteral("R$ 999.999,99")));
    }
}
