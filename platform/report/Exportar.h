// Reports to files: PDF as printed, and the printed texts row by row (one row
// per printed band) as a spreadsheet, CSV, HTML, plain text or ODT.
#pragma once

#include <QString>

namespace rpt
{

class Report;

enum class Formato { Pdf, Xlsx, Csv, Html, Texto, Odt };

// Writes the report; throws std::runtime_error with a message for the operator.
// Returns what the format could not hold whole (empty when nothing was cut).
QString Exportar(Report &report, Formato formato, const QString &arquivo);
// The format a file name asks for (by its extension; PDF when unknown).
Formato FormatoDoArquivo(const QString &arquivo);

// What the export dialog's answer writes: a typed extension of one of the
// formats decides; otherwise the filter chosen ("*.csv"; PDF when none does),
// and the name gets that format's extension.
struct Destino {
    QString Arquivo;
    Formato Tipo = Formato::Pdf;
};
Destino DestinoEscolhido(const QString &nome, const QString &filtro);
// The save dialog's filter of every format, PDF first.
QString FiltroExportacao();

} // namespace rpt
