/*
 * Drives the mail merge from one constant table that pairs merge names with SQL expressions.
 * SQLMalaDireta turns the table into a SELECT whose column aliases are the merge names,
 * TextoMalaDireta formats a value read from a field, MesclarMalaDireta puts name and value pairs
 * into the template, and LinhasMalaDireta cuts a text for printing. The caller carries the values
 * between these steps.
 */
#include "UMalaDireta.h"

#include "Field.h"

#include <QRegularExpression>

namespace
{

constexpr int LarguraLinha = 88;

// A null Expressao marks a list field, whose subquery comes from Lista.
struct CampoMesclado {
    const char *Nome;
    const char *Expressao;
};

// The permit columns of each kind's alias.
#define ALVARA(NOME, A)                                                                                                \
    {"Alvara_" NOME "_dt_emissao", A ".dtEmissao"}, {"Alvara_" NOME "_dt_protocolo", A ".dtProtocolo"},                \
    {                                                                                                                  \
        "Alvara_" NOME "_dt_validade", A ".dtValidade"                                                                 \
    }

// A new row reaches the field list, the lookup and the SELECT by itself, provided the table alias
// in its expression is joined in SQLMalaDireta. Names may hold accents and are decoded as UTF-8;
// the expressions are plain ASCII.
const CampoMesclado Campos[] = {
    {"Adicional", "p.adicional"},
    ALVARA("ama", "aa"),
    ALVARA("bombeiro", "ab"),
    ALVARA("ibama", "ai"),
    ALVARA("prefeitura", "ap"),
    ALVARA("semace", "ae"),
    ALVARA("vigilancia", "av"),
    {"Area_alvara", "p.areaAlvara"},
    {"Bairro", "p.bairro"},
    {"CAEPF", "p.cei"},
    {"Capital", "p.capital"},
    {"Celular", "p.cel"},
    {"CEP", "p.cep"},
    {"Cidade", "c.cidade"},
    {"Cidade_Nascimento", "c2.cidade"},
    {"Classificacao", "l.descricao"},
    {"CNAE", nullptr},
    {"Cod_Cidade", "p.codCidade"},
    {"Complemento", "p.complemento"},
    {"CPF/CNPJ", "p.cpfCnpj"},
    {"Data", "CURRENT_DATE()"},
    {"Dt_Adesao", "p.dtAdesao"},
    {"Dt_atividade", "p.dtAtividade"},
    {"Dt_baixa", "p.dtBaixa"},
    {"Dt_contrato", "p.contratoData"},
    {"Dt_entrada", "p.dtEntrada"},
    {"Dt_Nascimento", "p.dtNascimento"},
    {"Dt_saida", "p.dtSaida"},
    {"e-mail", "p.email"},
    {"Empresas_associadas", nullptr},
    {"Estado_civil", "p.estadoCivil"},
    {"Faixa_preco", "f.descricao"},
    {"Hora", "CURRENT_TIME()"},
    {"ID", "p.idPessoa"},
    {"IM", "p.im"},
    {"Logradouro", "p.logradouro"},
    {"NIRC", "p.nirc"},
    {"NIRC_Data", "p.nircData"},
    {"NIRE", "p.nire"},
    {"Nome_Fantasia", "p.nomeFantasia"},
    {"Número", "p.numero"},
    {"Número_contrato", "p.contratoNumero"},
    {"OBS_1", "p.obs"},
    {"OBS_2", "p.obs2"},
    {"OBS_alvara", "p.obsAlvara"},
    {"Profissao", "p.profissao"},
    {"Razao_Social", "p.razaoSocial"},
    {"Regime_Estadual", "p.idRegimeFiscalEstadual"},
    {"Regime_Federal", "p.idRegimeFiscalFederal"},
    {"Regime_Municipal", "p.idRegimeFiscalMunicipal"},
    {"Regime_Pessoal", "p.idRegimeFiscalPessoal"},
    {"Responsavel_alvara", "ao.nomeExibicao"},
    {"RG/IE", "p.rgIe"},
    {"Servicos", "p.servicos"},
    {"Socios", nullptr},
    {"Status", "p.status"},
    {"SUFRAMA", "p.suframa"},
    {"Telefone_1", "p.tel"},
    {"Telefone_2", "p.tel2"},
    {"Tipo", "p.tipo"},
    {"UF", "c.uf"},
    {"UF_Nascimento", "c2.uf"},
    {"Valor_contrato", "p.contratoValor"},
};
#undef ALVARA

// The subquery folds a client's many rows into one text, so the list adds no rows to the outer
// SELECT. It refers to the outer alias p and cannot run by itself. With no matching rows
// GROUP_CONCAT gives null.
QString Lista(const QString &nome)
{
    if (nome == QLatin1String("CNAE"))
        return QStringLiteral("(SELECT GROUP_CONCAT(cn.descricao ORDER BY cp.idCnae SEPARATOR ', ') FROM "
                              "cnaes_por_pessoa cp JOIN cnaes cn ON cn.idCnae = cp.idCnae WHERE cp.idPessoa = "
                              "p.idPessoa)");
    // CONCAT with a null part is null and GROUP_CONCAT would skip that partner; COALESCE keeps one
    // without cpfCnpj, shown as "-" and the name.
    if (nome == QLatin1String("Socios"))
        return QStringLiteral("(SELECT GROUP_CONCAT(CONCAT(COALESCE(ps.cpfCnpj, ''), '-', ps.razaoSocial) ORDER BY "
                              "s.idSocio SEPARATOR ', ') FROM socios s JOIN pessoas ps ON ps.idPessoa = s.idSocio "
                              "WHERE s.idEmpresa = p.idPessoa)");
    // Reached for any name but the two above, so a new list field needs its own branch before
    // this. Here the client is the partner, and the companies are listed.
    return QStringLiteral("(SELECT GROUP_CONCAT(CONCAT(COALESCE(pe.cpfCnpj, ''), '-', pe.razaoSocial) ORDER BY "
                          "s.idEmpresa SEPARATOR ', ') FROM socios s JOIN pessoas pe ON pe.idPessoa = s.idEmpresa "
                          "WHERE s.idSocio = p.idPessoa)");
}

} // namespace

