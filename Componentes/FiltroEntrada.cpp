#include "FiltroEntrada.h"

bool CaracterDeControle(QChar c)
{
    switch (c.unicode()) {
    case 1:
    case 3:
    case 8:
    case 9:
    case 13:
    case 22:
    case 24:
    case 27:
        return true;
    default:
        return false;
    }
}

bool CaracterNumerico(QChar c, QChar separadorDecimal)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == separadorDecimal;
}

bool CaracterEspecial(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126) || u == 168 ||
           u == 170 || u == 180 || u == 186;
}

QString ParteDecimal(const QString &texto)
{
    const int p = int(texto.indexOf(QLatin1Char(',')));
    return p < 0 ? QString() : texto.mid(p + 1);
}

bool RegraDigitoSimples(QChar c, const TEstadoDigito &estado, QChar separadorDecimal)
{
    if (CaracterDeControle(c))
        return true;
    if (!CaracterNumerico(c, separadorDecimal))
        return false;
    if (c == QLatin1Char(','))
        return !estado.Texto.contains(QLatin1Char(','));
    if (c == QLatin1Char('-'))
        return estado.Texto.isEmpty() || estado.TudoSelecionado;
    return true;
}

bool RegraDigitoCompleta(QChar c, const TEstadoDigito &estado, QChar separadorDecimal, const TLimitesNumericos &limites)
{
    if (CaracterDeControle(c))
        return true;
    if (!CaracterNumerico(c, separadorDecimal))
        return false;
    if (c == QLatin1Char(','))
        return limites.Decimais > 0 && !estado.Texto.contains(QLatin1Char(','));
    if (c == QLatin1Char('-')) {
        if (limites.MinValue >= 0 && limites.MaxValue > 0)
            return false; // no negative number can be valid
        return estado.Texto.isEmpty() || estado.TudoSelecionado;
    }
    // Once the decimals are complete, nothing more enters until the text is
    // replaced as a whole.
    if (!estado.TudoSelecionado && limites.Decimais > 0 && ParteDecimal(estado.Texto).size() == limites.Decimais)
        return false;
    return true;
}

QString SemCaracteresEspeciais(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!CaracterEspecial(c))
            r += c;
    return r;
}

QString SoLetrasEDigitos(const QString &texto)
{
    QString r;
    for (QChar c : texto) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            r += c;
    }
    return r;
}
