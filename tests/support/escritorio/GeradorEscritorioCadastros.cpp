#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

void GeradorEscritorio::Operadores()
{
}

void GeradorEscritorio::Clientes()
{
}

} // namespace fixture
