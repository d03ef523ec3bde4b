// The change lines of a client's notices: one line per field of a row whose
// value differs from what it was, told to the notice service
// (TComunicadoBLL::AddMensagemAlteracao) with the table named by the query's
// SQL and the field's label.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace data
{
class DataSet;
class Field;
class Query;
} // namespace data

// A row's values by field name: what later values are compared with.
using TValoresRegistro = QHash<QString, QVariant>;
TValoresRegistro ValoresDoRegistro(const data::DataSet &aDataSet);

// The field's value as a notice line shows it (dates dd/MM/yyyy, numbers
// with a decimal comma, NULL empty).
QString TextoDaAlteracao(const data::Field *aCampo, const QVariant &aValor);

// Adds a line for every field, in field order, whose value differs from the
// one in aAntes (an absent value differs from any present one); the two
// password fields of the client passwords never give a line.
void RegistrarAlteracoes(const data::Query &aQuery, const TValoresRegistro &aAntes);
// The same against the values the row had when its edit began: what a
// sub-record form calls before posting an edited row. A row being inserted
// gives no line.
void RegistrarAlteracoes(const data::Query &aQuery);
