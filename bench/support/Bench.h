// Shared pieces of the benchmarks: the private server from the environment
// (as scripts/bench sets it), a clock, the external client tools and the
// result line.
#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace bench
{

struct Servidor {
    QString Host, Usuario, Senha;
    int Porta = 3306;
};
Servidor ServidorDoAmbiente();
// A connection to that server on the given database (none: no database selected).
// Points a connection at the server and the named database, without connecting.
void Configurar(data::Connection &c, const QString &banco);
std::unique_ptr<data::Connection> Conectar(const QString &banco);

// Seconds taken by one call.
double Medir(const std::function<void()> &f);
// Median of n calls.
double Mediana(int n, const std::function<void()> &f);

// Runs a client tool (mysql, mysqldump) against the server with the given
// arguments and standard input; throws on failure; answers its output.
QByteArray Cliente(const QString &programa, const QStringList &argumentos, const QByteArray &entrada = {});

// Peak resident memory of this process in MB.
long PicoMemoriaMB();

// The last line of a benchmark: "NAME: ratio=R ours=Xs reference=Ys ...".
void Resultado(const QString &nome, double nosso, double referencia, const QString &extra = {});

} // namespace bench
