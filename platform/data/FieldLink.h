// Binds one edit control to a field of a data source without knowing the
// widget: the control gives a way to read and show its value; the link shows
// the field's value when the record or state changes and writes the control's
// value back before a post (or at once with Commit()).
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace data
{

class DataSource;
class DataSet;
class Field;

class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);
    ~FieldLink() override;

    void SetDataSource(DataSource *source);
    DataSource *GetDataSource() const;
    void SetFieldName(const QString &name);
    const QString &FieldName() const { return m_fieldName; }
    // The field bound (null while the dataset is closed or has no such field).
    Field *GetField() const;
    DataSet *GetDataSet() const;

    // Shows a value in the control (invalid for NULL or no record).
    std::function<void(const QVariant &value)> ShowValue;
    // Reads the control's current value.
    std::function<QVariant()> ReadValue;
    // Enables or makes the control read-only (false while the dataset is
    // closed, the field read-only or the link read-only).
    std::function<void(bool editable)> SetEditable;
    // The window the control sits in: an edit the control begins is that
    // window's (DataSet::EditFor). Empty: held as code's edit.
    std::function<const QObject *()> Window;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    // Whether the field can be changed now (dataset open, field writable).
    bool CanModify() const;

    // The operator changed the control: puts the dataset into edit (AutoEdit,
    // on behalf of the control's window) and marks the value to be written back. Answers false when it cannot edit.
    bool Edit();
    bool Modified() const { return m_modified; }
    // Writes the control's value into the field now (when modified).
    void Commit();
    // Shows the field's value again, dropping the control's change.
    void Reset();

Q_SIGNALS:
    void Refreshed();

private:
    void Refresh();
    void UpdateEditable();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_writing = false;
};

} // namespace data
