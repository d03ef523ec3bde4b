// The office schema run as the benchmarks drive it.
#pragma once

#include <QString>

namespace schemabench
{

// TDefLarvanto on the schema, as the start-up check runs it; answers the
// number of statements it executed. With verbose, progress goes to stderr.
int RodarSchema(const QString &schema, bool verbose = false);
void ApagarBanco(const QString &schema);

} // namespace schemabench
