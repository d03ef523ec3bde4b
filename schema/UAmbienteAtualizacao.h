// What the workstation lock and the program update take from parts of the
// program that sit above this layer or face the machine: the workstation's
// identity, the office's CNPJ, the publisher's key, the network state and
// ending the program. Each has a default that works on
// its own; the program (and the tests) may replace them.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

struct TAmbienteAtualizacao {
    // This workstation's identity (default: GetSerialMaquina).
    std::function<QString()> SerialMaquina;
    // The office's CNPJ from the office record (default: Empresa.CNPJ).
    std::function<QString()> CnpjEmpresa;
    // The publisher's Ed25519 public key, 32 bytes; empty refuses every package.
    std::function<QByteArray()> ChavePublica;
    // True when the machine surely has no network: the check then ends quietly.
    std::function<bool()> SemInternet;
    // Ends the program once the updater has started.
    std::function<void()> EncerrarPrograma;
};

// The hooks in force (defaults filled on first use).
TAmbienteAtualizacao &AmbienteAtualizacao();
// Puts every hook back to its default.
void RestaurarAmbienteAtualizacao();

// The publisher's key from the setting: the environment variable
// ESCRITORIO_CHAVE_ATUALIZACAO, else the file "atualizacao.pub" beside the
// program; base64 of the 32-byte key. Empty when absent or malformed.
QByteArray ChavePublicaPadrao();
