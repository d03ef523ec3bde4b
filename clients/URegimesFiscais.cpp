#include "URegimesFiscais.h"

#include "Connection.h"
#include "UString.h"

namespace
{

const std::array<TDadosEsfera, QtdeEsferas> Esferas = {{
    {"F", "[F] Federal", "idRegimeFiscalFederal", "Imp. Federal"},
    {"E", "[E] Estadual", "idRegimeFiscalEstadual", "Imp. Estadual"},
    {"M", "[M] Municipal", "idRegimeFiscalMunicipal", "Imp. Municipal"},
    {"P", "[P] Pessoal", "idRegimeFiscalPessoal", "Imp. Pessoal"},
}};

// The client column of a sphere with its comparison, in the program's fixed
// spacing: "idRegimeFiscalEstadual  IN (" (K), or "... IN(" for the other
// spheres of an obligation's removal (O).
QString Comparacao(int aEsfera, bool aColado)
{
    const QString coluna = QString::fromLatin1(DadosEsfera(aEsfera).Coluna);
    return coluna.leftJustified(int(qstrlen("idRegimeFiscalMunicipal")), QLatin1Char(' ')) +
           (aColado ? QStringLiteral(" IN(") : QStringLiteral(" IN ("));
}

QString K(int aEsfera)
{
    return Comparacao(aEsfera, false);
}

// Runs an insert that may find its row already there.
void InserirSeFaltar(data::Connection &c, const QString &aSql)
{
    try {
        c.Exec(aSql);
    } catch (const data::DbError &e) {
        if (e.Code() != data::errors::DupEntry)
            throw;
    }
}

QString Linhas(const QStringList &aLinhas)
{
    return aLinhas.join(QLatin1Char('\n'));
}

} // namespace

const TDadosEsfera &DadosEsfera(int aEsfera)
{
    return Esferas.at(size_t(aEsfera));
}

int EsferaDoTipo(const QString &aTipo)
{
    for (int i = 0; i < QtdeEsferas; ++i)
        if (aTipo == QLatin1String(Esferas[size_t(i)].Tipo))
            return i;
    return -1;
}

QString ItemDeCatalogo(qint64 aId, const QString &aNome)
{
    return QLatin1Char('[') + CompletarEsquerda(QString::number(aId), QStringLiteral("0"), 2) + QStringLiteral("] ") +
           aNome;
}

bool CodigoDoItem(const QString &aItem, qint64 &aCodigo)
{
    const QString codigo = ExtrairCodigo(aItem).trimmed();
    if (codigo.isEmpty())
        return false;
    bool ok = false;
    aCodigo = codigo.toLongLong(&ok);
    if (!ok)
        aCodigo = 0;
    return true;
}

void GeraImpostosPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime)
{
    qint64 x = 0;
    if (!CodigoDoItem(aItem, x))
        return;
    const QString X = QString::number(x), R = QString::number(aRegime);
    c.Exec(Linhas({QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa)"),
                   QStringLiteral("SELECT ") + X + QStringLiteral(", idPessoa"), QStringLiteral("FROM pessoas"),
                   QStringLiteral("WHERE"),
                   QStringLiteral("  idPessoa NOT IN (SELECT idPessoa FROM impostos_por_pessoa WHERE idImposto = ") +
                       X + QLatin1Char(')'),
                   QStringLiteral("  AND ") + K(aEsfera) + R + QLatin1Char(')')}));
}

void ApagaImpostosPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime)
{
    qint64 y = 0;
    if (!CodigoDoItem(aItem, y))
        return;
    c.Exec(Linhas({QStringLiteral("DELETE FROM impostos_por_pessoa"), QStringLiteral("WHERE"),
                   QStringLiteral("  idImposto = ") + QString::number(y),
                   QStringLiteral("  AND idPessoa IN (SELECT idPessoa FROM pessoas WHERE ") + K(aEsfera) +
                       QString::number(aRegime) + QStringLiteral("))")}));
}

void GeraObrigacoesPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime)
{
    qint64 x = 0;
    if (!CodigoDoItem(aItem, x))
        return;
    const QString X = QString::number(x), R = QString::number(aRegime);
    c.Exec(Linhas(
        {QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa)"),
         QStringLiteral("SELECT ") + X + QStringLiteral(", idPessoa"), QStringLiteral("FROM pessoas"),
         QStringLiteral("WHERE"),
         QStringLiteral("  idPessoa NOT IN (SELECT idPessoa FROM obrigacoes_por_pessoa WHERE idProcessoBase = ") + X +
             QLatin1Char(')'),
         QStringLiteral("  AND ") + K(aEsfera) + R + QLatin1Char(')')}));
}

void ApagaObrigacoesPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime)
{
    qint64 y = 0;
    if (!CodigoDoItem(aItem, y))
        return;
    const QString Y = QString::number(y);
    QStringList sql = {QStringLiteral("DELETE FROM obrigacoes_por_pessoa"), QStringLiteral("WHERE"),
                       QStringLiteral("  idProcessoBase = ") + Y};
    for (int outra = 0; outra < QtdeEsferas; ++outra)
        if (outra != aEsfera)
            sql << QStringLiteral("  AND idPessoa NOT IN (SELECT idPessoa FROM pessoas WHERE ") +
                       Comparacao(outra, true) +
                       QStringLiteral("SELECT idRegimeFiscal FROM obrigacoes_por_regime WHERE idProcessoBase = ") + Y +
                       QStringLiteral("))");
    sql << QStringLiteral("  AND idPessoa IN (SELECT idPessoa FROM pessoas WHERE ") + K(aEsfera) +
               QString::number(aRegime) + QStringLiteral("))");
    c.Exec(Linhas(sql));
}

namespace
{

// The regime's own set: a ticked item inserted (a duplicate passed over), an
// unticked one deleted.
void GravarItensDoRegime(data::Connection &c, const QString &aTabela, const QString &aCampo, qint64 aRegime,
                         const TItensMarcados &aItens)
{
    const QString R = QString::number(aRegime);
    for (const TItemMarcado &item : aItens) {
        qint64 codigo = 0;
        if (!CodigoDoItem(item.Texto, codigo))
            continue;
        const QString X = QString::number(codigo);
        if (item.Marcado)
            InserirSeFaltar(
                c, QStringLiteral("INSERT INTO %1 (%2, idRegimeFiscal) VALUES (%3, %4)").arg(aTabela, aCampo, X, R));
        else
            c.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3 AND idRegimeFiscal = %4").arg(aTabela, aCampo, X, R));
    }
}

} // namespace

void GravarConjuntosDoRegime(data::Connection &c, qint64 aRegime, const TConjuntosRegime &aConjuntos)
{
    for (const TItensMarcados &lista : aConjuntos.Impostos)
        GravarItensDoRegime(c, QStringLiteral("impostos_por_regime"), QStringLiteral("idImposto"), aRegime, lista);
    GravarItensDoRegime(c, QStringLiteral("obrigacoes_por_regime"), QStringLiteral("idProcessoBase"), aRegime,
                        aConjuntos.Obrigacoes);
    for (int esfera = 0; esfera < QtdeEsferas; ++esfera)
        for (const TItemMarcado &item : aConjuntos.Impostos[size_t(esfera)]) {
            if (item.Marcado)
                GeraImpostosPorRegime(c, item.Texto, esfera, aRegime);
            else
                ApagaImpostosPorRegime(c, item.Texto, esfera, aRegime);
        }
    if (aConjuntos.Esfera < 0 || aConjuntos.Esfera >= QtdeEsferas)
        return;
    for (const TItemMarcado &item : aConjuntos.Obrigacoes) {
        if (item.Marcado)
            GeraObrigacoesPorRegime(c, item.Texto, aConjuntos.Esfera, aRegime);
        else
            ApagaObrigacoesPorRegime(c, item.Texto, aConjuntos.Esfera, aRegime);
    }
}

namespace
{

void GravarItensDoCliente(data::Connection &c, const QString &aTabela, const QString &aCampo, qint64 aCliente,
                          const TItensMarcados &aItens)
{
    const QString C = QString::number(aCliente);
    for (const TItemMarcado &item : aItens) {
        qint64 codigo = 0;
        if (!CodigoDoItem(item.Texto, codigo))
            continue;
        const QString X = QString::number(codigo);
        if (item.Marcado)
            InserirSeFaltar(
                c, Linhas({QStringLiteral("INSERT INTO ") + aTabela + QStringLiteral(" (") + aCampo +
                               QStringLiteral(", idPessoa)"),
                           QStringLiteral("SELECT ") + X + QStringLiteral(", idPessoa"), QStringLiteral("FROM pessoas"),
                           QStringLiteral("WHERE"), QStringLiteral("  idPessoa = ") + C}));
        else
            c.Exec(Linhas({QStringLiteral("DELETE FROM ") + aTabela, QStringLiteral("WHERE"),
                           QStringLiteral("  ") + aCampo + QStringLiteral(" = ") + X,
                           QStringLiteral("  AND idPessoa = ") + C}));
    }
}

} // namespace

void GravarConjuntosDoCliente(data::Connection &c, qint64 aCliente, const TConjuntosCliente &aConjuntos)
{
    for (const TItensMarcados &lista : aConjuntos.Impostos)
        GravarItensDoCliente(c, QStringLiteral("impostos_por_pessoa"), QStringLiteral("idImposto"), aCliente, lista);
    GravarItensDoCliente(c, QStringLiteral("obrigacoes_por_pessoa"), QStringLiteral("idProcessoBase"), aCliente,
                         aConjuntos.Obrigacoes);
}
