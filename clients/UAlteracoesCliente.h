// The change lines of a client's notices: one line per field of a row whose
// value differs from what it was, told to the notice service
// (TComunicadoBLL::AddMensagemAlteracao) with the table named by the query's
// SQL and the field's label.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <stdexcept>

namespace data
{
class DataSet;
class Field;
class Query;
} // namespace data

// A row's values by field name: what later values are compared with.
using TValoresRegistro = QHash<QString, QVariant>;
TValoresRegistro ValoresDoRegistro(const data::DataSet &aDataSet);

// Two values of one field compared as values, amounts as amounts; NULL
// equals only NULL.
bool ValoresIguais(const QVariant &a, const QVariant &b);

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

// The values the row held when its edit began (what was read, or stored by
// this record's last save); empty for a row being inserted.
TValoresRegistro ValoresLidos(const data::DataSet &aDataSet);

// After a refused save, with the row read again and in edit (or a new one
// appended): puts back the fields this operator changed, those of aDigitados
// that differ from aLidos (every one when aLidos is empty), and leaves the
// rest as stored now, so a retry never writes back the older values of what
// another workstation changed meanwhile.
struct TReposicao {
    // A field both changed keeps this operator's value; its notice line says
    // it, from the other workstation's value to this one.
    QStringList Ambos;
    // The fields another workstation changed, with what it stored.
    TValoresRegistro DaOutraEstacao;
};
// aQual, when given, follows a field's label in those lines: which of the
// record's rows of one table the field is on.
TReposicao ReporAlteracoes(data::Query &aQuery, const TValoresRegistro &aLidos, const TValoresRegistro &aDigitados,
                           const QString &aQual = QString());

// After a refused save, with the rows read again: the edited row, found by
// its key as it was read (aLidos), made the current one; false when no
// stored row has that key any more. A query without a key stays where the
// reading left it.
bool VoltarAoRegistro(data::Query &aQuery, const TValoresRegistro &aLidos);
// A refused save's record that another workstation removed before the
// retry: nothing typed is put back, on it or on any other row.
class TRegistroRemovido : public std::runtime_error
{
public:
    TRegistroRemovido();
};
// Raises a refused save's error followed by the lines of the fields that
// both changed: a conflict with another workstation (data::errors::Conflict)
// as itself, with its own text only, any other after aPrefixo.
[[noreturn]] void LancarRecusa(const std::exception &aErro, const QString &aPrefixo, const QStringList &aAmbos);
