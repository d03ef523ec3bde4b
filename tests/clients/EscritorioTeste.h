// The client tests' office: the shell's form ground with a small office
// seeded once by the fixture generator. Tests that change rows make rows of
// their own or put back what they change.
#pragma once

#include "FormTeste.h"
#include "GeradorEscritorio.h"

namespace escritorioteste
{

// Prepares the ground and seeds the office on the first call.
const fixture::GeradorEscritorio &Escritorio();

} // namespace escritorioteste
