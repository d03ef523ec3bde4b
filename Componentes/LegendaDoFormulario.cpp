/*
 * Finds the texts the operator sees around a control, the form's title and the control's own
 * label, by walking the live widget and layout tree. A buddy label wins over layout position, and
 * label texts pass through one clean-up before they are returned. Nothing is cached, so a title or
 * label changed at run time shows in the next call.
 */
#include "LegendaDoFormulario.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace
{

QString SemMarcas(const QString &texto)
{
    // Trimmed before the test so a colon followed by blanks is found, and again after it: "&Nome
    // :" gives "Nome".
    QString t = QString(texto).remove(QLatin1Char('&')).trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

QString TextoDoRotulo(const QLayoutItem *item)
{
    const auto *l = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
    return l ? SemMarcas(l->text()) : QString();
}

// The layouts from aRaiz down to the one holding aAlvo (empty when none does).
bool Caminho(QLayout *aRaiz, const QWidget *aAlvo, QList<QLayout *> &aCaminho)
{
    // Each layout is pushed on entry and popped when its branch fails, so on success the last
    // entry is the layout directly holding the target.
    aCaminho << aRaiz;
    for (int i = 0; i < aRaiz->count(); ++i) {
        QLayoutItem *item = aRaiz->itemAt(i);
        if (item->widget() == aAlvo || (item->layout() && Caminho(item->layout(), aAlvo, aCaminho)))
            return true;
    }
    aCaminho.removeLast();
    return false;
}

} // namespace

QString LegendaDoFormulario(const QWidget *controle)
{
    // Stops at the first window, so a dialog without a title never takes its parent's.
    for (const QWidget *w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return {};
}

QString RotuloDoControle(const QWidget *controle)
{
    for (const QLabel *l : controle->window()->findChildren<QLabel *>())
        if (l->buddy() == controle && !l->text().isEmpty())
            return SemMarcas(l->text());
    return {};
}

QString RotuloNoFormulario(const QWidget *controle)
{
    if (QString r = RotuloDoControle(controle); !r.isEmpty())
        return r;
    if (const auto *b = qobject_cast<const QAbstractButton *>(controle))
        return SemMarcas(b->text());
    if (const auto *g = qobject_cast<const QGroupBox *>(controle))
        return SemMarcas(g->title());
    QList<QLayout *> caminho;
    QLayout *raiz = controle->parentWidget() ? controle->parentWidget()->layout() : nullptr;
    if (!raiz || !Caminho(raiz, controle, caminho))
        return {};
    // The label a form layout gives a field (a control or a row's layout).
    const auto doFormulario = [](QFormLayout *form, auto *campo) {
        const auto *rotulo = qobject_cast<const QLabel *>(form->labelForField(campo));
        return rotulo ? SemMarcas(rotulo->text()) : QString();
    };
    QLayout *dono = caminho.last();
    if (auto *form = qobject_cast<QFormLayout *>(dono))
        return doFormulario(form, const_cast<QWidget *>(controle));
    // Position 0 has no neighbour before it, so the enclosing form row is asked instead; at a
    // later position the neighbour alone decides, and one that is no label gives an empty text.
    const int i = dono->indexOf(controle);
    if (i > 0)
        return TextoDoRotulo(dono->itemAt(i - 1));
    // The first of a row the form labels.
    if (auto *form = caminho.size() > 1 ? qobject_cast<QFormLayout *>(caminho[caminho.size() - 2]) : nullptr)
        return doFormulario(form, dono);
    return {};
}
