/*
 * Adds a given number of obligation templates and assigns every one of them to each generated
 * client, telling the new templates from older ones by the highest id seen before the insert.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

void GeradorEscritorio::ObrigacoesDeTodos(int Modelos)
{
    data::Connection &c = m_c;
    static const int intervalos[] = {1, 3, 6, 12};
    // Must be read before the insert; ids above it are taken as this call's own, so nothing else
    // may add templates meanwhile.
    const int ultimo = c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idProcessoBase), 0) FROM processos_base")).toInt();
    QList<QVariantList> linhas;
    // For n = 3: number 04, praso 4, competencia 1, interval 12. Only odd n can get an operator.
    for (int n = 0; n < Modelos; ++n)
        linhas << QVariantList{
            2,
            QStringLiteral("OBRIGACAO %1 DO ESCRITORIO").arg(n + 1, 2, 10, QLatin1Char('0')),
            1 + n % 10,
            n % 2,
            intervalos[n % 4],
            MesReferencia.month(),
            IdsSetores.isEmpty() ? QVariant() : QVariant(IdsSetores[n % IdsSetores.size()]),
            n % 2 == 1 && !IdsOperadores.isEmpty() ? QVariant(IdsOperadores[n % IdsOperadores.size()]) : QVariant()};
    Inserir(QStringLiteral("processos_base"),
            {QStringLiteral("tipoProcesso"), QStringLiteral("descricao"), QStringLiteral("praso"),
             QStringLiteral("competencia"), QStringLiteral("intervaloCompetencia"), QStringLiteral("mesCompetencia"),
             QStringLiteral("idSetor"), QStringLiteral("idOperador")},
            linhas);
    const data::Rows novos = c.Query(
        QStringLiteral("SELECT idProcessoBase FROM processos_base WHERE idProcessoBase > %1 ORDER BY idProcessoBase")
            .arg(ultimo));
    for (const QVariantList &l : novos.Data)
        IdsObrigacoes << l[0].toInt();
    QStringList clientes;
    for (int id : IdsClientes)
        clientes << QString::number(id);
    // An empty IN () is not valid SQL. Three clients and ten templates give thirty rows.
    if (!clientes.isEmpty())
        c.Exec(QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) SELECT b.idProcessoBase, "
                              "p.idPessoa FROM processos_base b JOIN pessoas p ON p.idPessoa IN (%1) WHERE "
                              "b.idProcessoBase > %2")
                   .arg(clientes.join(QLatin1Char(',')))
                   .arg(ultimo));
    c.Commit();
}

} // namespace fixture
