/*
 * Announces the report forms, and through RegistrarFormulariosDoAcervo the archive forms, to the
 * main window's form opener. Each entry pairs a class with its name as text, and that text is what
 * a form is opened by.
 */
#include "URegistroRelatorios.h"

#include "UMDI.h"
#include "URegistroAcervo.h"
#include "URptFichaCliente.h"
#include "UfchFaixaPreco.h"
#include "UfchMontaMalaDireta.h"
#include "UlstFaixaPreco.h"
#include "UlstMontaMalaDireta.h"
#include "UrptClientesAditivos.h"
#include "UrptClientesSetor.h"
#include "UrptClientesTelefone.h"
#include "UrptClientesTributacao.h"
#include "UrptContraSocialNIRC.h"
#include "UrptListagemClientes.h"
#include "UrptListagemPafEcf.h"
#include "UrptMalaDireta.h"
#include "UrptRelacaoContratos.h"

// Kept by the main window's library, which the program links above this one.
void RegistrarFormulario(const TFormClass &classe);

// A new form needs its include above and a line here; without the line the program still builds,
// but this code gives the opener no such name to find.
void RegistrarFormulariosDeRelatorios()
{
    RegistrarFormulariosDoAcervo();
    RegistrarFormulario(TFormClass::Of<TrptFichaCliente>(QStringLiteral("TrptFichaCliente")));
    RegistrarFormulario(TFormClass::Of<TrptListagemClientes>(QStringLiteral("TrptListagemClientes")));
    // The text follows the class and not its header: UrptClientesTributacao.h has the plural, the
    // class the singular. Renaming a class does not touch the string, so the two have to be
    // changed together.
    RegistrarFormulario(TFormClass::Of<TrptClienteTributacao>(QStringLiteral("TrptClienteTributacao")));
    RegistrarFormulario(TFormClass::Of<TrptContratoSocialNIRC>(QStringLiteral("TrptContratoSocialNIRC")));
    RegistrarFormulario(TFormClass::Of<TrptAditivosClientes>(QStringLiteral("TrptAditivosClientes")));
    RegistrarFormulario(TFormClass::Of<TrptClienteSetor>(QStringLiteral("TrptClienteSetor")));
    RegistrarFormulario(TFormClass::Of<TrptClienteTelefone>(QStringLiteral("TrptClienteTelefone")));
    RegistrarFormulario(TFormClass::Of<TlstMontaMalaDireta>(QStringLiteral("TlstMontaMalaDireta")));
    RegistrarFormulario(TFormClass::Of<TfchMontaMalaDireta>(QStringLiteral("TfchMontaMalaDireta")));
    RegistrarFormulario(TFormClass::Of<TrptMalaDireta>(QStringLiteral("TrptMalaDireta")));
    RegistrarFormulario(TFormClass::Of<TlstFaixaPreco>(QStringLiteral("TlstFaixaPreco")));
    RegistrarFormulario(TFormClass::Of<TfchFaixaPreco>(QStringLiteral("TfchFaixaPreco")));
    RegistrarFormulario(TFormClass::Of<TrptRelacaoContrato>(QStringLiteral("TrptRelacaoContrato")));
    RegistrarFormulario(TFormClass::Of<TrptListagemPafEcf>(QStringLiteral("TrptListagemPafEcf")));
}
