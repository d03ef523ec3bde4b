// Shared helpers of the schema tests: throw-away databases on the private
// server and the comparison of information_schema with a declaration.
#pragma once

#include "UDB.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace data
{
class Connection;
}
class TAtualizador;

namespace schematest
{

// A database name not used before by this process; dropped by the destructor.
class BancoDescartavel
{
public:
    explicit BancoDescartavel(const QString &prefixo);
    ~BancoDescartavel();
    BancoDescartavel(const BancoDescartavel &) = delete;
    BancoDescartavel &operator=(const BancoDescartavel &) = delete;
    const QString &Nome() const { return m_nome; }

private:
    QString m_nome;
};

// A temporary program folder ("Log" and "Backup" live in it) for as long as
// the object lives.
class PastaDoPrograma
{
public:
    PastaDoPrograma();
    ~PastaDoPrograma();
    PastaDoPrograma(const PastaDoPrograma &) = delete;
    PastaDoPrograma &operator=(const PastaDoPrograma &) = delete;
    // A path inside the folder.
    QString Caminho(const QString &relativo) const;
    // A file's text, empty when it does not exist.
    QString Ler(const QString &relativo) const;

private:
    QTemporaryDir m_dir;
    QString m_anterior;
};

// Points the manager at the private server and the given schema.
void Apontar(TDB &db, const QString &schema);

// Every difference between the live table and its declaration: columns in
// order with kind, size, sign, nullability, default, comment and key, and the
// foreign keys with their columns and actions. Empty when they agree.
QStringList Diferencas(data::Connection &c, const QString &schema, const TTabela &tabela);

bool TabelaExiste(data::Connection &c, const QString &schema, const QString &tabela);

// Another workstation that takes the workstation lock on the connection's
// database and holds it while the object lives (or until it dies).
class OutraEstacao
{
public:
    OutraEstacao(std::unique_ptr<data::Connection> conexao, const QString &serial);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao &) = delete;
    OutraEstacao &operator=(const OutraEstacao &) = delete;
    // Its session is killed on the server, as when the workstation dies.
    void Morrer();

private:
    std::unique_ptr<data::Connection> m_conexao;
    std::unique_ptr<TAtualizador> m_atualizador;
};

} // namespace schematest
