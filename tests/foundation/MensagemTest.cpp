/*
 * Checks the message and password functions by what they ask of the prompt service and what they
 * make of its answers. A test queues the expected prompts in a ScriptedPrompts object, calls the
 * function, compares the returned button or text and then reads the recorded request through
 * Shown(). Some tests reach the real timed form or the real password dialog instead; those calls
 * block in an event loop, so the step that works on the window is queued on a timer before the
 * call. The application title is shared by the whole process and ends up in the captions, so the
 * fixture sets and restores it around each test.
 */
#include "UMensagem.h"

#include "ScriptedPrompts.h"

#include "Printers.h"
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// Runs the test with a known application title.
class Mensagem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before it is overwritten: the display name is global, and without TearDown putting
        // it back, tests that run later in the same process would see this title in their
        // captions.
        m_title = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName("Escritório Contábil");
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(m_title); }

private:
    QString m_title;
};

} // namespace

TEST_F(Mensagem, CaptionCarriesTheTitleOnceAndSecondButtonCanBeDefault)
{
    ScriptedPrompts prompts;
    // The answers are used up in this order. The third prompt names no button, and the call that
    // meets it still returns IdOk.
    prompts.ExpectMessage("Salvar?", ui::IdNo).ExpectMessage("Erro grave", ui::IdOk).ExpectMessage("Pronto");
    EXPECT_EQ(ExibirMensagem("Salvar?", "Confirmação", ui::MbYesNo | ui::MbIconQuestion, false), ui::IdNo);
    EXPECT_EQ(ExibirMensagem("Erro grave", "escritório contábil - erro", ui::MbIconError, true), ui::IdOk);
    EXPECT_EQ(ExibirMensagem("Pronto", "", ui::MbIconInformation), ui::IdOk);

    const auto &shown = prompts.Shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].Caption, "Confirmação - Escritório Contábil");
    // Passing false as the last argument is what adds MbDefButton2; the error message below passes
    // true and its flags come through unchanged.
    EXPECT_EQ(shown[0].Flags, ui::MbYesNo | ui::MbIconQuestion | ui::MbDefButton2); // No is the default
    // The title is looked for without regard to case: "escritório contábil" counts as "Escritório
    // Contábil", so no second copy is appended.
    EXPECT_EQ(shown[1].Caption, "escritório contábil - erro");                      // already holds the title
    EXPECT_EQ(shown[1].Flags, ui::MbIconError);
    // An empty caption still gets the separator, which is why the text begins with a blank and a
    // dash.
    EXPECT_EQ(shown[2].Caption, " - Escritório Contábil");
}

TEST_F(Mensagem, TimedMessageGoesThroughThePromptService)
{
    ScriptedPrompts prompts;
    testsupport::Expectation e;
    e.Kind = ui::PromptKind::TimedMessage;
    e.TextContains = "processos em aberto";
    e.Answer.Button = ui::IdYes;
    prompts.Expect(e);
    // The scripted IdYes comes back at once, so the 1 second is not waited for; it is just checked
    // as part of the recorded request, along with the kind.
    EXPECT_EQ(ExibirMensagemTime("Há processos em aberto", "Lembrete", 1, nullptr, tmtPergunta, true), ui::IdYes);
    EXPECT_EQ(prompts.Shown().at(0).Seconds, 1);
    EXPECT_EQ(prompts.Shown().at(0).Tipo, int(tmtPergunta));
    EXPECT_EQ(prompts.Shown().at(0).Caption, "Lembrete - Escritório Contábil");
}

namespace
{

// Shows the real timed form: the prompt service hands the message back.
void ExpectRealTimedForm(ScriptedPrompts &prompts)
{
    testsupport::Expectation e;
    e.Kind = ui::PromptKind::TimedMessage;
    e.Answer.Handled = false;
    prompts.Expect(e);
}

// Runs `step` on the timed form once it is on screen.
void OnTimedForm(std::function<void(TfrmMensagemTime *)> step)
{
    // The function holds a share of itself, so it stays alive for later timer shots after
    // OnTimedForm has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [step, poll] {
        // A form that exists but is not yet visible is tried again 5 ms later, so the step meets a
        // form that is fully set up and on screen.
        if (TfrmMensagemTime *form = MensagemTimeAberta(); form && form->isVisible())
            step(form);
        else
            QTimer::singleShot(5, *poll);
    };
    // Queued, not called: the form does not exist yet, and this shot fires once the blocking call
    // under test runs its event loop.
    QTimer::singleShot(0, *poll);
}

} // namespace

