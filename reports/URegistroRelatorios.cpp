#include "URegistroRelatorios.h"

#include "UMDI.h"
#include "URptFichaCliente.h"
#include "UfchMontaMalaDireta.h"
#include "UlstMontaMalaDireta.h"
#include "UrptClientesAditivos.h"
#include "UrptClientesSetor.h"
#include "UrptClientesTelefone.h"
#include "UrptClientesTributacao.h"
#include "UrptContraSocialNIRC.h"
#include "UrptListagemClientes.h"
#include "UrptMalaDireta.h"

void RegistrarFormulariosDeRelatorios()
{
    RegistrarFormulario(TFormClass::Of<TrptFichaCliente>(QStringLiteral("TrptFichaCliente")));
    RegistrarFormulario(TFormClass::Of<TrptListagemClientes>(QStringLiteral("TrptListagemClientes")));
    RegistrarFormulario(TFormClass::Of<TrptClienteTributacao>(QStringLiteral("TrptClienteTributacao")));
    RegistrarFormulario(TFormClass::Of<TrptContratoSocialNIRC>(QStringLiteral("TrptContratoSocialNIRC")));
    RegistrarFormulario(TFormClass::Of<TrptAditivosClientes>(QStringLiteral("TrptAditivosClientes")));
    RegistrarFormulario(TFormClass::Of<TrptClienteSetor>(QStringLiteral("TrptClienteSetor")));
    RegistrarFormulario(TFormClass::Of<TrptClienteTelefone>(QStringLiteral("TrptClienteTelefone")));
    RegistrarFormulario(TFormClass::Of<TlstMontaMalaDireta>(QStringLiteral("TlstMontaMalaDireta")));
    RegistrarFormulario(TFormClass::Of<TfchMontaMalaDireta>(QStringLiteral("TfchMontaMalaDireta")));
    RegistrarFormulario(TFormClass::Of<TrptMalaDireta>(QStringLiteral("TrptMalaDireta")));
}
