#include "URegistroImpostos.h"

void RegistrarFormulariosDeImpostos()
{
}
