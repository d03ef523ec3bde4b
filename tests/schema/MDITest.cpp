// The form opener on real offscreen widgets.
#include "DBGridEx.h"
#include "DataSource.h"
#include "MemTable.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class TlstTeste : public QWidget
{
};
class TfchTeste : public QWidget
{
};

const TFormClass Lista = TFormClass::Of<TlstTeste>("TlstTeste");
const TFormClass Ficha = TFormClass::Of<TfchTeste>("TfchTeste");

// A form with a field, released by the opener when it closes, as the
// program's forms are.
class TFormComCampo : public QWidget
{
public:
    explicit TFormComCampo(TMDI *mdi) : FMdi(mdi) { new QLineEdit(this); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        QWidget::closeEvent(e);
        FMdi->ApagaForm(this);
    }

private:
    TMDI *FMdi;
};

struct Principal {
    QMainWindow janela;
    QMdiArea *area = new QMdiArea;
    TMDI mdi;
    Principal()
    {
        janela.setCentralWidget(area);
        janela.show();
        mdi.SetFormPai(&janela);
    }
    // Lets the released forms go.
    static void Processar()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

} // namespace

TEST(MDI, OneInstancePerFormClassFoundByItsName)
{
    Principal p;
    QWidget *lista = p.mdi.CriaForm(Lista);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->objectName(), "TlstTeste");
    EXPECT_EQ(p.mdi.FormCriado(), lista);
    EXPECT_TRUE(p.mdi.FindForm("TlstTeste"));
    EXPECT_FALSE(p.mdi.FindForm("tlstteste")) << "class names compare exactly";
    EXPECT_FALSE(p.mdi.FindForm(Ficha));

    // Asked again: nothing new, and the open one comes forward.
    QWidget *ficha = p.mdi.CriaForm(Ficha);
    p.area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(ficha->parentWidget()));
    EXPECT_EQ(p.mdi.CriaForm(Lista), lista);
    EXPECT_EQ(p.mdi.FormCriado(), ficha);
    EXPECT_EQ(p.area->activeSubWindow()->widget(), lista);
    EXPECT_EQ(p.area->subWindowList().size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MDI, ReleasedFormIsNeverHandedBack)
{
    Principal p;
    QPointer<QWidget> lista = p.mdi.CriaForm(Lista);
    QPointer<QWidget> ficha = p.mdi.CriaForm(Ficha);
    p.mdi.ApagaForm(ficha);
    // Gone from the opener at once, freed once its events are handled.
    EXPECT_EQ(p.mdi.FormCriado(), nullptr);
    EXPECT_FALSE(p.mdi.FindForm(Ficha));
    Principal::Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_FALSE(lista.isNull());
    EXPECT_TRUE(p.mdi.FindForm(Lista));

    // Closed through its window: also gone.
    qobject_cast<QMdiSubWindow *>(lista->parentWidget())->close();
    Principal::Processar();
    EXPECT_TRUE(lista.isNull());
    EXPECT_FALSE(p.mdi.FindForm(Lista));
    QWidget *nova = p.mdi.CriaForm(Lista);
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(p.mdi.FormCriado(), nova);
}

// Two lists, each with its record form open: the record form closed hands the
// front to its own list, not to the other list's record form (whose
// "Cancelar" lies where this list's "Sair" does).
TEST(MDI, ClosedRecordFormHandsTheFrontBackToItsList)
{
    Principal p;
    const auto classe = [&](const char *nome) {
        return TFormClass(QString::fromLatin1(nome), [&] { return new TFormComCampo(&p.mdi); });
    };
    QWidget *listaA = p.mdi.CriaForm(classe("TlstA"));
    QWidget *fichaA = p.mdi.CriaForm(classe("TfchA"), listaA);
    fichaA->findChild<QLineEdit *>()->setFocus();
    QWidget *listaB = p.mdi.CriaForm(classe("TlstB"));
    QPointer<QWidget> fichaB = p.mdi.CriaForm(classe("TfchB"), listaB);
    fichaB->findChild<QLineEdit *>()->setFocus();
    Principal::Processar();
    ASSERT_EQ(p.area->activeSubWindow()->widget(), fichaB.data());

    fichaB->close();
    Principal::Processar();
    EXPECT_TRUE(fichaB.isNull());
    ASSERT_NE(p.area->activeSubWindow(), nullptr);
    EXPECT_EQ(p.area->activeSubWindow()->widget(), listaB);
}

