// The program's text edit: upper-case input, optional digits-only and
// no-punctuation filters, focus and read-only colours, the changed flag.
// Set to whole numbers (a year), "." and "," reach the text like digits, and
// a text that is no whole number ("12.5") is refused with a balloon on
// leaving and on Enter, the text and the focus kept, never read as 125.
#pragma once

#include "CustomEditEx.h"

#include <optional>

class TEditEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TEditEx(QWidget *parent = nullptr);
    void SetAlterado(bool on) { m_alterado = on; }

    bool Inteiro() const { return m_inteiro; }
    // Whole numbers only; digits only goes on with it.
    void SetInteiro(bool on);
    // The whole number typed; nothing when the text is empty or holds none.
    std::optional<qint64> ValorInteiro() const;
    // Before the value is taken: a text that is no whole number is refused in
    // a box with the edit's label, the focus back on it. True when refused.
    bool RefuseUnreadable() { return RecusarNaCaixa(); }

protected:
    bool AcceptDigit(QChar c, const TEstadoDigito &estado) const override;
    QString Recusa() const override;
    void DoExit() override;

private:
    bool m_inteiro = false;
};
