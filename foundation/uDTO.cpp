/*
 * Keeps a record's fields as one ordered list and runs lookup, clearing, JSON and state changes
 * over it. Publish fills two parallel lists, so that the field and the property name at one index
 * belong together, and the record owns the fields. A changed field calls ChangeState, which turns
 * New into Insert and Ready into Update; MarkStored closes the cycle by making the current values
 * the recorded ones and the state Ready. A separate table of factories creates records from a
 * class name.
 */
#include "uDTO.h"

#include "UString.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

TDto::TDto() = default;

TCalcFieldEvent TDto::OnCalcFields() const
{
    if (fOnCalFields)
        return *fOnCalFields;
    // Bound to the instance so that the record class's own routine runs.
    return [this](data::DataSet *DataSet) { CalcFields(DataSet); };
}

void TDto::SetOnCalcFields(TCalcFieldEvent aEvent)
{
    // OnCalcFields tests the pointer, not the event: even an empty event stored here takes the
    // place of CalcFields.
    fOnCalFields = std::make_unique<TCalcFieldEvent>(std::move(aEvent));
}

TDto::~TDto()
{
    // Published fields must therefore come from new and be published once. A field made by Clone
    // is not in the list and belongs to whoever cloned it.
    for (TBaseField *f : fFields)
        delete f;
}

void TDto::CalcFields(data::DataSet *) const
{
}

QString TDto::ToString() const
{
    if (fFields.empty())
        throw EDtoInvalidCast(ClassName() + QStringLiteral(": a primeira propriedade não é um campo"));
    // Publish puts the most derived class's fields in front, so this is the first field that class
    // lists, not one of its base's.
    const TBaseField *first = fFields.front();
    return first->IsNull() ? QString() : first->ToString();
}

void TDto::SetNotNull()
{
    for (TBaseField *f : fFields)
        f->SetNotNull();
}

void TDto::Clear()
{
    // Puts back the default values and marks the fields as not null. ClearValue neither tells the
    // callback nor moves the record's state.
    for (TBaseField *f : fFields)
        f->ClearValue();
}

void TDto::ChangeState()
{
    // Other states stay as they are: a record in Insert that changes again must still be inserted,
    // and one marked Delete must not turn back into Update.
    if (fState == TState::New)
        fState = TState::Insert;
    else if (fState == TState::Ready)
        fState = TState::Update;
}

void TDto::SetForDeleting()
{
    // A record still New has nothing to delete and Excluded is final; Insert, Update and Ready all
    // move to Delete.
    if (fState != TState::New && fState != TState::Excluded)
        fState = TState::Delete;
}

void TDto::Publish(std::initializer_list<TPublished> aFields)
{
    // A derived class publishes after its bases: its own fields go first.
    std::vector<TBaseField *> fields;
    fields.reserve(aFields.size() + fFields.size());
    for (const TPublished &p : aFields)
        fields.push_back(p.Field);
    // If a base published Id and the derived class now publishes Name, the list becomes Name, Id.
    // The names below must be joined in the same order, or lookups would return the wrong field.
    fields.insert(fields.end(), fFields.begin(), fFields.end());
    fFields = std::move(fields);
    // Records of one class publish the same names: the last list made is
    // shared, and a record like the one before makes no list of its own.
    thread_local QStringList last;
    // The shortcut holds only for a first call: with names from a base already present, comparing
    // aFields alone would lose them.
    if (fNames.isEmpty() && qsizetype(aFields.size()) == last.size() &&
        std::equal(aFields.begin(), aFields.end(), last.cbegin(),
                   [](const TPublished &p, const QString &name) { return p.PropertyName == name; })) {
        fNames = last;
        return;
    }
    QStringList names;
    names.reserve(qsizetype(aFields.size()) + fNames.size());
    for (const TPublished &p : aFields)
        names.append(p.PropertyName);
    names += fNames;
    // Equal content is exchanged for the earlier list, whose storage QStringList shares between
    // copies.
    if (names == last)
        names = last;
    else
        last = names;
    fNames = std::move(names);
}

QList<TDto::TPublished> TDto::Published() const
{
    QList<TPublished> published;
    published.reserve(qsizetype(fFields.size()));
    for (size_t i = 0; i < fFields.size(); ++i)
        published.append({fNames[qsizetype(i)], fFields[i]});
    return published;
}

