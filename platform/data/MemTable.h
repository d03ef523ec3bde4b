// A dataset whose rows live only in memory: fields are declared, then the
// table is created empty; appends, edits and deletes change the rows kept here.
#pragma once

#include "DataSet.h"

namespace data
{

class MemTable : public DataSet
{
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);

    // Creates the table from the declared fields and opens it empty.
    void CreateDataSet();
    // Removes every row, staying open.
    void EmptyDataSet();

protected:
    void DoOpen() override;

private:
    bool m_created = false;
};

} // namespace data
