/*
 * Prints the installment guides of the caller's table in landscape, with each status written in
 * words and in its colour. One array of columns drives both the titles and the fields, so the two
 * stay aligned. The fields are created unbound and kept in FCampos; BtnPrintClick attaches the
 * table the caller has set and starts the base class's printing, during which
 * DetailBand1BeforePrint fills the status label for each row.
 */
#include "UrptSituacaoParcelamento.h"

#include "DataSet.h"
#include "UrptSituacaoImpostos.h"

#include <stdexcept>

namespace
{

// Field, title, left and width (mm) of each printed column.
struct Coluna {
    const char *Campo;
    const char *Titulo;
    double X, W;
    bool Direita;
};
// A gap of 1 mm separates the columns: the first ends at 62 and the second starts at 63. The last
// one ends at 207 + 18 = 225, before the status at 227, so widening a column means moving those to
// its right.
const Coluna Colunas[] = {
    {"razaoSocial", "Razão Social", 0, 62, false},   {"cpfCnpj", "CPF/CNPJ", 63, 26, false},
    {"CodParcelamento", "Cod. Parc", 90, 22, false}, {"Imposto", "Imposto", 113, 40, false},
    {"parcela", "Parcela", 154, 12, true},           {"valor", "Valor", 167, 20, true},
    {"dtVencimento", "Vencimento", 188, 18, false},  {"dtPagamento", "Pagamento", 207, 18, false},
};
constexpr double XSituacao = 227, WSituacao = 50;

} // namespace

TrptSituacaoParcelamento::TrptSituacaoParcelamento(QWidget *parent) : TrptSimples(parent)
{
    setWindowTitle(QStringLiteral("Controle de Parcelamento"));
    QuickRep.Title = windowTitle();
    QuickRep.Page.Orient = rpt::Orientation::Landscape;
    QRLTitulo->Caption = windowTitle();
    QuickRep.Font = QFont(QStringLiteral("Arial"), 8);
    rpt::Band *cabecalho = QuickRep.AddBand(rpt::BandType::ColumnHeader, 5);
    DetailBand1->Height = 5;
    for (const Coluna &c : Colunas) {
        rpt::Label *t = cabecalho->AddLabel(c.X, 0, c.W, 5, QString::fromUtf8(c.Titulo));
        rpt::FieldElement *f = DetailBand1->AddField(c.X, 0, c.W, 5, nullptr, QString::fromLatin1(c.Campo));
        if (c.Direita)
            t->Alignment = f->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        FCampos.push_back(f);
    }
    cabecalho->AddLabel(XSituacao, 0, WSituacao, 5, QStringLiteral("Situação"));
    // A label rather than a field: the table holds the status as a number, and its text comes from
    // CoresSituacaoGuia row by row.
    FSituacao = DetailBand1->AddLabel(XSituacao, 0, WSituacao, 5, QString());
    FSituacao->Name = QStringLiteral("qrlSituacao");
    DetailBand1->BeforePrint = [this](rpt::Band &, bool &) { DetailBand1BeforePrint(); };

    rpt::Band *resumo = QuickRep.AddBand(rpt::BandType::Summary, 5.0 * QtdSituacoesGuia + 3);
    for (int s = 0; s < QtdSituacoesGuia; ++s) {
        const TCorSituacaoGuia &c = CoresSituacaoGuia[size_t(s)];
        Contadores[size_t(s)] =
            NovaLinhaLegenda(resumo, s, QColor(c.Fundo), QString::fromUtf8(c.Contador), QString::fromLatin1(c.Painel))
                .Contador;
    }
}

void TrptSituacaoParcelamento::BtnPrintClick()
{
    QuickRep.SetDataSet(tdmtParcelamentos);
    for (rpt::FieldElement *f : FCampos)
        f->DataSet = tdmtParcelamentos;
    QRLabelFiltro->Caption = QStringLiteral("Vencimentos de ") + Competencia.toString(QStringLiteral("MM/yyyy"));
    gZebrado = false;
    TrptSimples::BtnPrintClick();
}

void TrptSituacaoParcelamento::DetailBand1BeforePrint()
{
    try {
        DetailBand1->Color = gZebrado ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
        gZebrado = !gZebrado;
        const int s = tdmtParcelamentos->FieldByName(QStringLiteral("situacao"))->AsInteger();
        // Checked before the number indexes the colour table; a status outside it raises an error
        // instead of reading past the array.
        if (s < 0 || s >= QtdSituacoesGuia)
            throw std::runtime_error("situação desconhecida");
        const TCorSituacaoGuia &c = CoresSituacaoGuia[size_t(s)];
        FSituacao->Caption = QString::fromUtf8(c.Filtro);
        // sgEmitido gets no background of its own, so the row's stripe shows through.
        FSituacao->BackColor = s == sgEmitido ? QColor() : QColor(c.Fundo);
        FSituacao->Color = QColor(c.TextoItem);
    } catch (const std::exception &e) {
        throw std::runtime_error("TrptSituacaoParcelamento.DetailBand1BeforePrint:\r" + std::string(e.what()));
    }
}
