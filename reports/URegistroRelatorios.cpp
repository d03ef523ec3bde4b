#include "URegistroRelatorios.h"

void RegistrarFormulariosDeRelatorios()
{
}
