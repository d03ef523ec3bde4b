// The database-engine interface of the schema run and its MySQL/MariaDB
// implementation: compares each declaration with the live database through
// information_schema and writes only what is missing.
#pragma once

#include "UTabela.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace data
{
class Connection;
}

// What the pre-upgrade backup needs: the schema, the target file and the
// account of the engine's connection.
struct TPedidoBackup {
    QString Schema;
    QString Arquivo;
    QString Host;
    int Porta = 0;
    QString Usuario;
    QString Senha;
};

// Settings of one schema run that come from outside the declarations.
// Progress texts always go to the start-up status line (AtualizaStatus);
// failure logs go to "Log" and dumps to "Backup" in the program folder.
struct TOpcoesSGDB {
    // Also receives every progress text.
    std::function<void(const QString &)> Status;
    // Makes the dump of an existing schema before it is upgraded; none: the
    // backup engine's dump, when the local configuration asks for automatic
    // backups.
    std::function<void(const TPedidoBackup &)> Backup;
    // Each statement as it ran (placeholder replaced); for diagnostics.
    std::function<void(const QString &)> Executado;
    QString VersaoPrograma; // file version; empty: the program file's FileVersion
    // A unique key left out because rows already break it: its name and what
    // to tell the operator (the repeated rows' ids). Every row is kept; the key
    // is tried again at the next run.
    std::function<void(const QString &chave, const QString &relato)> UnicaAdiada;
};

class ISGDB
{
public:
    virtual ~ISGDB() = default;
    virtual void CriarDB(const QString &Nome) = 0;
    virtual void CriarTabela(const TTabela &Tabela) = 0;
    virtual void CriarChaveEstrangeira(const TChaveEstrangeira &ChaveEstrangeira) = 0;
    virtual void ExecutaExtras(const TExtras &Extras) = 0;
    virtual void CriarIndice(const TIndice &Indice) = 0;
    virtual void CriaBackup() = 0;
    virtual void Finish() = 0;
    virtual void RefreshTabelasCampos() = 0;
    virtual void RefreshFK() = 0;
    virtual void RefreshIndices() = 0;
    virtual void SetNome(const QString &aValue) = 0;
    virtual void SetVersaoBD(int aValue) = 0;
    virtual void SetSincronizar(bool aValue) = 0;
};

class TMysql : public ISGDB
{
public:
    TMysql(const QString &hostName, const QString &user, const QString &password, int port, TOpcoesSGDB opcoes = {});
    ~TMysql() override;

    void CriarDB(const QString &Nome) override;
    void CriarTabela(const TTabela &Tabela) override;
    void CriarChaveEstrangeira(const TChaveEstrangeira &ChaveEstrangeira) override;
    void ExecutaExtras(const TExtras &Extras) override;
    void CriarIndice(const TIndice &Indice) override;
    void CriaBackup() override;
    void Finish() override;
    void RefreshTabelasCampos() override;
    void RefreshFK() override;
    void RefreshIndices() override;
    void SetNome(const QString &aValue) override { FSchema = aValue; }
    void SetVersaoBD(int aValue) override { fVersaoBD = aValue; }
    void SetSincronizar(bool aValue) override { fSincronizar = aValue; }

    // DDL builders.
    QString GetSqlCampo(const TCampo &Campo) const;
    QStringList GetSqlCampos(const TTabela &Tabela) const;
    QString GetSqlChavePrimaria(const TTabela &Tabela) const;

    // Only letters, digits and underscore: the name goes into DDL as it stands.
    static bool NomeSchemaValido(const QString &nome);
    static QString TipoSql(TTipo tipo);
    static QString AcaoSql(TOption opcao);

private:
    // One snapshot of information_schema: "table;name" keys in lower case.
    // It is read lazily, and a refresh with nothing run since the last read
    // keeps what it has.
    struct Snapshot {
        QString Sql;
        QSet<QString> Chaves;  // "table;item"
        QSet<QString> Tabelas; // the first column alone
        bool Carregado = false;
        bool Pendente = false; // refreshed: to be read before the next look-up or statement
        qint64 LidoNaExecucao = -1;
    };

    QString Substituir(const QString &sql) const;
    // Runs one statement (placeholder already replaced).
    void Rodar(const QString &sql);
    // Builds, logs and throws the failure of a statement.
    [[noreturn]] void Falha(const char *arquivoLog, const QString &prefixo, const QString &erro,
                            const QString &sql) const;
    void GravarSqlSync(const QString &schema, const QString &sql);
    void GravarLogFalha(const QString &arquivo, const QString &erro, const QString &sql) const;
    void Status(const QString &texto) const;
    void Refresh(Snapshot &s);
    void Carregar(Snapshot &s);
    Snapshot &Atual(Snapshot &s);
    void CarregarPendentes();
    QString ArquivoBackup() const;
    // The rows that already repeat a unique key's columns, as the report of
    // their ids ("12, 15; 20, 21"); empty when there are none.
    QString Repetidos(const TIndice &Indice);
    bool PodeDispensarVerificacao(const TChaveEstrangeira &fk);

    std::unique_ptr<data::Connection> FConexao;
    TOpcoesSGDB FOpcoes;
    QString FSchema;
    int fVersaoBD = 0;
    bool fSincronizar = false;
    bool fTabelaError = false;
    qint64 FExecucoes = 0; // statements run so far: tells when a snapshot is stale
    Snapshot FColunas, FChaves, FIndices;
    QSet<QString> FCriadas; // tables this run created (lower case)
};
