// Small builders shared by the table declarations' extras.
#pragma once

#include "UExtras.h"

#include <QString>
#include <QStringList>

// A synchronised, unnamed extra of the given phase whose scripts run when
// the check query's column `campo` equals `igualdade`.
TExtras *NovoExtra(TOrdemExecucao ordem, const QStringList &consulta, const QString &campo, const QString &igualdade);

// Appends one script (executed as one statement) to the extra.
void AddScript(TExtras *extra, const QStringList &linhas);

// A check query over one column of the schema in information_schema.COLUMNS:
// "SELECT <expressao>" for `tabela`.`coluna`. The engine works on the
// information_schema connection, so the schema is named by the placeholder.
QStringList ConsultaColuna(const QString &expressao, const QString &tabela, const QString &coluna);

#include "UChaveEstrangeira.h"

#include <QList>
#include <QPair>

// A foreign key of `detalhe` to `mestre` with its actions and column pairs
// (master column, detail column), in order.
TChaveEstrangeira *NovaChave(const QString &nome, const QString &mestre, const QString &detalhe, TOption onDelete,
                             TOption onUpdate, const QList<QPair<QString, QString>> &pares);
