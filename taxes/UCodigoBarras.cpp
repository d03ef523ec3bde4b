/*
 * Writes and parses bar code texts made of a kind and a record id; both directions share the kind
 * prefix, while the width matters just for writing.
 */
#include "UCodigoBarras.h"

int LarguraCodigo(const QString &Tipo)
{
    if (Tipo == codigo::ImpostoGerado || Tipo == codigo::Parcela)
        return 8;
    if (Tipo == codigo::Documento || Tipo == codigo::Protocolo || Tipo == codigo::ProtocoloParcelamento)
        return 7;
    if (Tipo == codigo::Requerimento)
        return 6;
    return 0;
}

QString CodigoBarras(const QString &Tipo, qint64 Id)
{
    // Kind "002" with id 123 gives "00200000123"; a kind of width 0 gets the id unpadded.
    return Tipo + QString::number(Id).rightJustified(LarguraCodigo(Tipo), QLatin1Char('0'));
}

TCodigoLido LerCodigoBarras(const QString &Texto, const QStringList &TiposAceitos)
{
    TCodigoLido r;
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return r;
    r.Vazio = false;
    const QString tipo = t.left(3);
    if (!TiposAceitos.contains(tipo))
        return r;
    r.Tipo = tipo;
    const QString resto = t.mid(3);
    // Digits only; a number too long for an id finds nothing, as any other text.
    bool ok = !resto.isEmpty() && resto.size() <= 18;
    // Checked by hand because toLongLong would also accept a sign; 18 digits always fit in qint64.
    for (QChar ch : resto)
        ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    r.Id = ok ? resto.toLongLong() : 0;
    return r;
}
