#include "UPrograma.h"
#include "URegistroClasses.h"
#include "URegistroClientes.h"
#include "URegistroImpostos.h"
#include "URegistroProcessos.h"
#include "URegistroRelatorios.h"
#include "URegistroShell.h"

#include "EsperaOperador.h"
#include "Traducoes.h"
#include "UAbertura.h"
#include "UAplicacao.h"
#include "UDM1.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UPrincipal.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <cstdio>

namespace
{

// For the installation check: the program ends once the log-in window is on
// screen (ESCRITORIO_SAIR_APOS_LOGIN=1).
void SairAposLogin(TfrmPrincipal *principal)
{
    if (qEnvironmentVariable("ESCRITORIO_SAIR_APOS_LOGIN") != QLatin1String("1"))
        return;
    auto *t = new QTimer(principal);
    t->setInterval(200);
    QObject::connect(t, &QTimer::timeout, principal, [principal, t] {
        if (!principal->FormAberto(QStringLiteral("TfrmLoginWindow")))
            return;
        t->stop();
        std::fputs("Janela de login exibida; o programa aguarda o operador.\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    t->start();
}

} // namespace

// A write left uncommitted while the program waits for the operator is a
// fault of the form that left it: one line in the log for support, and
// nothing else changes (whatever commits or rolls back next still decides).
void RegistrarEsperaComEscrita(const ui::EsperaComEscrita &e)
{
    try {
        GravarLog(e.Texto());
    } catch (const std::exception &) {
        // Without a log folder there is nowhere to tell it; the program goes on.
    }
}

void RegistrarFormulariosDoPrograma()
{
    // Registered here so that the static link can drop none of them.
    RegistrarClassesDeRegistro();
    RegistrarFormulariosDoShell();
    RegistrarFormulariosDeClientes();
    RegistrarFormulariosDeImpostos();
    RegistrarFormulariosDeProcessos();
    RegistrarFormulariosDeRelatorios();
}

int ExecutarPrograma(int argc, char **argv)
{
    TAplicacao app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::CarregarTraducoesQt(app);
    QApplication::setQuitOnLastWindowClosed(true);
    ui::AoEsperarComEscrita(RegistrarEsperaComEscrita);

    RegistrarFormulariosDoPrograma();

    frmAbertura = new TfrmAbertura;
    frmAbertura->show();
    SetLabelStatus(frmAbertura->Label1);
    QApplication::setApplicationDisplayName(QStringLiteral("Larvanto 1.0"));

    DM1 = new TDM1;
    DM1->ChkBanco();
    TfrmPrincipal *principal = nullptr;
    if (ConexaoOK && !DM1->TerminacaoSolicitada()) {
        AtualizaStatus(QStringLiteral("Carregando Componentes"));
        DM1->CriaUpdateSQL();
        principal = new TfrmPrincipal;
        principal->showMaximized();
        SairAposLogin(principal);
    }
    frmAbertura->hide();
    delete frmAbertura;
    frmAbertura = nullptr;
    SetLabelStatus(nullptr);

    const int resultado = principal && !DM1->TerminacaoSolicitada() ? app.exec() : 0;
    delete principal;
    delete DM1;
    DM1 = nullptr;
    return resultado;
}
