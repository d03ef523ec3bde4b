/*
 * Registers TConfigFormDto with TDtoClasses, the one record class listed here.
 */
#include "URegistroClasses.h"

#include "Dto.ConfigForm.h"
#include "uDTO.h"

void RegistrarClassesDeRegistro()
{
    TDtoClasses::Register<TConfigFormDto>();
}
