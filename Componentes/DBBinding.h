// What the data-aware controls share: which fields count as numbers, how a
// field's value becomes an edit's text (decimal comma) and how the text goes
// back into the field. An empty text stores NULL, or zero where a numeric
// field does not accept NULL, so clearing an edit always reaches the field.
#pragma once

#include <QString>
#include <QVariant>

class QObject;
namespace data
{
class Field;
class FieldLink;
} // namespace data

// Integer, floating and exact decimal columns (money included).
bool CampoNumerico(const data::Field *campo);
// The text an edit shows for a value of the field.
QString TextoDoCampo(const data::Field *campo, const QVariant &valor);
// The value to store for an edit's text; ok false when the text does not fit
// the field's type (the value is then invalid and must not be stored).
QVariant ValorDoTexto(const data::Field *campo, const QString &texto, bool *ok = nullptr);

// The field link of a data-aware control, owned by aDono (the control or its
// binding): an edit the operator begins in it belongs to the control's window,
// so that window's grid posts it on moving, as it posts its own cells.
data::FieldLink *NovoLinkDeCampo(QObject *aDono);
