// The tests' prompt service: each expected prompt is scripted with its answer;
// a prompt nobody expected fails the test, and so does an expectation left over.
#pragma once

#include "Prompt.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace testsupport
{

// A test's prompt service, in force while it lives: the one it replaced is
// put back when it goes, so a service scoped inside another (a helper's,
// a set-up's) leaves the outer one answering.
class PerguntasInstaladas : public ui::PromptService
{
public:
    PerguntasInstaladas() : m_anterior(ui::SetPrompts(this)) {}
    ~PerguntasInstaladas() override { ui::SetPrompts(m_anterior); }
    PerguntasInstaladas(const PerguntasInstaladas &) = delete;
    PerguntasInstaladas &operator=(const PerguntasInstaladas &) = delete;

private:
    ui::PromptService *m_anterior;
};

struct Expectation {
    ui::PromptKind Kind = ui::PromptKind::Message;
    QString TextContains; // empty: any text
    ui::PromptAnswer Answer;
};

class ScriptedPrompts : public PerguntasInstaladas
{
public:
    ScriptedPrompts();           // installs itself
    ~ScriptedPrompts() override; // puts the former back; fails for unmet expectations

    // Expect a message box whose text contains the fragment; answer with the button.
    ScriptedPrompts &ExpectMessage(const QString &textContains, ui::PromptButton button = ui::IdOk);
    // Expect an input box; answer with the text, or cancel when accept is false.
    ScriptedPrompts &ExpectInput(const QString &textContains, const QString &value, bool accept = true);
    ScriptedPrompts &ExpectFile(ui::PromptKind kind, const QString &path);
    ScriptedPrompts &Expect(const Expectation &e);
    // From now on each prompt is also a real modal window while it is
    // answered: it takes the activation and the focus from the window the
    // operator works in and gives them back on closing, as a box on a desktop.
    ScriptedPrompts &ComoJanelaModal();

    ui::PromptAnswer Ask(const ui::PromptRequest &request) override;

    // Every prompt shown so far, in order.
    const QList<ui::PromptRequest> &Shown() const { return m_shown; }
    int Pending() const { return int(m_queue.size()); }

private:
    QList<Expectation> m_queue;
    QList<ui::PromptRequest> m_shown;
    bool m_janelaModal = false;
};

// The operator of a server that went away: "Repetir" to every lost-server
// question ("CONEXÃO PERDIDA"), Resposta to every other box, which is kept.
class OperadorSemServidor : public PerguntasInstaladas
{
public:
    ui::PromptAnswer Ask(const ui::PromptRequest &request) override;

    ui::PromptButton Resposta = ui::IdOk;
    int Perguntas = 0; // lost-server questions answered
    // Done before a lost-server question is answered (the server started
    // again while the box is open, say).
    std::function<void()> AntesDeRepetir;
    QStringList Outras; // the texts of every other box
    // Each box is also a real modal window, as ScriptedPrompts::ComoJanelaModal
    // makes it, taking the focus and giving it back; the first twenty only,
    // so that boxes calling boxes end as a count.
    bool JanelaModal = false;
};

// The texts of the boxes an action shows, as OperadorSemServidor answers
// them (every box but the lost-server questions answered aResposta); the
// action ends there, as when the program waits for the operator again.
QStringList CaixasDe(const std::function<void()> &aAcao, ui::PromptButton aResposta = ui::IdYes);
// The action showed one box, in Portuguese, holding every fragment.
void UmaCaixaCom(const QStringList &aCaixas, const QStringList &aTrechos);

// The English words of the database client's and server's own texts ("Lost
// connection to server during query", "Can't connect to server on ...")
// that a box in Portuguese never shows; empty when the text has none.
QStringList PalavrasEmIngles(const QString &texto);

} // namespace testsupport
