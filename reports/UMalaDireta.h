// The mail merge itself: the merge fields in their order, the SELECT that
// reads them for a client, the replacement of "<<field>>" placeholders
// (letter case ignored) and the cut of the letter into 88-character lines.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace data
{
class Field;
}

// The merge fields in the order the template editor lists them and the merge replaces them.
QStringList CamposMalaDireta();

// The SQL expression of a merge field that is a column ("p.razaoSocial");
// empty for the three list fields and unknown names.
QString ExpressaoMalaDireta(const QString &aCampo);

// The SELECT of every merge field from pessoas p with its joins, without a
// WHERE; with aListasVazias the three list fields (activities, partners,
// associated companies) are empty texts instead of their subqueries.
QStringList SQLMalaDireta(bool aListasVazias);

// A field's value as the letter shows it: dates dd/MM/yyyy, times hh:mm:ss,
// numbers without grouping and with a decimal comma, empty for null.
QString TextoMalaDireta(const data::Field &aCampo);

// The template with every "<<" + name + ">>" replaced by its value, letter
// case ignored, the pairs taken in order over the text the earlier ones left
// (a value may hold a placeholder that a later pair replaces); anything else
// between "<<" and ">>" stays as typed.
QString MesclarMalaDireta(const QString &aModelo, const QList<std::pair<QString, QString>> &aValores);

// The letter's lines: the text split at its line breaks and each line cut
// into pieces of 88 characters, words or not; a blank line stays one line.
QStringList LinhasMalaDireta(const QString &aTexto);
