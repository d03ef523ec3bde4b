// In the program a wait for the operator that begins with a write pending
// leaves one line in the day's log (window and statement) and changes
// nothing: the write is still pending, for its own form to end.
#include "EsperaOperador.h"
#include "EsperaVigiada.h"
#include "PrincipalTeste.h"
#include "UDM1.h"
#include "UGetSerial.h"
#include "UMensagem.h"
#include "UPrograma.h"

#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

TEST(RegistroEspera, EsperaComEscritaPendenteDeixaUmaLinhaNoLogENaoMudaNada)
{
    principalteste::Preparar();
    ASSERT_TRUE(DM1);
    data::Connection &c = *DM1->FDConnection;
    c.Rollback();
    ui::AoEsperarComEscrita(RegistrarEsperaComEscrita);
    auto restaurar = qScopeGuard([&c] {
        c.Rollback();
        testsupport::FalharAoEsperarComEscrita();
    });
    const QString comando = QStringLiteral("INSERT INTO setores (nome) VALUES ('NO LOG DO PROGRAMA')");
    c.Exec(comando);
    for (int i = 0; i < 2; ++i) {
        QEventLoop laco;
        QTimer::singleShot(20, &laco, &QEventLoop::quit);
        laco.exec();
    }
    EXPECT_TRUE(c.InTransaction()) << "neither committed nor rolled back";
    QFile log(PastaLog() + QStringLiteral("Erros") + TituloAplicacao() + QLatin1Char(' ') +
              QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QStringList linhas = QString::fromLocal8Bit(log.readAll()).split(QStringLiteral("\r\n"));
    int comOComando = 0;
    for (const QString &l : linhas)
        if (l.contains(QStringLiteral("Comando: ") + comando)) {
            ++comOComando;
            EXPECT_TRUE(l.contains(QStringLiteral("laço de eventos"))) << l.toStdString();
        }
    EXPECT_EQ(comOComando, 1) << "one line for the pending transaction";
}

} // namespace
