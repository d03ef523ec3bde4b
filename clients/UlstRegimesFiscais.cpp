/*
 * Supplies TlstCatalogo with what is specific to the regimes_fiscais table: its data source in
 * DM1, the record form, the key idRegimeFiscal and a search by code, name or type, sorted by code.
 */
#include "UlstRegimesFiscais.h"

#include "UDM1.h"
#include "UfchRegimesFiscais.h"

TlstRegimesFiscais::TlstRegimesFiscais(QWidget *parent)
    : TlstCatalogo(parent, QStringLiteral("Lista de Regimes Fiscais"), DM1->dsRegimesFiscais,
                   TFormClass::Of<TfchRegimesFiscais>(QStringLiteral("TfchRegimesFiscais")),
                   QStringLiteral("idRegimeFiscal"),
                   {QStringLiteral("SELECT idRegimeFiscal AS ID, nome AS Regime, tipo AS Tipo"),
                    QStringLiteral("FROM regimes_fiscais"), QStringLiteral("WHERE idRegimeFiscal LIKE \"%%\""),
                    QStringLiteral("   OR nome LIKE \"%%\""), QStringLiteral("   OR tipo LIKE \"%%\""),
                    QStringLiteral("ORDER BY idRegimeFiscal")})
{
}
