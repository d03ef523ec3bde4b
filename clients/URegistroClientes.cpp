#include "URegistroClientes.h"

void RegistrarFormulariosDeClientes()
{
}
