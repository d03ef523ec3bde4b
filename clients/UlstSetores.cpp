/*
 * Sets TlstCatalogo up for the setores table; the search compares the typed text with idSetor and
 * nome alone, and shows the key under the alias ID.
 */
#include "UlstSetores.h"

#include "UDM1.h"
#include "UfchSetores.h"

TlstSetores::TlstSetores(QWidget *parent)
    : TlstCatalogo(parent, QStringLiteral("Lista de Setores"), DM1->dsSetores,
                   TFormClass::Of<TfchSetores>(QStringLiteral("TfchSetores")), QStringLiteral("idSetor"),
                   {QStringLiteral("SELECT idSetor AS ID, nome AS Nome"), QStringLiteral("FROM setores"),
                    QStringLiteral("WHERE idSetor LIKE \"%%\""), QStringLiteral("   OR nome LIKE \"%%\""),
                    QStringLiteral("ORDER BY idSetor")})
{
}
