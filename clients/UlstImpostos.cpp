/*
 * Everything particular to the tax list is passed to the TlstCatalogo constructor: title, data
 * source, record form, key field, and a search whose "%%" markers match the typed text against
 * code, name or type.
 */
#include "UlstImpostos.h"

#include "UDM1.h"
#include "UfchImpostos.h"

TlstImpostos::TlstImpostos(QWidget *parent)
    : TlstCatalogo(parent, QStringLiteral("Lista de Impostos"), DM1->dsImpostos,
                   TFormClass::Of<TfchImpostos>(QStringLiteral("TfchImpostos")), QStringLiteral("idImposto"),
                   {QStringLiteral("SELECT idImposto AS ID, nome AS Impostos, tipo AS Tipo"),
                    QStringLiteral("FROM impostos"), QStringLiteral("WHERE idImposto LIKE \"%%\""),
                    QStringLiteral("   OR nome LIKE \"%%\""), QStringLiteral("   OR tipo LIKE \"%%\""),
                    QStringLiteral("ORDER BY idImposto")})
{
}
