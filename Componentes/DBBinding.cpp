/*
 * Values travel both ways here: TextoDoCampo() turns a field's value into text by column type and
 * ValorDoTexto() reads such text back, so a format changed in one has to change in the other. No
 * state is kept between calls. NovoLinkDeCampo() makes the link through which a control works with
 * its field.
 */
#include "DBBinding.h"

#include "Currency.h"
#include "Field.h"
#include "FieldLink.h"
#include "FiltroEntrada.h"
#include "Janela.h"

#include <QLocale>
#include <QWidget>

bool CampoNumerico(const data::Field *campo)
{
    return campo && data::IsNumeric(campo->DataType());
}

namespace
{

// Shortest decimal text with the comma and no grouping: 12.5 gives "12,5".
QString Numero(double v)
{
    // The decimal sign comes from the default locale; group separators are left out, so 1500 gives
    // "1500".
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString TextoDoCampo(const data::Field *campo, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull() || !campo)
        return valor.toString();
    switch (campo->DataType()) {
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
        return QString::number(valor.toLongLong());
    case data::FieldType::Float:
        return Numero(valor.toDouble());
    case data::FieldType::Bcd:
    case data::FieldType::Currency: {
        if (valor.metaType() == QMetaType::fromType<Currency>()) {
            QString t = valor.value<Currency>().ToString(4, QLatin1Char(','));
            // Zeros go first and then a bare comma: "12,5000" ends as "12,5" and "100,0000" as
            // "100", the comma shielding the zeros of the whole part.
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char(',')))
                t.chop(1);
            return t;
        }
        return Numero(valor.toDouble());
    }
    case data::FieldType::Date:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case data::FieldType::DateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return valor.toString();
    }
}

QVariant ValorDoTexto(const data::Field *campo, const QString &texto, bool *ok)
{
    if (ok)
        *ok = true;
    const QString t = texto.trimmed();
    if (!campo)
        return texto;
    const bool numerico = CampoNumerico(campo);
    // An empty text is a success: ok stays true even where the value returned is invalid, which
    // then means NULL. A caller has to look at ok to tell this from a refused text.
    if (t.isEmpty()) {
        if (numerico && campo->Required()) {
            if (campo->DataType() == data::FieldType::Bcd || campo->DataType() == data::FieldType::Currency)
                return QVariant::fromValue(Currency());
            return campo->DataType() == data::FieldType::Float ? QVariant(0.0) : QVariant(qint64(0));
        }
        if (campo->DataType() == data::FieldType::String || campo->DataType() == data::FieldType::Memo)
            return QString();
        return {};
    }
    bool lido = true;
    QVariant r;
    switch (campo->DataType()) {
    case data::FieldType::Integer:
    case data::FieldType::LargeInt: {
        // Read as every typed number is ("1.500" is 1500); a decimal part
        // does not fit the column and is refused.
        const std::optional<qint64> n = LerInteiroDigitado(t);
        lido = n.has_value();
        if (lido)
            r = *n;
        break;
    }
    case data::FieldType::Float: {
        // Every typed amount is read one way (LerValorDigitado).
        const std::optional<QString> n = LerValorDigitado(t);
        // lido is still true when nothing was read, so has_value() has to be tested as well.
        r = n ? n->toDouble(&lido) : 0.0;
        lido = n.has_value() && lido;
        break;
    }
    case data::FieldType::Bcd:
    case data::FieldType::Currency: {
        const std::optional<Currency> c = Currency::Parse(t, campo->Precision() > 0 ? campo->Precision() : 4);
        lido = c.has_value();
        if (lido)
            r = QVariant::fromValue(*c);
        break;
    }
    case data::FieldType::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        lido = d.isValid();
        r = d;
        break;
    }
    case data::FieldType::DateTime: {
        // The time is part of the format, so a date typed alone is refused in this column.
        const QDateTime d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        lido = d.isValid();
        r = d;
        break;
    }
    default:
        // The remaining column types keep the text as typed, outer spaces included.
        r = texto;
        break;
    }
    if (ok)
        *ok = lido;
    return lido ? r : QVariant();
}

data::FieldLink *NovoLinkDeCampo(QObject *aDono)
{
    auto *link = new data::FieldLink(aDono);
    // The window is looked up at each call, so it follows a control that is given its parent
    // later.
    link->Window = [link] { return ui::JanelaDe(link); };
    return link;
}
