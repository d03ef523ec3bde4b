/*
 * Sets up the catalogue list of pending-item templates purely by constructor arguments: title,
 * data source, record form, key field and the lines of the search statement, which matches on the
 * id or the description.
 */
#include "UlstPendenciasBase.h"

#include "UDM1.h"
#include "UfchPendenciaBase.h"

TlstPendenciasBase::TlstPendenciasBase(QWidget *parent)
    : TlstCatalogo(
          parent, QStringLiteral("Lista de Pendências Base"), DM1->dsPendenciasBase,
          TFormClass::Of<TfchPendenciaBase>(QStringLiteral("TfchPendenciaBase")), QStringLiteral("idPendenciaBase"),
          {QStringLiteral("SELECT idPendenciaBase AS ID, LEFT(descricao, 100) AS \"Descrição\""),
           QStringLiteral("FROM pendencias_base"), QStringLiteral("WHERE CAST(idPendenciaBase AS CHAR) LIKE \"%%\""),
           QStringLiteral("   OR descricao LIKE \"%%\""), QStringLiteral("ORDER BY idPendenciaBase")})
{
}
