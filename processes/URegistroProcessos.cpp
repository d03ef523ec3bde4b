#include "URegistroProcessos.h"

void RegistrarFormulariosDeProcessos()
{
}
