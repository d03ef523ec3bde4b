// The kinds of delivery protocol and the letters stored for them in
// protocolos.tipo; also the meaning of TipoSetorLogado.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

enum class TTipoProtocolo : uint8_t { tpSemProtocolo = 0, tpFiscal = 1, tpPessoal = 2, tpAuditoria = 3 };

// Indexed by the kind; searched by letter, the place found gives the kind.
inline const std::array<QString, 4> TiposProtocolo = {QStringLiteral("-"), QStringLiteral("F"), QStringLiteral("P"),
                                                      QStringLiteral("A")};
