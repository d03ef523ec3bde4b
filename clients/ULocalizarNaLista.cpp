/*
 * Runs a look-up query through a replaceable callback and moves a dataset to the row chosen there;
 * a cancelled look-up leaves both the dataset and the focus as they were.
 */
#include "ULocalizarNaLista.h"

#include "DataSet.h"
#include "UListaAuxiliarConfig.h"
#include "uHelpers.h"

TListaAuxiliar ListaAuxiliarPadrao(QWidget *aDono)
{
    return [aDono](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(aDono, legenda, sql);
    };
}

void LocalizarNaLista(const TListaAuxiliar &aLista, const QStringList &aSql, data::DataSet &aDataSet,
                      const QString &aCampoChave, QWidget *aGrade)
{
    const std::optional<QVariantMap> linha = aLista(QStringLiteral("Busca"), aSql);
    if (!linha)
        return;
    // The query has to return a column named "ID": without it the map yields an invalid variant as
    // the key to search for.
    aDataSet.Locate(aCampoChave, linha->value(QStringLiteral("ID")));
    TControleHelper::SetFocusSeguro(aGrade);
}
