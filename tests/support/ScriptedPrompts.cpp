/*
 * Answers the program's prompts in place of an operator, either from a queue of scripted
 * expectations or by a fixed rule for a server that went away. The base class puts each service in
 * force on construction, so the object must exist before the action that asks. Ask then records or
 * counts the request, picks the answer and, if told to, shows a real window before handing it
 * back. The helpers at the end run an action under the second service and check the texts it
 * collected.
 */
#include "ScriptedPrompts.h"

#include "EsperaOperador.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testsupport
{

ScriptedPrompts::ScriptedPrompts() = default;

ScriptedPrompts::~ScriptedPrompts()
{
    // Runs before the base destructor puts the former service back. The failures are non-fatal, so
    // one run reports each leftover.
    for (const Expectation &e : m_queue)
        ADD_FAILURE() << "expected prompt never shown: " << e.TextContains.toStdString();
}

ScriptedPrompts &ScriptedPrompts::Expect(const Expectation &e)
{
    m_queue.append(e);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::ExpectMessage(const QString &textContains, ui::PromptButton button)
{
    Expectation e;
    e.Kind = ui::PromptKind::Message;
    e.TextContains = textContains;
    e.Answer.Button = button;
    return Expect(e);
}

ScriptedPrompts &ScriptedPrompts::ExpectInput(const QString &textContains, const QString &value, bool accept)
{
    Expectation e;
    e.Kind = ui::PromptKind::Input;
    e.TextContains = textContains;
    e.Answer.Button = accept ? ui::IdOk : ui::IdCancel;
    e.Answer.Value = value;
    return Expect(e);
}

ScriptedPrompts &ScriptedPrompts::ExpectFile(ui::PromptKind kind, const QString &path)
{
    Expectation e;
    e.Kind = kind;
    // An empty path stands for a cancelled dialog. TextContains stays empty, so only the kind is
    // checked.
    e.Answer.Button = path.isEmpty() ? ui::IdCancel : ui::IdOk;
    e.Answer.Value = path;
    return Expect(e);
}

ScriptedPrompts &ScriptedPrompts::ComoJanelaModal()
{
    m_janelaModal = true;
    return *this;
}

namespace
{

// A modal window shown, made active and closed, as a box the operator answers.
void MostrarComoCaixa(const QString &legenda)
{
    // Events are processed below and may destroy this window; the guarded pointer then turns null
    // and the activation is not given back.
    QPointer<QWidget> antes = QApplication::activeWindow();
    QDialog caixa(antes);
    caixa.setWindowTitle(legenda);
    caixa.setModal(true);
    // show() rather than exec(), which would wait for a real operator; processEvents delivers the
    // activation and focus changes before the box hides.
    caixa.show();
    QApplication::setActiveWindow(&caixa);
    QApplication::processEvents();
    caixa.hide();
    if (antes)
        QApplication::setActiveWindow(antes);
    QApplication::processEvents();
}

} // namespace

ui::PromptAnswer ScriptedPrompts::Ask(const ui::PromptRequest &request)
{
    m_shown.append(request);
    ui::PromptAnswer a;
    if (m_queue.isEmpty()) {
        ADD_FAILURE() << "unexpected prompt: [" << request.Caption.toStdString() << "] " << request.Text.toStdString();
        // The request's own value goes back with a cancel, so the action can run to its end after
        // the failure.
        a.Button = ui::IdCancel;
        a.Value = request.Value;
    } else {
        // Taken even when the checks below fail: with A and B queued, a prompt B is compared with
        // A and leaves B for the next prompt.
        const Expectation e = m_queue.takeFirst();
        EXPECT_EQ(int(e.Kind), int(request.Kind)) << "prompt of another kind: " << request.Text.toStdString();
        if (!e.TextContains.isEmpty()) {
            EXPECT_TRUE(request.Text.contains(e.TextContains)) << "prompt text \"" << request.Text.toStdString()
                                                               << "\" lacks \"" << e.TextContains.toStdString() << "\"";
        }
        a = e.Answer;
    }
    if (m_janelaModal)
        MostrarComoCaixa(request.Caption);
    return a;
}

QStringList PalavrasEmIngles(const QString &texto)
{
    // Whole words only: "error" is found in "Error 2013" but not in "erro". Repeats are kept,
    // spelt as in the text.
    static const QRegularExpression ingles(
        QStringLiteral("\\b(lost|connection|connect|server|gone|away|during|query|can't|unknown|host|error|"
                       "shutdown|killed|not|ready|timeout)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList palavras;
    for (auto m = ingles.globalMatch(texto); m.hasNext();)
        palavras << m.next().captured(0);
    return palavras;
}

ui::PromptAnswer OperadorSemServidor::Ask(const ui::PromptRequest &request)
{
    ui::PromptAnswer a;
    a.Button = Resposta;
    if (request.Text.startsWith(QStringLiteral("Não foi possivel conectar com o servidor"))) {
        ++Perguntas;
        a.Button = ui::IdRetry;
        // Runs before the retry is returned, so the program's next attempt meets whatever this
        // changed.
        if (AntesDeRepetir)
            AntesDeRepetir();
    } else {
        Outras << request.Text;
    }
    // The current box is already counted: after 3 questions and 16 others, one more makes 20 and
    // is shown, the next is only answered.
    if (JanelaModal && Perguntas + Outras.size() <= 20)
        MostrarComoCaixa(request.Caption);
    return a;
}

QStringList CaixasDe(const std::function<void()> &aAcao, ui::PromptButton aResposta)
{
    // Must stay in force through both calls below, so that boxes from either are collected.
    OperadorSemServidor operador;
    operador.Resposta = aResposta;
    aAcao();
    // The action is over: the program waits for the operator's next step.
    ui::VoltouAoOperador();
    return operador.Outras;
}

void UmaCaixaCom(const QStringList &aCaixas, const QStringList &aTrechos)
{
    // Stops this helper before first() is called on an empty list; the calling test itself goes
    // on.
    ASSERT_EQ(aCaixas.size(), 1) << aCaixas.join('|').toStdString();
    const QString &caixa = aCaixas.first();
    EXPECT_EQ(PalavrasEmIngles(caixa), QStringList()) << caixa.toStdString();
    for (const QString &t : aTrechos)
        EXPECT_TRUE(caixa.contains(t)) << caixa.toStdString() << " lacks " << t.toStdString();
}

} // namespace testsupport
