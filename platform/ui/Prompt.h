// Every message box, input box and file or colour dialog of the program goes
// through one replaceable service: real Qt dialogs in the program, a scripted
// answerer in the tests.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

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

// Button values returned by message boxes.
enum PromptButton { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

// Message-box flags (the Windows values, which callers add up): a button set,
// an icon, and whether the second button is the default.
enum PromptFlag {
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

struct PromptRequest {
    PromptKind Kind = PromptKind::Message;
    QString Text; // message or prompt label
    QString Caption;
    int Flags = 0; // message-box flags (PromptFlag values added up)
    bool Password = false;
    int MaxLength = 0; // input: longest text the field accepts (0: no limit)
    QString Value;     // input: initial text; files: proposed name or folder
    QString Filter;    // file dialogs: "Descrição|*.ext" or Qt filter text
    QColor Color;      // colour dialog: initial colour
    int Seconds = 0;   // timed message: countdown
    int Tipo = 0;      // timed message: kind
};

struct PromptAnswer {
    int Button = IdCancel; // message: pressed button; others: IdOk when confirmed
    QString Value;         // input text or chosen path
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
// Installs a service (not owned); null restores the Qt dialogs.
void SetPrompts(PromptService *service);

// Qt dialogs owned by the active window.
class QtPromptService : public PromptService
{
public:
    PromptAnswer Ask(const PromptRequest &request) override;
};

// The caption of a message box of these flags when the caller gives none:
// "Erro", "Confirme" or "Informação".
QString KindCaption(int flags);

// Converts a Delphi-style filter ("Backup|*.sql|Todos|*.*") to Qt's form.
QString QtFilter(const QString &filter);

} // namespace ui
