// A data-aware multi-line text edit: shows the field's text and writes the
// operator's changes back when left or before the dataset posts. Bound to a
// text column it holds at most the column's length.
#pragma once

#include <QPlainTextEdit>

namespace data
{
class DataSource;
class FieldLink;
} // namespace data

class TDBMemoEx : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemoEx(QWidget *parent = nullptr);
    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::FieldLink *Link() const { return m_link; }

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void Limitar();

    data::FieldLink *m_link;
    bool m_showing = false;
};
