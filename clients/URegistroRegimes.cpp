/*
 * Fills the form registry with the catalogue, regime and sub-record forms, each under a text key,
 * and sets the hook through which the client record has regimes chosen. It has to run before one
 * of these forms is opened by name.
 */
#include "URegistroRegimes.h"

#include "UMDI.h"
#include "UfchAditivo.h"
#include "UfchCnaesPorPessoa.h"
#include "UfchEcfs.h"
#include "UfchLaudoPAFEcf.h"
#include "UfchPessoas.h"
#include "UfchSenha.h"
#include "UfchSetoresPorPessoa.h"
#include "UfchSocioDivisao.h"
#include "UfchSocios.h"
#include "UfrmImpostosPessoas.h"
#include "UlstCnaes.h"
#include "UlstFaturamentoMensal.h"
#include "UlstImpostos.h"
#include "UlstRegimesFiscais.h"
#include "UlstSetores.h"

// RegistrarFormulariosDeClientes already calls this, so a caller of that function needs no
// separate call.
void RegistrarFormulariosDeRegimes()
{
    // The text is the key used for opening, and the compiler does not compare it with the template
    // argument: when a class is renamed, change the text and those who open it together.
    RegistrarFormulario(TFormClass::Of<TlstRegimesFiscais>(QStringLiteral("TlstRegimesFiscais")));
    RegistrarFormulario(TFormClass::Of<TlstImpostos>(QStringLiteral("TlstImpostos")));
    RegistrarFormulario(TFormClass::Of<TlstSetores>(QStringLiteral("TlstSetores")));
    RegistrarFormulario(TFormClass::Of<TlstCnaes>(QStringLiteral("TlstCnaes")));
    RegistrarFormulario(TFormClass::Of<TlstFaturamentoMensal>(QStringLiteral("TlstFaturamentoMensal")));
    // The client record's sub-records, opened by class name.
    RegistrarFormulario(TFormClass::Of<TfchSocios>(QStringLiteral("TfchSocios")));
    // Removing one of these lines still compiles; the name would merely be absent when the form is
    // asked for.
    RegistrarFormulario(TFormClass::Of<TfchCnaesPorPessoa>(QStringLiteral("TfchCnaesPorPessoa")));
    RegistrarFormulario(TFormClass::Of<TfchEcfs>(QStringLiteral("TfchEcfs")));
    RegistrarFormulario(TFormClass::Of<TfchLaudoPAFEcf>(QStringLiteral("TfchLaudoPAFEcf")));
    RegistrarFormulario(TFormClass::Of<TfchSenha>(QStringLiteral("TfchSenha")));
    RegistrarFormulario(TFormClass::Of<TfchSocioDivisao>(QStringLiteral("TfchSocioDivisao")));
    RegistrarFormulario(TFormClass::Of<TfchSetoresPorPessoa>(QStringLiteral("TfchSetoresPorPessoa")));
    RegistrarFormulario(TFormClass::Of<TfchAditivo>(QStringLiteral("TfchAditivo")));
    // The client record's "Gerar".
    EscolherRegimesDoCliente = EscolherRegimesNoDialogo;
}
