// What the receipt-printer tests share: a local configuration of their own, a
// recording port, and readable texts and bytes in failures.
#pragma once

#include "Bytes.h"
#include "MapaPortas.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A program folder with its own configuration file holding `ini`; the
// configuration singleton reads it until the object goes.
class ConfiguracaoTeste
{
public:
    explicit ConfiguracaoTeste(const QString &ini = QString());
    ~ConfiguracaoTeste();
    QString Pasta() const { return m_dir.path() + QLatin1Char('/'); }
    QString Arquivo(const QString &nome) const { return Pasta() + nome; }
    // A script standing in for lp: keeps its arguments in "lp.args" and the job in "lp.job".
    QString CriarLp() const;

private:
    QTemporaryDir m_dir;
};

// What one port received.
struct Gravacao {
    QString Nome;
    QString Serial; // "BAUD=..." as the driver gave it
    QList<QByteArray> Escritas;
    QList<qint64> Instantes; // milliseconds since the recorder started
    int Conclusoes = 0;
    bool Fechada = false;
    QByteArray Tudo() const;
};

// Installs a port factory that records instead of printing.
class GravadorPortas
{
public:
    GravadorPortas();
    ~GravadorPortas();
    std::shared_ptr<Gravacao> Ultima() const { return m_gravacoes.isEmpty() ? nullptr : m_gravacoes.last(); }
    // Every write fails from now on.
    bool FalharEscrita = false;

private:
    QList<std::shared_ptr<Gravacao>> m_gravacoes;
    QElapsedTimer m_relogio;
};
