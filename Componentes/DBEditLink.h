// Binds a line edit to a field: shows the field's value, puts the dataset
// into edit when the operator types, and writes the text back when the
// control is left or the dataset posts. Shared by the data-aware line edits.
#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
namespace data
{
class DataSource;
class Field;
class FieldLink;
} // namespace data

class TDBEditLink : public QObject
{
    Q_OBJECT
public:
    // `paraTexto` and `doTexto` convert between the field's value and the text
    // (defaults: DBBinding's conversions).
    explicit TDBEditLink(QLineEdit *edit);

    data::FieldLink *Link() const { return m_link; }
    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::Field *Field() const;
    bool Numeric() const;

    // The read-only setting the form asked for (the link adds the dataset's).
    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }

    // The text the edit holds can be stored in the field.
    bool TextValid() const;
    // Writes the edit's text into the field now, when the operator changed it.
    void Commit();

    std::function<QString(const QVariant &)> ToText;
    std::function<QVariant(const QString &, bool *ok)> FromText;

Q_SIGNALS:
    void Shown();

private:
    void Editable(bool on);
    void LimitarAoCampo();

    QLineEdit *m_edit;
    data::FieldLink *m_link;
    bool m_readOnly = false;
    bool m_editable = true;
};
