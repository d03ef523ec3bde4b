/*
 * Builds menu entries as QActions that forward their own trigger to a bound QAction. SetAction
 * copies the action's caption once, then follows only its enabled and visible states through its
 * changed signal. Children live in a QMenu created on first need, and Items and ToString read them
 * back from it.
 */
#include "UMenuItemEx.h"

#include <QMenu>

TMenuItemEx::TMenuItemEx(QObject *owner) : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] {
        if (m_action)
            m_action->trigger();
    });
}

void TMenuItemEx::SetCaption(const QString &caption)
{
    setText(caption);
    setSeparator(caption == QLatin1String("-"));
}

void TMenuItemEx::SetAction(QAction *act)
{
    // The old action's link goes before m_action is replaced, so an entry bound twice follows only
    // the latest action.
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = act;
    if (!act)
        return;
    SetCaption(act->text());
    setEnabled(act->isEnabled());
    setVisible(act->isVisible());
    // The entry follows its action, as a linked menu entry does.
    connect(act, &QAction::changed, this, [this] {
        if (m_action) {
            setEnabled(m_action->isEnabled());
            setVisible(m_action->isVisible());
        }
    });
}

QMenu *TMenuItemEx::SubMenu()
{
    if (!m_menu) {
        m_menu = new QMenu;
        // setMenu leaves ownership with the caller, so the menu is tied to the entry's
        // destruction.
        connect(this, &QObject::destroyed, m_menu, &QObject::deleteLater);
        setMenu(m_menu);
    }
    return m_menu;
}

QList<TMenuItemEx *> TMenuItemEx::Items() const
{
    QList<TMenuItemEx *> r;
    if (m_menu)
        for (QAction *a : m_menu->actions())
            if (auto *i = qobject_cast<TMenuItemEx *>(a))
                r << i;
    return r;
}

void TMenuItemEx::Add(TMenuItemEx *child)
{
    SubMenu()->addAction(child);
}

TMenuItemEx *TMenuItemEx::AddItem(QObject *owner, const QString &cap, QAction *act, bool add)
{
    if (!add)
        return nullptr;
    auto *item = new TMenuItemEx(owner);
    item->SetAction(act);
    // Set after SetAction, which would otherwise leave the action's own text in place of cap.
    item->SetCaption(cap);
    Add(item);
    return item;
}

TMenuItemEx *TMenuItemEx::AddItem(QObject *owner, QAction *act, bool add)
{
    return AddItem(owner, act ? act->text() : QStringLiteral("-"), act, add);
}

TMenuItemEx *TMenuItemEx::AddItem(QObject *owner, const QString &cap, bool add)
{
    return AddItem(owner, cap, nullptr, add);
}

QStringList TMenuItemEx::ToString(int tamanho) const
{
    QStringList r;
    // "&Arquivo" with a child "Sair" gives "Arquivo:>  Sair"; a longer line than tamanho is not
    // cut.
    const QString prefixo = QString(text()).remove(QLatin1Char('&')) + QStringLiteral(":>  ");
    for (const TMenuItemEx *i : Items()) {
        QString linha = prefixo + i->text();
        if (linha.size() < tamanho)
            linha = linha.leftJustified(tamanho, QLatin1Char(' '));
        r << linha;
    }
    return r;
}