// A record form follows its list. Whichever form of the chain (list, record,
// the record's sub-record) is minimised, the chain goes down together, so no
// record is left on screen without its list nor hidden behind it; whichever
// is restored, the chain comes back with the deepest form in front. Another
// list made current meanwhile leaves the chain down; a form of no chain is
// minimised alone.
TEST(MDI, RecordFormFollowsItsListDownAndBack)
{
    Principal p;
    const auto classe = [&](const char *nome) {
        return TFormClass(QString::fromLatin1(nome), [&] { return new TFormComCampo(&p.mdi); });
    };
    QWidget *lista = p.mdi.CriaForm(classe("TlstA"));
    QWidget *ficha = p.mdi.CriaForm(classe("TfchA"), lista);
    QWidget *sub = p.mdi.CriaForm(classe("TfchSubA"), ficha);
    QWidget *outra = p.mdi.CriaForm(classe("TlstB"));
    const auto janela = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    const auto minimizados = [&] {
        Principal::Processar();
        QList<bool> r;
        for (QWidget *w : {lista, ficha, sub, outra})
            r << janela(w)->isMinimized();
        return r;
    };
    const QList<bool> embaixo{true, true, true, false}, todos{false, false, false, false};
    p.mdi.TrazerParaFrente(lista);
    ASSERT_EQ(minimizados(), todos);
    ASSERT_EQ(p.area->activeSubWindow()->widget(), sub);

    const std::pair<QWidget *, QWidget *> casos[] = {{lista, lista}, {ficha, lista}, {sub, ficha}, {lista, sub}};
    for (const auto &[desce, volta] : casos) {
        SCOPED_TRACE((desce->objectName() + QStringLiteral(" down, ") + volta->objectName() + QStringLiteral(" back"))
                         .toStdString());
        janela(desce)->showMinimized();
        EXPECT_EQ(minimizados(), embaixo);
        p.area->setActiveSubWindow(janela(outra));
        EXPECT_EQ(minimizados(), embaixo);
        janela(volta)->showNormal();
        EXPECT_EQ(minimizados(), todos);
        ASSERT_NE(p.area->activeSubWindow(), nullptr);
        EXPECT_EQ(p.area->activeSubWindow()->widget(), sub);
    }

    // A list minimised while it is not current: the same.
    p.area->setActiveSubWindow(janela(outra));
    janela(lista)->showMinimized();
    EXPECT_EQ(minimizados(), embaixo);
    // Brought forward (the side bar's entry, a double click on the list):
    // the chain comes back, the sub-record in front.
    p.mdi.CriaForm(classe("TlstA"));
    EXPECT_EQ(minimizados(), todos);
    EXPECT_EQ(p.area->activeSubWindow()->widget(), sub);

    janela(outra)->showMinimized();
    EXPECT_EQ(minimizados(), (QList<bool>{false, false, false, true}));
}

TEST(MDI, WithoutParentNothingIsCreatedAndTheOperatorIsTold)
{
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage(QString::fromUtf8("o formulario pai não está definido."));
    prompts.ExpectMessage(QString::fromUtf8("Erro em CriarLst:\rO formulario PAI não foi informado"));
    TMDI mdi;
    mdi.SetFormPai(nullptr);
    int criados = 0;
    EXPECT_EQ(mdi.CriaForm(TFormClass("TlstTeste",
                                      [&] {
                                          ++criados;
                                          return new QWidget;
                                      })),
              nullptr);
    EXPECT_EQ(criados, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(prompts.Shown().size(), 2);
    EXPECT_TRUE(prompts.Shown()[0].Caption.startsWith("MDI")) << prompts.Shown()[0].Caption.toStdString();
    EXPECT_EQ(prompts.Shown()[0].Flags, ui::MbIconInformation);
    EXPECT_EQ(prompts.Shown()[1].Flags, ui::MbIconError);
}

TEST(MDI, FormThatFailsToBuildIsReported)
{
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessage(QString::fromUtf8("Erro em CriarLst:\rsem conexão"));
    Principal p;
    EXPECT_EQ(p.mdi.CriaForm(TFormClass("TlstFalha", []() -> QWidget * { throw std::runtime_error("sem conexão"); })),
              nullptr);
    EXPECT_TRUE(p.area->subWindowList().isEmpty());
}

// A list whose record form is open, neither maximised: a click on the list's
// grid brings the record forward and goes no further, so the row under the
// record does not move; the record closed, the same click moves the row.
TEST(MDI, AClickOnAnOwnersGridBringsItsRecordForwardAndMovesNothing)
{
    Principal p;
    data::MemTable linhas;
    linhas.AddField(data::FieldDef(QStringLiteral("nome"), data::FieldType::String, 20));
    linhas.CreateDataSet();
    for (const char *n : {"A", "B", "C"}) {
        linhas.Append();
        linhas.FieldByName(QStringLiteral("nome"))->SetAsString(QString::fromLatin1(n));
        linhas.Post();
    }
    linhas.First();
    data::DataSource fonte(&linhas);
    TDBGridEx *grade = nullptr;
    QWidget *lista = p.mdi.CriaForm(TFormClass(QStringLiteral("TlstA"), [&] {
        auto *f = new TFormComCampo(&p.mdi);
        grade = new TDBGridEx(f);
        grade->SetDataSource(&fonte);
        grade->resize(300, 200);
        return f;
    }));
    QPointer<QWidget> ficha =
        p.mdi.CriaForm(TFormClass(QStringLiteral("TfchA"), [&] { return new TFormComCampo(&p.mdi); }), lista);
    Principal::Processar();
    ASSERT_TRUE(grade);
    const auto janela = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    ASSERT_FALSE(janela(lista)->isMaximized());
    ASSERT_EQ(p.area->activeSubWindow(), janela(ficha));
    const QPoint terceira = grade->visualRect(grade->model()->index(2, 0)).center();

    for (const bool duplo : {false, true}) {
        SCOPED_TRACE(duplo ? "double click" : "click");
        duplo ? QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, terceira)
              : QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, terceira);
        Principal::Processar();
        EXPECT_EQ(linhas.RecNo(), 1);
        ASSERT_NE(p.area->activeSubWindow(), nullptr);
        EXPECT_EQ(p.area->activeSubWindow()->widget(), ficha.data());
    }
    ficha->close();
    Principal::Processar();
    ASSERT_TRUE(ficha.isNull());
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, terceira);
    Principal::Processar();
    EXPECT_EQ(linhas.RecNo(), 3);
}
