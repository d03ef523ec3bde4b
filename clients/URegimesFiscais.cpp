#include "URegimesFiscais.h"

#include "Connection.h"
#include "UString.h"

#include <QHash>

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

// The two sets a regime carries and their copies held by each client.
struct TConjunto {
    const char *TabelaRegime; // "impostos_por_regime"
    const char *TabelaPessoa; // "impostos_por_pessoa"
    const char *Campo;        // "idImposto"
    bool Compartilhado;       // a client keeps an item another of its regimes carries
};
constexpr TConjunto ConjuntoImpostos{"impostos_por_regime", "impostos_por_pessoa", "idImposto", false};
constexpr TConjunto ConjuntoObrigacoes{"obrigacoes_por_regime", "obrigacoes_por_pessoa", "idProcessoBase", true};

// The codes of a list as the save applies them: every code ticked somewhere
// in it is inserted, then every code whose last item is unticked removed.
// That leaves what running the items one by one in the list's order leaves,
// a code listed twice included.
struct TCodigos {
    QList<qint64> Marcados, Desmarcados;
};

TCodigos Separar(const TItensMarcados &aItens)
{
    TCodigos r;
    QList<qint64> ordem;
    QHash<qint64, bool> ultimo;
    for (const TItemMarcado &item : aItens) {
        qint64 codigo = 0;
        if (!CodigoDoItem(item.Texto, codigo))
            continue;
        if (item.Marcado && !r.Marcados.contains(codigo))
            r.Marcados << codigo;
        if (!ultimo.contains(codigo))
            ordem << codigo;
        ultimo.insert(codigo, item.Marcado);
    }
    for (const qint64 codigo : ordem)
        if (!ultimo.value(codigo))
            r.Desmarcados << codigo;
    return r;
}

QStringList Textos(const QList<qint64> &aCodigos)
{
    QStringList r;
    for (const qint64 codigo : aCodigos)
        r << QString::number(codigo);
    return r;
}

// The codes as a table of one column, "codigo", to join the clients with.
QString TabelaDeCodigos(const QList<qint64> &aCodigos)
{
    QStringList linhas;
    for (const QString &codigo : Textos(aCodigos))
        linhas << QStringLiteral("SELECT ") + codigo + QStringLiteral(" AS codigo");
    return QLatin1Char('(') + linhas.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
}

// The regime's own set: the ticked codes in one insert (those already there
// passed over), the unticked ones in one delete.
void GravarConjuntoDoRegime(data::Connection &c, const TConjunto &aConjunto, qint64 aRegime, const TCodigos &aCodigos)
{
    const QString tabela = QLatin1String(aConjunto.TabelaRegime), campo = QLatin1String(aConjunto.Campo),
                  R = QString::number(aRegime);
    if (!aCodigos.Marcados.isEmpty()) {
        QStringList linhas;
        for (const QString &X : Textos(aCodigos.Marcados))
            linhas << QStringLiteral("(%1, %2)").arg(X, R);
        c.Exec(QStringLiteral("INSERT INTO %1 (%2, idRegimeFiscal) VALUES %3 "
                              "ON DUPLICATE KEY UPDATE idRegimeFiscal = idRegimeFiscal")
                   .arg(tabela, campo, linhas.join(QStringLiteral(", "))));
    }
    if (!aCodigos.Desmarcados.isEmpty())
        c.Exec(QStringLiteral("DELETE FROM %1 WHERE idRegimeFiscal = %2 AND %3 IN (%4)")
                   .arg(tabela, R, campo, Textos(aCodigos.Desmarcados).join(QStringLiteral(", "))));
}

// Every client of the regime in the sphere paired with every code. The
// clients come first and each pair's row is then looked up by its key: left
// to itself the optimizer would rather read every row the clients already
// hold, through the client index, which costs more than the work itself.
QString ClientesComCodigos(const QList<qint64> &aCodigos)
{
    return QStringLiteral("FROM pessoas p STRAIGHT_JOIN ") + TabelaDeCodigos(aCodigos) + QStringLiteral(" k");
}

QString ClientesDoRegime(int aEsfera, qint64 aRegime)
{
    return QStringLiteral("WHERE p.") + QLatin1String(DadosEsfera(aEsfera).Coluna) + QStringLiteral(" = ") +
           QString::number(aRegime);
}

// Carries the codes of one list to every client of the regime in the sphere:
// a ticked code to each client that lacks it, an unticked one away from each
// client. An obligation stays with a client whose other three regimes still
// carry it (the regime's own set is already rewritten).
void Propagar(data::Connection &c, const TConjunto &aConjunto, int aEsfera, qint64 aRegime, const TCodigos &aCodigos)
{
    const QString tabela = QLatin1String(aConjunto.TabelaPessoa), campo = QLatin1String(aConjunto.Campo);
    if (!aCodigos.Marcados.isEmpty())
        c.Exec(
            Linhas({QStringLiteral("INSERT INTO %1 (%2, idPessoa)").arg(tabela, campo),
                    QStringLiteral("SELECT k.codigo, p.idPessoa"), ClientesComCodigos(aCodigos.Marcados),
                    QStringLiteral("LEFT JOIN %1 x ON x.%2 = k.codigo AND x.idPessoa = p.idPessoa").arg(tabela, campo),
                    ClientesDoRegime(aEsfera, aRegime) + QStringLiteral(" AND x.idPessoa IS NULL")}));
    if (aCodigos.Desmarcados.isEmpty())
        return;
    QStringList sql = {
        QStringLiteral("DELETE x"), ClientesComCodigos(aCodigos.Desmarcados),
        QStringLiteral("STRAIGHT_JOIN %1 x ON x.%2 = k.codigo AND x.idPessoa = p.idPessoa").arg(tabela, campo),
        ClientesDoRegime(aEsfera, aRegime)};
    if (aConjunto.Compartilhado) {
        QStringList outras;
        for (int outra = 0; outra < QtdeEsferas; ++outra)
            if (outra != aEsfera)
                outras << QStringLiteral("p.") + QLatin1String(DadosEsfera(outra).Coluna);
        sql << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM %1 o WHERE o.%2 = x.%2 AND o.idRegimeFiscal IN (")
                       .arg(QLatin1String(aConjunto.TabelaRegime), campo) +
                   outras.join(QStringLiteral(", ")) + QStringLiteral("))");
    }
    c.Exec(Linhas(sql));
}

} // namespace

// A few statements over the ticked and unticked codes, in place of one per
// item: the same rows come out as from the item routines above.
void GravarConjuntosDoRegime(data::Connection &c, qint64 aRegime, const TConjuntosRegime &aConjuntos)
{
    TItensMarcados impostos;
    for (const TItensMarcados &lista : aConjuntos.Impostos)
        impostos += lista;
    GravarConjuntoDoRegime(c, ConjuntoImpostos, aRegime, Separar(impostos));
    GravarConjuntoDoRegime(c, ConjuntoObrigacoes, aRegime, Separar(aConjuntos.Obrigacoes));
    for (int esfera = 0; esfera < QtdeEsferas; ++esfera)
        Propagar(c, ConjuntoImpostos, esfera, aRegime, Separar(aConjuntos.Impostos[size_t(esfera)]));
    if (aConjuntos.Esfera < 0 || aConjuntos.Esfera >= QtdeEsferas)
        return;
    Propagar(c, ConjuntoObrigacoes, aConjuntos.Esfera, aRegime, Separar(aConjuntos.Obrigacoes));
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
