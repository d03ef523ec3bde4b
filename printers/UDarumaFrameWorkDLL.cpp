/*
 * Loads the maker's library once and shares it through a count of users. The first load fills the
 * global entry pointers, later loads only raise the count, and the last unload clears the pointers
 * again. Each successful load needs one matching unload. No lock guards the count or the pointers.
 */
#include "UDarumaFrameWorkDLL.h"

#include "Biblioteca.h"
#include "Memory.h"
#include "UConfigMiniImpressora.h"
#include "UMiniImpressora.h"

daruma::FnSemArgumentos eBuscarPortaVelocidade_DUAL_DarumaFramework = nullptr;
daruma::FnImprimirTexto iImprimirTexto_DUAL_DarumaFramework = nullptr;
daruma::FnEnviarBMP iEnviarBMP_DUAL_DarumaFramework = nullptr;
daruma::FnSemArgumentos iAcionarGaveta_DUAL_DarumaFramework = nullptr;

namespace
{

dev::Biblioteca &Biblioteca()
{
    static dev::Biblioteca biblioteca;
    return biblioteca;
}

// Drivers alive on the loaded library: the last one unloads it.
int gUsuarios = 0;

void LimparEntradas()
{
    eBuscarPortaVelocidade_DUAL_DarumaFramework = nullptr;
    iImprimirTexto_DUAL_DarumaFramework = nullptr;
    iEnviarBMP_DUAL_DarumaFramework = nullptr;
    iAcionarGaveta_DUAL_DarumaFramework = nullptr;
}

template <typename Fn> bool Resolver(Fn &destino, const char *nome)
{
    // The cast checks nothing: the type Fn must match the signature of the library's function.
    destino = reinterpret_cast<Fn>(Biblioteca().Simbolo(nome));
    return destino != nullptr;
}

} // namespace

void CarregarDarumaFrameWork()
{
    if (gUsuarios > 0) {
        ++gUsuarios;
        return;
    }
    const QString caminho = CaminhoBibliotecaDaruma();
    if (!Biblioteca().Carregar(caminho))
        throw EMiniImpressora(QStringLiteral("Erro ao carregar a biblioteca %1\r%2").arg(caminho, Biblioteca().Erro()));
    const bool ok =
        Resolver(eBuscarPortaVelocidade_DUAL_DarumaFramework, "eBuscarPortaVelocidade_DUAL_DarumaFramework") &&
        Resolver(iImprimirTexto_DUAL_DarumaFramework, "iImprimirTexto_DUAL_DarumaFramework") &&
        Resolver(iEnviarBMP_DUAL_DarumaFramework, "iEnviarBMP_DUAL_DarumaFramework") &&
        Resolver(iAcionarGaveta_DUAL_DarumaFramework, "iAcionarGaveta_DUAL_DarumaFramework");
    if (!ok) {
        // The && chain stops at the first missing name, so pointers resolved before it are still
        // set and must not outlive the library.
        LimparEntradas();
        Biblioteca().Descarregar();
        throw EMiniImpressora(QStringLiteral("Erro ao carregar as funções da biblioteca ") + caminho);
    }
    // Set only after full success, so after an exception the count is still 0 and the next call
    // tries again.
    gUsuarios = 1;
}

void DescarregarDarumaFrameWork()
{
    if (gUsuarios > 1) {
        --gUsuarios;
        return;
    }
    // Assigned and not decremented, so an extra call at 0 cannot make the count negative.
    gUsuarios = 0;
    LimparEntradas();
    Biblioteca().Descarregar();
    os::TrimWorkingSet();
}
