/*
 * Configures the catalogue list of activity codes: the base class receives the dataset, record
 * form, key column and a query matching either code or description.
 */
#include "UlstCnaes.h"

#include "UDM1.h"
#include "UfchCnae.h"

TlstCnaes::TlstCnaes(QWidget *parent)
    : TlstCatalogo(parent, QStringLiteral("Lista de Cnaes"), DM1->dsCnaes,
                   TFormClass::Of<TfchCnae>(QStringLiteral("TfchCnae")), QStringLiteral("idCnae"),
                   {QStringLiteral("SELECT idCnae AS ID, descricao AS \"Descrição\""), QStringLiteral("FROM cnaes"),
                    QStringLiteral("WHERE idCnae LIKE \"%%\""), QStringLiteral("   OR descricao LIKE \"%%\""),
                    QStringLiteral("ORDER BY idCnae")})
{
}
