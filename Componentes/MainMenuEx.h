// The main window's menu bar: top-level entries built from actions, the menu
// listed for the rights form, and its entries switched on and off from a
// rights list (one entry per second-level item, "-1" enabled).
#pragma once

#include <QMenuBar>

class TMenuItemEx;

class TMainMenuEx : public QMenuBar
{
    Q_OBJECT
public:
    explicit TMainMenuEx(QWidget *parent = nullptr);

    QList<TMenuItemEx *> Items() const;
    // New top-level entry owned by the menu; none when !add.
    TMenuItemEx *AddItem(const QString &cap, QAction *act, bool add);
    TMenuItemEx *AddItem(QAction *act, bool add); // needs an action
    TMenuItemEx *AddItem(const QString &cap, bool add);

    // The rights listing: one line per second-level item.
    QStringList ToString() const;
    // Second-level items in menu order.
    QList<TMenuItemEx *> SecondLevel() const;
    // Enables each second-level item (and its action) whose entry is "-1" and
    // disables the others. The master operator (aOperadorMaster) keeps every
    // item whatever the list says. A list that does not match the menu item
    // for item is refused with a message: the master is told to adjust the
    // groups and keeps every item; anyone else is told to ask for them to be
    // adjusted, and every item but the fiscal menu's is disabled meanwhile.
    void EnableMenus(const QStringList &list, bool aOperadorMaster = false);
    void EnableAll();
    void DisableAll();

    // The top-level caption whose items stay enabled whatever the rights.
    static QString MenuFiscal() { return QStringLiteral("&MENU FISCAL"); }
    // The messages for a rights list that does not fit the menu.
    static QString MensagemAjusteMaster()
    {
        return QStringLiteral("Houve Alteração nos Menus, Ajuste na Ficha de Grupos!");
    }
    static QString MensagemAjusteOperador()
    {
        return QStringLiteral("Houve Alteração nos Menus.\rPeça ao operador master que ajuste a Ficha de Grupos.");
    }

private:
    QStringList BuildList(bool enable) const;
    void ApplyList(const QStringList &list);
    void Apply(TMenuItemEx *item, bool enable);
};
