#include "UDefCidadesLRVT.h"

#include <QFile>

#include "UDefApoio.h"
#include "UTabela.h"

TTabela *GetTabelaCidades()
{
    auto *t = new TTabela(2);
    t->Nome = "cidades";
    t->AddCampo("codCidade", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("uf", TTipo::tpString, 2, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cidade", TTipo::tpString, 40, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->Extras.append(GetExtraCidadesCidade());
    t->Extras.append(GetExtraCidadesCarga());
    return t;
}

// Two municipalities have names longer than the old 30 characters.
TExtras *GetExtraCidadesCidade()
{
    TExtras *e =
        NovoExtra(TOrdemExecucao::oeDepoisDasFK,
                  ConsultaColuna("IF(CHARACTER_MAXIMUM_LENGTH < 40, 1, 0) AS Desatualizado", "cidades", "cidade"),
                  "Desatualizado", "1");
    AddScript(e, {"ALTER TABLE `:schema`.`cidades`",
                  "  MODIFY `cidade` VARCHAR(40) CHARACTER SET utf8 COLLATE utf8_general_ci DEFAULT NULL"});
    return e;
}

QStringList LinhasCidadesSql()
{
    QFile arquivo(":/schema/cidades.sql");
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList linhas;
    for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split('\n')) {
        // A blank line would be an empty statement, which the server refuses.
        if (!linha.trimmed().isEmpty())
            linhas.append(linha.trimmed());
    }
    return linhas;
}

QList<QStringList> LotesCidadesSql(int porLote)
{
    static const QString values = QStringLiteral(" VALUES (");
    QList<QStringList> lotes;
    QString cabecalho; // the INSERT of the batch being filled; empty when none is
    for (const QString &linha : LinhasCidadesSql()) {
        const qsizetype v = linha.indexOf(values);
        const bool insert = linha.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive) && v > 0 &&
                            linha.endsWith(QLatin1String(");"));
        if (!insert) {
            lotes.append({linha});
            cabecalho.clear();
            continue;
        }
        const QString inicio = linha.left(v) + QStringLiteral(" VALUES");
        const QString tupla = QStringLiteral("  ") + linha.mid(v + values.size() - 1).chopped(1);
        if (inicio != cabecalho || lotes.last().size() > porLote) {
            lotes.append({inicio, tupla});
            cabecalho = inicio;
        } else {
            lotes.last().last().append(QLatin1Char(','));
            lotes.last().append(tupla);
        }
    }
    return lotes;
}

// The seed, run while the table is empty: the rows of cidades.sql in a few
// multi-row INSERTs (one per row costs a round trip and a statement each, several
// times the load), all committed together by the engine at the extra's end. The
// rows are counted rather than read from the table statistics, which are an
// estimate that may still say 0 just after a load. The statements are built only
// when the table is found empty: every start of an up-to-date program declares
// the schema, and building them took longer than the whole check.
TExtras *GetExtraCidadesCarga()
{
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK, {"SELECT COUNT(*) AS TABLE_ROWS", "FROM `:schema`.`cidades`"},
                           "TABLE_ROWS", "0");
    e->GerarScripts = [] { return LotesCidadesSql(1000); };
    return e;
}
