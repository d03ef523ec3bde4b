/*
 * Fills a schema manager with the connection's parameters and the catalogue's tables, then runs
 * it. The constructor does the filling through AddDados; CriarBD later creates the database and
 * drops the manager, so AddDados must not be called after a successful CriarBD.
 */
#include "UDefLarvanto.h"

#include "Connection.h"
#include "UCatalogo.h"
#include "UGlobais.h"

TDefLarvanto::TDefLarvanto(data::Connection *Conexao, bool Sincronizar, bool Limpar)
    : DadosTabela(std::make_unique<TDB>()), FConexao(Conexao), FSincronizar(Sincronizar)
{
    AddDados(Limpar);
}

TDefLarvanto::~TDefLarvanto() = default;

void TDefLarvanto::AddDados(bool)
{
    TDB &db = *DadosTabela;
    db.TipoBD = TTipoBD::bdMySQL;
    db.Host = FConexao->Param(QStringLiteral("Server"));
    db.Usuario = FConexao->Param(QStringLiteral("User_Name"));
    db.Senha = FConexao->Param(QStringLiteral("Password"));
    const QString porta = FConexao->Param(QStringLiteral("Port"));
    bool ok = false;
    // Surrounding spaces are accepted, so " 3306 " gives 3306. Empty or non-numeric text throws,
    // and from the constructor that means no object is created.
    db.Porta = porta.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(porta).toStdString());
    db.Nome = FConexao->Param(QStringLiteral("Database"));
    db.Sincronizar = FSincronizar;
    for (auto &t : TodasAsTabelas(FConexao))
        db.AddTabela(std::move(t), 0, nullptr, TodasSincronizacoes());
    VersaoBDSistema = db.VersaoBD;
}

void TDefLarvanto::CriarBD()
{
    // A call after a successful run does nothing.
    if (!DadosTabela)
        return;
    DadosTabela->CriarDB();
    DadosTabela.reset();
}
