/*
 * Supplies three SQL statements as string lists, clause by clause from SELECT to ORDER BY, and
 * sets the key flag on the documents dataset. Two of the statements are fixed texts; the
 * documents' search takes the caller's filter lines in the middle of its WHERE. The entries must
 * keep their order, since joined they form one statement.
 */
#include "UConsultasAcervo.h"

#include "Query.h"

void MarcarChaveDocumentos(data::Query &aDocumentos)
{
    // Looks for the plain column name; a result of SqlBuscaDocumentos carries the same column as
    // "ID".
    aDocumentos.FieldByName(QStringLiteral("idDocumento"))->SetInKey(true);
}

QStringList SqlClientesDocumento()
{
    // The LEFT JOIN keeps a client whose codCidade matches no city, with UF and Cidade null. The
    // OR group stands in parentheses so that the tpCliente condition binds whatever is searched.
    return {QStringLiteral("SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS \"Razão Social\", "
                           "p.nomeFantasia AS \"Nome Fantasia\", p.cpfCnpj AS \"CPF / CNPJ\", p.rgIe AS \"RG / IE\", "
                           "c.uf AS UF, c.cidade AS Cidade, p.codCidade AS \"Cod. Cidade\", p.bairro AS Bairro, "
                           "p.logradouro AS Logradouro, p.numero AS \"Número\", p.complemento AS Complemento, "
                           "p.cep AS cep, p.tel AS Telefone, p.email AS \"e-mail\""),
            QStringLiteral("FROM pessoas p LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
            QStringLiteral("WHERE p.tpCliente = \"S\" AND (p.idPessoa LIKE \"%%\" OR p.tipo LIKE \"%%\" OR "
                           "p.razaoSocial LIKE \"%%\" OR p.nomeFantasia LIKE \"%%\" OR p.cpfCnpj LIKE \"%%\" OR "
                           "p.rgIe LIKE \"%%\" OR c.uf LIKE \"%%\" OR c.cidade LIKE \"%%\" OR p.codCidade LIKE \"%%\" "
                           "OR p.bairro LIKE \"%%\" OR p.logradouro LIKE \"%%\" OR p.numero LIKE \"%%\" OR "
                           "p.complemento LIKE \"%%\" OR p.cep LIKE \"%%\" OR p.tel LIKE \"%%\" OR p.email LIKE "
                           "\"%%\")"),
            QStringLiteral("ORDER BY p.razaoSocial")};
}

QStringList SqlTiposDocumento()
{
    return {QStringLiteral("SELECT idDocumentoTipo, descricao"), QStringLiteral("FROM documentos_tipo"),
            QStringLiteral("WHERE idDocumentoTipo LIKE \"%%\" OR descricao LIKE \"%%\""),
            QStringLiteral("ORDER BY idDocumentoTipo")};
}

QStringList SqlBuscaDocumentos(const QStringList &aFiltros)
{
    QStringList l = {
        QStringLiteral("SELECT d.idDocumento AS ID, p.razaoSocial AS \"Razão Social\", d.referente AS Referente, "
                       "d.descricao AS \"Descrição\", dt.descricao AS Tipo, d.codAcervo AS \"Cód. Acervo\", "
                       "d.dtCadastro AS \"Dt. Cadastro\", d.dtExpurgo AS \"Dt. Expurgo\", d.expuradoEm AS "
                       "\"Expurgado Em\""),
        QStringLiteral("FROM documentos d JOIN documentos_tipo dt ON dt.idDocumentoTipo = d.idDocumentoTipo "
                       "JOIN pessoas p ON p.idPessoa = d.idEmpresa"),
        QStringLiteral("WHERE (1=1)")};
    // Placed after (1=1), a filter can start with AND even when it is the first one, and an empty
    // list still leaves a valid statement.
    l << aFiltros;
    // AND binds tighter than OR, so without the parentheses a match on a later column would let
    // rows past the filters.
    l << QStringLiteral("AND (d.idDocumento LIKE \"%%\" OR p.razaoSocial LIKE \"%%\" OR d.referente LIKE \"%%\" OR "
                        "d.descricao LIKE \"%%\" OR dt.descricao LIKE \"%%\" OR d.codAcervo LIKE \"%%\" OR "
                        "d.dtCadastro LIKE \"%%\" OR d.dtExpurgo LIKE \"%%\" OR d.expuradoEm LIKE \"%%\")")
      << QStringLiteral("ORDER BY p.idPessoa");
    return l;
}
