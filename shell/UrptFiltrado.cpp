/*
 * Builds the filter dialog and runs its print through one of two reports. The constructor creates
 * the controls, then the query, then the second report, whose parts depend on that query. A click
 * or the Enter key leads to BtnPrintClick, which checks the dataset, fills the office's data and
 * opens the preview of QuickRep or frxReport. Descendants put their controls in through
 * AdicionarFiltro, and the window then grows up to the room that the MDI area leaves. Closing
 * hands the form over to the main window.
 */
#include "UrptFiltrado.h"

#include "ProgramFolder.h"
#include "Query.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "Visualizar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

// The filter box. Qt's own hint for a scroll area stops at 36 x 24 lines of
// text whatever the screen, which boxed in filters that the window has room
// for: they are shown whole wherever they fit in the MDI area, and scroll
// only where they do not.
class TRolagemFiltros : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Takes the size the filters ask for, adds the bars that will show and cuts the result to the
    // room. Filters of 900 x 300 in a room of 800 x 500, with a bar 15 high, give 800 x 315.
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize s = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        const QSize sala = Sala();
        // An invalid size must not reach boundedTo, which would shrink the hint to it.
        if (!sala.isValid())
            return s;
        // A bar that must show takes its room beside the filters.
        if (s.width() > sala.width())
            s.rheight() += horizontalScrollBar()->sizeHint().height();
        // Tested after the height may have grown, since a horizontal bar can be what makes the
        // vertical one necessary.
        if (s.height() > sala.height())
            s.rwidth() += verticalScrollBar()->sizeHint().width();
        return s.boundedTo(sala);
    }

private:
    // The room of the MDI area less the window's frame and the rest of the form
    // (the buttons below); invalid outside an MDI area.
    QSize Sala() const
    {
        QMdiSubWindow *janela = nullptr;
        // Climbs to the nearest MDI subwindow, however deep the form nests the filter box.
        for (QWidget *w = parentWidget(); w && !janela; w = w->parentWidget())
            janela = qobject_cast<QMdiSubWindow *>(w);
        QMdiArea *area = janela ? janela->mdiArea() : nullptr;
        if (!area)
            return {};
        const int borda = janela->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, janela);
        const int titulo = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
        // The frame counts on both sides in width, but in height the title bar stands in for the
        // top one. A viewport of 1000 x 700 with a border of 4 and a title of 25 leaves 992 x 671.
        QSize sala = area->viewport()->size() - QSize(2 * borda, titulo + borda);
        // Everything else the form stacks around the filters, up to the window.
        for (const QWidget *w = this; w->parentWidget() != janela; w = w->parentWidget()) {
            // The loop cannot run past the top, because janela was found among these same parents.
            const QLayout *l = w->parentWidget()->layout();
            if (!l)
                continue;
            const QMargins m = l->contentsMargins();
            sala -= QSize(m.left() + m.right(), m.top() + m.bottom());
            // Siblings take height only where the layout stacks them; in other layouts just the
            // margins count.
            if (!qobject_cast<const QVBoxLayout *>(l))
                continue;
            for (int i = 0; i < l->count(); ++i) {
                const QWidget *outro = l->itemAt(i)->widget();
                // Skips w, the branch that holds the filters, and hidden widgets, which take no
                // room.
                if (outro && outro != w && !outro->isHidden())
                    sala.rheight() -= outro->sizeHint().height() + l->spacing();
            }
        }
        return sala;
    }
};

} // namespace

