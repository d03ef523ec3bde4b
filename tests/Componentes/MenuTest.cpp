/*
 * Checks menus, category buttons and a progress bar through their public calls, without showing a
 * window. Menu entries and buttons are bound to QActions, so the tests look at both ends:
 * triggering an entry must fire its action, and enabling must reach the two alike. Rights come as
 * a list of strings matched to the second-level entries by position, so the order in which entries
 * are added matters.
 */
#include "CategoryButtonsEx.h"
#include "MainMenuEx.h"
#include "ProgressBarEx.h"
#include "ScriptedPrompts.h"
#include "UMenuItemEx.h"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

// "&Cadastro" (Pessoas, Cnaes, Feriados) and "&MENU FISCAL" (LX), each child
// bound to an action of its own.
struct MenuDeTeste {
    TMainMenuEx menu;
    QList<QAction *> acoes;

    // The order of these calls fixes the places in the rights list: Pessoas, Cnaes, Feriados, LX.
    MenuDeTeste()
    {
        TMenuItemEx *cad = menu.AddItem(QStringLiteral("&Cadastro"), true);
        for (const char *c : {"Pessoas", "Cnaes", "Feriados"})
            cad->AddItem(&menu, Acao(c), true);
        TMenuItemEx *fiscal = menu.AddItem(QStringLiteral("&MENU FISCAL"), true);
        fiscal->AddItem(&menu, Acao("LX"), true);
    }
    QAction *Acao(const char *texto)
    {
        // The menu is the parent and deletes the action; the list only keeps pointers.
        acoes << new QAction(QString::fromLatin1(texto), &menu);
        return acoes.last();
    }
    QList<bool> Estado() const
    {
        QList<bool> r;
        for (TMenuItemEx *i : menu.SecondLevel()) {
            // Checked on each reading, so every test that calls Estado also proves that entry and
            // action agree.
            EXPECT_EQ(i->isEnabled(), i->Action()->isEnabled()) << i->text().toStdString();
            r << i->isEnabled();
        }
        return r;
    }
};

} // namespace

TEST(MenuItemEx, AddsItemsAndListsThem)
{
    TMainMenuEx menu;
    TMenuItemEx *cad = menu.AddItem(QStringLiteral("&Cadastro"), true);
    // A false last argument adds nothing and returns null, so the later listing shows Pessoas
    // once.
    EXPECT_EQ(cad->AddItem(&menu, QStringLiteral("Pessoas"), false), nullptr);
    cad->AddItem(&menu, QStringLiteral("Pessoas"), true);
    cad->AddItem(&menu, QStringLiteral("Cnaes"), true);
    // The cast picks the overload that takes an action; a null one makes a separator.
    TMenuItemEx *sep = cad->AddItem(&menu, static_cast<QAction *>(nullptr), true);
    EXPECT_EQ(sep->Caption(), QStringLiteral("-"));
    EXPECT_TRUE(sep->isSeparator());
    EXPECT_EQ(sep->Action(), nullptr);

    EXPECT_EQ(cad->ToString(8), (QStringList{"Cadastro:>  Pessoas", "Cadastro:>  Cnaes", "Cadastro:>  -"}));
    // The width is a minimum for the whole line: "Cadastro:>  Pessoas" has 19 characters, so 22
    // adds three blanks, while 8 above cuts nothing.
    EXPECT_EQ(cad->ToString(22).first(), QStringLiteral("Cadastro:>  Pessoas   "));

    QAction abrir(QStringLiteral("Abrir"));
    QSignalSpy disparou(&abrir, &QAction::triggered);
    TMenuItemEx *item = cad->AddItem(&menu, &abrir, true);
    EXPECT_EQ(item->Caption(), QStringLiteral("Abrir"));
    item->trigger();
    EXPECT_EQ(disparou.count(), 1) << "the entry triggers its action";
    // Pessoas, Cnaes, the separator and Abrir: separators count as lines too.
    EXPECT_EQ(menu.ToString().size(), 4);
}

TEST(MainMenuEx, EnablesFromTheRightsList)
{
    MenuDeTeste m;
    // "-1" grants and "0" denies, one string for each of the four entries.
    m.menu.EnableMenus({"-1", "0", "-1", "0"});
    EXPECT_EQ(m.Estado(), (QList<bool>{true, false, true, false}));

    m.menu.DisableAll();
    EXPECT_EQ(m.Estado(), (QList<bool>{false, false, false, true})) << "the fiscal menu stays enabled";
    m.menu.EnableAll();
    EXPECT_EQ(m.Estado(), (QList<bool>{true, true, true, true}));
}

