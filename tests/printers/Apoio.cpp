/*
 * Gives the printer tests a private program folder and configuration, a shell script in place of
 * lp, and ports that record instead of printing. Each port opened through the installed factory
 * gets its own record, shared between the port and the recorder, so a test can still read it after
 * the driver is gone. The configuration source and the port factory are global to the process, so
 * a helper must outlive the drivers that use it.
 */
#include "Apoio.h"

#include "ProgramFolder.h"
#include "UConfig.h"

#include <QFile>

ConfiguracaoTeste::ConfiguracaoTeste(const QString &ini)
{
    const QString arquivo = Arquivo(QStringLiteral("LRVT.cfg"));
    // A null text leaves the file missing; an empty but non-null one creates an empty file.
    if (!ini.isNull()) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(ini.toUtf8());
    }
    os::SetProgramFolder(Pasta());
    TConfigIni::DeleteInstance();
    TConfigIni::DefinirOrigem(arquivo, 7);
}

ConfiguracaoTeste::~ConfiguracaoTeste()
{
    // The folder is a member and is removed only after this body, so the singleton goes while its
    // file still exists.
    TConfigIni::DeleteInstance();
    os::SetProgramFolder(QString());
}

QString ConfiguracaoTeste::CriarLp() const
{
    const QString lp = Arquivo(QStringLiteral("lp"));
    QFile script(lp);
    if (script.open(QIODevice::WriteOnly))
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\ncat > '%2'\n")
                         .arg(Arquivo(QStringLiteral("lp.args")), Arquivo(QStringLiteral("lp.job")))
                         .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return lp;
}

QByteArray Gravacao::Tudo() const
{
    QByteArray b;
    for (const QByteArray &e : Escritas)
        b += e;
    return b;
}

namespace
{

class PortaGravacao : public dev::Porta
{
public:
    PortaGravacao(std::shared_ptr<Gravacao> g, const QElapsedTimer &relogio, const bool &falhar)
        : m_g(std::move(g)), m_relogio(relogio), m_falhar(falhar)
    {
    }
    void Abrir() override {}
    void Escrever(const QByteArray &bytes) override
    {
        // A reference to the recorder's flag, so a test can switch failures on and off for a port
        // already open. The throw comes first: a failed write leaves no record.
        if (m_falhar)
            throw dev::ErroPorta(QStringLiteral("Impressora desligada."));
        m_g->Escritas << bytes;
        m_g->Instantes << m_relogio.elapsed();
    }
    void Concluir() override { ++m_g->Conclusoes; }
    void Fechar() override { m_g->Fechada = true; }
    QString Descricao() const override { return m_g->Nome; }

private:
    std::shared_ptr<Gravacao> m_g;
    const QElapsedTimer &m_relogio;
    const bool &m_falhar;
};

} // namespace

GravadorPortas::GravadorPortas()
{
    m_relogio.start();
    dev::DefinirFabricaPortas([this](const QString &nome, const dev::ParametrosSerial &serial) {
        auto g = std::make_shared<Gravacao>();
        g->Nome = nome;
        g->Serial = QStringLiteral("BAUD=%1%2").arg(serial.Baud).arg(serial.HandshakeDtrDsr ? " DTR/DSR" : "");
        m_gravacoes << g;
        return std::make_unique<PortaGravacao>(g, m_relogio, FalharEscrita);
    });
}

GravadorPortas::~GravadorPortas()
{
    dev::DefinirFabricaPortas(nullptr);
}
