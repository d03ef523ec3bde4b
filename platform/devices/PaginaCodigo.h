// The 8-bit code pages that receipt printers and the vendor's library take.
#pragma once

#include <QByteArray>
#include <QString>

namespace dev
{

enum class PaginaCodigo { Cp850, Cp1252 };

// Characters the page lacks become '?'.
QByteArray Codificar(const QString &texto, PaginaCodigo pagina);

} // namespace dev
