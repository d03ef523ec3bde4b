/*
 * Prints the rows of the caller's table with a single tax's cell painted in the colour of its
 * situation. The constructor only lays out bands and elements, with no table attached; the caller
 * then fills the public members, and BtnPrintClick binds each element to a field by position
 * before the base class prints. While it prints, DetailBand1BeforePrint runs for each row and
 * reads the hidden cell text that stands right after the shown tax field. FImprimeCelula carries
 * from the binding to the rows whether that pair of fields exists.
 */
#include "UrptSituacaoImpostos.h"

#include "DataSet.h"
#include "ufrmSituacaoImpostos.h"

#include <stdexcept>

TLinhaLegenda NovaLinhaLegenda(rpt::Band *aResumo, int aLinha, const QColor &aCor, const QString &aLegenda,
                               const QString &aPainel)
{
    const double y = 3 + 5.0 * aLinha;
    TLinhaLegenda l{};
    l.Amostra = aResumo->AddLabel(0, y, 8, 4, QString());
    l.Amostra->BackColor = aCor;
    l.Amostra->Frame = true;
    l.Legenda = aResumo->AddLabel(10, y, 40, 4, aLegenda);
    l.Contador = aResumo->AddLabel(50, y, 20, 4, QStringLiteral("0"));
    l.Contador->Name = aPainel;
    l.Contador->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return l;
}

TrptSituacaoImpostos::TrptSituacaoImpostos(QWidget *parent) : TrptSimples(parent)
{
    setWindowTitle(QStringLiteral("Situação do Imposto"));
    QuickRep.Title = windowTitle();
    QRLTitulo->Caption = windowTitle();
    QuickRep.Font = QFont(QStringLiteral("Arial"), 8);
    rpt::Band *cabecalho = QuickRep.AddBand(rpt::BandType::ColumnHeader, 5);
    cabecalho->AddLabel(0, 0, 18, 5, QStringLiteral("ID"));
    cabecalho->AddLabel(20, 0, 85, 5, QStringLiteral("Razão Social"));
    cabecalho->AddLabel(107, 0, 45, 5, QStringLiteral("Responsável"));
    qrlImpostoT = cabecalho->AddLabel(154, 0, 36, 5, QString());
    qrlImpostoT->Name = QStringLiteral("qrlImpostoT");
    qrlImpostoT->Alignment = Qt::AlignRight | Qt::AlignVCenter;

    DetailBand1->Height = 5;
    const auto campo = [&](const char *nome, double x, double w) {
        rpt::FieldElement *f = DetailBand1->AddField(x, 0, w, 5, nullptr, QString());
        f->Name = QString::fromLatin1(nome);
        return f;
    };
    qrdbID = campo("qrdbID", 0, 18);
    qrdbRazaoSocial = campo("qrdbRazaoSocial", 20, 85);
    qrdbResponsavel = campo("qrdbResponsavel", 107, 45);
    qrdbImposto = campo("qrdbImposto", 154, 36);
    qrdbImposto->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    DetailBand1->BeforePrint = [this](rpt::Band &, bool &) { DetailBand1BeforePrint(); };

    rpt::Band *resumo = QuickRep.AddBand(rpt::BandType::Summary, 5.0 * QtdSituacoes + 3);
    for (int s = 0; s < QtdSituacoes; ++s) {
        const TCorSituacao &c = CoresSituacao[size_t(s)];
        const TLinhaLegenda l =
            NovaLinhaLegenda(resumo, s, QColor(c.Celula), QString::fromUtf8(c.Legenda), QString::fromLatin1(c.Painel));
        Amostras[size_t(s)] = l.Amostra;
        Legendas[size_t(s)] = l.Legenda;
        Contadores[size_t(s)] = l.Contador;
    }
}

void TrptSituacaoImpostos::BtnPrintClick()
{
    QuickRep.SetDataSet(cdsImpostos);
    // The tax's cell text stands beside its shown field.
    const int campos = cdsImpostos ? cdsImpostos->FieldCount() : 0;
    // Both the shown field and the hidden one after it must exist: with ColunaImposto at 6 the
    // table needs at least 8 fields. A null table counts as having none.
    const bool imposto = ColunaImposto >= 0 && campos > ColunaImposto + 1;
    const auto nome = [this, campos](int n) {
        return n >= 0 && n < campos ? cdsImpostos->FieldAt(n)->FieldName() : QString();
    };
    qrlImpostoT->Caption = imposto ? nome(ColunaImposto) : QString();
    // Fields come in pairs, shown then hidden, so the ID is at 0 and the name at 2; a position of
    // -1 makes nome return an empty string, which leaves the element unbound.
    const std::pair<rpt::FieldElement *, int> ligacoes[] = {{qrdbID, 0},
                                                            {qrdbRazaoSocial, 2},
                                                            {qrdbResponsavel, ColunaResponsavel},
                                                            {qrdbImposto, imposto ? ColunaImposto : -1}};
    for (const auto &[e, n] : ligacoes) {
        e->FieldName = nome(n);
        // A column the table does not have prints nothing.
        e->DataSet = e->FieldName.isEmpty() ? nullptr : cdsImpostos;
    }
    FImprimeCelula = imposto;
    gZebrado = false;
    TrptSimples::BtnPrintClick();
}

void TrptSituacaoImpostos::DetailBand1BeforePrint()
{
    try {
        // The stripe comes first because the Cores rule and the hidden texts below use the band's
        // colour, and it stands before the early return so that rows stay striped when no tax is
        // printed.
        DetailBand1->Color = gZebrado ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
        gZebrado = !gZebrado;
        if (!FImprimeCelula)
            return;
        if (Cores) {
            const auto [fundo, texto] = Cores(cdsImpostos->FieldAt(ColunaImposto + 1)->AsString(), DetailBand1->Color);
            qrdbImposto->BackColor = fundo;
            qrdbImposto->Color = texto;
            return;
        }
        TImposto imposto;
        GetSituacao(cdsImpostos->FieldAt(ColunaImposto + 1)->AsString(), imposto, Comp);
        const TCorSituacao &c = CoresSituacao[size_t(imposto.Situacao)];
        const QColor fundo(c.Celula);
        // White becomes an invalid colour, which means transparent, so that a grey row is not
        // broken by a white box.
        qrdbImposto->BackColor = fundo == QColor(Qt::white) ? QColor() : fundo;
        // Hidden texts take the colour they are drawn on.
        if (imposto.Situacao == siSemImposto)
            qrdbImposto->Color = fundo;
        else if (imposto.Situacao == siPendente)
            qrdbImposto->Color = DetailBand1->Color;
        else
            qrdbImposto->Color = QColor(c.TextoRelatorio);
    } catch (const std::exception &e) {
        throw std::runtime_error("TrptSituacaoImpostos.DetailBand1BeforePrint:\r" + std::string(e.what()));
    }
}
