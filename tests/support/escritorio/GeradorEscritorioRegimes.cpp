#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

void GeradorEscritorio::Regimes()
{
}

} // namespace fixture