TBaseField *TDto::FieldByProperty(const QString &aPropertyName) const
{
    // Case-sensitive, and the first match wins, so a derived class's property hides one of the
    // same name in its base.
    const qsizetype i = fNames.indexOf(aPropertyName);
    return i < 0 ? nullptr : fFields[size_t(i)];
}

TBaseField *TDto::FieldByName(const QString &aFieldName) const
{
    // Searches by column name, not property name. The pointer stays the record's own; null means
    // no such column.
    for (TBaseField *f : fFields)
        if (f->FieldName() == aFieldName)
            return f;
    return nullptr;
}

QString TDto::PropertyOfField(const QString &aFieldName) const
{
    for (size_t i = 0; i < fFields.size(); ++i)
        if (fFields[i]->FieldName() == aFieldName)
            return fNames[qsizetype(i)];
    return QString();
}

void TDto::MarkStored()
{
    // With recorded and current values equal, no column differs in its SQL form any more, and the
    // next SetValue that changes a field moves Ready to Update.
    for (TBaseField *f : fFields)
        f->MarkRecorded();
    fState = TState::Ready;
}

namespace
{

// A JSON string literal for any text: quotes, backslashes, line breaks, tabs
// and other control characters escaped as JSON requires.
QString JsonString(const QString &text)
{
    // The text is wrapped in an array to use Qt's own escaping, then the brackets are cut off:
    // ["a"] becomes "a". Compact format matters, as indentation would add characters around the
    // text.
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
        // Enumerations, integers and amounts: their SQL literal is a plain number that JSON can
        // take unquoted. ToJSON skips null fields first, so no NULL comes from here.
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
    // Pads short text but cuts nothing: "2024-05-01" gets 14 spaces to reach 24, matching the date
    // pattern of 10 characters and 14 spaces.
    const QString text = v.toString().leftJustified(width, QLatin1Char(' '));
    try {
        if (f.FieldType() == TFieldType::Date)
            return TextoParaData(pattern, text);
        if (f.FieldType() == TFieldType::Time)
            return TextoParaHora(pattern, text);
        return TextoParaDataHora(pattern, text);
    } catch (const std::runtime_error &e) {
        // Callers of FromJSON thus see the same error type for a malformed date as for a member of
        // the wrong kind.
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
        // Handed on in the "S"/"N" form that the boolean FromVariant reads as text.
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
    for (const TBaseField *f : fFields) {
        if (f->IsNull())
            continue;
        out += QLatin1Char(',') + JsonString(f->FieldName()) + QLatin1Char(':') + JsonValue(*f);
    }
    // Each member brings a comma in front, and mid(1) drops the first: ,"A":1,"B":2 becomes
    // {"A":1,"B":2}. With every field null the result is {}.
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
    for (TBaseField *field : fFields) {
        TBaseField &f = *field;
        const auto it = object.constFind(f.FieldName());
        // A missing member counts as null, which fits ToJSON leaving nulls out; a partial object
        // therefore resets the fields it does not name to their defaults. SetIsNull tells the
        // callback, while SetValueBySQL below does not, and neither moves the record's state.
        if (it == object.constEnd() || it->isNull()) {
            f.SetIsNull();
            continue;
        }
        if (f.FieldType() == TFieldType::Unknown)
            continue;
        // Fields are filled in published order, so an exception here leaves the earlier ones
        // already changed.
        f.SetValueBySQL(ReadMember(f, *it));
    }
}

namespace
{
QHash<QString, TDtoClasses::Factory> &Factories()
{
    // Built on first use, so that classes can register during static initialisation, whatever
    // order the files are initialised in. The table has no lock: registration must not overlap
    // with other use.
    static QHash<QString, TDtoClasses::Factory> factories;
    return factories;
}
} // namespace

void TDtoClasses::Register(const QString &aClassName, Factory aFactory)
{
    // Registering a name again replaces its factory.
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
    // The table keeps no hold on the new record; the caller receives the only pointer this method
    // has.
    TDto *made = (*it)();
    if (!made)
        throw EDtoInvalidCast(QStringLiteral("A classe ") + aClassName + QStringLiteral(" não criou um registro"));
    return made;
}
