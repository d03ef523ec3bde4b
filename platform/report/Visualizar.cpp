#include "Visualizar.h"

#include "Exportar.h"
#include "Pintor.h"
#include "Prompt.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <stdexcept>

namespace rpt
{
namespace
{

std::function<void(Report &)> &Substituto()
{
    static std::function<void(Report &)> f;
    return f;
}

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
    try {
        const QString avisos = Exportar(report, FormatoDoArquivo(a.Value), a.Value);
        if (!avisos.isEmpty()) {
            ui::PromptRequest aviso;
            aviso.Text = avisos;
            aviso.Caption = report.Title;
            aviso.Flags = ui::MbIconWarning;
            ui::Prompts().Ask(aviso);
        }
    } catch (const std::exception &e) {
        ui::PromptRequest erro;
        erro.Text = QString::fromUtf8(e.what());
        erro.Caption = report.Title;
        erro.Flags = ui::MbIconError;
        ui::Prompts().Ask(erro);
    }
}

} // namespace

void SetVisualizador(std::function<void(Report &)> visualizador)
{
    Substituto() = std::move(visualizador);
}

void Visualizar(Report &report, QWidget *parent)
{
    if (Substituto()) {
        Substituto()(report);
        return;
    }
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
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}

void Imprimir(Report &report, const QString &impressora)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!impressora.isEmpty())
        printer.setPrinterName(impressora);
    if (!printer.isValid())
        throw std::runtime_error(QStringLiteral("A impressora %1 não está disponível.")
                                     .arg(impressora.isEmpty() ? QStringLiteral("padrão") : impressora)
                                     .toStdString());
    Configurar(printer, report.Page);
    printer.setDocName(report.Title);
    Pintor pintor(&printer);
    report.Render(pintor);
}

} // namespace rpt
