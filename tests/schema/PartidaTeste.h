// Shared ground of the data-module and start-up tests: a program folder of
// their own, installation settings pointing at the private server, the data
// module, and one office database created by the start-up itself from no
// configuration file (once per test executable).
#pragma once

#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDM1;

namespace partida
{

inline const QString VersaoTeste = QStringLiteral("2.0.0.10");

struct Inicio {
    QString Pasta;          // program folder, with a trailing '/'
    QString Banco;          // the office database
    bool ConexaoOK = false; // after the first start-up
    QString Arquivo;        // the configuration file it used
    QStringList Mensagens;  // prompts it showed
};

// Runs the first start-up once (creating the database) and leaves DM1 connected to it.
const Inicio &Primeiro();

// A fresh data module (the old one is freed) with the test version; DM1 points at it.
TDM1 *NovoDM1();

// A connection of the test's own to the office database.
std::unique_ptr<data::Connection> Conectar();

// Sets a row of configuracoes directly (committed).
void Configuracao(const QString &grupo, const QString &chave, const QString &valor);
void ApagarConfiguracao(const QString &grupo, const QString &chave);

} // namespace partida
