/*
 * Gives the form opener the archive's five form classes, each with its class name as text;
 * RegistrarFormulariosDeRelatorios calls it as the first step of its own registration.
 */
#include "URegistroAcervo.h"

#include "UMDI.h"
#include "UfrmAcervoLocalizacao.h"
#include "UlstAcervo.h"
#include "UlstDocumentos.h"
#include "UlstDocumentosTipo.h"
#include "UrptEtiquetaLivros.h"

void RegistrarFormulariosDoAcervo()
{
    RegistrarFormulario(TFormClass::Of<TlstAcervo>(QStringLiteral("TlstAcervo")));
    RegistrarFormulario(TFormClass::Of<TlstDocumentosTipo>(QStringLiteral("TlstDocumentosTipo")));
    RegistrarFormulario(TFormClass::Of<TlstDocumentos>(QStringLiteral("TlstDocumentos")));
    RegistrarFormulario(TFormClass::Of<TrptEtiquetaLivros>(QStringLiteral("TrptEtiquetaLivros")));
    RegistrarFormulario(TFormClass::Of<TfrmAcervoLocalizacao>(QStringLiteral("TfrmAcervoLocalizacao")));
}
