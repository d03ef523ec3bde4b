/*
 * Remembers the values a filter had at its last good read and puts them back when a new read
 * fails. Each followed control becomes a pair of functions, one to get the value and one to
 * restore it, kept with the stored value. Ler runs the read, then either stores all values anew or
 * restores the old ones and passes the error on.
 */
#include "UFiltroLido.h"

#include "DateEditEx.h"
#include "RadioGroupEX.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace
{

// The control followed when it is a T: its value read by aLer, put back by
// aPor from code, where its change handlers must not run (they would read
// the filter again).
template <class T, class L, class P> bool Seguir(TFiltroLido &aFiltro, QWidget *aControle, L aLer, P aPor)
{
    auto *controle = qobject_cast<T *>(aControle);
    if (!controle)
        return false;
    // The control may be destroyed before this object; its value then reads as empty and restoring
    // does nothing.
    const QPointer<T> c(controle);
    aFiltro.Acompanhar([c, aLer]() -> QVariant { return c ? aLer(c.data()) : QVariant(); },
                       [c, aPor](const QVariant &v) {
                           if (!c)
                               return;
                           const QSignalBlocker calado(c.data());
                           aPor(c.data(), v);
                       });
    return true;
}

} // namespace

void TFiltroLido::Acompanhar(std::initializer_list<QWidget *> aControles)
{
    for (QWidget *w : aControles) {
        // The kinds are tried in turn and the first match ends the chain, so a control is followed
        // once. A derived class has to stand before its base, or the base's functions would serve
        // it.
        const bool seguido = Seguir<TDateEditEx>(
                                 *this, w, [](TDateEditEx *c) { return QVariant(c->DateTime()); },
                                 [](TDateEditEx *c, const QVariant &v) { c->SetDateTime(v.toDateTime()); }) ||
                             Seguir<QDateTimeEdit>(
                                 *this, w, [](QDateTimeEdit *c) { return QVariant(c->dateTime()); },
                                 [](QDateTimeEdit *c, const QVariant &v) { c->setDateTime(v.toDateTime()); }) ||
                             Seguir<TRadioGroupEx>(
                                 *this, w, [](TRadioGroupEx *c) { return QVariant(c->ItemIndex()); },
                                 [](TRadioGroupEx *c, const QVariant &v) { c->SetItemIndex(v.toInt()); }) ||
                             // By the item shown: the items may have been read again since.
                             Seguir<QComboBox>(
                                 *this, w,
                                 [](QComboBox *c) {
                                     return QVariant(QVariantList{c->currentIndex(), c->currentText()});
                                 },
                                 [](QComboBox *c, const QVariant &v) {
                                     const QVariantList l = v.toList();
                                     const QString texto = l.value(1).toString();
                                     // Saved as index 2 and "Norte", with "Norte" now at 4, it
                                     // selects 4; if the text is gone or was empty, it falls back
                                     // to index 2.
                                     const int i = texto.isEmpty() ? -1 : c->findText(texto);
                                     c->setCurrentIndex(i >= 0 ? i : l.value(0).toInt());
                                 }) ||
                             Seguir<QLineEdit>(
                                 *this, w, [](QLineEdit *c) { return QVariant(c->text()); },
                                 [](QLineEdit *c, const QVariant &v) { c->setText(v.toString()); }) ||
                             Seguir<QLabel>(
                                 *this, w, [](QLabel *c) { return QVariant(c->text()); },
                                 [](QLabel *c, const QVariant &v) { c->setText(v.toString()); });
        Q_ASSERT_X(seguido, "TFiltroLido::Acompanhar", "a control of a kind not followed");
        Q_UNUSED(seguido);
    }
}

// The value is restored by calling aRepor directly. Signals are blocked only for controls that go
// through Seguir, so a caller's own aRepor must see to that itself.
void TFiltroLido::Acompanhar(TValor aValor, TRepor aRepor)
{
    TParte p{std::move(aValor), std::move(aRepor), {}};
    // Followed after a read: what it shows now came with those rows.
    if (FLido)
        p.Lido = p.Valor();
    FPartes.push_back(std::move(p));
}

// If the filter went from A to B and the read throws, the controls show A again. When no read has
// worked yet there is nothing to return to, and they stay as they are.
void TFiltroLido::Ler(const std::function<void()> &aLer)
{
    try {
        aLer();
    } catch (...) {
        Voltar();
        throw;
    }
    // Taken after the read, so what aLer itself changed, such as a counter's caption, is stored
    // too.
    for (TParte &p : FPartes)
        p.Lido = p.Valor();
    FLido = true;
}

void TFiltroLido::Voltar()
{
    if (!FLido)
        return;
    for (const TParte &p : FPartes)
        p.Repor(p.Lido);
}
