// Message boxes of the database routines, through the prompt service with the
// Windows flags (16 error, 36 question with Yes/No, 48 warning, 64 information).
#pragma once

#include "Prompt.h"

namespace ubd {

inline int Mensagem(const QString &texto, const QString &titulo, int flags)
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Message;
    r.Text = texto;
    r.Caption = titulo;
    r.Flags = flags;
    return ui::Prompts().Ask(r).Button;
}

} // namespace ubd
