/*
 * Sends one request to the prompt service; an empty caption is replaced by KindCaption's for the
 * flags.
 */
#include "Aviso.h"

#include "Prompt.h"

namespace acesso
{

ui::PromptButton Aviso(const QString &texto, ui::PromptFlags flags, const QString &legenda)
{
    ui::PromptRequest r;
    r.Text = texto;
    r.Flags = flags;
    r.Caption = legenda.isEmpty() ? ui::KindCaption(flags) : legenda;
    return ui::Prompts().Ask(r).Button;
}

} // namespace acesso