TEST(MainMenuEx, TheMasterOperatorKeepsEveryRight)
{
    MenuDeTeste m;
    // The second argument marks the master operator, for whom the "0" strings take nothing away.
    m.menu.EnableMenus({"0", "0", "-1", "0"}, true);
    EXPECT_EQ(m.Estado(), (QList<bool>{true, true, true, true}));
}

TEST(MainMenuEx, RightsThatDoNotFitTheMenu)
{
    // The menu has four entries, so three and five strings miss the fit by one on either side.
    const QStringList curta{"-1", "-1", "-1"}, longa{"-1", "-1", "-1", "-1", "-1"};
    for (const QStringList &lista : {curta, longa}) {
        for (const bool master : {false, true}) {
            SCOPED_TRACE(testing::Message() << lista.size() << (master ? " master" : " operator"));
            MenuDeTeste m;
            // Starts with all entries enabled, so the disabled ones found afterwards are the work
            // of EnableMenus.
            m.menu.EnableAll();
            testsupport::ScriptedPrompts prompts;
            // The expected message is registered before the call that raises it.
            prompts.ExpectMessage(master ? QStringLiteral("Houve Alteração nos Menus, Ajuste na Ficha de Grupos!")
                                         : QStringLiteral("Peça ao operador master que ajuste a Ficha de Grupos."));
            m.menu.EnableMenus(lista, master);
            const QList<bool> esperado =
                master ? QList<bool>{true, true, true, true} : QList<bool>{false, false, false, true};
            EXPECT_EQ(m.Estado(), esperado);
        }
    }
}

TEST(CategoryButtonsEx, CategoriesWithColoursAndButtonsBoundToActions)
{
    TCategoryButtonsEx barra;
    EXPECT_EQ(barra.AddCategoria(QStringLiteral("Nada"), 0x00FF00, false), nullptr);
    TButtonCategoryEx *padrao = barra.AddCategoria(QStringLiteral("Cadastros"), 0, true);
    // Colour 0 stands for "none given" and turns both colours into the default; green below is
    // kept and its gradient is clNone.
    EXPECT_EQ(padrao->Color(), clDefault);
    EXPECT_EQ(padrao->GradientColor(), clDefault);
    TButtonCategoryEx *verde = barra.AddCategoria(QStringLiteral("Impostos"), 0x00FF00, true);
    EXPECT_EQ(verde->Color(), 0x00FF00);
    EXPECT_EQ(verde->GradientColor(), clNone);
    // The category refused with false is not counted.
    EXPECT_EQ(barra.Categories().size(), 2);
    EXPECT_EQ(verde->Caption(), QStringLiteral("Impostos"));

    QAction gerar(QStringLiteral("Gerar Impostos"));
    QSignalSpy disparou(&gerar, &QAction::triggered);
    TButtonItem *b = verde->AddItem(&gerar, true);
    // Without a hint of its own the button takes the action's text.
    EXPECT_EQ(b->Hint(), QStringLiteral("Gerar Impostos"));
    EXPECT_EQ(b->Action(), &gerar);
    b->click();
    EXPECT_EQ(disparou.count(), 1);
    TButtonItem *semAcao = verde->AddItem(QStringLiteral("Dica"), nullptr, true);
    EXPECT_EQ(semAcao->Hint(), QStringLiteral("Dica"));
    EXPECT_EQ(semAcao->Action(), nullptr);
    EXPECT_EQ(verde->AddItem(&gerar, false), nullptr);
    // The refused third call leaves the gerar button and the one without action.
    EXPECT_EQ(verde->Items().size(), 2);
}

TEST(ProgressBarEx, StepsUpToTheMaximum)
{
    TProgressBarEx p;
    EXPECT_EQ(p.Step(), 1.0);
    p.SetMax(2.5);
    p.StepIt();
    p.StepIt();
    EXPECT_EQ(p.Position(), 2.0);
    p.StepIt();
    // The third step would reach 3.0 and is held at 2.5; a further one changes nothing.
    EXPECT_EQ(p.Position(), 2.5) << "never past the maximum";
    p.StepIt();
    EXPECT_EQ(p.Position(), 2.5);
}
