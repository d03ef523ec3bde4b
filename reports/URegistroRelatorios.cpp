#include "URegistroRelatorios.h"

#include "UMDI.h"
#include "UfchFaixaPreco.h"
#include "UlstFaixaPreco.h"
#include "UrptListagemPafEcf.h"
#include "UrptRelacaoContratos.h"

// Kept by the main window's library, which the program links above this one.
void RegistrarFormulario(const TFormClass &classe);

void RegistrarFormulariosDeRelatorios()
{
    RegistrarFormulario(TFormClass::Of<TlstFaixaPreco>(QStringLiteral("TlstFaixaPreco")));
    RegistrarFormulario(TFormClass::Of<TfchFaixaPreco>(QStringLiteral("TfchFaixaPreco")));
    RegistrarFormulario(TFormClass::Of<TrptRelacaoContrato>(QStringLiteral("TrptRelacaoContrato")));
    RegistrarFormulario(TFormClass::Of<TrptListagemPafEcf>(QStringLiteral("TrptListagemPafEcf")));
}
