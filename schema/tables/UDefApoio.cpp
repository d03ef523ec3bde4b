/*
 * Allocates and fills the extras and foreign keys that the table declarations attach to their
 * tables. An extra is created by NovoExtra and then given its statements through AddScript, one
 * call per statement; NovaChave returns a key that is already complete.
 */
#include "UDefApoio.h"

TExtras *NovoExtra(TOrdemExecucao ordem, const QStringList &consulta, const QString &campo, const QString &igualdade)
{
    auto *e = new TExtras(true);
    e->OrdemExecucao = ordem;
    e->CampoRetConsulta = campo;
    e->Igualdade = igualdade;
    e->SQLConsulta = consulta;
    return e;
}

void AddScript(TExtras *extra, const QStringList &linhas)
{
    // Must come before the assignment below, which writes through the SQLExecucao pointer to fill
    // the list just added.
    extra->AddSQLExecucao();
    *extra->SQLExecucao = linhas;
}

QStringList ConsultaColuna(const QString &expressao, const QString &tabela, const QString &coluna)
{
    return {"SELECT " + expressao, "FROM information_schema.`COLUMNS`", "WHERE TABLE_SCHEMA = ':schema'",
            "  AND TABLE_NAME = '" + tabela + "'", "  AND COLUMN_NAME = '" + coluna + "'"};
}

TChaveEstrangeira *NovaChave(const QString &nome, const QString &mestre, const QString &detalhe, TOption onDelete,
                             TOption onUpdate, const QList<QPair<QString, QString>> &pares)
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = nome;
    fk->TabelaMestre = mestre;
    fk->TabelaDetalhe = detalhe;
    fk->OnDelete = onDelete;
    fk->OnUpdate = onUpdate;
    for (const auto &par : pares) {
        // AddPar comes before the two writes because they go through Par: {"idPessoa",
        // "idEmpresa"} gives CampoMestre idPessoa and CampoDetalhe idEmpresa.
        fk->AddPar();
        fk->Par->CampoMestre = par.first;
        fk->Par->CampoDetalhe = par.second;
    }
    return fk;
}
