#include "Exportar.h"

#include "EscritorLinhas.h"
#include "Pintor.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <stdexcept>

namespace rpt
{

Formato FormatoDoArquivo(const QString &arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return Formato::Xlsx;
    if (ext == QLatin1String("csv"))
        return Formato::Csv;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return Formato::Html;
    if (ext == QLatin1String("txt"))
        return Formato::Texto;
    if (ext == QLatin1String("odt"))
        return Formato::Odt;
    return Formato::Pdf;
}

QString FiltroExportacao()
{
    return QStringLiteral(
        "Arquivo PDF|*.pdf|Planilha Excel|*.xlsx|Texto separado por vírgulas|*.csv|Página HTML|*.html|"
        "Texto simples|*.txt|Documento ODT|*.odt");
}

QString Exportar(Report &report, Formato formato, const QString &arquivo)
{
    if (formato == Formato::Pdf) {
        QPdfWriter pdf(arquivo);
        Configurar(pdf, report.Page);
        pdf.setTitle(report.Title);
        pdf.setCreator(QStringLiteral("Escritório"));
        Pintor pintor(&pdf);
        report.Render(pintor);
        if (!QFileInfo(arquivo).isFile())
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1.").arg(arquivo).toStdString());
        return QString();
    }
    std::unique_ptr<Escritor> escritor = CriarEscritor(formato, arquivo, report.Title);
    ColetorLinhas coletor(*escritor);
    report.Render(coletor);
    return escritor->Avisos.join(u'\r');
}

} // namespace rpt
