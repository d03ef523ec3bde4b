// A port factory for the device tests: every port opened while it lives
// writes into one byte string instead of a printer (for executables that
// link the devices layer).
#pragma once

#include "MapaPortas.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class GravadorDePortas
{
public:
    GravadorDePortas()
    {
        dev::DefinirFabricaPortas([this](const QString &nome, const dev::ParametrosSerial &) {
            nomes << nome;
            return std::make_unique<Porta>(bytes);
        });
    }
    ~GravadorDePortas() { dev::DefinirFabricaPortas(nullptr); }
    GravadorDePortas(const GravadorDePortas &) = delete;
    GravadorDePortas &operator=(const GravadorDePortas &) = delete;

    QStringList nomes; // the port names opened, in order
    QByteArray bytes;  // what all of them received

private:
    struct Porta : dev::Porta {
        explicit Porta(QByteArray &destino) : m_destino(destino) {}
        void Abrir() override {}
        void Escrever(const QByteArray &b) override { m_destino += b; }
        void Fechar() override {}
        QString Descricao() const override { return QStringLiteral("gravação"); }
        QByteArray &m_destino;
    };
};
