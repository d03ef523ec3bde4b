// The Daruma maker's library, loaded at run time from the one absolute path of
// the workstation's configuration (CaminhoBibliotecaDaruma), never by its bare
// name through the library search path.
#pragma once

#include <QString>

namespace daruma
{
using FnSemArgumentos = int (*)();
using FnImprimirTexto = int (*)(const char *texto, int tamanho);
using FnEnviarBMP = int (*)(const char *arquivo);
} // namespace daruma

// The entry points; null while the library is not loaded.
extern daruma::FnSemArgumentos eBuscarPortaVelocidade_DUAL_DarumaFramework;
extern daruma::FnImprimirTexto iImprimirTexto_DUAL_DarumaFramework;
extern daruma::FnEnviarBMP iEnviarBMP_DUAL_DarumaFramework;
extern daruma::FnSemArgumentos iAcionarGaveta_DUAL_DarumaFramework;

// Loads the library and resolves the four entry points the driver calls.
// Raises "Erro ao carregar a biblioteca " + path (with the reason) when it
// cannot be loaded, "Erro ao carregar as funções da biblioteca " + path when
// an entry point is missing (the library is then unloaded again). A second
// driver shares the library already loaded.
void CarregarDarumaFrameWork();
// Unloads the library when its last driver lets go, and gives memory back.
void DescarregarDarumaFrameWork();
