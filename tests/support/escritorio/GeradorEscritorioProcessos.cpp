#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

void GeradorEscritorio::Processos()
{
}

} // namespace fixture