TEST_F(Mensagem, AutomaticKindsAnswerByThemselves)
{
    // With nobody pressing a button, the notice must answer as No and the question as Yes.
    const struct {
        TTipoMensagem tipo;
        ui::PromptButton expected;
    } cases[] = {{tmtAvisoAutomatico, ui::IdNo}, {tmtPerguntaAutomatico, ui::IdYes}};
    for (const auto &c : cases) {
        ScriptedPrompts prompts;
        ExpectRealTimedForm(prompts);
        int ticks = 0;
        OnTimedForm([&ticks](TfrmMensagemTime *form) {
            form->TimerFechar->setInterval(1); // the countdown itself, without waiting seconds
            QObject::connect(form->TimerFechar, &QTimer::timeout, [&ticks] { ++ticks; });
        });
        EXPECT_EQ(ExibirMensagemTime("Aviso", "Lembrete", 5, nullptr, c.tipo), c.expected);
        // Shortening the interval speeds up the ticks but not their number: 5 seconds asked for
        // means 5 ticks before the form answers.
        EXPECT_EQ(ticks, 5);
        // No form may stay registered after the call, or the next round's poll could pick up the
        // old one.
        EXPECT_EQ(MensagemTimeAberta(), nullptr);
    }
}

TEST_F(Mensagem, ASecondTimedMessageIsRefusedWhileOneIsOnScreen)
{
    ScriptedPrompts prompts;
    ExpectRealTimedForm(prompts);
    // Starts as IdOk so that the IdNone expected at the end can come from nowhere but the refused
    // inner call.
    ui::PromptButton second = ui::IdOk;
    QFont font("Courier New");
    font.setPixelSize(20);
    OnTimedForm([&second, &font](TfrmMensagemTime *form) {
        EXPECT_EQ(form->windowTitle(), "Primeiro - Escritório Contábil");
        EXPECT_EQ(form->lMensagem->font().pixelSize(), 20);
        second = ExibirMensagemTime("Segundo", "Lembrete", 0); // no prompt may be asked for
        // With an interval of 0 and a plain question nothing closes the form by itself; this click
        // is what lets the outer call return.
        form->BtnOk->click();
    });
    EXPECT_EQ(ExibirMensagemTime("Primeiro", "Primeiro", 0, &font, tmtPergunta), ui::IdYes);
    EXPECT_EQ(second, ui::IdNone);
}

TEST_F(Mensagem, PasswordPromptKeepsTheDefaultWhenCancelled)
{
    ScriptedPrompts prompts;
    // The false in the second entry stands for a cancelled dialog: its text "ignorado" is dropped
    // and InputBoxSenha returns the default it was given.
    prompts.ExpectInput("Senha", "segredo").ExpectInput("Senha", "ignorado", false);
    EXPECT_EQ(InputBoxSenha("Configurações", "Senha de acesso", "padrão"), "segredo");
    EXPECT_EQ(InputBoxSenha("Configurações", "Senha de acesso", "padrão"), "padrão");
    const ui::PromptRequest &asked = prompts.Shown().at(0);
    EXPECT_TRUE(asked.Password);
    EXPECT_EQ(asked.MaxLength, 20);
    EXPECT_EQ(asked.Value, "padrão");
    EXPECT_EQ(asked.Caption, "Configurações - Escritório Contábil");

    QString value = "antes";
    prompts.ExpectInput("Senha", "x", false);
    // InputQuerySenha reports the cancel through its return value and leaves the caller's variable
    // as it was, here "antes".
    EXPECT_FALSE(InputQuerySenha("Acesso", "Senha", value));
    EXPECT_EQ(value, "antes");
}

TEST_F(Mensagem, RealPasswordFieldTakesAtMostTwentyCharactersMasked)
{
    QTimer::singleShot(0, [] {
        // qobject_cast gives null for a null or foreign widget, so a missing dialog and a wrong
        // one both end in the failure branch below.
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        auto *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        if (!edit) {
            ADD_FAILURE() << "no password dialog on screen";
            // Whatever modal window is open must be closed on this path too, or InputQuerySenha
            // would wait for an answer and the test would hang.
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->selectedText(), "abc"); // the given value, all selected
        // 25 keys are sent. The first replaces the selected "abc", the next ones fill the field up
        // to 20 characters, and the last five, KLMNO, find it full.
        QTest::keyClicks(edit, "0123456789abcdefghijKLMNO");
        EXPECT_EQ(edit->text(), "0123456789abcdefghij"); // the field itself refuses the rest
        dialog->accept();
    });
    QString value = "abc";
    EXPECT_TRUE(InputQuerySenha("Acesso", "Senha", value));
    EXPECT_EQ(value, "0123456789abcdefghij");
}
