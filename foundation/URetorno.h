// Result records: operations that report an expected failure as a value hand
// back a failure flag, the value produced and the text to show the operator.
// HasError is true from Clear until the operation succeeds; HasError false
// means Value is valid and Mensage is empty. A record never owns an object
// held in Value or Status by itself: FreeAndClear releases it on request.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <type_traits>

struct TReturnBoolean {
    bool HasError = true;
    bool Value = false;
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = false;
        Mensage.clear();
    }
};

struct TReturnString {
    bool HasError = true;
    QString Value;
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value.clear();
        Mensage.clear();
    }
};

struct TReturnDate {
    bool HasError = true;
    QDate Value; // null: the zero date
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = QDate();
        Mensage.clear();
    }
};

namespace retorno_detail
{
// Releases a value that is an object instance (a pointer); plain values stay.
template <class T> void Release(T &value)
{
    if constexpr (std::is_pointer_v<T>) {
        delete value;
        value = nullptr;
    }
}
} // namespace retorno_detail

// T is a plain record (a look-up's data) or a pointer to an object (a record object).
template <class T> struct TReturnCustom {
    bool HasError = true;
    T Value{};
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = T{};
        Mensage.clear();
    }
    void FreeAndClear()
    {
        retorno_detail::Release(Value);
        Clear();
    }
};

// S qualifies the outcome, usually an enumeration.
template <class T, class S> struct TReturnCustomStatus {
    bool HasError = true;
    T Value{};
    S Status{};
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = T{};
        Status = S{};
        Mensage.clear();
    }
    void FreeAndClear()
    {
        retorno_detail::Release(Value);
        retorno_detail::Release(Status);
        Clear();
    }
};

// Value is a list made by the operation, or none.
template <class T> struct TReturnList {
    bool HasError = true;
    QList<T> *Value = nullptr;
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = nullptr;
        Mensage.clear();
    }
    // Releases the list, and with aDestroyItems each item that is an object.
    void FreeAndClear(bool aDestroyItems)
    {
        if (Value && aDestroyItems) {
            while (!Value->isEmpty()) {
                T item = Value->takeFirst();
                retorno_detail::Release(item);
            }
        }
        delete Value;
        Clear();
    }
};

template <class T> class TObjLstDto;

// Value is an object list of record objects, or none.
template <class T> struct TReturnObjLstDto {
    bool HasError = true;
    TObjLstDto<T> *Value = nullptr;
    QString Mensage;

    void Clear()
    {
        HasError = true;
        Value = nullptr;
        Mensage.clear();
    }
    void FreeAndClear()
    {
        delete Value;
        Clear();
    }
};
