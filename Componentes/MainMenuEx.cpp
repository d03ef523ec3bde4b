/*
 * Builds the top-level entries and switches the second-level items by a flat list of "-1" and "0".
 * The list has no names: position alone ties an entry to its item, in the order top-level entries
 * and then their items come. Switching everything on or off goes through the same kind of list,
 * built from the menu itself.
 */
#include "MainMenuEx.h"

#include "Prompt.h"
#include "UMenuItemEx.h"

#include <QGuiApplication>
#include <QMenu>

TMainMenuEx::TMainMenuEx(QWidget *parent) : QMenuBar(parent)
{
}

QList<TMenuItemEx *> TMainMenuEx::Items() const
{
    QList<TMenuItemEx *> r;
    for (QAction *a : actions())
        if (auto *i = qobject_cast<TMenuItemEx *>(a))
            r << i;
    return r;
}

TMenuItemEx *TMainMenuEx::AddItem(const QString &cap, QAction *act, bool add)
{
    if (!add)
        return nullptr;
    auto *item = new TMenuItemEx(this);
    item->SetAction(act);
    item->SetCaption(cap);
    item->SubMenu()->setTitle(cap);
    addAction(item);
    return item;
}

TMenuItemEx *TMainMenuEx::AddItem(QAction *act, bool add)
{
    // Checked before `add` is looked at, so a null action throws even when no item would be made.
    if (!act)
        throw std::invalid_argument("TMainMenuEx.AddItem: action required");
    return AddItem(act->text(), act, add);
}

TMenuItemEx *TMainMenuEx::AddItem(const QString &cap, bool add)
{
    return AddItem(cap, nullptr, add);
}

QStringList TMainMenuEx::ToString() const
{
    // A first pass finds the longest top-level caption, since every entry needs that width for its
    // listing.
    int maior = 0;
    for (const TMenuItemEx *i : Items())
        maior = qMax(maior, int(i->text().size()));
    QStringList r;
    for (const TMenuItemEx *i : Items())
        r << i->ToString(maior);
    return r;
}

QList<TMenuItemEx *> TMainMenuEx::SecondLevel() const
{
    QList<TMenuItemEx *> r;
    for (const TMenuItemEx *top : Items())
        r << top->Items();
    return r;
}

void TMainMenuEx::Apply(TMenuItemEx *item, bool enable)
{
    // The item and its action are switched together, so the action does not stay enabled elsewhere
    // while its menu item is off.
    item->setEnabled(enable);
    if (QAction *a = item->Action())
        a->setEnabled(enable);
}

void TMainMenuEx::EnableMenus(const QStringList &list, bool aOperadorMaster)
{
    if (list.size() != SecondLevel().size()) {
        // Rights written for another menu cannot be matched item by item: the
        // master can put them right; anyone else works with the fiscal menu
        // alone until the groups are adjusted.
        ui::PromptRequest aviso;
        aviso.Text = aOperadorMaster ? MensagemAjusteMaster() : MensagemAjusteOperador();
        aviso.Caption = QGuiApplication::applicationDisplayName();
        aviso.Flags = ui::MbIconWarning;
        ui::Prompts().Ask(aviso);
        // The mismatched list is dropped whole: applied by position, one inserted item would shift
        // the rights of all those behind it.
        ApplyList(BuildList(aOperadorMaster));
        return;
    }
    ApplyList(aOperadorMaster ? BuildList(true) : list);
}

void TMainMenuEx::ApplyList(const QStringList &list)
{
    const QList<TMenuItemEx *> itens = SecondLevel();
    // `value` gives an empty text past the end of the list, so an item without an entry ends up
    // disabled.
    for (int i = 0; i < itens.size(); ++i)
        Apply(itens.at(i), list.value(i) == QLatin1String("-1"));
}

QStringList TMainMenuEx::BuildList(bool enable) const
{
    QStringList r;
    for (const TMenuItemEx *top : Items()) {
        // Compared with the mnemonic mark included, so the caption must match exactly, "&" too.
        const bool fiscal = top->text() == MenuFiscal();
        for (int i = 0; i < top->Count(); ++i)
            r << (enable || fiscal ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    return r;
}

void TMainMenuEx::EnableAll()
{
    ApplyList(BuildList(true));
}

void TMainMenuEx::DisableAll()
{
    // The fiscal menu's items stay enabled even here, as the built list gives them "-1".
    ApplyList(BuildList(false));
}
