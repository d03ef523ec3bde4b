/*
 * Builds filter controls and the SQL of the look-up lists, and copies a chosen row into a filter.
 * Each query is a list of clauses handed with a title to the caller's list function, which returns
 * the row as a map keyed by column alias. The aliases are therefore a contract: renaming one in a
 * query means renaming it in the EscolherClienteFiltro or EscolherCidadeFiltro that reads it.
 */
#include "UBuscasSituacao.h"

#include "ButtonEditEx.h"

#include <QComboBox>
#include <QLineEdit>

// The control belongs to aDono through Qt's parent link, so the caller must not delete it while
// aDono lives.
QComboBox *NovoComboFiltro(QWidget *aDono, const QString &aNome, const QStringList &aItens)
{
    auto *c = new QComboBox(aDono);
    c->setObjectName(aNome);
    c->addItems(aItens);
    return c;
}

// Typing is blocked because the box shows just a description; the key behind it is kept apart by
// the caller and would no longer match an edited text.
TButtonEditEx *NovaBuscaFiltro(QWidget *aDono, const QString &aNome, const QString &aBotao)
{
    auto *e = new TButtonEditEx(aDono);
    e->setObjectName(aNome);
    e->setReadOnly(true);
    e->AddButton(aBotao);
    return e;
}

// aCondicao enters the statement as it stands, so it must be complete SQL using the aliases p, ci
// or c. A condition with OR needs its own brackets, since AND binds tighter.
QStringList SQLBuscaClientes(const QString &aCondicao)
{
    // The left joins keep clients without a city or classification, and CONCAT_WS skips nulls, so
    // one empty column does not hide a row. With "ci.uf = 'SP'" the filter reads "p.tpCliente =
    // 'S' AND ci.uf = 'SP' AND CONCAT_WS(...)"; with no condition the %1 vanishes. QString::arg
    // leaves "%%" untouched.
    return {QStringLiteral("SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS \"Razão Social\", p.nomeFantasia "
                           "AS \"Nome Fantasia\", p.cpfCnpj AS \"CPF\\\\CNPJ\", p.rgIe AS \"RG\\\\Ins. Estadual\", "
                           "c.descricao AS \"Classificação\", p.im AS \"Ins. Municipal\", p.suframa AS Suframa, ci.uf "
                           "AS UF, ci.cidade AS Cidade, p.bairro AS Bairro, p.logradouro AS Logradouro, p.numero AS "
                           "\"Número\", p.complemento AS Complemento, p.cep AS Cep, p.tel AS Tel, p.cel AS Cel"),
            QStringLiteral("FROM pessoas p LEFT JOIN cidades ci ON ci.codCidade = p.codCidade LEFT JOIN classificacao "
                           "c ON c.idClassificacao = p.idClassificacao"),
            QStringLiteral("WHERE p.tpCliente = 'S'%1 AND CONCAT_WS(' ', p.idPessoa, p.tipo, p.razaoSocial, "
                           "p.nomeFantasia, p.cpfCnpj, p.rgIe, c.descricao, p.im, p.suframa, ci.uf, ci.cidade, "
                           "p.bairro, p.logradouro, p.numero, p.complemento, p.cep, p.tel, p.cel) LIKE \"%%\"")
                .arg(aCondicao.isEmpty() ? QString() : QStringLiteral(" AND ") + aCondicao),
            QStringLiteral("ORDER BY p.idPessoa")};
}

QStringList SQLBuscaCidades()
{
    return {QStringLiteral("SELECT uf AS UF, cidade AS Cidade, codCidade AS \"Cod. Cidade\" FROM cidades"),
            QStringLiteral("WHERE uf LIKE \"%%\" OR cidade LIKE \"%%\""), QStringLiteral("ORDER BY uf, cidade")};
}

QStringList SQLBuscaCnaes()
{
    return {QStringLiteral("SELECT idCnae AS \"Cód. Cnae\", descricao AS \"Descrição\" FROM cnaes"),
            QStringLiteral("WHERE idCnae LIKE \"%%\" OR descricao LIKE \"%%\""), QStringLiteral("ORDER BY idCnae")};
}

// aLista must hold a function, since calling an empty one throws. When it returns nothing, both
// the id and the box keep their earlier values.
void EscolherClienteFiltro(const TListaAuxiliarFiltro &aLista, const QString &aCondicao, QString &aIdPessoa,
                           QLineEdit *aEdit)
{
    const std::optional<QVariantMap> l = aLista(QStringLiteral("Busca de Clientes"), SQLBuscaClientes(aCondicao));
    if (!l)
        return;
    aIdPessoa = l->value(QStringLiteral("ID")).toString();
    aEdit->setText(l->value(QStringLiteral("Razão Social")).toString());
}

void EscolherCidadeFiltro(const TListaAuxiliarFiltro &aLista, QString &aCodCidade, QLineEdit *aEdit)
{
    const std::optional<QVariantMap> l = aLista(QStringLiteral("Lista auxiliar de Cidades"), SQLBuscaCidades());
    if (!l)
        return;
    // The code and the text change together, so the filter uses the city shown, for example
    // "Campinas - SP".
    aCodCidade = l->value(QStringLiteral("Cod. Cidade")).toString();
    aEdit->setText(l->value(QStringLiteral("Cidade")).toString() + QStringLiteral(" - ") +
                   l->value(QStringLiteral("UF")).toString());
}
