/*
 * Drives the real Qt prompts from inside their own modal loop and checks what Ask returns for
 * Enter, Escape, the close box and typed text. Since Ask blocks until its dialog ends, each of
 * these tests queues its keystrokes with OnModal first and calls Ask afterwards. The AskUntilTaken
 * tests need no dialog: Respostas installs itself as the prompt service, feeds scripted answers
 * and records the requests for checking.
 */
#include "Prompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>

namespace
{

// Runs `step` on the modal dialog once it is on screen; a dialog left open is closed.
void OnModal(std::function<void(QWidget *)> step)
{
    // A zero timer fires only once an event loop runs, and here that is the loop of the dialog
    // opened by the following Ask. OnModal has returned by then, so the step is captured by copy,
    // and whatever the step itself captures by reference must live until Ask returns.
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no dialog on screen";
            return;
        }
        step(w);
        // Ask would go on blocking with the dialog open. A box that ignores its close box is not
        // ended by this, so a step for such a box has to press a button itself.
        if (w->isVisible())
            w->close();
    });
}

} // namespace

// A message box says what it shows by name: a bare number is neither a kind
// nor an answer.
static_assert(!std::is_convertible_v<int, ui::PromptFlags>);
static_assert(!std::is_convertible_v<int, ui::PromptButton>);
static_assert(!std::equality_comparable_with<ui::PromptButton, int>);
// The icon can be read back from combined flags without the button bits, at compile time.
static_assert((ui::MbYesNo | ui::MbIconQuestion).Icon() == ui::MbIconQuestion);

TEST(QtPrompts, MessageBoxCaptionsAndDefaultButton)
{
    const struct {
        ui::PromptFlags flags;
        QString caption, expectedTitle;
        ui::PromptButton enterGives;
    } cases[] = {
        {ui::MbIconError, "", "Erro", ui::IdOk},
        {ui::MbYesNo | ui::MbIconQuestion, "", "Confirme", ui::IdYes},
        {ui::MbYesNo | ui::MbIconQuestion | ui::MbDefButton2, "", "Confirme", ui::IdNo}, // the second is the default
        {ui::MbIconWarning, "", "Informação", ui::IdOk},
        {ui::MbIconInformation, "", "Informação", ui::IdOk},
        {ui::MbRetryCancel | ui::MbIconInformation | ui::MbDefButton2, "CONEXÃO PERDIDA", "CONEXÃO PERDIDA",
         ui::IdCancel},
    };
    ui::QtPromptService service;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        QString title;
        // The title is read before Return is sent, because that key ends the dialog.
        OnModal([&title](QWidget *w) {
            title = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Return);
        });
        ui::PromptRequest r;
        r.Text = "Texto";
        r.Caption = c.caption;
        r.Flags = c.flags;
        // Return presses the default button, so the answer shows which one that was: Yes/No gives
        // IdYes, and adding MbDefButton2 moves it to IdNo.
        EXPECT_EQ(service.Ask(r).Button, c.enterGives);
        EXPECT_EQ(title, c.expectedTitle);
    }
}

TEST(QtPrompts, EscapeAndTheCloseBoxAnswerCancelOrOkOrWait)
{
    using namespace ui;
    const struct {
        PromptFlags flags;
        PromptButton escapeGives; // IdNone: the box stays until a button is pressed
    } cases[] = {
        {MbIconInformation | MbOk, IdOk},
        {MbIconError, IdOk},
        {MbIconQuestion | MbOkCancel, IdCancel},
        {MbIconInformation | MbRetryCancel | MbDefButton2, IdCancel},
        {MbIconQuestion | MbYesNoCancel, IdCancel},
        {MbIconQuestion | MbYesNo, IdNone},
        {MbIconQuestion | MbYesNo | MbDefButton2, IdNone},
        {MbIconWarning | MbAbortRetryIgnore, IdNone},
    };
    QtPromptService service;
    for (const auto &c : cases) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << (closeBox ? " close box" : " Escape"));
            bool waited = false;
            OnModal([&waited, closeBox](QWidget *w) {
                if (closeBox)
                    w->close();
                else
                    QTest::keyClick(w, Qt::Key_Escape);
                // Lets pending events take effect before visibility decides whether the box
                // refused to close.
                QApplication::processEvents();
                if (!w->isVisible())
                    return;
                waited = true; // still on screen: press its first button
                // Without this press a box that ignores Escape would keep Ask, and the whole test,
                // waiting.
                w->findChild<QDialogButtonBox *>()->buttons().first()->click();
            });
            PromptRequest r;
            r.Text = "Texto";
            r.Flags = c.flags;
            const PromptButton answer = service.Ask(r).Button;
            if (c.escapeGives != IdNone) {
                EXPECT_FALSE(waited);
                EXPECT_EQ(answer, c.escapeGives);
            } else {
                // The answer is not compared here, since it comes from the button the step pressed
                // and not from Escape or the close box.
                EXPECT_TRUE(waited);
            }
        }
    }
}

