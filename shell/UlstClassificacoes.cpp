/*
 * Fits the base list to the client classifications: it supplies the data source, the row colours,
 * the search and the form for editing. The data module DM1 must exist before the list is built.
 */
#include "UlstClassificacoes.h"

#include "Query.h"
#include "UCoresClassificacao.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UfchClassificacao.h"
#include "uHelpers.h"

TlstClassificacao::TlstClassificacao(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Classificações"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsClassificacao);
    // The content-style handler: each row in its classification's colours.
    PintarPorClassificacao(cxGrid1DBTableView1->DatasetModel());
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    // Kept as a replaceable function so that the search can run without opening a window.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TlstClassificacao::FormCreate()
{
    // The base goes first: it takes the master query from the data source set in the constructor.
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchClassificacao>(QStringLiteral("TfchClassificacao"));
}

void TlstClassificacao::FormShow()
{
    DM1->zqClassificacao->Open();
    TlstBase::FormShow();
}

void TlstClassificacao::BtnLocalizarClick(QObject *)
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Busca"), {QStringLiteral("SELECT idClassificacao AS ID, descricao AS \"Classificação\""),
                                  QStringLiteral("FROM classificacao"),
                                  QStringLiteral("WHERE idClassificacao LIKE \"%%\" OR descricao LIKE \"%%\""),
                                  QStringLiteral("ORDER BY idClassificacao")});
    // A cancelled search leaves the current row and the focus where they were.
    if (!linha)
        return;
    data::Query *q = DM1->zqClassificacao;
    // The value comes from the column named "ID" in the SELECT and is looked for in the query's
    // first field, so that alias and the key's first place must both be kept.
    q->Locate(q->FieldAt(0)->FieldName(), linha->value(QStringLiteral("ID")).toString(), data::CaseInsensitive);
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}
