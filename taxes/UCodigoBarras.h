// The printed bar codes: a three-digit kind and the record's id filled with
// zeros to the kind's width (never cut), read back by the stations.
#pragma once

#include <QString>
#include <QStringList>

namespace codigo
{
inline const QString Documento = QStringLiteral("001");
inline const QString ImpostoGerado = QStringLiteral("002");
inline const QString Protocolo = QStringLiteral("003");
inline const QString Despachante = QStringLiteral("004");
inline const QString Requerimento = QStringLiteral("005");
inline const QString ProtocoloParcelamento = QStringLiteral("007");
inline const QString Parcela = QStringLiteral("008");
} // namespace codigo

// The width of the id of a kind; 0 when the kind has none.
int LarguraCodigo(const QString &Tipo);
// The printed text: kind + the id filled with "0" to the kind's width.
QString CodigoBarras(const QString &Tipo, qint64 Id);

struct TCodigoLido {
    bool Vazio = true; // nothing was scanned
    QString Tipo;      // the accepted kind; empty when the kind is not one of them
    qint64 Id = 0;     // 0 when the rest is not a number (finds no record)
};
// Reads a scanned or typed text: trimmed, its first three characters among
// the accepted kinds, the rest digits only (leading zeros do not matter).
TCodigoLido LerCodigoBarras(const QString &Texto, const QStringList &TiposAceitos);
