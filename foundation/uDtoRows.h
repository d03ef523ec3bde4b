// Rows that a business object read for a list of records, kept as the server
// sent them until each is made into a record: a list of thousands of rows
// costs little more than their text until its records are asked for.
#pragma once

#include "uDTO.h"

#include "RowSet.h"

#include <vector>

class TDtoRows
{
public:
    explicit TDtoRows(data::RowSet aRows) : fRows(std::move(aRows)) {}

    // Matches the result's columns to the fields of the record class (once for
    // the read) and converts every row's values on aScratch, a record of the
    // class, so that a value that does not fit its field fails the read as it
    // would when the record is made. Good() counts the rows before the first
    // failure; on failure aField names the field being read.
    void Check(TDto &aScratch, QString &aField);
    int Good() const { return fGood; }
    // Fills a new record with the values of row aRow and marks it stored.
    void Fill(TDto &aRecord, int aRow) const;

private:
    // Hands the value of one cell to a field; a NULL cell leaves it as it is.
    void Read(TBaseField &aField, int aRow, int aColumn) const;
    // Whether reading the column into the field can fail at all.
    bool CanFail(const TBaseField &aField, int aColumn) const;
    // Whether the cell's text surely converts into the field: only the rare
    // others go through the conversion itself while the read is checked.
    bool Sure(const TBaseField &aField, int aRow, int aColumn) const;

    data::RowSet fRows;
    // The result's column of each published field, in property order (-1: not read).
    std::vector<int> fColumns;
    int fGood = 0;
};
