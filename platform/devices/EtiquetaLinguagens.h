// The four label writers, made only through CriarLinguagemEtiqueta.
#pragma once

#include "Etiqueta.h"

#include <memory>

namespace dev
{

std::unique_ptr<LinguagemEtiqueta> CriarPpla(DpiEtiqueta dpi);
// PPLB is Argox's dialect of EPL2: the same records, a shorter preamble.
std::unique_ptr<LinguagemEtiqueta> CriarEpl(DpiEtiqueta dpi, bool pplb);
std::unique_ptr<LinguagemEtiqueta> CriarZpl(DpiEtiqueta dpi);

} // namespace dev
