// Gives unused heap memory back to the system.
#pragma once

namespace os
{

// Best effort; failures are ignored.
void TrimWorkingSet();

} // namespace os
