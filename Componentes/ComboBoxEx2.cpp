#include "ComboBoxEx2.h"

#include "UAplicacao.h"
#include "UString.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

TComboBoxEx2::TComboBoxEx2(QWidget *parent) : QComboBox(parent)
{
    setEditable(false); // a fixed list: the operator picks, never types
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_silent)
            Q_EMIT Change();
    });
}

QStringList TComboBoxEx2::Items() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << itemText(i);
    return r;
}

void TComboBoxEx2::SetItems(const QStringList &items)
{
    m_fonte = nullptr;
    CarregarItens(items);
}

void TComboBoxEx2::SetFonte(TFonteItens fonte)
{
    m_fonte = std::move(fonte);
    CarregarItens(m_fonte ? m_fonte() : QStringList());
}

void TComboBoxEx2::Reler()
{
    if (!m_fonte)
        return;
    QStringList novos;
    try {
        novos = m_fonte();
    } catch (const std::exception &e) {
        // The list keeps what it holds. Said once: the box gives the focus
        // back, and entering reads again only once a read worked.
        if (!m_releituraFalhou) {
            m_releituraFalhou = true;
            MostrarErro(e);
        }
        return;
    }
    m_releituraFalhou = false;
    const QStringList antigos = Items();
    if (novos == antigos)
        return;
    const int indice = currentIndex();
    const QString atual = currentText();
    {
        // The chosen code stays chosen: nothing the form listens to changes.
        const QSignalBlocker quieto(this);
        QComboBox::clear();
        addItems(novos);
        int escolhido = -1;
        if (indice >= 0) {
            const QString codigo = CodeOf(atual);
            escolhido = codigo.isEmpty() ? int(novos.indexOf(atual)) : IndexOfCode(codigo);
            if (escolhido < 0) {
                // What the record holds stays shown until the operator picks another.
                escolhido = std::min(indice, int(count()));
                insertItem(escolhido, atual);
            }
        }
        setCurrentIndex(escolhido);
    }
    if (m_itensInteiros)
        MostrarItensInteiros();
}

void TComboBoxEx2::CarregarItens(const QStringList &items)
{
    const bool antes = m_silent;
    m_silent = true;
    QComboBox::clear();
    addItems(items);
    setCurrentIndex(-1);
    m_silent = antes;
    if (m_itensInteiros)
        MostrarItensInteiros();
}

void TComboBoxEx2::MostrarItensInteiros()
{
    m_itensInteiros = true;
    int texto = 0;
    for (int i = 0; i < count(); ++i)
        texto = std::max(texto, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    const QSize conteudo(texto, fontMetrics().height());
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, conteudo, this).width());
}

void TComboBoxEx2::SetItemIndex(int index)
{
    const bool antes = m_silent;
    m_silent = !m_activeChangeIndex;
    setCurrentIndex(index);
    m_silent = antes;
}

QString TComboBoxEx2::CodeOf(const QString &item)
{
    return ExtrairCodigo(item);
}

QVariant TComboBoxEx2::GetCode() const
{
    const QString t = currentText();
    if (!t.contains(QLatin1Char(']')))
        return -1;
    return CodeOf(t);
}

QString TComboBoxEx2::GetText() const
{
    const QString t = currentText();
    QString r = t.trimmed();
    const int abre = int(t.indexOf(QLatin1Char('[')));
    const int fecha = int(t.indexOf(QLatin1Char(']')));
    if (abre == 0) {
        if (fecha >= 0)
            r = t.mid(fecha + 1);
    } else if (abre < 0) {
        if (r.startsWith(QLatin1Char('-')))
            r.remove(0, 1);
    } else if (fecha > abre) {
        r = t.left(abre) + t.mid(fecha + 1); // code written behind the text
    }
    return r.trimmed();
}

int TComboBoxEx2::IndexOfCode(const QString &codigo) const
{
    for (int i = 0; i < count(); ++i)
        if (CodeOf(itemText(i)) == codigo)
            return i;
    return -1;
}

bool TComboBoxEx2::SetIndexByCode(const QVariant &value, int defaultIndex)
{
    if (!value.isValid() || value.isNull()) {
        SetItemIndex(defaultIndex);
        return false;
    }
    const QString codigo = value.toString();
    int i = IndexOfCode(codigo);
    // A code stored or picked elsewhere after the list was read.
    if (i < 0 && m_fonte && !codigo.isEmpty()) {
        Reler();
        i = IndexOfCode(codigo);
    }
    SetItemIndex(i >= 0 ? i : defaultIndex);
    return i >= 0;
}

void TComboBoxEx2::Clear()
{
    m_fonte = nullptr;
    const bool antes = m_silent;
    m_silent = true;
    QComboBox::clear();
    setCurrentIndex(-1);
    m_silent = antes;
}

void TComboBoxEx2::showPopup()
{
    Reler();
    m_index = currentIndex();
    m_activeIndexOld = m_activeChangeIndex;
    m_activeChangeIndex = false;
    SetItemIndex(-1);
    m_popupOpen = true;
    QComboBox::showPopup();
}

void TComboBoxEx2::hidePopup()
{
    QComboBox::hidePopup();
    if (!m_popupOpen)
        return;
    m_popupOpen = false;
    // Closed without a choice: the former selection comes back, silently. A
    // choice the operator made is applied by the list after this and fires
    // the change event as usual.
    if (currentIndex() < 0 && m_index >= 0)
        SetItemIndex(m_index);
    if (m_activeIndexOld)
        m_activeChangeIndex = true;
}

void TComboBoxEx2::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    // Keys change the selection without opening the list: entering (also
    // when the window comes forward) reads it again, unless the last read
    // failed (the server away): the focus coming back from saying so would
    // ask again and again. Opening the list tries again.
    if (e->reason() != Qt::PopupFocusReason && !m_releituraFalhou)
        Reler();
    // Entering with a click would open the list twice: the list drops on
    // entering only when the mouse is elsewhere (tab, code).
    if (m_autoDrop && !m_mouseOver && e->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                showPopup();
        });
}

void TComboBoxEx2::keyPressEvent(QKeyEvent *e)
{
    // Moving the focus, saving and cancelling stay the form's.
    static const int livres[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return,
                                 Qt::Key_Enter, Qt::Key_Escape,  Qt::Key_F4};
    const bool aberta = view() && view()->isVisible();
    if (m_somentePelaLista && !aberta && !(e->modifiers() & Qt::AltModifier) &&
        std::find(std::begin(livres), std::end(livres), e->key()) == std::end(livres)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TComboBoxEx2::wheelEvent(QWheelEvent *e)
{
    const bool aberta = view() && view()->isVisible();
    if (m_useMouseWheel || aberta) {
        if (!aberta)
            Reler();
        QComboBox::wheelEvent(e);
        return;
    }
    e->accept(); // handled: the selection stays
}

void TComboBoxEx2::enterEvent(QEnterEvent *e)
{
    m_mouseOver = true;
    QComboBox::enterEvent(e);
}

void TComboBoxEx2::leaveEvent(QEvent *e)
{
    m_mouseOver = false;
    QComboBox::leaveEvent(e);
}
