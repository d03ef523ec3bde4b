#include "FiltroEntrada.h"

#include "Currency.h"

#include <QList>
#include <QStringView>
#include <algorithm>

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

namespace
{

// The digits before a point may be thousands being typed: a first group of
// one to three digits not beginning with 0, then groups of three.
bool PodeAgruparMilhares(QStringView cabeca)
{
    if (cabeca.startsWith(QLatin1Char('-')))
        cabeca = cabeca.mid(1);
    const QList<QStringView> grupos = cabeca.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QStringView g = grupos[i];
        if (i == 0 ? (g.isEmpty() || g.size() > 3 || g[0] == QLatin1Char('0')) : g.size() != 3)
            return false;
        for (QChar c : g)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

} // namespace

int DecimaisDoPonto(const QString &texto)
{
    const qsizetype ponto = texto.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0 || texto.contains(QLatin1Char(',')))
        return 0;
    const int depois = int(texto.size() - ponto - 1);
    if (depois == 3 || (depois < 3 && PodeAgruparMilhares(QStringView(texto).left(ponto))))
        return 0;
    return depois;
}

QString TextoComCaracter(QChar c, const TEstadoDigito &estado)
{
    if (estado.TudoSelecionado)
        return QString(c);
    const qsizetype n = estado.Texto.size();
    const qsizetype inicio = estado.Inicio < 0 ? n : std::min(estado.Inicio, n);
    const qsizetype fim = estado.Fim < inicio ? inicio : std::min(estado.Fim, n);
    return estado.Texto.left(inicio) + c + estado.Texto.mid(fim);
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

bool RegraDigitoInteiro(QChar c, const TEstadoDigito &estado, QChar separadorDecimal)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || RegraDigitoSimples(c, estado, separadorDecimal);
}

bool RegraDigitoCompleta(QChar c, const TEstadoDigito &estado, QChar separadorDecimal, const TLimitesNumericos &limites)
{
    if (CaracterDeControle(c))
        return true;
    // A number of a numeric column is read as Brazilians type it, so the point
    // and the comma reach the text, and the reader decides. A whole number
    // takes them too: dropped, "12.5" would go on as 125; the reader refuses
    // it on leaving instead.
    const bool ponto = limites.Valor && c == QLatin1Char('.');
    if (!ponto && !CaracterNumerico(c, separadorDecimal))
        return false;
    if (c == QLatin1Char(','))
        return (limites.Decimais > 0 || limites.Valor) && !estado.Texto.contains(QLatin1Char(','));
    if (c == QLatin1Char('-')) {
        if (limites.MinValue >= 0 && limites.MaxValue > 0)
            return false; // no negative number can be valid
        return estado.Texto.isEmpty() || estado.TudoSelecionado;
    }
    // Once the decimals are complete, nothing more enters until the text is
    // replaced as a whole.
    if (!estado.TudoSelecionado && limites.Decimais > 0 && ParteDecimal(estado.Texto).size() == limites.Decimais)
        return false;
    // The same behind a point, where it surely marks decimals. A digit that
    // makes three behind it still enters: "1.500" is thousands and "0.500" is
    // refused by the reader, and dropping the key would change the amount.
    if (limites.Valor && !estado.TudoSelecionado && limites.Decimais > 0 &&
        DecimaisDoPonto(estado.Texto) >= limites.Decimais && DecimaisDoPonto(TextoComCaracter(c, estado)) != 0)
        return false;
    return true;
}

std::optional<qint64> LerInteiroDigitado(const QString &texto)
{
    const std::optional<QString> n = LerValorDigitado(texto);
    if (!n)
        return std::nullopt;
    QStringView v(*n);
    if (const qsizetype ponto = v.indexOf(QLatin1Char('.')); ponto >= 0) {
        // "12,0" is twelve; a decimal part that is not zero is no whole number.
        for (QChar c : v.mid(ponto + 1))
            if (c != QLatin1Char('0'))
                return std::nullopt;
        v = v.left(ponto);
    }
    bool ok = false;
    const qint64 inteiro = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(inteiro) : std::nullopt;
}

QString MensagemInteiroDigitado(const QString &rotulo)
{
    const QString pedido = QStringLiteral("Digite um número inteiro, sem casas decimais.");
    return rotulo.isEmpty() ? pedido : QStringLiteral("O valor de \"%1\" não pôde ser lido. ").arg(rotulo) + pedido;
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
