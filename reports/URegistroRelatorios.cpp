#include "URegistroRelatorios.h"

#include "URegistroAcervo.h"

void RegistrarFormulariosDeRelatorios()
{
    RegistrarFormulariosDoAcervo();
}
