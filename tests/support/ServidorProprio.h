// A private MariaDB server of one test, which the test stops and starts again
// under the program (scripts/dbserver), so that a server that is really down
// can be shown. Stopped and its folder removed at the end.
#pragma once

#include "Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport
{

class ServidorProprio
{
public:
    ServidorProprio(); // starts it; Disponivel() tells whether it runs
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    // False when the server did not start (Erro says why).
    bool Disponivel() const { return m_porta > 0; }
    const QString &Erro() const { return m_erro; }
    int Porta() const { return m_porta; }

    // Shuts the server down and waits until it is gone; Iniciar brings it
    // back as the README says (the script given only the folder), and fails
    // unless it answers on the same port. Each answers whether it succeeded.
    bool Parar();
    bool Iniciar();

    // The server's root account, with the database given (may be empty).
    void Configurar(data::Connection &c, const QString &banco) const;
    std::unique_ptr<data::Connection> Conectar(const QString &banco = QString()) const;

private:
    bool Rodar(const QStringList &argumentos, QString *saida = nullptr);

    QTemporaryDir m_pasta;
    QString m_script, m_erro;
    int m_porta = 0;
};

} // namespace testsupport
