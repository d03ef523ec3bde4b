#include "Prompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Runs `step` on the modal dialog once it is on screen; a dialog left open is closed.
void OnModal(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no dialog on screen";
            return;
        }
        step(w);
        if (w->isVisible())
            w->close();
    });
}

} // namespace

TEST(QtPrompts, MessageBoxCaptionsAndDefaultButton)
{
    const struct {
        int flags;
        QString caption, expectedTitle;
        int enterGives;
    } cases[] = {
        {16, "", "Erro", ui::IdOk},
        {36, "", "Confirme", ui::IdYes},
        {36 + 256, "", "Confirme", ui::IdNo}, // the second button is the default
        {48, "", "Informação", ui::IdOk},
        {64, "", "Informação", ui::IdOk},
        {69 + 256, "CONEXÃO PERDIDA", "CONEXÃO PERDIDA", ui::IdCancel},
    };
    ui::QtPromptService service;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        QString title;
        OnModal([&title](QWidget *w) {
            title = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Return);
        });
        ui::PromptRequest r;
        r.Text = "Texto";
        r.Caption = c.caption;
        r.Flags = c.flags;
        EXPECT_EQ(service.Ask(r).Button, c.enterGives);
        EXPECT_EQ(title, c.expectedTitle);
    }
}

TEST(QtPrompts, EscapeAndTheCloseBoxAnswerCancelOrOkOrWait)
{
    using namespace ui;
    const struct {
        int flags;
        int escapeGives; // 0: the box stays until a button is pressed
    } cases[] = {
        {MbIconInformation | MbOk, IdOk},
        {MbIconError, IdOk},
        {MbIconQuestion | MbOkCancel, IdCancel},
        {MbIconInformation | MbRetryCancel | MbDefButton2, IdCancel},
        {MbIconQuestion | MbYesNoCancel, IdCancel},
        {MbIconQuestion | MbYesNo, 0},
        {MbIconQuestion | MbYesNo | MbDefButton2, 0},
        {MbIconWarning | MbAbortRetryIgnore, 0},
    };
    QtPromptService service;
    for (const auto &c : cases) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.flags << (closeBox ? " close box" : " Escape"));
            bool waited = false;
            OnModal([&waited, closeBox](QWidget *w) {
                if (closeBox)
                    w->close();
                else
                    QTest::keyClick(w, Qt::Key_Escape);
                QApplication::processEvents();
                if (!w->isVisible())
                    return;
                waited = true; // still on screen: press its first button
                w->findChild<QDialogButtonBox *>()->buttons().first()->click();
            });
            PromptRequest r;
            r.Text = "Texto";
            r.Flags = c.flags;
            const int answer = service.Ask(r).Button;
            if (c.escapeGives) {
                EXPECT_FALSE(waited);
                EXPECT_EQ(answer, c.escapeGives);
            } else {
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
