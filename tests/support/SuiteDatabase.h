// A test suite with a database of its own on the private server: created with
// the suite's tables before its first test and dropped after its last, so the
// schema is paid once per suite; each test gets a connection of its own.
//
//   struct Probe : testsupport::SuiteDatabase<Probe> {
//       static constexpr const char *Prefix = "probe";
//       static void CreateTables(data::Connection &c) { c.Exec("CREATE TABLE ..."); }
//   };
#pragma once

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport
{

template <class Suite> class SuiteDatabase : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        db = std::make_unique<TestDatabase>(QString::fromLatin1(Suite::Prefix));
        auto c = db->Connect();
        Suite::CreateTables(*c);
        c->Commit();
    }
    static void TearDownTestSuite() { db.reset(); }

protected:
    void SetUp() override { conn = db->Connect(); }

    static inline std::unique_ptr<TestDatabase> db;
    std::unique_ptr<data::Connection> conn;
};

} // namespace testsupport
