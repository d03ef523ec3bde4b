#include "uDTO.h"

#include "UString.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

TDto::TDto()
{
    // Bound to the instance so that the record class's own routine runs.
    fOnCalFields = [this](data::DataSet *DataSet) { CalcFields(DataSet); };
}

TDto::~TDto()
{
    for (const TPublished &p : fPublished)
        delete p.Field;
}

void TDto::CalcFields(data::DataSet *) const
{
}

QString TDto::ToString() const
{
    if (fPublished.isEmpty())
        throw EDtoInvalidCast(ClassName() + QStringLiteral(": a primeira propriedade não é um campo"));
    const TBaseField *first = fPublished.first().Field;
    return first->IsNull() ? QString() : first->ToString();
}

void TDto::SetNotNull()
{
    for (const TPublished &p : fPublished)
        p.Field->SetNotNull();
}

void TDto::Clear()
{
    for (const TPublished &p : fPublished)
        p.Field->ClearValue();
}

void TDto::ChangeState()
{
    if (fState == TState::New)
        fState = TState::Insert;
    else if (fState == TState::Ready)
        fState = TState::Update;
}

void TDto::SetForDeleting()
{
    if (fState != TState::New && fState != TState::Excluded)
        fState = TState::Delete;
}

void TDto::Publish(std::initializer_list<TPublished> aFields)
{
    // A derived class publishes after its bases: its own fields go first.
    fPublished = QList<TPublished>(aFields) + fPublished;
}

TBaseField *TDto::FieldByProperty(const QString &aPropertyName) const
{
    for (const TPublished &p : fPublished)
        if (p.PropertyName == aPropertyName)
            return p.Field;
    return nullptr;
}

TBaseField *TDto::FieldByName(const QString &aFieldName) const
{
    for (const TPublished &p : fPublished)
        if (p.Field->FieldName() == aFieldName)
            return p.Field;
    return nullptr;
}

QString TDto::PropertyOfField(const QString &aFieldName) const
{
    for (const TPublished &p : fPublished)
        if (p.Field->FieldName() == aFieldName)
            return p.PropertyName;
    return QString();
}

void TDto::MarkStored()
{
    for (const TPublished &p : fPublished)
        p.Field->MarkRecorded();
    fState = TState::Ready;
}

namespace
{

// A JSON string literal for any text: quotes, backslashes, line breaks, tabs
// and other control characters escaped as JSON requires.
QString JsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString JsonValue(const TBaseField &f)
{
    const QVariant v = f.GetValue();
    switch (f.FieldType()) {
    case TFieldType::Boolean:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TFieldType::String:
        return JsonString(v.toString());
    case TFieldType::Date:
        return JsonString(v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    case TFieldType::Time:
        return JsonString(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case TFieldType::DateTime:
        return JsonString(v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                   : QString());
    default:
        return f.GetValueToSQL();
    }
}

[[noreturn]] void JsonKindError(const TBaseField &f, const char *kind)
{
    throw EDtoConvertError(QStringLiteral("JSON: o membro \"%1\" não é %2").arg(f.FieldName(), QLatin1String(kind)));
}

// A date, time or date-time text read by the program's date routines with a
// pattern of the given width: a date takes the first ten of up to 24
// characters, so that a full date-time text is accepted.
QVariant DateText(const TBaseField &f, const QJsonValue &v, int width, const QString &pattern)
{
    if (!v.isString())
        JsonKindError(f, "um texto");
    const QString text = v.toString().leftJustified(width, QLatin1Char(' '));
    try {
        if (f.FieldType() == TFieldType::Date)
            return TextoParaData(pattern, text);
        if (f.FieldType() == TFieldType::Time)
            return TextoParaHora(pattern, text);
        return TextoParaDataHora(pattern, text);
    } catch (const std::runtime_error &e) {
        throw EDtoConvertError(QString::fromUtf8(e.what()));
    }
}

QVariant ReadMember(const TBaseField &f, const QJsonValue &v)
{
    switch (f.FieldType()) {
    case TFieldType::Enum:
    case TFieldType::Integer:
        if (!v.isDouble())
            JsonKindError(f, "um número");
        return QVariant(int(v.toInteger()));
    case TFieldType::Int64:
        if (!v.isDouble())
            JsonKindError(f, "um número");
        return QVariant(qlonglong(v.toInteger()));
    case TFieldType::Currency:
        if (!v.isDouble())
            JsonKindError(f, "um número");
        return QVariant::fromValue(Currency::FromDouble(v.toDouble()));
    case TFieldType::String:
        if (!v.isString())
            JsonKindError(f, "um texto");
        return v.toString();
    case TFieldType::Boolean:
        if (!v.isBool())
            JsonKindError(f, "um booleano");
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case TFieldType::Date:
        return DateText(f, v, 24, QStringLiteral("yyyy-mm-dd") + QString(14, QLatin1Char(' ')));
    case TFieldType::Time:
        return DateText(f, v, 8, QStringLiteral("hh:nn:ss"));
    case TFieldType::DateTime:
        return DateText(f, v, 19, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    case TFieldType::Unknown:
        break;
    }
    return QVariant();
}

} // namespace

QString TDto::ToJSON() const
{
    QString out;
    for (const TPublished &p : fPublished) {
        if (p.Field->IsNull())
            continue;
        out += QLatin1Char(',') + JsonString(p.Field->FieldName()) + QLatin1Char(':') + JsonValue(*p.Field);
    }
    return QLatin1Char('{') + out.mid(1) + QLatin1Char('}');
}

void TDto::FromJSON(const QString &aJson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(aJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw EDtoConvertError(
            QStringLiteral("O texto não é um objeto JSON válido: ") +
            (error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("esperado um objeto")));
    const QJsonObject object = doc.object();
    for (const TPublished &p : fPublished) {
        TBaseField &f = *p.Field;
        const auto it = object.constFind(f.FieldName());
        if (it == object.constEnd() || it->isNull()) {
            f.SetIsNull();
            continue;
        }
        if (f.FieldType() == TFieldType::Unknown)
            continue;
        f.SetValueBySQL(ReadMember(f, *it));
    }
}

namespace
{
QHash<QString, TDtoClasses::Factory> &Factories()
{
    static QHash<QString, TDtoClasses::Factory> factories;
    return factories;
}
} // namespace

void TDtoClasses::Register(const QString &aClassName, Factory aFactory)
{
    Factories().insert(aClassName, std::move(aFactory));
}

bool TDtoClasses::IsRegistered(const QString &aClassName)
{
    return Factories().contains(aClassName);
}

TDto *TDtoClasses::Create(const QString &aClassName)
{
    const auto it = Factories().constFind(aClassName);
    if (it == Factories().constEnd())
        throw EDtoInvalidCast(QStringLiteral("Classe de registro não registrada: ") + aClassName);
    TDto *made = (*it)();
    if (!made)
        throw EDtoInvalidCast(QStringLiteral("A classe ") + aClassName + QStringLiteral(" não criou um registro"));
    return made;
}
