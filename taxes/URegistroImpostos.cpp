/*
 * Makes the tax forms and label and protocol reports known to the program by passing
 * RegistrarFormulario a class and its name as text, and gives the main services a function that
 * generates taxes. Nothing is generated here: that work waits until GerarImpostos is called.
 */
#include "URegistroImpostos.h"

#include "UImpostos.h"
#include "UServicosPrincipal.h"
#include "UfrmArquivaImpostos.h"
#include "UfrmBaixaImpostos.h"
#include "UfrmConfigEtiqueta.h"
#include "UfrmGeracaoImposto.h"
#include "UfrmProtocolo.h"
#include "UlstFeriados.h"
#include "UlstImpostosGerados.h"
#include "UlstProtocolos.h"
#include "UrptEtiquetaImpostos.h"
#include "UrptEtiquetaParcelamento.h"
#include "UrptProtocoloArquivamento.h"
#include "ufrmSituacaoImpostos.h"

void RegistrarFormulariosDeImpostos()
{
    // The name is a plain string beside the template argument, so renaming a class does not change
    // the text it is registered under.
    RegistrarFormulario(TFormClass::Of<TlstFeriados>(QStringLiteral("TlstFeriados")));
    RegistrarFormulario(TFormClass::Of<TfrmGeracaoImpostos>(QStringLiteral("TfrmGeracaoImpostos")));
    RegistrarFormulario(TFormClass::Of<TlstImpostosGerados>(QStringLiteral("TlstImpostosGerados")));
    RegistrarFormulario(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo")));
    RegistrarFormulario(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos")));
    RegistrarFormulario(TFormClass::Of<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos")));
    RegistrarFormulario(TFormClass::Of<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos")));
    RegistrarFormulario(TFormClass::Of<TfrmSituacaoImpostos>(QStringLiteral("TfrmSituacaoImpostos")));
    RegistrarFormulario(TFormClass::Of<TrptProtocoloArquivamento>(QStringLiteral("TrptProtocoloArquivamento")));
    RegistrarFormulario(TFormClass::Of<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta")));
    RegistrarFormulario(TFormClass::Of<TrptEtiquetaImpostos>(QStringLiteral("TrptEtiquetaImpostos")));
    RegistrarFormulario(TFormClass::Of<TrptEtiquetaParcelamento>(QStringLiteral("TrptEtiquetaParcelamento")));
    // Captures nothing, so the stored function stays valid after this one returns.
    ServicosPrincipal().GerarImpostos = [](const QDateTime &DtHrOperacao) {
        TImpostos impostos;
        // Set before GerarImpostos runs, as the object is the only way the caller's time reaches
        // it.
        impostos.DtHrOperacao = DtHrOperacao;
        impostos.GerarImpostos();
        // Returned by value, since impostos ends with the call.
        return impostos.ImpostosGerados;
    };
}
