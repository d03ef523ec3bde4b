// Result record of an operation that hands back a text.
#pragma once

#include <QString>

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
