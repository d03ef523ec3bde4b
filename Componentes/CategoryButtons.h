// The side bar of the main window: categories stacked from the top, each a
// caption over rows of two buttons bound to actions. Category colours are stored
// integers (see Cores.h): Color paints the category, and GradientColor clNone
// paints it flat.
#pragma once

#include "Cores.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QAction;
class QLabel;
class QVBoxLayout;
class QGridLayout;

// A side-bar button: its picture over its caption, the caption wrapped at
// the button's width (never cut to "…").
class TButtonItem : public QToolButton
{
    Q_OBJECT
public:
    explicit TButtonItem(QWidget *parent = nullptr);
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    QAction *Action() const { return m_action; }
    void SetAction(QAction *act);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_hint;
    QPointer<QAction> m_action;
};

class TButtonCategory : public QWidget
{
    Q_OBJECT
public:
    explicit TButtonCategory(QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &caption);
    int Color() const { return m_color; }
    void SetColor(int cor);
    int GradientColor() const { return m_gradientColor; }
    void SetGradientColor(int cor);
    QList<TButtonItem *> Items() const { return m_items; }
    TButtonItem *AddButton();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QLabel *m_caption;
    QGridLayout *m_buttons;
    QList<TButtonItem *> m_items;
    int m_color = clDefault;
    int m_gradientColor = clDefault;
};

class TCategoryButtons : public QWidget
{
    Q_OBJECT
public:
    explicit TCategoryButtons(QWidget *parent = nullptr);
    QList<TButtonCategory *> Categories() const { return m_categories; }
    void ClearCategories();

protected:
    // Adds a category of the given class at the end.
    void AddCategory(TButtonCategory *category);

private:
    QVBoxLayout *m_layout;
    QList<TButtonCategory *> m_categories;
};
