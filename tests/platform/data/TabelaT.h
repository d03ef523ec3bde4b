// Two sessions on a test database of their own and a query of the first
// over table t, all rows by id: the fixture of the tests where another
// workstation changes what this one read.
#pragma once

#include "Connection.h"
#include "Query.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

struct TabelaT : ::testing::Test {
    testsupport::TestDatabase db;
    std::unique_ptr<data::Connection> conn = db.Connect();
    std::unique_ptr<data::Connection> other = db.Connect();
    data::Query q;

    // Creates t (with aLinhas inserted, when given), committed; the query is
    // set on it, not opened.
    void CriarT(const char *aCriar, const char *aLinhas = nullptr)
    {
        conn->Exec(aCriar);
        if (aLinhas)
            conn->Exec(aLinhas);
        conn->Commit();
        q.SetConnection(conn.get());
        q.SetSQLText("SELECT * FROM t ORDER BY id");
    }
};
