/*
 * Logs in an operator whose profile holds a chosen set of rights, grabs the main window as a
 * picture and checks that it has a usable size, saving it as PNG when a destination is given.
 */
#include "PrincipalTeste.h"

#include "ScriptedPrompts.h"
#include "UPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace principalteste;

// The main window of a logged-in operator, drawn for real. scripts/screenshot
// runs it under Xvfb with ESCRITORIO_CAPTURA naming the picture to write.
TEST(Captura, JanelaPrincipalDoOperador)
{
    Limpar();
    data::Connection &c = Banco();
    c.Exec(QStringLiteral("DELETE FROM empresa"));
    c.Exec(QStringLiteral("INSERT INTO empresa (razaoSocial, nomeFantasia, cnpj) VALUES "
                          "('Contabilidade Modelo Ltda', 'Contabilidade Modelo', '12.345.678/0001-90')"));
    c.Commit();
    // The profile comes first because its id is needed both for the rights below and for Maria's
    // own record.
    const int perfil = Operador(QStringLiteral("Processos"), {}, 0, false, true);
    for (const char *d : {"Processos2", "ManutenodeProcessos1", "ConfernciadeProcessos1", "Pessoas1", "TrocaSenha",
                          "loginLogout", "Fechar1", "Setores1"})
        Direito(perfil, QLatin1String(d));
    Operador(QStringLiteral("Maria"), QStringLiteral("m1"), perfil);

    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    w->resize(1280, 760);
    Entrar(*w, QStringLiteral("Maria"), QStringLiteral("m1"));
    // Lets pending layout and paint events run, so the picture shows the window after login.
    QApplication::processEvents();
    const QPixmap imagem = w->grab();
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(imagem.width(), 800);

    const QString destino = qEnvironmentVariable("ESCRITORIO_CAPTURA");
    // Without the variable the test still checks the picture but writes no file.
    if (!destino.isEmpty()) {
        QDir().mkpath(QFileInfo(destino).absolutePath());
        ASSERT_TRUE(imagem.save(destino, "PNG")) << destino.toStdString();
    }
    // Replaced by an empty function before the window is destroyed, so a call to it from then on
    // does nothing.
    w->Encerrar = [] {};
}