TrptFiltrado::TrptFiltrado(QWidget *parent) : QWidget(parent), TQuickRepEmpresa(QStringLiteral("QRLTitulo"))
{
    setObjectName(QStringLiteral("rptFiltrado"));
    setWindowTitle(QStringLiteral("rptFiltrado"));
    // Closing must not delete the form by itself; closeEvent passes it to MDI->ApagaForm.
    setAttribute(Qt::WA_DeleteOnClose, false);

    PanelForm = new QFrame(this);
    PanelForm->setObjectName(QStringLiteral("PanelForm"));
    auto *painel = new QVBoxLayout(PanelForm);
    lcRelatorio = new QWidget(PanelForm);
    lcRelatorio->setObjectName(QStringLiteral("lcRelatorio"));
    lgFiltros = new QHBoxLayout(lcRelatorio);
    lgFiltros->setObjectName(QStringLiteral("lgFiltros"));
    // The filters scroll where the window is too small for them (a 1366 x 768
    // screen); the buttons below stay in sight.
    auto *rolagem = new TRolagemFiltros(PanelForm);
    rolagem->setObjectName(QStringLiteral("RolagemFiltros"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    // lcRelatorio has its layout by now, which QScrollArea needs in order to follow filters added
    // later.
    rolagem->setWidget(lcRelatorio);
    // An explicit hide holds when the parent is shown, so a report without filters shows just its
    // buttons until AdicionarFiltro is called.
    rolagem->hide();
    painel->addWidget(rolagem);

    PanelBottom = new QFrame(PanelForm);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(45);
    auto *botoes = new QHBoxLayout(PanelBottom);
    botoes->addStretch();
    BtnPrint = new QPushButton(QStringLiteral("Imprimir"), PanelBottom);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnPrint->setToolTip(QStringLiteral("Imprimir"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), PanelBottom);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setToolTip(QStringLiteral("Cancelar e Sair"));
    for (QPushButton *b : {BtnPrint, BtnCancel}) {
        b->setFixedSize(90, 29);
        botoes->addWidget(b);
    }
    painel->addWidget(PanelBottom);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(PanelForm);
    // the dialog takes the size of what it holds and cannot be resized
    form->setSizeConstraint(QLayout::SetFixedSize);

    // Must come before the next lines: frxDataSet, MontarFastReport and FormCreate all use
    // zqMestre.
    CriarMestre(this);
    frxDataSet = zqMestre;
    MontarFastReport();
    // The call is virtual and resolved at the click, so a descendant's BtnPrintClick is the one
    // that runs.
    LigarImpressao(BtnPrint, this, [this] { BtnPrintClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &TrptFiltrado::BtnCancelClick);
    FormCreate();
}

TrptFiltrado::~TrptFiltrado() = default;

// Keeps the SQL as it stands at the call. The constructor calls this before a descendant's
// constructor body runs, so SQL set there has to be stored in SQLBase again.
void TrptFiltrado::FormCreate()
{
    SQLBase = zqMestre->SQLText();
}

void TrptFiltrado::MontarFastReport()
{
    using namespace rpt;
    frxReport.SetDataSet(zqMestre);
    const double largura = frxReport.Page.PrintableWidth();
    Band *titulo = frxReport.AddBand(BandType::Title, 30);
    auto *logo = titulo->Add<Image>(0, 0, 47.6, 26.5);
    logo->Name = QStringLiteral("Picture1");
    // The names in brackets must match the variables set in frxReportBeforePrint.
    const QStringList linhas = {QStringLiteral("[nomeFantasia]"), QStringLiteral("[logradouro]; [numero]"),
                                QStringLiteral("[bairro]"), QStringLiteral("[cidade] -- [uf]"),
                                QStringLiteral("[email]    [tel]")};
    for (int i = 0; i < linhas.size(); ++i) {
        // Five lines of 5.5 start at 0, 5.5, 11, 16.5 and 22 and end at 27.5, inside the band's
        // 30.
        Label *l = titulo->AddLabel(50, i * 5.5, largura - 50, 5.5, linhas[i]);
        l->Alignment = Qt::AlignCenter;
    }
    Band *cabecalho = frxReport.AddBand(BandType::PageHeader, 12);
    frxTitulo = cabecalho->AddLabel(0, 0, largura * 0.6, 8, QStringLiteral("Nome do relatorio"));
    frxTitulo->Font.setBold(true);
    cabecalho->AddLabel(largura * 0.6, 0, largura * 0.4, 4, QStringLiteral("Página [Page#] de [TotalPages#]"))
        ->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    cabecalho->AddLabel(largura * 0.6, 4, largura * 0.4, 4, QStringLiteral("[Date] [Time]"))->Alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    MasterData1 = frxReport.AddBand(BandType::Detail, 5);
    MasterData1->Name = QStringLiteral("MasterData1");
    // Runs for each detail band and reads frxDataSet at that moment; null paints white. A
    // descendant that prints another dataset must change both this pointer and the report's own,
    // or the stripes follow the wrong records.
    MasterData1->BeforePrint = [this](Band &b, bool &) {
        b.Color = frxDataSet && frxDataSet->RecNo() % 2 == 1 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
    };
}

void TrptFiltrado::AdicionarFiltro(QWidget *controle)
{
    lgFiltros->addWidget(controle);
    // Found by the object name given in the constructor, so the two must stay the same.
    if (auto *rolagem = findChild<QScrollArea *>(QStringLiteral("RolagemFiltros")))
        rolagem->show();
}

void TrptFiltrado::frxReportBeforePrint()
{
    const QString logo = os::ProgramFolder() + QStringLiteral("Imagens/logo.bmp");
    // The cast is unchecked: the element named "Picture1" has to remain an Image, as
    // MontarFastReport creates it.
    if (auto *p = static_cast<rpt::Image *>(frxReport.FindElement(QStringLiteral("Picture1"))))
        p->Picture = QFileInfo::exists(logo) ? QImage(logo) : QImage();
    // values go in as plain text: no expression reads them, so quotes need no doubling
    if (frxReport.Variable(QStringLiteral("nomeFantasia")).size() < 5)
        frxReport.SetVariable(QStringLiteral("nomeFantasia"), Empresa.RazaoSocial);
    frxReport.SetVariable(QStringLiteral("logradouro"), Empresa.Logradouro);
    // An empty field here keeps the value the variable had, whereas the street, district, city and
    // state are overwritten even when empty.
    for (const auto &[nome, valor] :
         {std::pair{QStringLiteral("numero"), Empresa.Numero}, std::pair{QStringLiteral("email"), Empresa.Email},
          std::pair{QStringLiteral("tel"), Empresa.Tel}})
        frxReport.SetVariable(nome, valor.isEmpty() ? frxReport.Variable(nome) : valor);
    frxReport.SetVariable(QStringLiteral("bairro"), Empresa.Bairro);
    frxReport.SetVariable(QStringLiteral("cidade"), Empresa.Cidade);
    frxReport.SetVariable(QStringLiteral("uf"), Empresa.UF);
}

void TrptFiltrado::BtnPrintClick()
{
    // While the buttons are disabled their click() does nothing, so neither the mouse nor the
    // Enter key can start a second print.
    BtnPrint->setEnabled(false);
    BtnCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out, including an exception from Imprimindo, and matches the one
    // setOverrideCursor. The buttons and cursor are thus back before the error box opens.
    const auto restaurar = qScopeGuard([this] {
        BtnPrint->setEnabled(true);
        BtnCancel->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    Imprimindo(windowTitle(), [this] {
        // A dataset on QuickRep selects that report. CriarMestre sets one, so a descendant that
        // prints through frxReport has to take it away.
        const bool quick = QuickRep.DataSet() != nullptr;
        if (!TemDados(quick ? QuickRep.DataSet() : frxDataSet, windowTitle()))
            return;
        if (quick) {
            QuickRepBeforePrint();
            Visualizar(this);
        } else {
            // The variables have to be set before Prepare, which builds the pages from them.
            frxReportBeforePrint();
            frxReport.Prepare();
            rpt::Visualizar(frxReport, this);
        }
    });
}

void TrptFiltrado::BtnCancelClick()
{
    close();
}

// A plain QWidget has no default or cancel button of its own, so Enter and Escape are mapped here.
// Other keys go on to the base class.
void TrptFiltrado::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && BtnPrint)
        BtnPrint->click();
    else if (e->key() == Qt::Key_Escape && BtnCancel)
        BtnCancel->click();
    else
        QWidget::keyPressEvent(e);
}

void TrptFiltrado::closeEvent(QCloseEvent *e)
{
    e->accept();
    // Kept as the last step, so nothing here touches the form after the main window has taken it.
    if (MDI)
        MDI->ApagaForm(this);
}
