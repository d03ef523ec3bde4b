// A menu entry that builds its sub-items from actions and lists itself for
// the rights listing. Top-level entries carry a menu of their children; an
// entry bound to an action triggers it and follows its enabled state.
#pragma once

#include <QAction>
#include <QPointer>

class QMenu;

class TMenuItemEx : public QAction
{
    Q_OBJECT
public:
    explicit TMenuItemEx(QObject *owner);

    QString Caption() const { return text(); }
    // "-" makes the entry a separator.
    void SetCaption(const QString &caption);
    QAction *Action() const { return m_action; }
    void SetAction(QAction *act);

    QList<TMenuItemEx *> Items() const;
    int Count() const { return int(Items().size()); }
    // Appends a child (the entry gets a sub-menu when it has none).
    void Add(TMenuItemEx *child);
    QMenu *SubMenu();

    // New child captioned `cap` bound to `act`, owned by `owner`; none when !add.
    TMenuItemEx *AddItem(QObject *owner, const QString &cap, QAction *act, bool add);
    // The same with the action's caption ("-", a separator, without action).
    TMenuItemEx *AddItem(QObject *owner, QAction *act, bool add);
    // The same without action.
    TMenuItemEx *AddItem(QObject *owner, const QString &cap, bool add);

    // One line per child: this caption without "&", ":>  ", the child's
    // caption; lines shorter than `tamanho` padded with blanks.
    QStringList ToString(int tamanho) const;

private:
    QPointer<QAction> m_action;
    QMenu *m_menu = nullptr;
};
