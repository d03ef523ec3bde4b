/*
 * Prints, for each description, what share of its items is in each of four states, and closes with
 * the same figures over all descriptions. The constructor sets up the filters and the totals
 * query, then lays out the bands once. A print click puts fresh SQL into zqMestre for the detail
 * lines and into zqTotal for the summary, then leaves the rest to the base class. While the page
 * is drawn, the BeforePrint handlers read the current row of those two datasets, so both have to
 * be open by then.
 */
#include "UrptProcessosAnalitico.h"

#include "ComboBoxEx2.h"
#include "Query.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UModeloProcessos.h"

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <memory>

namespace
{

// Field names that both queries must return. Their order ties them to the first four labels of
// Rotulos and to the titles in Montar, so "conferido" lands under "Concluído"; a change of order
// must be made in both places.
const char *const Colunas[] = {"pendente", "EmAberto", "conferido", "encerrado"};

qint64 Inteiro(data::DataSet *d, const QString &campo)
{
    return d->FieldByName(campo)->AsLargeInt();
}

using Rotulos = std::array<rpt::Label *, 5>;

// The four percentage texts and the total of the dataset's current row.
void Preencher(data::DataSet *d, const Rotulos &rotulos)
{
    qint64 soma = 0;
    // The total is added up from the four states and not read from the query. With counts 2, 1, 4
    // and 1, soma is 8, the first label gets the text for 2 out of 8 and the fifth label shows 8.
    // The sum has to be complete before the first percentage is made. A row with no items passes 0
    // as the total to TextoPercentual.
    for (const char *c : Colunas)
        soma += Inteiro(d, QString::fromLatin1(c));
    for (size_t i = 0; i < 4; ++i)
        rotulos[i]->Caption = processos::TextoPercentual(Inteiro(d, QString::fromLatin1(Colunas[i])), soma);
    rotulos[4]->Caption = QString::number(soma);
}

} // namespace

TrptProcessosAnalitico::TrptProcessosAnalitico(QWidget *parent) : TrptFiltrado(parent)
{
    setObjectName(QStringLiteral("rptProcessosAnalitico"));
    const int tipo = processos::TipoDaJanela(this);
    Filtros = processos::PrepararRelatorio(
        this, tipo,
        processos::TFiltrosRelatorio::Cliente | processos::TFiltrosRelatorio::Proprietario |
            processos::TFiltrosRelatorio::Criador | processos::TFiltrosRelatorio::Setor |
            processos::TFiltrosRelatorio::Modelo,
        processos::PorTipo(tipo, QStringLiteral("Processos Analítico"), QStringLiteral("Pendências Analítico"),
                           QStringLiteral("Obrigações Analítico"), QStringLiteral("Analítico")),
        processos::PorTipo(tipo, QStringLiteral("Processo Base"), QStringLiteral("Pendência Base"),
                           QStringLiteral("Obrigação Base"), QStringLiteral("Processo Base")));
    // Filtros must be set before Montar runs, because the heading of the first column depends on
    // its Tipo().
    Filtros->RotuloDoPeriodo(QStringLiteral("Período:"), true);
    zqTotal = new data::Query(this);
    zqTotal->setObjectName(QStringLiteral("zqTotal"));
    // Without DM1 the form is still built, but zqTotal is left with no connection from here.
    if (DM1)
        zqTotal->SetConnection(DM1->FDConnection);
    Montar();
}

