/*
 * Registers the client record and list forms, then the regime forms, so one call covers both
 * groups.
 */
#include "URegistroClientes.h"

#include "UMDI.h"
#include "URegistroRegimes.h"
#include "UfchPessoas.h"
#include "UlstPessoas.h"

void RegistrarFormulariosDeClientes()
{
    RegistrarFormulario(TFormClass::Of<TfchPessoas>(QStringLiteral("TfchPessoas")));
    RegistrarFormulario(TFormClass::Of<TlstPessoas>(QStringLiteral("TlstPessoas")));
    RegistrarFormulariosDeRegimes();
}
