// The access control's message boxes, through the prompt service.
#pragma once

#include "Prompt.h"

#include <QString>

namespace acesso
{

// Shows the text with the Windows flags under the caption; returns the button.
ui::PromptButton Aviso(const QString &texto, ui::PromptFlags flags, const QString &legenda);

} // namespace acesso
