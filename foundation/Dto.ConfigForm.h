// The stored grid layout of one operator, form and grid (table config_form).
#pragma once

#include "uDTO.h"

// Holds its columns as field objects made by the constructor; callers read and write the values
// through the pointers the accessors return. Those pointers are not const, so even a row held as
// const can have its values changed. The field declarations rely on the constructor to set them
// all.
class TConfigFormDto : public TDto
{
public:
    TConfigFormDto();

    static QString StaticClassName() { return QStringLiteral("TConfigFormDto"); }
    QString ClassName() const override { return StaticClassName(); }
    QString GetTableName() const override { return QStringLiteral("config_form"); }

    TIntegerField *IdConfigForm() const { return fIdConfigForm; }
    TStringField *Modulo() const { return fModulo; }
    TIntegerField *IdOperador() const { return fIdOperador; }
    TStringField *Form() const { return fForm; }
    TStringField *Objeto() const { return fObjeto; }
    TStringField *Config() const { return fConfig; }

private:
    TIntegerField *fIdConfigForm;
    TStringField *fModulo;
    TIntegerField *fIdOperador;
    TStringField *fForm;
    TStringField *fObjeto;
    TStringField *fConfig;
};
