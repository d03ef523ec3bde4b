// Every message box, input box and file or colour dialog of the program goes
// through one replaceable service: real Qt dialogs in the program, a scripted
// answerer in the tests.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui
{

enum class PromptKind {
    Message,      // message box: Flags carry the Windows icon and button set
    TimedMessage, // the timed message form (answered by the form itself in the program)
    Input,        // one-line input box; Password hides what is typed
    OpenFile,
    SaveFile,
    Directory,
    Color
};

// The button that answered a prompt (the Windows values). A scoped enum, so an
// answer is compared with its name (ui::IdYes), never with a bare number.
enum class PromptButton { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
inline constexpr PromptButton IdNone = PromptButton::None; // no prompt was shown
inline constexpr PromptButton IdOk = PromptButton::Ok;
inline constexpr PromptButton IdCancel = PromptButton::Cancel;
inline constexpr PromptButton IdAbort = PromptButton::Abort;
inline constexpr PromptButton IdRetry = PromptButton::Retry;
inline constexpr PromptButton IdIgnore = PromptButton::Ignore;
inline constexpr PromptButton IdYes = PromptButton::Yes;
inline constexpr PromptButton IdNo = PromptButton::No;

// One message-box flag (the Windows values): a button set, an icon, and
// whether the second button is the default. Combine them with |.
enum PromptFlag : unsigned {
    MbOk = 0,
    MbOkCancel = 1,
    MbAbortRetryIgnore = 2,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbRetryCancel = 5,
    MbIconError = 16,
    MbIconQuestion = 32,
    MbIconWarning = 48,
    MbIconInformation = 64,
    MbDefButton2 = 256,
};

// The flags of one message box. Built only from named flags: a bare number
// (16, 36) does not convert, so every call site says what it shows.
class PromptFlags
{
public:
    constexpr PromptFlags() noexcept = default;
    constexpr PromptFlags(PromptFlag flag) noexcept : m_value(flag) {}
    PromptFlags(int) = delete;

    // The button set (MbOk ... MbRetryCancel).
    constexpr PromptFlag Buttons() const noexcept { return PromptFlag(m_value & 0x0Fu); }
    // The icon (MbIconError ... MbIconInformation), MbOk when none.
    constexpr PromptFlag Icon() const noexcept { return PromptFlag(m_value & 0xF0u); }
    // Index of the default button: 0 the first, 1 the second.
    constexpr int DefaultButton() const noexcept { return int((m_value & 0x300u) >> 8); }

    constexpr PromptFlags &operator|=(PromptFlags other) noexcept
    {
        m_value |= other.m_value;
        return *this;
    }
    friend constexpr PromptFlags operator|(PromptFlags a, PromptFlags b) noexcept { return a |= b; }
    friend constexpr bool operator==(PromptFlags a, PromptFlags b) noexcept = default;

private:
    unsigned m_value = MbOk;
};

constexpr PromptFlags operator|(PromptFlag a, PromptFlag b) noexcept
{
    return PromptFlags(a) | PromptFlags(b);
}

struct PromptRequest {
    PromptKind Kind = PromptKind::Message;
    QString Text; // message or prompt label
    QString Caption;
    PromptFlags Flags; // message box: icon, button set and default button
    bool Password = false;
    int MaxLength = 0; // input: longest text the field accepts (0: no limit)
    QString Value;     // input: initial text; files: proposed name or folder
    QString Filter;    // file dialogs: "Descrição|*.ext" or Qt filter text
    QColor Color;      // colour dialog: initial colour
    int Seconds = 0;   // timed message: countdown
    int Tipo = 0;      // timed message: kind
};

struct PromptAnswer {
    PromptButton Button = IdCancel; // message: pressed button; others: IdOk when confirmed
    QString Value;                  // input text or chosen path
    QString Filter;                 // file dialogs: the patterns of the filter chosen ("*.csv")
    QColor Color;
    bool Handled = true; // false: the caller shows its own form (timed message)
};

class PromptService
{
public:
    virtual ~PromptService() = default;
    virtual PromptAnswer Ask(const PromptRequest &request) = 0;
};

// The service in force; the Qt dialogs unless one was installed.
PromptService &Prompts();
// A prompt is open (being answered) now.
bool PerguntaAberta();
// Installs a service (not owned); null restores the Qt dialogs. Answers the
// service installed before (null: the Qt dialogs).
PromptService *SetPrompts(PromptService *service);

// An input box asked until its answer is taken: Refusal answers why a text
// is refused (empty: taken). A refused text is said in a warning box of the
// same caption and asked again as it was typed, never replaced by the
// proposal. False when the operator cancels; Answer holds the taken text.
bool AskUntilTaken(PromptRequest request, const std::function<QString(const QString &)> &refusal, QString &answer);

// Qt dialogs owned by the active window.
class QtPromptService : public PromptService
{
public:
    PromptAnswer Ask(const PromptRequest &request) override;
};

// The caption of a message box of these flags when the caller gives none:
// "Erro", "Confirme" or "Informação".
QString KindCaption(PromptFlags flags);

// Converts a Delphi-style filter ("Backup|*.sql|Todos|*.*") to Qt's form.
QString QtFilter(const QString &filter);
// The patterns ("*.sql") of the filter that a Qt dialog answers as chosen
// (`escolhido`, in Qt's form), from the Delphi-style filter it was given.
QString FilterPatterns(const QString &filter, const QString &escolhido);

} // namespace ui
