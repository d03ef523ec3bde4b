/*
 * Supplies the tax side of the label form: which rows are candidates, how one becomes a print-list
 * item, and how the listed ids become label lines. The constructor names the source list,
 * ItemAtual reads the current row of the form's copy, and Linhas goes back to the database by id.
 */
#include "UrptEtiquetaImpostos.h"

#include "Connection.h"
#include "ListaSql.h"
#include "Query.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UGradeDados.h"

TrptEtiquetaImpostos::TrptEtiquetaImpostos(QWidget *parent)
    : TrptEtiqueta(QStringLiteral("lbImpostos"), QStringLiteral("Lista de impostos gerados"), parent)
{
    CandidatosDaLista(DM1->zqImpostosGerados);
}

QString TrptEtiquetaImpostos::ItemAtual() const
{
    const data::DataSet *d = Candidatos();
    return QStringLiteral("[%1] %2").arg(d->FieldByName(QStringLiteral("idImpostoGerado"))->AsString(),
                                         d->FieldByName(QStringLiteral("imposto"))->AsString());
}

QList<TLinhaEtiqueta> TrptEtiquetaImpostos::Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const
{
    // No ids means no query: an empty IN () is not valid SQL.
    if (Ids.isEmpty())
        return {};
    const data::Rows r = Conexao.Query(
        QStringLiteral("SELECT p.razaoSocial, i.nome, ig.competenciaInicio, ig.competenciaFim, ig.idImpostoGerado "
                       "FROM impostos_gerados ig JOIN impostos i ON i.idImposto = ig.idImposto "
                       "JOIN pessoas p ON p.idPessoa = ig.idPessoa WHERE ig.idImpostoGerado IN (%1) "
                       "ORDER BY ig.idImpostoGerado")
            .arg(data::ListaNumeros(Ids)));
    QList<TLinhaEtiqueta> linhas;
    // Columns are read by their position in the SELECT. The third text is the period, start and
    // end month joined by a dash, and labels come in id order, not in print-list order.
    for (const QVariantList &l : r.Data)
        linhas << TLinhaEtiqueta{l[0].toString(), l[1].toString(), MesAno(l[2]) + QStringLiteral(" - ") + MesAno(l[3]),
                                 CodigoBarras(codigo::ImpostoGerado, l[4].toLongLong())};
    return linhas;
}
