// The application object: whatever escapes a click, a timer or a modal dialog
// reaches the operator as an error box and the program goes on; a click on a
// button while a drop-down list is open still clicks it.
#include "UAplicacao.h"

#include "DataSet.h"
#include "ScriptedPrompts.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

struct Tela {
    QWidget w;
    QLineEdit *nome = new QLineEdit(&w);
    QPushButton *salvar = new QPushButton(QStringLiteral("Salvar"), &w);
    Tela()
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(nome);
        l->addWidget(salvar);
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
    }
};

} // namespace

TEST(Aplicacao, UmaExcecaoNaoEncerraOProgramaEDizOSeuTexto)
{
    ASSERT_TRUE(qobject_cast<TAplicacao *>(qApp)) << "the tests run on the program's application object";
    struct Caso {
        const char *nome;
        std::function<void()> lancar;
        QString mensagem; // empty: a silent cancel, no box
    };
    const Caso casos[] = {
        {"a data error", [] { throw data::DataError(QStringLiteral("O campo Nome aceita no máximo 25 caracteres.")); },
         QStringLiteral("O campo Nome aceita no máximo 25 caracteres.")},
        {"an internal English text",
         [] {
             throw data::ClosedDataSetError(
                 QStringLiteral("zqPessoas: Cannot perform this operation on a closed dataset"));
         },
         QStringLiteral("A tabela não está aberta; a operação não pôde ser feita.")},
        {"a silent cancel", [] { throw data::AbortError(); }, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto esperar = [&](ScriptedPrompts &p) {
            if (!c.mensagem.isEmpty())
                p.ExpectMessage(c.mensagem);
        };
        // A button's click: the form stays with what was typed.
        {
            Tela t;
            QObject::connect(t.salvar, &QPushButton::clicked, c.lancar);
            QTest::keyClicks(t.nome, QStringLiteral("fiscal e contabilidade"));
            ScriptedPrompts p;
            esperar(p);
            QTest::mouseClick(t.salvar, Qt::LeftButton);
            EXPECT_EQ(t.nome->text(), QStringLiteral("fiscal e contabilidade"));
            EXPECT_TRUE(t.w.isVisible());
            if (!c.mensagem.isEmpty()) {
                ASSERT_EQ(p.Shown().size(), 1);
                EXPECT_EQ(p.Shown().first().Text, c.mensagem) << "nothing English, no dataset name";
                EXPECT_EQ(p.Shown().first().Flags.Icon(), ui::MbIconError);
            }
        }
        // A timer.
        {
            ScriptedPrompts p;
            esperar(p);
            bool depois = false;
            QTimer::singleShot(0, qApp, c.lancar);
            QTimer::singleShot(0, qApp, [&] { depois = true; });
            QTest::qWait(20);
            EXPECT_TRUE(depois) << "the loop goes on after the error";
        }
        // A modal dialog: the error is shown inside it and it stays open.
        {
            ScriptedPrompts p;
            esperar(p);
            QDialog d;
            auto *b = new QPushButton(QStringLiteral("Ok"), &d);
            QObject::connect(b, &QPushButton::clicked, c.lancar);
            bool aberto = false;
            QTimer::singleShot(0, &d, [&] {
                QTest::mouseClick(b, Qt::LeftButton);
                aberto = d.isVisible();
                d.accept();
            });
            EXPECT_EQ(d.exec(), QDialog::Accepted);
            EXPECT_TRUE(aberto);
        }
    }
}

// On this platform a click outside an open list only closes the list: the
// button under it is clicked once the list is gone.
TEST(Aplicacao, CliqueNumBotaoComUmaListaAbertaClicaOBotao)
{
    Tela t;
    auto *combo = new QComboBox(&t.w);
    combo->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    t.w.layout()->addWidget(combo);
    QTest::qWait(10);
    int cliques = 0;
    QObject::connect(t.salvar, &QPushButton::clicked, [&] { ++cliques; });
    combo->showPopup();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // Through the window system, as the operator's mouse arrives.
    const QPoint ponto = t.salvar->mapTo(&t.w, t.salvar->rect().center());
    QTest::mouseClick(t.w.windowHandle(), Qt::LeftButton, {}, ponto);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cliques > 0; }));
    EXPECT_FALSE(QApplication::activePopupWidget());
    QTest::qWait(20);
    EXPECT_EQ(cliques, 1) << "once";
}
