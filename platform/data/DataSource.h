// Links controls and grids to a dataset: tells them when the current record,
// the data or the state changed, and asks them to write pending edits back
// before the dataset posts.
#pragma once

#include <QObject>
#include <QPointer>

namespace data
{

class DataSet;
class Field;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *GetDataSet() const;
    void SetDataSet(DataSet *dataSet);
    // A control that changes a value puts the dataset into edit by itself.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool on) { m_autoEdit = on; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);

    QString Name() const { return objectName(); }

Q_SIGNALS:
    // The dataset opened or closed.
    void ActiveChanged(bool active);
    // The rows or the values changed (open, close, refresh, insert, post,
    // cancel, sort): whatever shows data reads it again.
    void DataChanged();
    // The current record moved to another row (navigation, Locate, delete);
    // the rows themselves did not change.
    void Scrolled();
    // One field of the current record changed (null: several).
    void RecordChanged(data::Field *field);
    // The dataset's state (browse, edit, insert, inactive) changed.
    void StateChanged();
    // A record was posted (a cancel leaves edit without it): the current row
    // holds what was written. Sent even while the controls are disabled.
    void Posted();
    // Before a post: bound controls write their pending values now.
    void UpdateData();

private:
    friend class DataSet;
    QPointer<DataSet> m_dataSet;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace data
