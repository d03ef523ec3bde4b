/*
 * Holds the single service registry, created on the first call and shared by every caller.
 */
#include "UServicosPrincipal.h"

TServicosPrincipal &ServicosPrincipal()
{
    static TServicosPrincipal s;
    return s;
}
