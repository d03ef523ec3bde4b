/*
 * Takes one operator action through a commit whose link is cut, then checks what the operator
 * read. ApertarAteGravar arms the bridge, repeats the action as the case requires and collects one
 * text per press. ConferirAvisos reads those texts by position, so the order of presses and the
 * positions it checks must change together. TextoDoErro can supply such a text, and
 * PelaPonteCortada a connection that passes through the bridge.
 */
#include "CorteNoCommit.h"

#include "EsperaOperador.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace testsupport
{

QStringList ApertarAteGravar(PonteCortada &aPonte, const CorteNoCommit &aCaso, const std::function<QString()> &aApertar)
{
    QStringList textos;
    // Each press is an action of its own: the program waits for the operator after it.
    const auto apertar = [&] {
        textos << aApertar();
        ui::VoltouAoOperador();
    };
    const int cortes = aPonte.Cortes();
    // Refusal touches new links only: the link in use still carries the action up to its COMMIT,
    // and the reconnection after it fails.
    aPonte.RecusarLigacoes(aCaso.SemSessao);
    aPonte.CortarNoCommitQueGrava(aCaso.Como);
    apertar();
    aPonte.CortarNoCommitQueGrava(PonteCortada::Corte::Nenhum);
    EXPECT_EQ(aPonte.Cortes(), cortes + 1) << "the link is cut at the action's own commit";
    if (aCaso.SemSessao)
        apertar();
    aPonte.RecusarLigacoes(false);
    // Stored with a session at once takes one press, not received takes two, and either case
    // without a session takes three.
    if (aCaso.SemSessao || !aCaso.Gravou())
        apertar();
    return textos;
}

void ConferirAvisos(const CorteNoCommit &aCaso, const QStringList &aTextos)
{
    ASSERT_FALSE(aTextos.isEmpty());
    for (const QString &t : aTextos)
        EXPECT_TRUE(PalavrasEmIngles(t).isEmpty()) << t.toStdString();
    if (!aCaso.SemSessao && aCaso.Gravou()) {
        EXPECT_EQ(aTextos, QStringList{QString()}) << "stored: done without a word";
        return;
    }
    const QString &primeiro = aTextos.constFirst();
    if (aCaso.SemSessao) {
        EXPECT_TRUE(primeiro.contains(QStringLiteral("não se sabe ainda se ela foi concluída")))
            << primeiro.toStdString();
        EXPECT_TRUE(primeiro.contains(QStringLiteral("o sistema confere antes"))) << primeiro.toStdString();
        // Stops here on a short list, before the second text is read.
        ASSERT_GE(aTextos.size(), 2);
        EXPECT_TRUE(aTextos[1].contains(QStringLiteral("nada foi enviado de novo"))) << aTextos[1].toStdString();
    } else {
        EXPECT_TRUE(primeiro.contains(QStringLiteral("as alterações não confirmadas foram desfeitas")))
            << primeiro.toStdString();
        EXPECT_TRUE(primeiro.contains(QStringLiteral("tente de novo"))) << primeiro.toStdString();
    }
    EXPECT_FALSE(aTextos.constLast().contains(QStringLiteral("conexão"))) << aTextos.constLast().toStdString();
}

std::unique_ptr<data::Connection> PelaPonteCortada(const PonteCortada &aPonte, const data::Connection &aModelo)
{
    auto c = std::make_unique<data::Connection>();
    c->Params() = aModelo.Params();
    aPonte.Apontar(*c);
    c->Connect();
    return c;
}

QString TextoDoErro(const std::function<void()> &aAcao)
{
    try {
        aAcao();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace testsupport
