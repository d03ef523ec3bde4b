/*
 * Lists one client's monthly billing between two months, with six column totals under the grid.
 * FormCreate sets the period and takes the client, and Filtrar then narrows the shared dataset and
 * has Calcular add up the rows; a changed date or client goes through Filtrar again. Adding,
 * editing and deleting first pass PodeAlterar. Adding and editing leave FRecalcular set, so the
 * totals are redone when the list becomes active with no row in edit.
 */
#include "UlstFaturamentoMensal.h"

#include "DatasetModel.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UVerificaResponsavel.h"
#include "UfchFaturamentoMensal.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// Paired by position with RotulosTotais, lblTotais and the sums in Calcular. A new total needs an
// entry in both arrays and the counts of 6 raised.
const char *CamposTotais[] = {"vCompras", "vVendas", "vServicos", "Lucro", "vSefaz", "vContabilidade"};
const char *RotulosTotais[] = {
    "Total Compras:", "Total Vendas:", "Total Serviços:", "Total Lucro:", "Total Sefaz:", "Total Contab.:"};

QDateEdit *Mes(QWidget *dono, const char *nome)
{
    auto *d = new QDateEdit(dono);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// "yyyy/MM/01" of the month, in double quotes.
QString PrimeiroDia(const QDate &d)
{
    // 31 December 2024 gives "2024/12/01". Both ends of the period pass through here, so the day
    // held by the date editors has no effect.
    return QLatin1Char('"') + d.toString(QStringLiteral("yyyy/MM")) + QStringLiteral("/01\"");
}

} // namespace

TlstFaturamentoMensal::TlstFaturamentoMensal(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de faturamento mensal"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsFaturamentoMensal);
    Ficha = TFormClass::Of<TfchFaturamentoMensal>(QStringLiteral("TfchFaturamentoMensal"));
    SetClique(BtnAdd, [this](QObject *s) { BtnAddClick(s); });
    SetClique(BtnEdit, [this](QObject *s) { BtnEditClick(s); });
    SetClique(BtnDelete, [this](QObject *s) { BtnDeleteClick(s); });
    Responsavel = [](qint64 cliente, qint64 operador) { return VerificaResponsavel(cliente, operador); };

    auto *periodo = new QWidget(this);
    auto *p = new QHBoxLayout(periodo);
    dtpInicio = Mes(periodo, "dtpInicio");
    dtpFim = Mes(periodo, "dtpFim");
    p->addWidget(new QLabel(QStringLiteral("Período de:"), periodo));
    p->addWidget(dtpInicio);
    p->addWidget(new QLabel(QStringLiteral(" a "), periodo));
    p->addWidget(dtpFim);
    p->addStretch();
    auto *totais = new QWidget(this);
    totais->setObjectName(QStringLiteral("pnlTotais"));
    auto *g = new QGridLayout(totais);
    for (int i = 0; i < 6; ++i) {
        // Three label and value pairs to a row: i = 4 goes to row 1, with its label in column 2
        // and its value in column 3.
        g->addWidget(new QLabel(QString::fromUtf8(RotulosTotais[i]), totais), i / 3, (i % 3) * 2);
        lblTotais[size_t(i)] = new QLabel(totais);
        lblTotais[size_t(i)]->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(CamposTotais[i]));
        lblTotais[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(lblTotais[size_t(i)], i / 3, (i % 3) * 2 + 1);
    }
    auto *v = qobject_cast<QVBoxLayout *>(layout());
    // The period goes on top; index 2 then puts the totals after the first widget the base class
    // had laid out.
    v->insertWidget(0, periodo);
    v->insertWidget(2, totais);
    for (QDateEdit *d : {dtpInicio, dtpFim})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Changes that arrive before the form is created are ignored, since the filter needs
            // the client taken in FormCreate.
            if (Criado())
                Proteger([this] { dtpInicioChange(); });
        });
    // A month whose accounts fall below the state tax office's amount in red.
    cxGrid1DBTableView1->DatasetModel()->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return {};
        const data::Field *s = d.FindField(QStringLiteral("Situacao"));
        if (!s || s->IsNull() || s->AsString() == QLatin1String("OK"))
            return {};
        return QColor(Qt::red);
    });
}

void TlstFaturamentoMensal::FormCreate()
{
    TlstBase::FormCreate();
    const int ano = QDate::currentDate().year();
    // Without the blockers, setting the dates could start a filter before the client is read
    // below.
    const QSignalBlocker b1(dtpInicio), b2(dtpFim);
    dtpInicio->setDate(QDate(ano, 1, 1));
    dtpFim->setDate(QDate(ano, 12, 31));
    // Taken once: the client list may move to another client meanwhile.
    LerClienteDaLista(this, QStringLiteral("Lista de faturamento mensal"));
}

