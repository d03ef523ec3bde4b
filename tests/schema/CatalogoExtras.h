// Runs a declared extra as the schema run does, without the engine: the check
// query and the scripts go to a connection whose current database is
// information_schema, with the schema name in place of the placeholder.
#pragma once

#include "Connection.h"

#include <QString>
#include <memory>

class TExtras;

namespace catalogotest
{

// A connection to information_schema of the private server.
std::unique_ptr<data::Connection> ConectarInformationSchema();

// The text with every ":schema" replaced by the schema name.
QString ComSchema(const QString &sql, const QString &schema);

// True when the check passed and every script ran; throws data::DbError.
bool ExecutarExtra(data::Connection &c, const TExtras &extra, const QString &schema);

} // namespace catalogotest
