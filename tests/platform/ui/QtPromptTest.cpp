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
