/*
 * Builds the row of config_form: the constructor creates one field object per column and publishes
 * each under a name.
 */
#include "Dto.ConfigForm.h"

TConfigFormDto::TConfigFormDto()
{
    // The only auto-increment key; the other fields are normal ones, though modulo, idOperador,
    // form and objeto together are what a row is searched by.
    fIdConfigForm = new TIntegerField(this, QStringLiteral("idConfigForm"), QString(), 0, TKeyField::AutoInc);
    fModulo = new TStringField(this, QStringLiteral("modulo"), QString(), -1, QString(), TKeyField::Normal);
    fIdOperador = new TIntegerField(this, QStringLiteral("idOperador"), QString(), 0, TKeyField::Normal);
    fForm = new TStringField(this, QStringLiteral("form"), QString(), -1, QString(), TKeyField::Normal);
    fObjeto = new TStringField(this, QStringLiteral("objeto"), QString(), -1, QString(), TKeyField::Normal);
    fConfig = new TStringField(this, QStringLiteral("config"), QString(), -1, QString(), TKeyField::Normal);
    // Must follow the creations above, because it takes the pointers' present values.
    Publish({{QStringLiteral("IdConfigForm"), fIdConfigForm},
             {QStringLiteral("Modulo"), fModulo},
             {QStringLiteral("IdOperador"), fIdOperador},
             {QStringLiteral("Form"), fForm},
             {QStringLiteral("Objeto"), fObjeto},
             {QStringLiteral("Config"), fConfig}});
}
