#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

void GeradorEscritorio::Impostos()
{
}

} // namespace fixture
