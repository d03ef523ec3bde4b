/*
 * Consists of nothing but arguments to the shared catalogue list, which gets the data source,
 * record form, key field and search query for the table mala_direta, ordered by id.
 */
#include "UlstMontaMalaDireta.h"

#include "UDM1.h"
#include "UfchMontaMalaDireta.h"

TlstMontaMalaDireta::TlstMontaMalaDireta(QWidget *parent)
    : TlstCatalogo(
          parent, QStringLiteral("lstMontaMalaDireta"), DM1->dsMalaDireta,
          TFormClass::Of<TfchMontaMalaDireta>(QStringLiteral("TfchMontaMalaDireta")), QStringLiteral("idMalaDireta"),
          {QStringLiteral("SELECT idMalaDireta AS ID, descricao AS `Descrição`"), QStringLiteral("FROM mala_direta"),
           QStringLiteral("WHERE idMalaDireta LIKE \"%%\" OR descricao LIKE \"%%\""),
           QStringLiteral("ORDER BY idMalaDireta")})
{
}
