/*
 * Keeps a data source and its dataset registered with each other. Switching datasets detaches from
 * the old one before attaching to the new one, then signals listeners to read everything again.
 */
#include "DataSource.h"
#include "DataSet.h"

namespace data
{

DataSet *DataSource::GetDataSet() const
{
    return m_dataSet;
}

DataSource::DataSource(QObject *parent) : QObject(parent)
{
}

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent)
{
    SetDataSet(dataSet);
}

DataSource::~DataSource()
{
    // The QPointer is null once the dataset has been destroyed, so either object may go first.
    if (m_dataSet)
        m_dataSet->DetachSource(this);
}

void DataSource::SetDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->DetachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AttachSource(this);
    Q_EMIT ActiveChanged(m_dataSet && m_dataSet->Active());
    Q_EMIT StateChanged();
    Q_EMIT DataChanged();
}

void DataSource::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    if (on) {
        Q_EMIT StateChanged();
        Q_EMIT DataChanged();
    }
}

} // namespace data
