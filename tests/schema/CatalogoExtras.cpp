/*
 * Runs an extra's check query, compares the first row's value with Igualdade and, on a match, runs
 * the scripts in order and commits; otherwise it returns false and runs no script.
 */
#include "CatalogoExtras.h"

#include "TestDatabase.h"
#include "UExtras.h"

namespace catalogotest
{

std::unique_ptr<data::Connection> ConectarInformationSchema()
{
    auto c = testsupport::TestDatabase::ConnectServer();
    c->Exec("USE information_schema");
    return c;
}

QString ComSchema(const QString &sql, const QString &schema)
{
    QString s = sql;
    return s.replace(":schema", schema, Qt::CaseInsensitive);
}

bool ExecutarExtra(data::Connection &c, const TExtras &extra, const QString &schema)
{
    const data::Rows r = c.Query(ComSchema(extra.SQLConsulta.join("\r\n"), schema));
    const int col = r.ColumnIndex(extra.CampoRetConsulta);
    if (col < 0)
        throw data::DbError(0, "coluna ausente: " + extra.CampoRetConsulta);
    // A result without rows reads as an empty string, so it passes only when Igualdade is empty
    // too.
    const QString valor = r.IsEmpty() ? QString() : r.Data.first().at(col).toString();
    if (valor != extra.Igualdade)
        return false;
    for (const QStringList *script : extra.Scripts())
        c.Exec(ComSchema(script->join("\r\n"), schema));
    c.Commit();
    return true;
}

} // namespace catalogotest