void TrptProcessosAnalitico::Montar()
{
    using namespace rpt;
    // The page is turned before its width is read, so that the columns are worked out for
    // landscape. The five figure columns take 5 * 32 = 160 and the description gets what remains.
    QuickRep.Page.Orient = Orientation::Landscape;
    const double largura = QuickRep.Page.PrintableWidth();
    const double col = 32, desc = largura - 5 * col;
    Band *cab = QuickRep.AddBand(BandType::ColumnHeader, 7);
    qrlColuna =
        cab->AddLabel(0, 0, desc, 6,
                      processos::PorTipo(Filtros->Tipo(), QStringLiteral("Processo"), QStringLiteral("Pendência"),
                                         QStringLiteral("Obrigação"), QStringLiteral("Processo")));
    qrlColuna->Name = QStringLiteral("qrlColuna");
    const QStringList titulos = {QStringLiteral("Pendentes %"), QStringLiteral("Em Aberto %"),
                                 QStringLiteral("Concluído %"), QStringLiteral("Encerrado %"), QStringLiteral("Total")};
    for (int i = 0; i < titulos.size(); ++i)
        cab->AddLabel(desc + i * col, 0, col, 6, titulos[i])->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    for (Label *l : {qrlColuna})
        l->Font.setBold(true);

    DetailBand1->Height = 5.5;
    auto *descricao = DetailBand1->AddLabel(0, 0, desc, 5.5, QString());
    // The handlers below run long after Montar has returned. They hold these label arrays through
    // a shared_ptr captured by value; a reference to a local array would dangle.
    auto linha = std::make_shared<Rotulos>();
    auto soma = std::make_shared<Rotulos>();
    Band *resumo = QuickRep.AddBand(BandType::Summary, 8);
    resumo->AddLabel(0, 1, desc, 6, QStringLiteral("Total"))->Font.setBold(true);
    for (int i = 0; i < 5; ++i) {
        (*linha)[size_t(i)] = DetailBand1->AddLabel(desc + i * col, 0, col, 5.5, QString());
        (*linha)[size_t(i)]->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        (*soma)[size_t(i)] = resumo->AddLabel(desc + i * col, 1, col, 6, QString());
        (*soma)[size_t(i)]->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        (*soma)[size_t(i)]->Font.setBold(true);
    }
    DetailBand1->BeforePrint = [this, descricao, linha](Band &b, bool &) {
        // Even record numbers get a grey background and odd ones white, so rows 2 and 4 are
        // shaded.
        b.Color = zqMestre->RecNo() % 2 == 0 ? QColor(238, 238, 238) : QColor(Qt::white);
        // The text is cut to 88 characters first and trimmed afterwards, so a cut just after a
        // blank leaves no blank at the end.
        descricao->Caption = zqMestre->FieldByName(QStringLiteral("descricao"))->AsString().left(88).trimmed();
        Preencher(zqMestre, *linha);
    };
    // The summary takes its shares from the summed counts in zqTotal. Averaging the percentages of
    // the lines would give small descriptions too much weight.
    resumo->BeforePrint = [this, soma](Band &, bool &) { Preencher(zqTotal, *soma); };
}

QString TrptProcessosAnalitico::SqlDetalhe() const
{
    // Differs from SqlTotal in the last flag alone. Both pass the same Filtros, which keeps the
    // summary in step with the lines above it.
    return processos::SqlContagemItens(*Filtros, false, true);
}

QString TrptProcessosAnalitico::SqlTotal() const
{
    return processos::SqlContagemItens(*Filtros, false, false);
}

QString TrptProcessosAnalitico::TextoFiltro() const
{
    QString f;
    if (Filtros->IdCliente > 0)
        f += QStringLiteral("Cliente: %1 - %2 ").arg(Filtros->IdCliente).arg(Filtros->edtPessoa->text());
    // A chosen owner takes the place of the sector in the text: the sector is named when
    // IdResponsavel is not above 0. The period is added at the end in all cases, so the line is
    // not empty even with no filter set.
    if (Filtros->IdResponsavel > 0)
        f += QStringLiteral("Responsável: %1 - %2 ").arg(Filtros->IdResponsavel).arg(Filtros->edtResponsavel->text());
    else if (Filtros->IdSetor() > 0)
        f += QStringLiteral("Setor: ") + Filtros->cbSetor->currentText() + QStringLiteral(" ");
    if (Filtros->IdCriador > 0)
        f += QStringLiteral("Criador: ") + Filtros->edtCriador->text() + QStringLiteral(" ");
    if (Filtros->IdProcessoBase > 0)
        f += QStringLiteral("Processo Base: %1 ").arg(Filtros->IdProcessoBase);
    return f + QStringLiteral("Período: ") + Filtros->TextoPeriodo();
}

void TrptProcessosAnalitico::BtnPrintClick()
{
    // An invalid period ends the click before either query is touched.
    if (!Filtros->PeriodoValido(windowTitle()))
        return;
    zqMestre->Close();
    zqMestre->SetSQLText(SqlDetalhe());
    zqTotal->Close();
    zqTotal->SetSQLText(SqlTotal());
    QRLabelFiltro->Caption = TextoFiltro();
    // The base class knows nothing of zqTotal, so its opening is handed to Imprimindo here, ahead
    // of the base click. Both SQL texts and the filter caption must be in place by this point.
    Imprimindo(windowTitle(), [this] { zqTotal->Open(); });
    TrptFiltrado::BtnPrintClick();
}
