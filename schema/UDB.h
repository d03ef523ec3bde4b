// The schema manager: holds every table declaration with the target server's
// account, sums the declared versions and drives the schema engine through
// the fixed phases that create or upgrade the database.
#pragma once

#include "USGDB.h"
#include "UTabela.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

enum class TTipoBD { bdMySQL };
enum class TSincronizar { tsInsert, tsUpdate, tsDelete };
using TSincronizacao = std::set<TSincronizar>;

inline TSincronizacao TodasSincronizacoes()
{
    return {TSincronizar::tsInsert, TSincronizar::tsUpdate, TSincronizar::tsDelete};
}

class TSQL
{
public:
    QStringList Insert;
    QStringList Update;
    QStringList Delete;
};

class TDB
{
public:
    TDB() = default;
    ~TDB();
    TDB(const TDB &) = delete;
    TDB &operator=(const TDB &) = delete;

    QString Nome;
    TTipoBD TipoBD = TTipoBD::bdMySQL;
    QString Host;
    int32_t Porta = 0;
    QString Usuario;
    QString Senha;
    std::vector<std::unique_ptr<TTabela>> Tabelas; // in registration order
    std::vector<std::unique_ptr<TExtras>> Extras;  // extras of the database rather than of one table
    bool Sincronizar = false;
    int32_t VersaoBD = 0;
    // Status line, backup, log and backup folders handed to the engine.
    TOpcoesSGDB Opcoes;

    // Takes the table and adds its version to VersaoBD. The priority is
    // stored; additional SQL (not taken over) and the synchronisation set are
    // ignored: the system registers every table alike.
    void AddTabela(std::unique_ptr<TTabela> Tabela, int32_t OrdemPrioridade = 0, TSQL *SQLAdicional = nullptr,
                   TSincronizacao Sincronizar = TodasSincronizacoes());
    // Creates the engine on first use.
    void Connect();
    // The schema run; any failure is raised as "TDB.CriarDB:\r" + its text.
    void CriarDB();

    ISGDB *SGDB() const { return FSGDB.get(); }

private:
    void ExtrasDoBanco(TOrdemExecucao fase);
    void ExtrasDasTabelas(TOrdemExecucao fase);
    void Indices(TIndexKind tipo);

    std::unique_ptr<ISGDB> FSGDB;
};
