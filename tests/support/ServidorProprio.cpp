#include "ServidorProprio.h"

#include <QProcess>

namespace testsupport
{

ServidorProprio::ServidorProprio()
    : m_script(qEnvironmentVariable("OFFICE_TEST_DBSERVER", QStringLiteral(OFFICE_DBSERVER_SCRIPT)))
{
    QString saida;
    if (Rodar({QStringLiteral("start"), m_pasta.path()}, &saida))
        m_porta = saida.trimmed().section(QLatin1Char('\n'), -1).toInt();
}

ServidorProprio::~ServidorProprio()
{
    if (m_porta > 0)
        Parar();
}

bool ServidorProprio::Rodar(const QStringList &argumentos, QString *saida)
{
    QProcess p;
    // A server of one test holds a few rows: a small buffer pool is enough.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DBSERVER_BUFFER_POOL"), QStringLiteral("32M"));
    p.setProcessEnvironment(ambiente);
    p.start(m_script, argumentos);
    // A first start creates the server's data folder: seconds, never minutes.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_erro = m_script + QLatin1Char(' ') + argumentos.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

bool ServidorProprio::Parar()
{
    return Rodar({QStringLiteral("stop"), m_pasta.path()});
}

bool ServidorProprio::Iniciar()
{
    // Started again as the office does, naming only its folder: the port must
    // be the one the workstations were configured with.
    QString saida;
    if (!Rodar({QStringLiteral("start"), m_pasta.path()}, &saida))
        return false;
    const int porta = saida.trimmed().section(QLatin1Char('\n'), -1).toInt();
    if (porta != m_porta) {
        m_erro = QStringLiteral("started again on port %1, configured %2").arg(porta).arg(m_porta);
        return false;
    }
    return true;
}

void ServidorProprio::Configurar(data::Connection &c, const QString &banco) const
{
    c.SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    c.SetParam(QStringLiteral("Port"), QString::number(m_porta));
    c.SetParam(QStringLiteral("User_Name"), QStringLiteral("root"));
    c.SetParam(QStringLiteral("Password"), QString());
    c.SetParam(QStringLiteral("Database"), banco);
}

std::unique_ptr<data::Connection> ServidorProprio::Conectar(const QString &banco) const
{
    auto c = std::make_unique<data::Connection>();
    Configurar(*c, banco);
    c->Connect();
    return c;
}

} // namespace testsupport
