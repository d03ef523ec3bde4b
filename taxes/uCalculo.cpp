#include "uCalculo.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <stdexcept>

namespace
{

constexpr int kDigitoMaximo = 37;

int Casas(int Digit)
{
    const int casas = std::abs(Digit);
    if (casas > kDigitoMaximo)
        throw std::invalid_argument("Número de casas decimais fora do limite.");
    return casas;
}

// The decimal that a double stands for, with its first 15 significant digits
// (2.675, held as 2.67499999..., reads 2.675).
QString Decimal(double a)
{
    return QLocale::c().toString(a, 'e', 14);
}

// Round half to even on the decimal text of |Value|: the digit after the last
// kept place decides, a 5 raises an odd kept digit, or any kept digit when
// anything non-zero follows it.
double ArredondarTexto(double Value, int casas)
{
    const bool negativo = std::signbit(Value);
    const QString e = Decimal(std::fabs(Value));
    const int pos = int(e.indexOf(QLatin1Char('e')));
    const int expoente = e.mid(pos + 1).toInt();
    QString digitos = e.left(pos);
    digitos.remove(QLatin1Char('.'));
    // digitos[i] has weight 10^(expoente - i); keep those down to 10^-casas.
    const int manter = expoente + casas + 1;
    if (manter >= digitos.size())
        return Value;
    if (manter < 0)
        return negativo ? -0.0 : 0.0;
    QString mantidos = digitos.left(manter);
    const QChar decide = digitos.at(manter);
    bool alem = false;
    for (int i = manter + 1; i < digitos.size(); ++i)
        alem = alem || digitos.at(i) != QLatin1Char('0');
    const int ultimo = mantidos.isEmpty() ? 0 : mantidos.back().digitValue();
    const bool sobe = decide > QLatin1Char('5') || (decide == QLatin1Char('5') && (alem || ultimo % 2 == 1));
    if (mantidos.isEmpty())
        mantidos = QStringLiteral("0");
    // Rebuilt as text and read once: no product of binary fractions.
    QString texto = mantidos + QStringLiteral("e") + QString::number(expoente - manter + 1);
    double r = QLocale::c().toDouble(texto);
    if (sobe)
        r += std::pow(10.0, -casas);
    // Adding 10^-casas in binary may leave noise past the kept places.
    r = QLocale::c().toDouble(QLocale::c().toString(r, 'f', std::min(casas, 17)));
    return negativo ? -r : r;
}

[[noreturn]] void Relancar(const char *Metodo, const std::exception &E)
{
    throw std::runtime_error(std::string("TCalculo.") + Metodo + ": \r" + E.what());
}

} // namespace

double TCalculo::Arredondamento(double Value, int Digit)
{
    try {
        if (!std::isfinite(Value))
            throw std::domain_error("Valor inválido.");
        return ArredondarTexto(Value, Casas(Digit));
    } catch (const std::exception &e) {
        Relancar("Arredondamento", e);
    }
}

double TCalculo::Truncamento(double Value, int Digit)
{
    try {
        if (!std::isfinite(Value))
            throw std::domain_error("Valor inválido.");
        const int casas = Casas(Digit);
        const long double escala = std::pow(10.0L, casas);
        long double x = (long double)Value * escala;
        // The scaled value read to nine places first: 1.15 * 100 is 114.999999...
        x = std::round(x * 1e9L) / 1e9L;
        const long double cortado = std::trunc(x) / escala;
        return QLocale::c().toDouble(QLocale::c().toString(double(cortado), 'f', std::min(casas, 17)));
    } catch (const std::exception &e) {
        Relancar("Truncamento", e);
    }
}

Currency TCalculo::CalcularQtde(Currency Total, Currency Valor, TTipoCalculo TipoCalculo, int DigitQtde, int DigitTotal)
{
    if (Valor.Raw() == 0)
        throw std::domain_error("TCalculo.CalcularQtde: \rO valor unitário não pode ser zero.");
    const auto confere = [&](double qtde) {
        const double produto = Valor.ToDouble() * qtde;
        switch (TipoCalculo) {
        case tcArredondamento:
            return Arredondamento(produto, DigitTotal);
        case tcTruncamento:
            return Truncamento(produto, DigitTotal);
        }
        return 0.0;
    };
    double qtde = Arredondamento(Total.ToDouble() / Valor.ToDouble(), DigitQtde);
    const double total = Total.ToDouble();
    double obtido = confere(qtde);
    if (Currency::FromDouble(obtido) == Total)
        return Currency::FromDouble(qtde);
    const double passo = (obtido > total ? -1.0 : 1.0) * std::pow(10.0, -std::abs(DigitQtde));
    for (int i = 0; i < 3; ++i) {
        qtde = Arredondamento(qtde + passo, DigitQtde);
        if (Currency::FromDouble(confere(qtde)) == Total)
            break;
    }
    return Currency::FromDouble(qtde);
}
