/*
 * Lays out the printed page that the report forms share and holds the steps of a print. The
 * constructor builds the bands, and CriarMestre then gives QuickRep its dataset. A print runs
 * inside Imprimindo: TemDados checks for records, QuickRepBeforePrint fills the header and
 * Visualizar shows the pages. An error gets the report's caption in Imprimindo and ends as a
 * message box in the handler that LigarImpressao connects.
 */
#include "UrptCabecalho.h"

#include "DataSource.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "Visualizar.h"

#include <QFileInfo>
#include <QPushButton>
#include <stdexcept>

// Returns five lines whatever is empty, in the order the header memo shows them. The number and
// the e-mail bring their separator with them: "Rua X" and "10" give "Rua X; 10", without a number
// just "Rua X".
QStringList LinhasEmpresa(const TEmpresa &e)
{
    QString rua = e.Logradouro;
    if (!e.Numero.isEmpty())
        rua += QStringLiteral("; ") + e.Numero;
    QString contato = e.Tel;
    if (!e.Email.isEmpty())
        contato += QStringLiteral(" / ") + e.Email;
    return {e.RazaoSocial, rua, e.Bairro, e.Cidade + QStringLiteral(" - ") + e.UF, contato};
}

TQuickRepEmpresa::TQuickRepEmpresa(const QString &nomeTitulo)
{
    using namespace rpt;
    QuickRep.Font = QFont(QStringLiteral("Arial"), 10);
    // The child band is split in shares of this width. At 190 mm the title takes 0 to 114, the
    // page number ends at 167.2 and "de N" runs from 168.2 to 190.
    const double largura = QuickRep.Page.PrintableWidth();

    PageHeaderBand1 = QuickRep.AddBand(BandType::PageHeader, 26.5);
    PageHeaderBand1->Name = QStringLiteral("PageHeaderBand1");
    // Off until QuickRepBeforePrint has put the real data in place of the sample lines below.
    PageHeaderBand1->Enabled = false;
    qriLogo = PageHeaderBand1->Add<Image>(0, 0, 47.6, 26.5);
    qriLogo->Name = QStringLiteral("qriLogo");
    qrmEmpresa = PageHeaderBand1->Add<Memo>(50, 0, largura - 50, 26.5);
    qrmEmpresa->Name = QStringLiteral("qrmEmpresa");
    qrmEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    qrmEmpresa->Lines = {QStringLiteral("NOME DA EMPRESA"), QStringLiteral("Logradouro - Numero"),
                         QStringLiteral("Bairro"), QStringLiteral("Cidade - UF"), QStringLiteral("email / telefone")};

    ChildBand2 = PageHeaderBand1->AddChild(18);
    ChildBand2->Name = QStringLiteral("ChildBand2");
    QRLTitulo = ChildBand2->AddLabel(0, 0, largura * 0.6, 8, QStringLiteral("Nome do relatorio"));
    QRLTitulo->Name = nomeTitulo;
    QRLTitulo->Font = QFont(QStringLiteral("Arial"), 16, QFont::Bold);
    auto *data = ChildBand2->Add<SystemData>(largura * 0.6, 0, largura * 0.2, 4);
    data->Data = SystemData::DateTime;
    data->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    auto *pagina = ChildBand2->Add<SystemData>(largura * 0.6, 4, largura * 0.28, 4);
    pagina->Data = SystemData::PageNumber;
    pagina->Prefix = QStringLiteral("Página ");
    pagina->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // A label apart from the page number, because the total is known only once the report has been
    // prepared; Visualizar writes it.
    QRLNoPaginas = ChildBand2->AddLabel(largura * 0.88 + 1, 4, largura * 0.12 - 1, 4, QStringLiteral("de 000"));
    QRLNoPaginas->Name = QStringLiteral("QRLNoPaginas");
    QRLabelFiltro = ChildBand2->AddLabel(0, 10, largura, 6, QString());
    QRLabelFiltro->Name = QStringLiteral("QRLabelFiltro");
    ChildBand2->Add<Shape>(0, 16, largura, 1)->Kind = Shape::HorizontalLine;

    DetailBand1 = QuickRep.AddBand(BandType::Detail, 10.6);
    DetailBand1->Name = QStringLiteral("DetailBand1");
}

void TQuickRepEmpresa::QuickRepBeforePrint()
{
    PageHeaderBand1->Enabled = false;
    const QString logo = os::ProgramFolder() + QStringLiteral("Imagens/logo.bmp");
    // Read again at each print, so a changed logo shows without a restart; a missing file clears
    // the picture.
    qriLogo->Picture = QFileInfo::exists(logo) ? QImage(logo) : QImage();
    qrmEmpresa->Lines = LinhasEmpresa(Empresa);
    PageHeaderBand1->Enabled = true;
}

void TQuickRepEmpresa::Visualizar(QWidget *parent)
{
    // Prepare returns the page count, so it has to run before the caption can be written: 3 pages
    // give "de 3".
    QRLNoPaginas->Caption = QStringLiteral("de ") + QString::number(QuickRep.Prepare());
    // The rpt:: is needed, as the plain name would find this method.
    rpt::Visualizar(QuickRep, parent);
}

void TQuickRepEmpresa::CriarMestre(QObject *form)
{
    zqMestre = new data::Query(form);
    zqMestre->setObjectName(QStringLiteral("zqMestre"));
    // Without a data module the query is still created, but gets no connection.
    if (DM1)
        zqMestre->SetConnection(DM1->FDConnection);
    dsMestre = new data::DataSource(zqMestre, form);
    dsMestre->setObjectName(QStringLiteral("dsMestre"));
    QuickRep.SetDataSet(zqMestre);
}

// Rethrows as std::runtime_error, so the original exception type is lost to the caller. The text
// stays UTF-8 both ways, which is how LigarImpressao reads it.
void TQuickRepEmpresa::Imprimindo(const QString &legenda, const std::function<void()> &imprimir)
{
    try {
        imprimir();
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("Erro ao Imprimir Relatório ") + legenda + QStringLiteral(".\r") +
                                  QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

void TQuickRepEmpresa::LigarImpressao(QPushButton *botao, QWidget *form, const std::function<void()> &imprimir)
{
    // With the form as context the connection ends when the form is destroyed, so the captured
    // pointer is not used after that. The catch is needed because Qt does not support exceptions
    // leaving a slot.
    QObject::connect(botao, &QPushButton::clicked, form, [form, imprimir] {
        try {
            imprimir();
        } catch (const std::exception &e) {
            ExibirMensagem(QString::fromUtf8(e.what()), form->windowTitle(), ui::MbIconError);
        }
    });
}

// A null dataset counts as having data, so a report without one still prints. A dataset already
// open is not read again, and an error in Open goes to the caller.
bool TQuickRepEmpresa::TemDados(data::DataSet *ds, const QString &legenda)
{
    if (ds && !ds->Active())
        ds->Open();
    if (ds && ds->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), legenda, ui::MbIconInformation);
        return false;
    }
    return true;
}
