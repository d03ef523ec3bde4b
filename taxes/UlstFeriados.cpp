/*
 * Lists the holidays of a query held in DM1 and finds one of them through a look-up. FormCreate
 * names the record form, FormShow opens the query before the base class shows the list, and the ID
 * picked in the look-up moves the query's cursor.
 */
#include "UlstFeriados.h"

#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UfchFeriados.h"
#include "uHelpers.h"

TlstFeriados::TlstFeriados(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Feriados"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsFeriados);
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TlstFeriados::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchFeriados>(QStringLiteral("TfchFeriados"));
}

void TlstFeriados::FormShow()
{
    DM1->zqFeriados->Open();
    TlstBase::FormShow();
}

void TlstFeriados::BtnLocalizarClick(QObject *)
{
    // The alias ID is the key the chosen row is read by below. Sorting uses the date column, not
    // the formatted text, which would put 02/01/2025 before 25/12/2024.
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Busca"), {QStringLiteral("SELECT idFeriado AS ID, descricao AS \"Descrição\", "
                                                               "DATE_FORMAT(dtFeriado, '%d/%m/%Y') AS \"Dt. Feriado\""),
                                                QStringLiteral("FROM feriados"),
                                                QStringLiteral("WHERE idFeriado LIKE \"%%\" OR descricao LIKE \"%%\""),
                                                QStringLiteral("ORDER BY dtFeriado")});
    // Without a chosen row the cursor stays where it was.
    if (!linha)
        return;
    data::Query *q = DM1->zqFeriados;
    q->Locate(QStringLiteral("idFeriado"), linha->value(QStringLiteral("ID")).toString(), data::CaseInsensitive);
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}
