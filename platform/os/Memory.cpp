/*
 * With glibc, returns free heap pages to the system; elsewhere does nothing.
 */
#include "Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace os
{

void TrimWorkingSet()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace os
