// Small shared helpers of the catalogue, regime, sub-record and billing tests.
#pragma once

#include "Connection.h"

#include <QLineEdit>
#include <QTest>

namespace regimesteste
{

// Types the text over the edit's contents, as the operator does.
inline void Digitar(QLineEdit *aEdit, const QString &aTexto)
{
    aEdit->selectAll();
    QTest::keyClicks(aEdit, aTexto);
}

// Removes the people with ids from `de` to `ate` with every row that refers to them.
inline void ApagarPessoas(data::Connection &c, int de, int ate)
{
    const QString faixa = QStringLiteral(" BETWEEN %1 AND %2").arg(de).arg(ate);
    for (const char *t : {"setores_por_pessoa", "ecfs", "senhas", "laudo_paf_ecfs", "cnaes_por_pessoa",
                          "impostos_por_pessoa", "obrigacoes_por_pessoa"})
        c.Exec(QStringLiteral("DELETE FROM %1 WHERE idPessoa").arg(QLatin1String(t)) + faixa);
    for (const char *t : {"socios", "socios_lucros", "aditivos", "faturamento_mensal"})
        c.Exec(QStringLiteral("DELETE FROM %1 WHERE idEmpresa").arg(QLatin1String(t)) + faixa);
    c.Exec(QStringLiteral("DELETE FROM socios WHERE idSocio") + faixa);
    c.Exec(QStringLiteral("DELETE FROM pessoas WHERE idPessoa") + faixa);
}

} // namespace regimesteste