TEST(QtPrompts, InputDialogSpeaksPortugueseAndLimitsTheText)
{
    ui::QtPromptService service;
    QStringList buttons;
    OnModal([&buttons](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            buttons << b->text();
        // Six characters go into a field limited to four, so the last two are dropped and "1234"
        // is the answer.
        QTest::keyClicks(w->findChild<QLineEdit *>(), "123456");
        QTest::keyClick(w, Qt::Key_Return);
    });
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Input;
    r.Text = "Código";
    r.MaxLength = 4;
    const ui::PromptAnswer a = service.Ask(r);
    EXPECT_EQ(a.Button, ui::IdOk);
    EXPECT_EQ(a.Value, "1234");
    EXPECT_TRUE(buttons.contains("Cancelar"));
    EXPECT_TRUE(buttons.contains("OK"));
}

namespace
{

// Answers each box with the next scripted answer and keeps what it was asked.
class Respostas : public ui::PromptService
{
public:
    // Installs itself for its own lifetime and keeps the service it displaced, which the
    // destructor puts back. Instances must therefore end in the reverse order of their creation,
    // which the inner blocks of the test ensure.
    explicit Respostas(QList<ui::PromptAnswer> answers)
        : m_answers(std::move(answers)), m_previous(ui::SetPrompts(this))
    {
    }
    ~Respostas() override { ui::SetPrompts(m_previous); }
    ui::PromptAnswer Ask(const ui::PromptRequest &request) override
    {
        Asked << request;
        // Once the script runs out, a default answer is returned, so an extra question shows up in
        // the size of Asked.
        return m_answers.isEmpty() ? ui::PromptAnswer{} : m_answers.takeFirst();
    }
    QList<ui::PromptRequest> Asked;

private:
    QList<ui::PromptAnswer> m_answers;
    ui::PromptService *m_previous;
};

ui::PromptAnswer Typed(const QString &text, ui::PromptButton button = ui::IdOk)
{
    ui::PromptAnswer a;
    a.Button = button;
    a.Value = text;
    return a;
}

} // namespace

// A refused answer is said, with the reason, and asked again as typed; the
// proposal comes back only on the first asking.
TEST(AskUntilTaken, SaysWhyAndKeepsWhatWasTyped)
{
    // The callback returns the reason for refusing a text, or a null string to accept it:
    // "13/2026" is refused, "12/2026" taken.
    const auto refusal = [](const QString &t) {
        return t.startsWith(QLatin1String("13")) ? QStringLiteral("Mês inválido: \"%1\".").arg(t) : QString();
    };
    ui::PromptRequest r;
    r.Caption = "Protocolo";
    r.Text = "Informe o mês/ano de competência.";
    r.Value = "11/2026";
    {
        // The middle answer belongs to the message box that gives the reason, so one refusal uses
        // up two answers before the text that is accepted.
        Respostas p({Typed("13/2026"), {}, Typed("12/2026")});
        QString answer;
        EXPECT_TRUE(ui::AskUntilTaken(r, refusal, answer));
        EXPECT_EQ(answer, "12/2026");
        ASSERT_EQ(p.Asked.size(), 3);
        EXPECT_EQ(p.Asked[0].Value, "11/2026");
        EXPECT_EQ(p.Asked[1].Kind, ui::PromptKind::Message);
        EXPECT_EQ(p.Asked[1].Text, "Mês inválido: \"13/2026\".");
        EXPECT_EQ(p.Asked[1].Caption, "Protocolo");
        EXPECT_EQ(p.Asked[2].Kind, ui::PromptKind::Input);
        EXPECT_EQ(p.Asked[2].Value, "13/2026") << "what was typed, not the proposal";
    }
    {
        // Cancelling the second asking returns false and leaves the caller's variable as it was,
        // even though the cancelled answer carries a text.
        Respostas p({Typed("13/2026"), {}, Typed("13/2026", ui::IdCancel)});
        QString answer = "antes";
        EXPECT_FALSE(ui::AskUntilTaken(r, refusal, answer));
        EXPECT_EQ(answer, "antes");
    }
}
