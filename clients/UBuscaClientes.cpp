/*
 * Builds the client look-up's SQL as five pieces in clause order: select list, joins, fixed
 * filter, search group and ordering. One table of expression and caption pairs feeds both the
 * select list and the search group, so a column added to it is shown and searched alike. No search
 * text goes in here: the patterns are left as bare percent signs.
 */
#include "UBuscaClientes.h"

namespace
{

// Captions as the SQL writes them: a backslash doubled inside the quotes.
QString Legenda(const QString &aTexto)
{
    // The SQL text for RG\Ins. Estadual carries two backslashes, which MySQL reads as one inside a
    // quoted string; a single one would be taken as the start of an escape.
    return QStringLiteral("\"") + QString(aTexto).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) +
           QStringLiteral("\"");
}

} // namespace

QStringList SqlBuscaClientesCompleta(const QString &aLegendaCpfCnpj, const QString &aCondicoes)
{
    const std::pair<const char *, QString> colunas[] = {{"p.idPessoa", QStringLiteral("ID")},
                                                        {"p.tipo", QStringLiteral("Tipo")},
                                                        {"p.razaoSocial", QStringLiteral("Razão Social")},
                                                        {"p.nomeFantasia", QStringLiteral("Nome Fantasia")},
                                                        {"p.cpfCnpj", aLegendaCpfCnpj},
                                                        {"p.rgIe", QStringLiteral("RG\\Ins. Estadual")},
                                                        {"cla.descricao", QStringLiteral("Classificação")},
                                                        {"p.im", QStringLiteral("Ins. Municipal")},
                                                        {"p.suframa", QStringLiteral("Suframa")},
                                                        {"cid.uf", QStringLiteral("UF")},
                                                        {"cid.cidade", QStringLiteral("Cidade")},
                                                        {"p.bairro", QStringLiteral("Bairro")},
                                                        {"p.logradouro", QStringLiteral("Logradouro")},
                                                        {"p.numero", QStringLiteral("Número")},
                                                        {"p.complemento", QStringLiteral("Complemento")},
                                                        {"p.cep", QStringLiteral("Cep")},
                                                        {"p.tel", QStringLiteral("Tel")},
                                                        {"p.cel", QStringLiteral("Cel")}};
    QStringList campos, busca;
    for (const auto &[expressao, legenda] : colunas) {
        campos << QLatin1String(expressao) + QStringLiteral(" AS ") + Legenda(legenda);
        // As built, the pattern matches any value but NULL, so a row passes the group as soon as
        // one of its columns holds something.
        busca << QLatin1String(expressao) + QStringLiteral(" LIKE \"%%\"");
    }
    // The parentheses around the search group matter: AND binds tighter than OR, so without them a
    // match in a later column would bring in people who are not clients. The LEFT JOINs keep
    // clients with no city or classification.
    return {QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")),
            QStringLiteral("FROM pessoas p LEFT JOIN cidades cid ON cid.codCidade = p.codCidade LEFT JOIN "
                           "classificacao cla ON cla.idClassificacao = p.idClassificacao"),
            QStringLiteral("WHERE p.tpCliente = \"S\"") + aCondicoes,
            QStringLiteral("AND (") + busca.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
            QStringLiteral("ORDER BY p.idPessoa")};
}
