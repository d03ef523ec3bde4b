/*
 * Chooses a format from a file name or a dialog filter and writes a report in it. Both ways out
 * call Render and differ in the sink it fills: a Pintor drawing on a PDF, or a ColetorLinhas
 * feeding a row writer. One table of extensions serves name to format and format to name.
 */
#include "Exportar.h"

#include "EscritorLinhas.h"
#include "Pintor.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <optional>
#include <stdexcept>

namespace rpt
{

namespace
{

struct Extensao {
    const char *Nome;
    Formato Tipo;
};
// The first of a format is the one a name gets.
constexpr Extensao kExtensoes[] = {{"pdf", Formato::Pdf},   {"xlsx", Formato::Xlsx}, {"csv", Formato::Csv},
                                   {"html", Formato::Html}, {"htm", Formato::Html},  {"txt", Formato::Texto},
                                   {"odt", Formato::Odt}};

std::optional<Formato> DaExtensao(const QString &ext)
{
    for (const Extensao &e : kExtensoes)
        if (ext.compare(QLatin1String(e.Nome), Qt::CaseInsensitive) == 0)
            return e.Tipo;
    return std::nullopt;
}

QString ExtensaoDe(Formato f)
{
    for (const Extensao &e : kExtensoes)
        if (e.Tipo == f)
            return QLatin1String(e.Nome);
    return QStringLiteral("pdf");
}

} // namespace

Formato FormatoDoArquivo(const QString &arquivo)
{
    return DaExtensao(QFileInfo(arquivo).suffix()).value_or(Formato::Pdf);
}

// Under the filter "*.html;*.htm", "vendas.csv" stays as it is, "vendas" and "vendas." both become
// "vendas.html", and "vendas.v2" becomes "vendas.v2.html", since "v2" is no known extension.
Destino DestinoEscolhido(const QString &nome, const QString &filtro)
{
    if (const std::optional<Formato> f = DaExtensao(QFileInfo(nome).suffix()))
        return {nome, *f};
    // "*.csv" or "*.html;*.htm": the first pattern's extension
    const QString padrao = filtro.section(u';', 0, 0).trimmed();
    const Formato tipo = DaExtensao(padrao.section(u'.', -1)).value_or(Formato::Pdf);
    QString arquivo = nome;
    if (!arquivo.endsWith(u'.'))
        arquivo += u'.';
    return {arquivo + ExtensaoDe(tipo), tipo};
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
    // Declared before the collector, which keeps a reference to it. ColetorLinhas::Finish closes
    // the file, so there is no call to Fim here, and Avisos is read only after Render.
    std::unique_ptr<Escritor> escritor = CriarEscritor(formato, arquivo, report.Title);
    ColetorLinhas coletor(*escritor);
    report.Render(coletor);
    return escritor->Avisos.join(u'\r');
}

} // namespace rpt
