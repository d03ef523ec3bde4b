// The access control's message boxes, through the prompt service.
#pragma once

#include <QString>

namespace acesso
{

// Shows the text with the Windows flags under the caption; returns the button.
int Aviso(const QString &texto, int flags, const QString &legenda);

} // namespace acesso
