#include "Aviso.h"

#include "Prompt.h"

namespace acesso
{

int Aviso(const QString &texto, int flags, const QString &legenda)
{
    ui::PromptRequest r;
    r.Text = texto;
    r.Flags = flags;
    r.Caption = legenda.isEmpty() ? ui::KindCaption(flags) : legenda;
    return ui::Prompts().Ask(r).Button;
}

} // namespace acesso
