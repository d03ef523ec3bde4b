// Small declarations for the engine's tests: an older and a current version
// of a three-table schema, and a table with a column of every kind.
#pragma once

#include "UTabela.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace schematest
{

TExtras *NovoExtra(TOrdemExecucao fase, const QString &consulta, const QString &campo, const QString &igualdade,
                   const QStringList &scripts, const QString &nome = QString());
TChaveEstrangeira *NovaChave(const QString &nome, const QString &detalhe, const QString &campoDetalhe,
                             const QString &mestre, const QString &campoMestre, TOption onDelete, TOption onUpdate);

using Declaracoes = std::vector<std::unique_ptr<TTabela>>;

// cliente, pedido, tipos as an older program declared them.
Declaracoes DeclaracoesAntigas();
// The same schema today: a wider cliente.nome (widened by an extra), a new
// column, a foreign key, a unique and a plain index, and a new table item.
Declaracoes DeclaracoesAtuais();

} // namespace schematest
