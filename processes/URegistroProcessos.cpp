#include "URegistroProcessos.h"

#include "UMDI.h"
#include "UfchCriaProcessos.h"
#include "UfchPendenciaBase.h"
#include "UfchProcessosBase.h"
#include "UfmdCriaProcessos.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmTrocaProcessos.h"
#include "UlstCriaProcessos.h"
#include "UlstPendenciasBase.h"
#include "UlstProcessosBase.h"
#include "ufrmAlvaras.h"

// Kept by the main window's library, which the program links above this one.
void RegistrarFormulario(const TFormClass &classe);

void RegistrarFormulariosDeProcessos()
{
    RegistrarFormulario(TFormClass::Of<TlstProcessosBase>(QStringLiteral("TlstProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TfchProcessosBase>(QStringLiteral("TfchProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TlstCriaProcessos>(QStringLiteral("TlstCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfmdCriaProcessos>(QStringLiteral("TfmdCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfchCriaProcessos>(QStringLiteral("TfchCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmTrocaProcessos>(QStringLiteral("TfrmTrocaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmAlvaras>(QStringLiteral("TfrmAlvaras")));
    RegistrarFormulario(TFormClass::Of<TlstPendenciasBase>(QStringLiteral("TlstPendenciasBase")));
    RegistrarFormulario(TFormClass::Of<TfchPendenciaBase>(QStringLiteral("TfchPendenciaBase")));
}
