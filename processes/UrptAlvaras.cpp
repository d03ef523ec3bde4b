/*
 * Prints the permits grid as a landscape table with a summary of counters. ImprimirAlvaras copies
 * the model into an in-memory table through Linhas, lays out the bands over that table's fields,
 * and passes the prepared report to the preview. The detail fields find their data by the names S
 * and V plus the kind's number, so the table and the bands must agree on these. The closing lines
 * come from the counters the caller passes, not from the copied rows.
 */
#include "UrptAlvaras.h"

#include "MemTable.h"
#include "Report.h"
#include "UMensagem.h"
#include "Visualizar.h"

namespace
{

// Indexed by kind number, so the order has to follow the kind constants; these names head the
// columns and start the summary lines.
const char *const Tipos[QtdAlvaras] = {"Bombeiros", "Vigilância", "AMA", "SEMACE", "IBAMA", "Prefeitura"};

// Builds three fixed fields followed by a pair per kind, situation then expiry. Kind k therefore
// sits at 3 + 2k and 4 + 2k: for k = 2 that is fields 7 and 8. Adding another fixed field means
// shifting both offsets.
void Linhas(data::MemTable &t, const TModeloAlvaras &m, const QDate &Hoje)
{
    t.AddField(data::FieldDef(QStringLiteral("ID"), data::FieldType::LargeInt));
    t.AddField(data::FieldDef(QStringLiteral("RazaoSocial"), data::FieldType::String, 45));
    t.AddField(data::FieldDef(QStringLiteral("CpfCnpj"), data::FieldType::String, 18));
    for (int k = 0; k < QtdAlvaras; ++k) {
        t.AddField(data::FieldDef(QStringLiteral("S%1").arg(k), data::FieldType::String, 10));
        t.AddField(data::FieldDef(QStringLiteral("V%1").arg(k), data::FieldType::String, 10));
    }
    // The fields have to be defined before this call, and rows can be appended only after it.
    t.CreateDataSet();
    for (int i = 0; i < m.rowCount(); ++i) {
        const TLinhaAlvaras &l = m.Linha(i);
        t.Append();
        t.FieldAt(0)->SetValue(l.Id);
        t.FieldAt(1)->SetValue(l.RazaoSocial);
        t.FieldAt(2)->SetValue(l.CpfCnpj);
        for (int k = 0; k < QtdAlvaras; ++k) {
            t.FieldAt(3 + 2 * k)->SetValue(TextoAlvara(l, k, Hoje));
            const QDate v = l.Alvaras[size_t(k)].DtValidade;
            // A permit without a valid expiry date prints an empty cell.
            t.FieldAt(4 + 2 * k)->SetValue(v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        t.Post();
    }
}

QString Resumo(const TContadoresAlvaras &c, int k)
{
    const size_t i = size_t(k);
    QString s = QStringLiteral("%1: SIM %2  NÃO %3").arg(QString::fromUtf8(Tipos[k])).arg(c.Sim[i]).arg(c.Nao[i]);
    // The exempt count is left out for taPrefeitura, which gets the fee exemption and the granted
    // and refused counts further down instead.
    if (k != taPrefeitura)
        s += QStringLiteral("  ISENTO %1").arg(c.Isento[i]);
    s += QStringLiteral("  |  Comunicado SIM %1  NÃO %2  |  Pendências %3")
             .arg(c.ComunicadoSim[i])
             .arg(c.ComunicadoNao[i])
             .arg(c.Pendencias[i]);
    if (k == taPrefeitura)
        s += QStringLiteral("  |  Isenção - Taxa SIM %1  NÃO %2  |  DEFERIDO %3  INDEFERIDO %4")
                 .arg(c.IsencaoTaxaSim)
                 .arg(c.IsencaoTaxaNao)
                 .arg(c.Deferido)
                 .arg(c.Indeferido);
    return s;
}

} // namespace

void ImprimirAlvaras(const TModeloAlvaras &Modelo, const TContadoresAlvaras &Contagem, const QDate &Hoje,
                     QWidget *parent)
{
    if (Modelo.rowCount() == 0) {
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), QStringLiteral("Alvarás"),
                       ui::MbIconInformation);
        return;
    }
    using namespace rpt;
    // Declared before the report, which keeps a pointer to it, so that it is destroyed after the
    // report.
    data::MemTable t;
    Linhas(t, Modelo, Hoje);
    Report r;
    r.Title = QStringLiteral("Alvarás");
    r.Page.Orient = Orientation::Landscape;
    r.Font = QFont(QStringLiteral("Arial"), 7);
    r.SetDataSet(&t);
    // The three client columns take the first 84 units and the kinds share the rest equally. With
    // a width of 276 and six kinds, each gets (276 - 84) / 6 = 32: 13 for the situation and 19 for
    // the expiry date.
    const double largura = r.Page.PrintableWidth(), kinds = 84, passo = (largura - kinds) / QtdAlvaras;
    Band *cabecalho = r.AddBand(BandType::PageHeader, 9);
    Label *titulo = cabecalho->AddLabel(0, 0, largura * 0.6, 7, QStringLiteral("Alvarás"));
    titulo->Font = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
    cabecalho->AddLabel(largura * 0.6, 0, largura * 0.4, 4, QStringLiteral("Página [Page#] de [TotalPages#]"))
        ->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // the column headings on every page, and once at the top of an exported table
    Band *colunas = r.AddBand(BandType::ColumnHeader, 9);
    const auto negrito = [&](double x, double y, double w, const QString &texto) {
        colunas->AddLabel(x, y, w, 4, texto)->Font.setBold(true);
    };
    negrito(0, 4, 12, QStringLiteral("ID"));
    negrito(13, 4, 44, QStringLiteral("Razão Social"));
    negrito(58, 4, 26, QStringLiteral("CPF/CNPJ"));
    for (int k = 0; k < QtdAlvaras; ++k) {
        negrito(kinds + k * passo, 0, passo, QString::fromUtf8(Tipos[k]));
        negrito(kinds + k * passo, 4, 13, QStringLiteral("Sit."));
        negrito(kinds + k * passo + 13, 4, passo - 13, QStringLiteral("Validade"));
    }
    colunas->Add<Shape>(0, 8.5, largura, 0.5)->Kind = Shape::HorizontalLine;
    Band *linha = r.AddBand(BandType::Detail, 4);
    // Shades the rows with an even record number grey and sets the others back to white; the band
    // is reused from row to row, so both colours must be assigned.
    linha->BeforePrint = [&t](Band &b, bool &) {
        b.Color = t.RecNo() % 2 == 0 ? QColor(238, 238, 238) : QColor(Qt::white);
    };
    linha->AddField(0, 0, 12, 4, &t, QStringLiteral("ID"));
    linha->AddField(13, 0, 44, 4, &t, QStringLiteral("RazaoSocial"));
    linha->AddField(58, 0, 26, 4, &t, QStringLiteral("CpfCnpj"));
    for (int k = 0; k < QtdAlvaras; ++k) {
        linha->AddField(kinds + k * passo, 0, 13, 4, &t, QStringLiteral("S%1").arg(k));
        linha->AddField(kinds + k * passo + 13, 0, passo - 13, 4, &t, QStringLiteral("V%1").arg(k));
    }
    // The height follows the number of kinds. With six it is 6 + 27 = 33, and the last line starts
    // at 6.5 + 22.5 = 29 and is 4 high, so it ends exactly at the band's edge.
    Band *resumo = r.AddBand(BandType::Summary, 6 + 4.5 * QtdAlvaras);
    resumo->Add<Shape>(0, 1, largura, 0.5)->Kind = Shape::HorizontalLine;
    resumo->AddLabel(0, 2, 60, 4, QStringLiteral("Total: %1").arg(Contagem.Empresas))->Font.setBold(true);
    for (int k = 0; k < QtdAlvaras; ++k)
        resumo->AddLabel(0, 6.5 + 4.5 * k, largura, 4, Resumo(Contagem, k));
    r.Prepare();
    Visualizar(r, parent);
}
