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
    item->setEnabled(enable);
    if (QAction *a = item->Action())
        a->setEnabled(enable);
}

void TMainMenuEx::EnableMenus(const QStringList &list)
{
    const QList<TMenuItemEx *> itens = SecondLevel();
    if (list.size() != itens.size()) {
        // Rights written for another menu cannot be matched item by item:
        // everything is closed until the profile is saved again.
        ui::PromptRequest aviso;
        aviso.Text = QStringLiteral("Houve Alteração nos Menus, Ajuste na Ficha de Grupos!");
        aviso.Caption = QGuiApplication::applicationDisplayName();
        ui::Prompts().Ask(aviso);
        EnableMenus(BuildList(false));
        return;
    }
    for (int i = 0; i < itens.size(); ++i)
        Apply(itens.at(i), list.at(i) == QLatin1String("-1"));
}

QStringList TMainMenuEx::BuildList(bool enable) const
{
    QStringList r;
    for (const TMenuItemEx *top : Items()) {
        const bool fiscal = top->text() == MenuFiscal();
        for (int i = 0; i < top->Count(); ++i)
            r << (enable || fiscal ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    return r;
}

void TMainMenuEx::EnableAll()
{
    EnableMenus(BuildList(true));
}

void TMainMenuEx::DisableAll()
{
    EnableMenus(BuildList(false));
}
