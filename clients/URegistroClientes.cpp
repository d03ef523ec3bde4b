#include "URegistroClientes.h"

#include "URegistroRegimes.h"

void RegistrarFormulariosDeClientes()
{
    RegistrarFormulariosDeRegimes();
}
