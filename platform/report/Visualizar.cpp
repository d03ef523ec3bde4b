/*
 * Shows a report in a modal print preview, with an export button added to it, or sends it straight
 * to a printer. Both ways set a QPrinter up from the report's page and let Render draw into a
 * Pintor over that printer. The preview draws the report again at each paint request, so the
 * report must outlive the dialog. A function kept by SetVisualizador takes the preview's place but
 * leaves Imprimir alone.
 */
#include "Visualizar.h"

#include "Exportar.h"
#include "Pintor.h"
#include "Prompt.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <stdexcept>

namespace rpt
{
namespace
{

// Built on the first call, so it can be set at any moment of the program's start.
std::function<void(Report &)> &Substituto()
{
    static std::function<void(Report &)> f;
    return f;
}

ui::PromptButton Avisar(const Report &report, const QString &texto, ui::PromptFlags flags)
{
    ui::PromptRequest r;
    r.Text = texto;
    r.Caption = report.Title;
    r.Flags = flags;
    return ui::Prompts().Ask(r).Button;
}

// Asks for the file, settles the destination, then exports. A cancelled dialog or an empty name
// ends it with nothing written.
void ExportarDoPreview(Report &report)
{
    ui::PromptRequest req;
    req.Kind = ui::PromptKind::SaveFile;
    req.Caption = QStringLiteral("Exportar relatório");
    req.Filter = FiltroExportacao();
    req.Value = report.Title.isEmpty() ? QStringLiteral("relatorio.pdf") : report.Title + QStringLiteral(".pdf");
    const ui::PromptAnswer a = ui::Prompts().Ask(req);
    if (a.Button != ui::IdOk || a.Value.isEmpty())
        return;
    // The name and the chosen filter together decide both format and file. When the file comes
    // back just as typed, the second question below is skipped.
    const Destino destino = DestinoEscolhido(a.Value, a.Filter);
    // the dialog asked about the name as typed, not about it with the extension added
    if (destino.Arquivo != a.Value && QFileInfo::exists(destino.Arquivo) &&
        Avisar(report, QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(destino.Arquivo),
               ui::MbYesNo | ui::MbIconQuestion | ui::MbDefButton2) != ui::IdYes)
        return;
    // This runs inside a Qt slot, and exceptions must not cross Qt's event loop: a failed export
    // becomes a message and the preview stays open.
    try {
        const QString avisos = Exportar(report, destino.Tipo, destino.Arquivo);
        if (!avisos.isEmpty())
            Avisar(report, avisos, ui::MbIconWarning);
    } catch (const std::exception &e) {
        Avisar(report, QString::fromUtf8(e.what()), ui::MbIconError);
    }
}

// Where a preview opens: over the program's main window, as large as it, and
// never smaller than most of the screen, so that a page can be read at once.
// A print dialog asking for it is small: the window under it counts.
QRect AreaDoPreview(QWidget *parent)
{
    QWidget *principal = parent ? parent->window() : nullptr;
    while (principal && principal->parentWidget())
        principal = principal->parentWidget()->window();
    // With no parent to climb from, the visible non-modal window of largest area counts as the
    // main one: 1280x720 wins over 800x600.
    if (!principal)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isModal() &&
                (!principal || w->width() * w->height() > principal->width() * principal->height()))
                principal = w;
    const QScreen *tela = principal && principal->screen() ? principal->screen() : QApplication::primaryScreen();
    const QRect livre = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect area = principal ? principal->geometry() : QRect();
    // Width and height grow separately. On a free area of 1920x1040 the least size is 1440x780, so
    // a 1000x900 window gives 1440x900. The top left corner stays where it was; with no window the
    // empty rectangle takes the least size and is centred.
    area.setSize(area.size().expandedTo(livre.size() * 3 / 4));
    if (!principal)
        area.moveCenter(livre.center());
    return area;
}

// The page fills the preview's width; its toolbar shows the same choice.
void AjustarLargura(QPrintPreviewDialog &dlg)
{
    // The action's name is internal to Qt's dialog, so it may not be found; the zoom mode below is
    // set either way.
    if (auto *largura = dlg.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        largura->trigger();
    if (auto *pagina = dlg.findChild<QPrintPreviewWidget *>())
        pagina->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

} // namespace

void SetVisualizador(std::function<void(Report &)> visualizador)
{
    Substituto() = std::move(visualizador);
}

void Visualizar(Report &report, QWidget *parent)
{
    // The substitute gets the report before it is prepared here.
    if (Substituto()) {
        Substituto()(report);
        return;
    }
    // Counting now, before the dialog opens, lets every redraw start with the page count known.
    if (!report.Prepared())
        report.Prepare();
    QPrinter printer(QPrinter::HighResolution);
    Configurar(printer, report.Page);
    printer.setDocName(report.Title);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(report.Title.isEmpty() ? QStringLiteral("Visualizar") : report.Title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&report](QPrinter *p) {
        Pintor pintor(p);
        report.Render(pintor);
    });
    if (auto *barra = dlg.findChild<QToolBar *>()) {
        barra->addSeparator();
        QObject::connect(barra->addAction(QStringLiteral("Exportar...")), &QAction::triggered, &dlg,
                         [&report] { ExportarDoPreview(report); });
    }
    dlg.setGeometry(AreaDoPreview(parent));
    AjustarLargura(dlg);
    dlg.exec();
}

void Imprimir(Report &report, const QString &impressora)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!impressora.isEmpty())
        printer.setPrinterName(impressora);
    // Checked after the name is set, so that it speaks of the chosen printer, and before anything
    // is drawn.
    if (!printer.isValid())
        throw std::runtime_error(QStringLiteral("A impressora %1 não está disponível.")
                                     .arg(impressora.isEmpty() ? QStringLiteral("padrão") : impressora)
                                     .toStdString());
    Configurar(printer, report.Page);
    printer.setDocName(report.Title);
    // Declared after the printer it points to, so it is destroyed first.
    Pintor pintor(&printer);
    report.Render(pintor);
}

} // namespace rpt