bool TlstFaturamentoMensal::PodeTrocarDeCliente() const
{
    return ListaLivre(this, *DM1->zqFaturamentoMensal);
}

void TlstFaturamentoMensal::TrocarDeCliente()
{
    TrocarPara(this, QStringLiteral("Lista de faturamento mensal"), [this] { Filtrar(); });
}

void TlstFaturamentoMensal::FormShow()
{
    Filtrar();
    TlstBase::FormShow();
}

void TlstFaturamentoMensal::FormActivate()
{
    TlstBase::FormActivate();
    // Made current while its record form is still open (a click on the list
    // hands the front back to the form): walking the rows now would post the
    // month being typed.
    if (FRecalcular && !DM1->zqFaturamentoMensal->Editing()) {
        // Cleared before the sum, so that a failure is not repeated at each activation. While a
        // row is in edit the flag stays set for a later one.
        FRecalcular = false;
        Calcular();
    }
}

void TlstFaturamentoMensal::dtpInicioChange()
{
    Filtrar();
}

void TlstFaturamentoMensal::Filtrar()
{
    // For client 42 and the months 01/2024 to 12/2024 the condition reads idEmpresa = 42 AND
    // mesCompetencia BETWEEN "2024/01/01" AND "2024/12/01".
    SQLAddWhere(*DM1->zqFaturamentoMensal,
                QStringLiteral("idEmpresa = %1 AND mesCompetencia BETWEEN %2 AND %3")
                    .arg(Cliente())
                    .arg(PrimeiroDia(dtpInicio->date()), PrimeiroDia(dtpFim->date())),
                true);
    Calcular();
}

// Sums by walking the dataset itself, which moves the row the grid shows; hence the bookmark and
// the disabled controls. An empty period gives zeros.
void TlstFaturamentoMensal::Calcular()
{
    try {
        std::array<Currency, 6> somas{};
        data::Query *q = DM1->zqFaturamentoMensal;
        const data::Bookmark onde = q->GetBookmark();
        q->DisableControls();
        // The guard enables the controls again even when reading a field throws; otherwise the
        // grid would stay frozen.
        const auto reativar = qScopeGuard([q] { q->EnableControls(); });
        for (q->First(); !q->Eof(); q->Next())
            for (size_t i = 0; i < somas.size(); ++i)
                somas[i] += q->FieldByName(QString::fromLatin1(CamposTotais[i]))->AsCurrency();
        if (onde && q->BookmarkValid(onde))
            q->GotoBookmark(onde);
        // Totals and labels change only after the whole walk, so an error midway leaves the
        // previous figures.
        FTotais = somas;
        for (size_t i = 0; i < somas.size(); ++i)
            lblTotais[i]->setText(QStringLiteral("R$ ") + somas[i].ToDisplay(2));
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("Calcular.\r") + MensagemErro(e)).toStdString());
    }
}

// Asks about the list's own client and the logged operator. An operator id that is not a number
// becomes 0.
bool TlstFaturamentoMensal::PodeAlterar(const QString &aMensagem)
{
    if (Responsavel(Cliente(), IdOperadorLogado.trimmed().toLongLong()))
        return true;
    ExibirMensagem(aMensagem, windowTitle(), ui::MbIconError);
    return false;
}

void TlstFaturamentoMensal::BtnAddClick(QObject *Sender)
{
    if (!PodeAlterar(QStringLiteral("Apenas o Responsável pode Adicionar Faturamento.")))
        return;
    // Set before the form opens, because the totals are redone later, in FormActivate.
    FRecalcular = true;
    TlstBase::BtnAddClick(Sender);
}

void TlstFaturamentoMensal::BtnEditClick(QObject *Sender)
{
    if (!PodeAlterar(QStringLiteral("Apenas o Responsável pode Editar Faturamento.")))
        return;
    FRecalcular = true;
    TlstBase::BtnEditClick(Sender);
}

void TlstFaturamentoMensal::BtnDeleteClick(QObject *Sender)
{
    if (!PodeAlterar(QStringLiteral("Apenas o Responsável pode Apagar Faturamento.")))
        return;
    TlstBase::BtnDeleteClick(Sender);
    // Summed at once instead of through FRecalcular; if no row was deleted, this only repeats the
    // same totals.
    Calcular();
}
