/*
 * Produces the text and values of report elements at the moment they are asked for. Captions and
 * free text go through Substituir, while data-bound elements read the current record of their data
 * set and give an empty result when it is missing, inactive or empty. Total keeps running state
 * instead: Reset clears it, Accumulate takes in the current record, and Value computes the result
 * from what was gathered, so Accumulate has to run once for each record to be counted.
 */
#include "Elementos.h"

#include "DataSet.h"
#include "Mascara.h"
#include "Report.h"

#include <QDateTime>

namespace rpt
{
namespace
{

// Replaces bracketed names: with page 2 of 5, "[Page#]/[TotalPages#]" gives "2/5". The built-in
// names are tested before the report's variables and so hide variables of the same name. Inserted
// text is not scanned again, so a variable's value may contain brackets.
QString Substituir(const QString &texto, const Contexto &c)
{
    if (!texto.contains(u'['))
        return texto;
    QString out;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype abre = texto.indexOf(u'[', i);
        const qsizetype fecha = abre < 0 ? -1 : texto.indexOf(u']', abre);
        // With no opening bracket left, or one that is never closed, the rest is copied as it
        // stands.
        if (fecha < 0) {
            out += texto.mid(i);
            break;
        }
        out += texto.mid(i, abre - i);
        const QString nome = texto.mid(abre + 1, fecha - abre - 1);
        if (nome == QLatin1String("Page#"))
            out += QString::number(c.Pagina);
        else if (nome == QLatin1String("TotalPages#"))
            out += QString::number(c.TotalPaginas);
        else if (nome == QLatin1String("Date"))
            out += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (nome == QLatin1String("Time"))
            out += QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        else if (c.Relatorio && c.Relatorio->HasVariable(nome))
            out += c.Relatorio->Variable(nome);
        else
            out += texto.mid(abre, fecha - abre + 1);
        i = fecha + 1;
    }
    return out;
}

QString TextoDoCampo(data::DataSet *ds, const QString &campo)
{
    if (!ds || campo.isEmpty() || !ds->Active() || ds->IsEmpty())
        return QString();
    return ds->FieldByName(campo)->AsString();
}

bool Numerico(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return v.metaType().id() == qMetaTypeId<Currency>();
    }
}

// The sum takes the widest type met: Currency before double, double before integer. An integer 2
// plus a double 0.5 gives the double 2.5, and adding a Currency to that makes the total a
// Currency. An invalid `a` means nothing has been summed yet, so `b` starts the sum with its own
// type.
QVariant Somar(const QVariant &a, const QVariant &b)
{
    if (!a.isValid())
        return b;
    if (a.metaType().id() == qMetaTypeId<Currency>() || b.metaType().id() == qMetaTypeId<Currency>()) {
        auto cur = [](const QVariant &v) {
            return v.metaType().id() == qMetaTypeId<Currency>() ? v.value<Currency>()
                                                                : Currency::FromDouble(v.toDouble());
        };
        return QVariant::fromValue(cur(a) + cur(b));
    }
    if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double)
        return a.toDouble() + b.toDouble();
    return a.toLongLong() + b.toLongLong();
}

double Real(const QVariant &v)
{
    return v.metaType().id() == qMetaTypeId<Currency>() ? v.value<Currency>().ToDouble() : v.toDouble();
}

} // namespace

QString Label::Text(const Contexto &c) const
{
    return Substituir(Caption, c);
}

data::Field *FieldElement::CampoAtual() const
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return nullptr;
    return DataSet->FieldByName(FieldName);
}

QString FieldElement::Text(const Contexto &) const
{
    const data::Field *f = CampoAtual();
    if (!f)
        return QString();
    // Without a mask the field's own display format applies; a mask formats the raw value instead.
    return Mask.isEmpty() ? f->DisplayText() : FormatarValor(f->Value(), Mask);
}

QVariant FieldElement::Value() const
{
    const data::Field *f = CampoAtual();
    return f ? f->Value() : QVariant();
}

QString Memo::Text(const Contexto &c) const
{
    // A bound memo shows the field's content literally; only the fixed lines have their bracketed
    // names replaced.
    if (DataSet && !FieldName.isEmpty())
        return TextoDoCampo(DataSet, FieldName);
    return Substituir(Lines.join(u'\n'), c);
}

QString SystemData::Text(const Contexto &c) const
{
    // The clock is read once, so date and time in one text belong to the same instant.
    const QDateTime agora = QDateTime::currentDateTime();
    switch (Data) {
    case Date:
        return Prefix + agora.toString(QStringLiteral("dd/MM/yyyy"));
    case Time:
        return Prefix + agora.toString(QStringLiteral("hh:mm:ss"));
    case DateTime:
        return Prefix + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case PageNumber:
        return Prefix + QString::number(c.Pagina);
    case PageCount:
        return Prefix + QString::number(c.TotalPaginas);
    }
    return QString();
}

QString BarCode::Text(const Contexto &) const
{
    if (DataSet && !FieldName.isEmpty())
        return TextoDoCampo(DataSet, FieldName);
    return Data;
}

void Total::Reset()
{
    // An invalid QVariant marks "no value yet", which Somar and the minimum and maximum tests rely
    // on.
    m_soma = QVariant();
    m_min = QVariant();
    m_max = QVariant();
    m_contagem = 0;
}

void Total::Accumulate()
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return;
    const QVariant v = DataSet->FieldByName(FieldName)->Value();
    // Null values are left out of the count too, so they do not lower an average.
    if (!v.isValid() || v.isNull())
        return;
    ++m_contagem;
    if (Function == Count)
        return;
    if (Function == Sum || Function == Average) {
        // A value of a non-numeric type, such as text, is converted to double before it is added.
        m_soma = Somar(m_soma, Numerico(v) ? v : QVariant(v.toDouble()));
        return;
    }
    // Numbers compare by value and other types by their text, so as text "10" comes before "9".
    // The first value becomes both minimum and maximum.
    const bool menor = !m_min.isValid() || (Numerico(v) ? Real(v) < Real(m_min) : v.toString() < m_min.toString());
    const bool maior = !m_max.isValid() || (Numerico(v) ? Real(v) > Real(m_max) : v.toString() > m_max.toString());
    if (menor)
        m_min = v;
    if (maior)
        m_max = v;
}

QVariant Total::Value() const
{
    switch (Function) {
    case Count:
        return m_contagem;
    case Sum:
        // A sum over no records is an integer zero, whereas Min and Max stay invalid.
        return m_soma.isValid() ? m_soma : QVariant(qint64(0));
    case Average:
        if (m_contagem == 0)
            return QVariant(0.0);
        // A Currency total is divided as Currency, so the average keeps that type instead of
        // passing through double.
        if (m_soma.metaType().id() == qMetaTypeId<Currency>())
            return QVariant::fromValue(m_soma.value<Currency>() / Currency(qint64(m_contagem)));
        return Real(m_soma) / double(m_contagem);
    case Min:
        return m_min;
    case Max:
        return m_max;
    }
    return QVariant();
}

QString Total::Text(const Contexto &) const
{
    return FormatarValor(Value(), Mask);
}

} // namespace rpt
