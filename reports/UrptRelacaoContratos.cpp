/*
 * Lists clients in a report whose SELECT is rebuilt from the filter controls at each print. The
 * constructor creates the controls, gives zqMestre the unfiltered statement, keeps that text in
 * SQLBase and then lays out the bands on the fields the statement returns. Printing copies the
 * controls into a TFiltroContratos, has SQLRelacaoContrato add the conditions to SQLBase, and only
 * then passes control to the base class.
 */
#include "UrptRelacaoContratos.h"

#include "CheckListBoxEx.h"
#include "Connection.h"
#include "Query.h"
#include "UString.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// The layout reparents controle to the new widget, so the returned pair can be moved or hidden as
// one, even though the control was created with the form as parent.
QWidget *Rotulado(QWidget *dono, const QString &rotulo, QWidget *controle)
{
    auto *w = new QWidget(dono);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(rotulo, w));
    l->addWidget(controle);
    return w;
}

} // namespace

// aBase must end before any WHERE, because the fixed tpCliente condition opens it and lets each
// optional filter simply start with AND. For example, Tipo "F", Situacao 1 and Status A, B give
// the WHERE line, one AND line each for tipo, the non-null idFaixaPreco and the IN list of two
// quoted codes, then ORDER BY.
QStringList SQLRelacaoContrato(const QStringList &aBase, const TFiltroContratos &f, data::Connection &c)
{
    QStringList s = aBase;
    s << QStringLiteral("WHERE tpCliente = \"S\"");
    if (!f.Tipo.isEmpty())
        s << QStringLiteral("  AND tipo = ") + c.Quote(f.Tipo);
    if (f.Situacao == 1)
        s << QStringLiteral("  AND p.idFaixaPreco IS NOT NULL");
    else if (f.Situacao == 2)
        s << QStringLiteral("  AND p.idFaixaPreco IS NULL");
    // No tick means no condition, since an empty "IN ()" would be a syntax error.
    if (!f.Status.isEmpty()) {
        QStringList codigos;
        for (const QString &st : f.Status)
            codigos << c.Quote(st);
        s << QStringLiteral("AND `status` IN (") + codigos.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    s << QStringLiteral("ORDER BY razaoSocial");
    return s;
}

TrptRelacaoContrato::TrptRelacaoContrato(QWidget *parent) : TrptFiltrado(parent)
{
    setObjectName(QStringLiteral("rptRelacaoContrato"));
    setWindowTitle(QStringLiteral("Relação de Contratos"));
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Index 0 must stay the "all" entry: BtnPrintClick extracts a code only from indexes above it.
    cbTipo->addItems({QStringLiteral(" - Todos"), QStringLiteral("[F] Pessoa Física"),
                      QStringLiteral("[J] Pessoa Jurídica"), QStringLiteral("[C] CEI")});
    cbSituacao = new QComboBox(this);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // The order matters: the index itself becomes Situacao (0, 1, 2), and the bracketed letter is
    // not read.
    cbSituacao->addItems(
        {QStringLiteral(" - Todos"), QStringLiteral("[C] Com Contrato"), QStringLiteral("[S] Sem Contrato")});
    clbStatus = new TCheckListBoxEx(this);
    clbStatus->setObjectName(QStringLiteral("clbStatus"));
    clbStatus->SetItems({QStringLiteral("[A] Ativo"), QStringLiteral("[I] Inativo"), QStringLiteral("[B] Baixada"),
                         QStringLiteral("[D] Desvinculada")});
    clbStatus->setMaximumHeight(80);
    AdicionarFiltro(Rotulado(this, QStringLiteral("Tipo"), cbTipo));
    AdicionarFiltro(Rotulado(this, QStringLiteral("Situação"), cbSituacao));
    AdicionarFiltro(Rotulado(this, QStringLiteral("Status"), clbStatus));
    // The aliases are the field names Montar binds to, so rename both together. Person 42 shows as
    // "[00042] name". The LEFT JOIN keeps persons without a price band, whose Percentual is then
    // NULL, and COALESCE turns a missing value into 0.
    zqMestre->SetSQL({QStringLiteral("SELECT"),
                      QStringLiteral("  CONCAT('[', LPAD(p.idPessoa, 5, '0'), '] ', p.RazaoSocial) AS pessoa,"),
                      QStringLiteral("  p.contratoNumero,"), QStringLiteral("  p.contratoData,"),
                      QStringLiteral("  CONCAT(f.percentual, '%') AS Percentual,"),
                      QStringLiteral("  COALESCE(p.contratoValor, 0) AS contratoValor"),
                      QStringLiteral("FROM pessoas AS p"),
                      QStringLiteral("  LEFT JOIN faixa_preco AS f ON(f.idFaixaPreco = p.idFaixaPreco)")});
    // Saved before any filter is added, so each print starts from the bare statement instead of
    // adding a second WHERE to the last one.
    SQLBase = zqMestre->SQLText();
    Montar();
}

void TrptRelacaoContrato::Montar()
{
    using namespace rpt;
    QuickRep.Title = windowTitle();
    const double largura = QuickRep.Page.PrintableWidth();
    Band *titulos = QuickRep.AddBand(BandType::ColumnHeader, 6);
    const struct {
        const char *Titulo, *Campo, *Mascara;
        // Each column starts 1 unit after the previous one ends (0+85, then 86; 86+30, then 117),
        // and the last takes what remains of the width after 166.
        double X, L;
        Qt::Alignment Alinhamento;
    } colunas[] = {{"Pessoa", "pessoa", "", 0, 85, Qt::AlignLeft},
                   {"Contrato", "contratoNumero", "", 86, 30, Qt::AlignLeft},
                   {"Data", "contratoData", "dd/mm/yyyy", 117, 22, Qt::AlignLeft},
                   {"Valor", "contratoValor", "#,##0.00", 140, 25, Qt::AlignRight},
                   {"F. de Preço", "Percentual", "", 166, largura - 166, Qt::AlignRight}};
    DetailBand1->Height = 5;
    for (const auto &c : colunas) {
        Label *t = titulos->AddLabel(c.X, 0, c.L, 5, QString::fromUtf8(c.Titulo));
        t->Font.setBold(true);
        t->Alignment = c.Alinhamento | Qt::AlignVCenter;
        FieldElement *e = DetailBand1->AddField(c.X, 0, c.L, 5, zqMestre, QString::fromLatin1(c.Campo),
                                                QString::fromLatin1(c.Mascara));
        e->Alignment = c.Alinhamento | Qt::AlignVCenter;
    }
    // Lines alternate white and light grey, switching at every line.
    DetailBand1->BeforePrint = [this](Band &b, bool &) {
        b.Color = zqMestre->RecNo() % 2 == 0 ? QColor(238, 238, 238) : QColor(Qt::white);
    };
    Band *resumo = QuickRep.AddBand(BandType::Summary, 8);
    resumo->Add<Shape>(0, 0, largura, 1)->Kind = Shape::HorizontalLine;
    resumo->AddLabel(110, 2, 25, 5, QStringLiteral("TOTAL:"))->Font.setBold(true);
    auto *total = resumo->Add<Total>(135, 2, 30, 5);
    total->Name = QStringLiteral("qrTotal");
    total->DataSet = zqMestre;
    total->FieldName = QStringLiteral("contratoValor");
    total->Mask = QStringLiteral("R$#,##0.00");
    resumo->AddLabel(0, 2, 30, 5, QStringLiteral("QUANTIDADE:"))->Font.setBold(true);
    auto *quantidade = resumo->Add<Total>(30, 2, 15, 5);
    quantidade->Name = QStringLiteral("qrQuantidade");
    quantidade->DataSet = zqMestre;
    quantidade->FieldName = QStringLiteral("pessoa");
    quantidade->Function = Total::Count;
    quantidade->Mask = QStringLiteral("0000");
    quantidade->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
}

void TrptRelacaoContrato::BtnPrintClick()
{
    TFiltroContratos f;
    if (cbTipo->currentIndex() > 0)
        f.Tipo = ExtrairCodigo(cbTipo->currentText());
    // currentIndex() is -1 when nothing is selected; this turns it into 0, which filters nothing.
    f.Situacao = std::max(0, cbSituacao->currentIndex());
    QStringList textos;
    // One pass fills both lists, so the codes in the query and the descriptions in the caption
    // come from the same ticks.
    for (int i = 0; i < clbStatus->count(); ++i)
        if (clbStatus->Checked(i)) {
            f.Status << ExtrairCodigo(clbStatus->GetItems().at(i));
            textos << ExtrairDescricao(clbStatus->GetItems().at(i));
        }
    // SQLRelacaoContrato works on lines, so the saved text is split again. The statement and
    // captions must be set before the base class prints.
    zqMestre->SetSQL(SQLRelacaoContrato(SQLBase.split(QLatin1Char('\n')), f, *zqMestre->GetConnection()));
    QRLTitulo->Caption = windowTitle();
    QRLabelFiltro->Caption = QStringLiteral("Status: ") + textos.join(QStringLiteral(", "));
    TrptFiltrado::BtnPrintClick();
}
