/*
 * Drives the timed message form directly, without the functions that normally open it. Most tests
 * go through a small helper that configures and shows the form, stops its timer and then calls the
 * tick handler by hand, so a countdown of n seconds is n calls with no waiting. Between ticks they
 * check button texts, locks and focus, then press keys or buttons and read result(), which is mrOk
 * or mrCancel. The last test leaves the real timer running to show that it drives the same
 * countdown.
 */
#include "UfrmMensagemTime.h"

#include "Printers.h"
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// A shown form; ticks are driven by hand, the real timer stays idle.
struct Form {
    TfrmMensagemTime form;
    Form(TTipoMensagem tipo, int intervalo, bool bloquear = false, TTipoPelumi pelumi = tpelNenhum)
    {
        form.SetMensagem("Existem 3 processos em aberto.\rDeseja vê-los?");
        form.SetTipo(tipo);
        form.SetIntervalo(intervalo);
        form.SetBloquearTudo(bloquear);
        form.SetPelumi(pelumi);
        form.show();
        // Stopped after show(), when the countdown is already set going; a tick from the real
        // timer would otherwise add to the ones the tests count out.
        form.TimerFechar->stop();
    }
    // One call stands for one elapsed interval, and the handler runs synchronously, so the effects
    // can be checked on the next line.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            form.TimerFecharTimer();
    }
    // An answered form is hidden, not destroyed, so its result and its buttons can still be read
    // afterwards.
    bool Closed() const { return !form.isVisible(); }
};

} // namespace

TEST(frmMensagemTime, QuestionCountsDownOnItsButtonsThenUnlocks)
{
    // A question locks "Ok" while it counts but leaves "Cancelar" usable, and the focus therefore
    // starts on the button that works.
    Form f(tmtPergunta, 3);
    EXPECT_TRUE(f.form.lcPergunta->isVisible());
    EXPECT_FALSE(f.form.lcMensagem->isVisible());
    EXPECT_TRUE(f.form.imgPergunta->isVisible());
    EXPECT_FALSE(f.form.imgAviso->isVisible());
    // The carriage return in the message given by the helper is turned into a line feed for the
    // label.
    EXPECT_EQ(f.form.lMensagem->text(), "Existem 3 processos em aberto.\nDeseja vê-los?");
    EXPECT_EQ(f.form.BtnOk->text(), "Ok (3s)");
    EXPECT_FALSE(f.form.BtnOk->isEnabled());
    EXPECT_TRUE(f.form.BtnCancel->isEnabled());
    EXPECT_EQ(f.form.focusWidget(), f.form.BtnCancel);

    f.Tick();
    EXPECT_EQ(f.form.BtnOk->text(), "Ok (2s)");
    EXPECT_EQ(f.form.BtnSair->text(), "Sair (2s)");
    QTest::keyClick(&f.form, Qt::Key_Return); // "Ok" is still locked
    EXPECT_FALSE(f.Closed());
    // 3 seconds less the one tick above and these two reach zero: the suffix goes, "Ok" unlocks
    // and takes the focus.
    f.Tick(2);
    EXPECT_EQ(f.form.BtnOk->text(), "Ok");
    EXPECT_TRUE(f.form.BtnOk->isEnabled());
    EXPECT_EQ(f.form.focusWidget(), f.form.BtnOk);
    EXPECT_FALSE(f.Closed()); // a plain question never answers by itself
    QTest::keyClick(&f.form, Qt::Key_Return);
    EXPECT_TRUE(f.Closed());
    EXPECT_EQ(f.form.result(), TfrmMensagemTime::mrOk);
}

TEST(frmMensagemTime, BlockAllLocksEveryAnswerUntilTheEnd)
{
    Form f(tmtPergunta, 1, true);
    QTest::keyClick(&f.form, Qt::Key_Return);
    QTest::keyClick(&f.form, Qt::Key_Escape);
    QTest::mouseClick(f.form.BtnOk, Qt::LeftButton);
    QTest::mouseClick(f.form.BtnCancel, Qt::LeftButton);
    // Calls the handler itself, past the disabled button, to show that the lock is checked there
    // as well and not just by the widget.
    f.form.BtnOkClick();
    EXPECT_FALSE(f.Closed());
    f.Tick();
    QTest::keyClick(f.form.BtnOk, Qt::Key_Escape); // Escape on the focused button reaches the form
    EXPECT_TRUE(f.Closed());
    EXPECT_EQ(f.form.result(), TfrmMensagemTime::mrCancel);

    // A second form is needed because the first one is already answered; this one covers the other
    // answer, "Ok" by mouse, after the lock has ended.
    Form g(tmtPergunta, 1, true);
    g.Tick();
    QTest::mouseClick(g.form.BtnOk, Qt::LeftButton);
    EXPECT_EQ(g.form.result(), TfrmMensagemTime::mrOk);
}

