/*
 * Feeds the label form from a memory table instead of a copied list. The constructor builds the
 * table and ties the grid to it, Receber replaces its rows with the parcels it is handed, and
 * ItemAtual reads the current one. Linhas then takes only the ids and fetches the label texts from
 * the database.
 */
#include "UrptEtiquetaParcelamento.h"

#include "Connection.h"
#include "DataSource.h"
#include "ListBoxEx.h"
#include "ListaSql.h"
#include "MemTable.h"
#include "UCodigoBarras.h"
#include "UGradeDados.h"

#include <QScopeGuard>

namespace
{

// The size matters for the text fields; the integer and date fields pass 0.
data::FieldDef Campo(const QString &nome, data::FieldType tipo, int tamanho, const QString &rotulo, bool visivel = true)
{
    data::FieldDef d(nome, tipo, tamanho);
    d.DisplayLabel = rotulo;
    d.Visible = visivel;
    return d;
}

} // namespace

TrptEtiquetaParcelamento::TrptEtiquetaParcelamento(QWidget *parent)
    : TrptEtiqueta(QStringLiteral("lblParcelas"), QStringLiteral("Lista de parcelas"), parent)
{
    // Filled by the installment protocol desk (Receber).
    tdmtParcelas = std::make_unique<data::MemTable>(this);
    tdmtParcelas->setObjectName(QStringLiteral("tdmtParcelas"));
    // Hidden in the grid. The names of these five fields are also the ones Receber looks up in its
    // source.
    tdmtParcelas->AddField(Campo(QStringLiteral("razaoSocial"), data::FieldType::String, 45, {}, false));
    tdmtParcelas->AddField(
        Campo(QStringLiteral("idParcelamentoParcela"), data::FieldType::Integer, 0, QStringLiteral("ID")));
    tdmtParcelas->AddField(Campo(QStringLiteral("Imposto"), data::FieldType::String, 40, {}));
    tdmtParcelas->AddField(Campo(QStringLiteral("parcela"), data::FieldType::Integer, 0, QStringLiteral("Parcela")));
    tdmtParcelas->AddField(
        Campo(QStringLiteral("dtVencimento"), data::FieldType::Date, 0, QStringLiteral("Dt. Vencimento")));
    tdmtParcelas->CreateDataSet();
    FFonte = new data::DataSource(tdmtParcelas.get(), this);
    cxGrid1->SetDataSource(FFonte);
}

TrptEtiquetaParcelamento::~TrptEtiquetaParcelamento()
{
    // The grid and its source let go of the table before the table goes.
    cxGrid1->SetDataSource(nullptr);
    // FFonte is a child of the form, so Qt would delete it only after the members, when the table
    // it points to is already gone. Hence the delete here.
    delete FFonte;
}

// Gives the shared form the memory table in place of its own copy of a list, which is not set up
// here.
data::DataSet *TrptEtiquetaParcelamento::Candidatos() const
{
    return tdmtParcelas.get();
}

QString TrptEtiquetaParcelamento::ItemAtual() const
{
    return QStringLiteral("[%1] %2").arg(tdmtParcelas->FieldByName(QStringLiteral("idParcelamentoParcela"))->AsString(),
                                         tdmtParcelas->FieldByName(QStringLiteral("Imposto"))->AsString());
}

void TrptEtiquetaParcelamento::Receber(const data::DataSet &Parcelas)
{
    lbLista->clear();
    data::MemTable &t = *tdmtParcelas;
    t.DisableControls();
    // Turns the controls back on however the method ends, even when a copy throws halfway.
    const auto mostrar = qScopeGuard([&t] { t.EnableControls(); });
    t.EmptyDataSet();
    for (int linha = 0; linha < Parcelas.DisplayRowCount(); ++linha) {
        t.Append();
        // Walks the fields of the target and finds each in the source by name, so the source may
        // order its columns differently or carry extra ones. ValueAt takes the row number, so the
        // source is not stepped through.
        for (const auto &f : t.Fields())
            f->SetValue(Parcelas.ValueAt(linha, Parcelas.FieldByName(f->FieldName())->Index()));
        t.Post();
    }
    // Appending leaves the last parcel current; this puts the first one back.
    t.First();
}

QList<TLinhaEtiqueta> TrptEtiquetaParcelamento::Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const
{
    // As IN () would be invalid SQL, an empty list returns here.
    if (Ids.isEmpty())
        return {};
    const data::Rows r = Conexao.Query(
        QStringLiteral("SELECT p.razaoSocial, i.nome, pp.dtVencimento, pp.idParcelamentoParcela "
                       "FROM parcelamentos_parcela pp "
                       "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                       "JOIN impostos i ON i.idImposto = pi.idImposto "
                       "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                       "JOIN pessoas p ON p.idPessoa = pa.idPessoa WHERE pp.idParcelamentoParcela IN (%1) "
                       "ORDER BY pp.idParcelamentoParcela")
            .arg(data::ListaNumeros(Ids)));
    QList<TLinhaEtiqueta> linhas;
    // A parcel has one due date, so the third text is a single month and not a period. Indexes
    // follow the SELECT.
    for (const QVariantList &l : r.Data)
        linhas << TLinhaEtiqueta{l[0].toString(), l[1].toString(), MesAno(l[2]),
                                 CodigoBarras(codigo::Parcela, l[3].toLongLong())};
    return linhas;
}
