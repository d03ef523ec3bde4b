/*
 * Runs the program's start-up once per test process against a throwaway database and keeps what it
 * observed for later tests. Primeiro does that run on first use and afterwards returns the stored
 * record. Conectar goes through it, and the two configuration helpers go through Conectar, so
 * tests may call them in any order.
 */
#include "PartidaTeste.h"

#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGetSerial.h"
#include "UGlobais.h"

#include <QDir>
#include <gtest/gtest.h>

namespace partida
{

namespace
{

struct Estado {
    QTemporaryDir pasta;
    std::unique_ptr<testsupport::TestDatabase> banco;
    Inicio inicio;
};

Estado &Global()
{
    static Estado e;
    return e;
}

} // namespace

// Deletes the previous DM1, so pointers kept from an earlier call dangle.
TDM1 *NovoDM1()
{
    delete DM1;
    DM1 = new TDM1;
    DM1->VersaoPrograma = VersaoTeste;
    DM1->Encerrar = [] {}; // the test process goes on
    return DM1;
}

const Inicio &Primeiro()
{
    Estado &e = Global();
    // A set banco doubles as the mark that the start has already been run.
    if (e.banco)
        return e.inicio;
    e.banco = std::make_unique<testsupport::TestDatabase>(QStringLiteral("dm1"));
    // The start-up creates the database itself.
    testsupport::TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP DATABASE `%1`").arg(e.banco->Name()));

    os::SetProgramFolder(e.pasta.path());
    testsupport::ApontarInstalacao(e.banco->Name());

    e.inicio.Pasta = os::ProgramFolder();
    e.inicio.Banco = e.banco->Name();
    NovoDM1();
    {
        testsupport::ScriptedPrompts prompts; // a first start shows nothing
        DM1->ChkBanco();
        // Copied out here because prompts ends with this block.
        for (const auto &p : prompts.Shown())
            e.inicio.Mensagens << p.Text;
    }
    e.inicio.ConexaoOK = ConexaoOK;
    e.inicio.Arquivo = ArquivoConfig;
    return e.inicio;
}

std::unique_ptr<data::Connection> Conectar()
{
    // Until this has run, banco is null and the next line would dereference it.
    Primeiro();
    return Global().banco->Connect();
}

void Configuracao(const QString &grupo, const QString &chave, const QString &valor)
{
    auto c = Conectar();
    c->Exec(QStringLiteral("REPLACE INTO configuracoes (grupo, chave, valor) VALUES (%1, %2, %3)")
                .arg(c->Quote(grupo), c->Quote(chave), c->Quote(valor)));
    c->Commit();
}

void ApagarConfiguracao(const QString &grupo, const QString &chave)
{
    // A pair that is not stored matches no row, so nothing changes.
    auto c = Conectar();
    c->Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = %1 AND chave = %2")
                .arg(c->Quote(grupo), c->Quote(chave)));
    c->Commit();
}

} // namespace partida