TEST(frmMensagemTime, AutomaticKindsPressTheirButtonAtTheEnd)
{
    const struct {
        TTipoMensagem tipo;
        int result;
    } cases[] = {{tmtPerguntaAutomatico, TfrmMensagemTime::mrOk}, {tmtAvisoAutomatico, TfrmMensagemTime::mrCancel}};
    for (const auto &c : cases) {
        Form f(c.tipo, 5);
        // The button that an automatic kind will press is open from the start, so the user may
        // answer before the countdown does.
        EXPECT_TRUE(c.tipo == tmtPerguntaAutomatico ? f.form.BtnOk->isEnabled() : f.form.BtnSair->isEnabled());
        f.Tick(4);
        EXPECT_FALSE(f.Closed());
        // After 4 of the 5 ticks one second is left and the form is still waiting; the fifth tick
        // presses the button.
        EXPECT_EQ(f.form.BtnSair->text(), "Sair (1s)");
        f.Tick();
        EXPECT_TRUE(f.Closed());
        EXPECT_EQ(f.form.result(), c.result);
    }
}

TEST(frmMensagemTime, NoticeUnlocksSairAndKeysMapToIt)
{
    Form f(tmtAviso, 2);
    EXPECT_TRUE(f.form.lcMensagem->isVisible());
    EXPECT_TRUE(f.form.imgAviso->isVisible());
    EXPECT_FALSE(f.form.BtnSair->isEnabled());
    // A notice locks its one way out, so Escape has no effect until both seconds have been
    // counted.
    QTest::keyClick(&f.form, Qt::Key_Escape);
    EXPECT_FALSE(f.Closed());
    f.Tick(2);
    EXPECT_EQ(f.form.BtnSair->text(), "Sair");
    EXPECT_EQ(f.form.focusWidget(), f.form.BtnSair);
    QTest::keyClick(&f.form, Qt::Key_Enter);
    EXPECT_TRUE(f.Closed());
    // Enter on a notice presses "Sair", so the result is mrCancel, unlike a question, where Return
    // gives mrOk.
    EXPECT_EQ(f.form.result(), TfrmMensagemTime::mrCancel);
}

TEST(frmMensagemTime, WithoutCountdownEverythingIsEnabledAndCloseIsIgnored)
{
    // An interval of 0 means no countdown: the texts carry no seconds and nothing is locked, even
    // though blocking is switched on here.
    Form f(tmtPergunta, 0, true, tpelConvida);
    EXPECT_EQ(f.form.BtnOk->text(), "Ok");
    EXPECT_EQ(f.form.BtnCancel->text(), "Cancelar");
    EXPECT_TRUE(f.form.BtnOk->isEnabled());
    EXPECT_TRUE(f.form.BtnCancel->isEnabled()); // BloquearTudo only acts while counting
    EXPECT_TRUE(f.form.imgPelumiConvida->isVisible());
    // A chosen Pelumi picture takes the place of the picture for the message kind, so the question
    // icon is hidden.
    EXPECT_FALSE(f.form.imgPergunta->isVisible());
    EXPECT_FALSE(f.form.imgPelumiCheck->isVisible());
    EXPECT_TRUE(f.form.lMensagem->wordWrap());
    EXPECT_GE(f.form.width(), 200);
    EXPECT_GE(f.form.height(), 140);

    EXPECT_FALSE(f.form.close()); // Alt+F4 and the window manager cannot close it
    EXPECT_FALSE(f.Closed());
    // Escape answers through the form's own key handling, which is why it works where close() was
    // turned down.
    QTest::keyClick(&f.form, Qt::Key_Escape);
    EXPECT_TRUE(f.Closed());
    EXPECT_EQ(f.form.result(), TfrmMensagemTime::mrCancel);
}

TEST(frmMensagemTime, RealTimerTicksOncePerInterval)
{
    TfrmMensagemTime form;
    form.SetTipo(tmtAvisoAutomatico);
    form.SetIntervalo(2);
    form.TimerFechar->setInterval(10);
    QSignalSpy ticks(form.TimerFechar, &QTimer::timeout);
    form.show();
    // Showing the form must keep the interval set beforehand; if it were put back, the ticks would
    // come at another pace than this test asks for.
    EXPECT_EQ(form.TimerFechar->interval(), 10);
    // Runs the event loop until the form hides itself, and gives up after 5 seconds so that a
    // stuck countdown fails the test instead of hanging it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
    EXPECT_EQ(ticks.count(), 2);
    // The timer has to stop with the answer, or its handler would go on running on a form that is
    // already closed.
    EXPECT_FALSE(form.TimerFechar->isActive());
}
