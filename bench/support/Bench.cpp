/*
 * Gives the benchmarks their clock, their connections and the outside tools they compare against.
 * The server settings are read from the environment at each use, so connections made here and
 * client tools reach the same server. A tool that fails raises an exception with its error text,
 * which also stops a failed run from being counted as a time.
 */
#include "Bench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

namespace bench
{

Servidor ServidorDoAmbiente()
{
    Servidor s;
    s.Host = qEnvironmentVariable("OFFICE_TEST_DB_HOST", "127.0.0.1");
    // An unset or non-numeric variable reads as 0, which then falls back to the usual port.
    s.Porta = qEnvironmentVariableIntValue("OFFICE_TEST_DB_PORT");
    if (s.Porta == 0)
        s.Porta = 3306;
    s.Usuario = qEnvironmentVariable("OFFICE_TEST_DB_USER", "root");
    s.Senha = qEnvironmentVariable("OFFICE_TEST_DB_PASSWORD");
    return s;
}

void Configurar(data::Connection &c, const QString &banco)
{
    const Servidor s = ServidorDoAmbiente();
    c.SetParam(QStringLiteral("Server"), s.Host);
    c.SetParam(QStringLiteral("Port"), QString::number(s.Porta));
    c.SetParam(QStringLiteral("User_Name"), s.Usuario);
    c.SetParam(QStringLiteral("Password"), s.Senha);
    c.SetParam(QStringLiteral("Database"), banco);
}

std::unique_ptr<data::Connection> Conectar(const QString &banco)
{
    auto c = std::make_unique<data::Connection>();
    Configurar(*c, banco);
    c->Connect();
    return c;
}

double Medir(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// Needs n of at least 1. An even count takes the upper of the two middle times: 3 runs give the
// second fastest, 4 the third.
double Mediana(int n, const std::function<void()> &f)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(Medir(f));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QByteArray Cliente(const QString &programa, const QStringList &argumentos, const QByteArray &entrada)
{
    const Servidor s = ServidorDoAmbiente();
    // The client tools accept --no-defaults only as the first argument; it keeps the machine's
    // option files from changing the run.
    QStringList args = {"--no-defaults", "-h", s.Host, "-P", QString::number(s.Porta), "-u", s.Usuario};
    QProcess p;
    // The password goes by the environment, never on the command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!s.Senha.isEmpty())
        env.insert("MYSQL_PWD", s.Senha);
    p.setProcessEnvironment(env);
    p.start(programa, args + argumentos);
    if (!p.waitForStarted())
        throw std::runtime_error(("não foi possível executar " + programa).toStdString());
    if (!entrada.isEmpty())
        p.write(entrada);
    // Closing the input tells the tool that nothing more comes; mysql reading from a pipe would
    // otherwise wait forever, as the next call has no time limit.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((programa + ": " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return p.readAllStandardOutput();
}

long PicoMemoriaMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives this figure in kilobytes; the division drops the remainder, so 2047 gives 1.
    return u.ru_maxrss / 1024;
}

void Resultado(const QString &nome, double nosso, double referencia, const QString &extra)
{
    std::printf("%s: ratio=%.2f ours=%.3fs reference=%.3fs%s%s\n", qPrintable(nome), nosso / referencia, nosso,
                referencia, extra.isEmpty() ? "" : " ", qPrintable(extra));
    std::fflush(stdout);
}

} // namespace bench
