// The date edit of filters and report ranges: the arrow keys move over the
// parts of the date and time (day, month, year, hour, minutes, seconds), up
// and down change the selected part, and a date set from code fires no change
// event unless ActiveChangeValue is on. A new edit shows today's date.
// Date() answers what the text shows: a cleared edit answers no date (a null
// QDate), and so does a date that does not exist (31/02/2024) or is only
// partly typed (01/04), which is marked as invalid besides; the operator's
// changes of the answer fire the change event.
#pragma once

#include "Cores.h"
#include "CustomDateEdit.h"

class TDateEditEx : public TCustomDateEdit
{
    Q_OBJECT
public:
    explicit TDateEditEx(QWidget *parent = nullptr);

    QDate Date() const { return m_value.date(); }
    QDateTime DateTime() const { return m_value; }
    // A date set from code: shown, and the invalid mark cleared.
    // The date setter: silent unless ActiveChangeValue is on.
    void SetDate(const QDate &d);
    void SetDateTime(const QDateTime &value);

    bool ActiveChangeValue() const { return m_activeChangeValue; }
    void SetActiveChangeValue(bool on) { m_activeChangeValue = on; }
    int ColorReadOnly() const { return m_colorReadOnly; }
    void SetColorReadOnly(int cor) { m_colorReadOnly = cor; }
    int Color() const { return m_color; }
    void SetColor(int cor);
    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

    // Selects a part by its start and length and keeps them.
    void SelectPart(int start, int length);
    int PartStart() const { return m_nStart; }
    int PartLength() const { return m_nLength; }
    // What a mouse click at text position s selects.
    void SelectPartAtClick(int s);

Q_SIGNALS:
    // The editor's change event.
    void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void Typed();
    int SelStart() const;
    void Step(int sentido);
    void ApplyValue(const QDateTime &value, bool fire);

    QDateTime m_value;
    bool m_activeChangeValue = false;
    int m_colorReadOnly = CorSomenteLeituraPadrao;
    int m_color = clDefault;
    int m_colorOriginal = clDefault;
    int m_nStart = 0;
    int m_nLength = 2;
};