QStringList CamposMalaDireta()
{
    QStringList r;
    for (const CampoMesclado &c : Campos)
        r << QString::fromUtf8(c.Nome);
    return r;
}

QString ExpressaoMalaDireta(const QString &aCampo)
{
    // Letter case counts here, whereas MesclarMalaDireta ignores it.
    for (const CampoMesclado &c : Campos)
        if (aCampo == QString::fromUtf8(c.Nome))
            return c.Expressao ? QString::fromLatin1(c.Expressao) : QString();
    return QString();
}

QStringList SQLMalaDireta(bool aListasVazias)
{
    QStringList colunas;
    for (const CampoMesclado &c : Campos) {
        const QString nome = QString::fromUtf8(c.Nome);
        // A list field still gets a column when the lists are left empty, so both modes yield the
        // same columns.
        const QString expressao = c.Expressao     ? QString::fromLatin1(c.Expressao)
                                  : aListasVazias ? QStringLiteral("''")
                                                  : Lista(nome);
        // The backticks are needed for names such as CPF/CNPJ and e-mail.
        colunas << QStringLiteral("  %1 AS `%2`").arg(expressao, nome);
    }
    QStringList sql{QStringLiteral("SELECT")};
    sql << colunas.join(QStringLiteral(",\n"));
    sql << QStringLiteral("FROM pessoas p") << QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade")
        << QStringLiteral("LEFT JOIN cidades c2 ON c2.codCidade = p.codNaturalidade")
        << QStringLiteral("LEFT JOIN classificacao l ON l.idClassificacao = p.idClassificacao")
        << QStringLiteral("LEFT JOIN faixa_preco f ON f.idFaixaPreco = p.idFaixaPreco")
        << QStringLiteral("LEFT JOIN acesso_operadores ao ON ao.idOperador = p.idFuncionarioAlvara");
    // The position is the tipoAlvara value: "aa" at index 2 joins the rows with tipoAlvara = 2.
    // The aliases must match those given to ALVARA in Campos. A client without permits is kept;
    // two permits of one kind would give that client two rows.
    const char *alvaras[] = {"ab", "av", "aa", "ae", "ai", "ap"}; // kinds 0 to 5
    for (int tipo = 0; tipo < 6; ++tipo)
        sql << QStringLiteral("LEFT JOIN alvaras %1 ON %1.idPessoa = p.idPessoa AND %1.tipoAlvara = %2")
                   .arg(QLatin1String(alvaras[tipo]))
                   .arg(tipo);
    return sql;
}

QString TextoMalaDireta(const data::Field &aCampo)
{
    if (aCampo.IsNull())
        return QString();
    // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 is shown as 0,3.
    if (aCampo.DataType() == data::FieldType::Float)
        return QString::number(aCampo.Value().toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    if (aCampo.DataType() == data::FieldType::Bcd || aCampo.DataType() == data::FieldType::Currency) {
        // the shortest form of the number, as the field writes it
        QString s = aCampo.AsString();
        // Zeros are cut only behind a comma: "12,50" becomes "12,5" and "1500,00" becomes "1500",
        // while "1500" stays whole.
        if (s.contains(QLatin1Char(','))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char(',')))
                s.chop(1);
        }
        return s;
    }
    return aCampo.AsString();
}

QString MesclarMalaDireta(const QString &aModelo, const QList<std::pair<QString, QString>> &aValores)
{
    // Field by field over the text built so far: a client's text that names a
    // later field gets that field's value too, as the letters the office
    // prints have always had it. A value is put in as plain text (no pattern,
    // no "%1") and is not searched again for its own field, so one holding its
    // own placeholder ends.
    QString texto = aModelo;
    for (const auto &[nome, valor] : aValores) {
        const QString marca = QStringLiteral("<<") + nome + QStringLiteral(">>");
        // With Cidade = "Natal <<UF>>" followed by UF = "RN", "<<cidade>>" ends as "Natal RN";
        // with the pairs the other way round "<<UF>>" stays in the letter.
        for (qsizetype i = texto.indexOf(marca, 0, Qt::CaseInsensitive); i >= 0;
             i = texto.indexOf(marca, i + valor.size(), Qt::CaseInsensitive))
            texto.replace(i, marca.size(), valor);
    }
    return texto;
}

QStringList LinhasMalaDireta(const QString &aTexto)
{
    QStringList r;
    // \r\n stands first so that a Windows line end counts as one break, not as two with a blank
    // line between.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    for (const QString &linha : aTexto.split(quebra)) {
        // The cutting loop yields nothing for an empty line, so the blank line would vanish
        // without this.
        if (linha.isEmpty()) {
            r << QString();
            continue;
        }
        // 200 characters give pieces of 88, 88 and 24; exactly 88 give one piece.
        for (qsizetype i = 0; i < linha.size(); i += LarguraLinha)
            r << linha.mid(i, LarguraLinha);
    }
    return r;
}
