// PPLA (Argox's DPL): system commands after STX, then label formatting mode
// with one record a line ended by CR. Metric mode: rows and columns in tenths
// of a millimetre, rows counted from the label's bottom edge.
#include "EtiquetaLinguagens.h"

#include <cmath>

namespace dev
{

namespace
{

const char STX = '\x02';
const char CR = '\r';

QByteArray Digitos(double mm, int largura)
{
    const int maximo = largura == 4 ? 9999 : 999;
    return QByteArray::number(qBound(0, int(std::lround(mm * 10)), maximo)).rightJustified(largura, '0');
}

// Multipliers and bar widths: 1 to 9, then A (10) onwards.
char Fator(int n)
{
    n = qBound(1, n, 24);
    return n < 10 ? char('0' + n) : char('A' + n - 10);
}

class Ppla : public LinguagemEtiqueta
{
public:
    explicit Ppla(DpiEtiqueta dpi) : LinguagemEtiqueta(dpi) {}
    bool OrigemInferior() const override { return true; }

    QByteArray IniciarEtiqueta(const AjustesEtiqueta &a) override
    {
        QByteArray b;
        if (a.LimparMemoria)
            b += QByteArray(1, STX) + 'Q';
        b += QByteArray(1, STX) + 'm';
        if (a.Avanco >= 0)
            b += QByteArray(1, STX) + 'f' + QByteArray::number(qBound(0, a.Avanco, 999)).rightJustified(3, '0');
        b += QByteArray(1, STX) + 'L' + CR;
        b += QByteArray("D11") + CR;
        b += 'H' + QByteArray::number(qBound(0, a.Temperatura, 20)).rightJustified(2, '0') + CR;
        return b;
    }

    QByteArray Texto(double x, double y, int fonte, int multH, int multV, const QString &texto) override
    {
        return '1' + QByteArray(1, char('0' + qBound(0, fonte, 8))) + Fator(multH) + Fator(multV) + "000" +
               Digitos(y, 4) + Digitos(x, 4) + DadoPpla(texto) + CR;
    }

    QByteArray Code128(double x, double y, double altura, int larga, int fina, bool mostrar,
                       const QString &codigo) override
    {
        // E is Code 128 with the digits under the bars; e without them.
        return QByteArray("1") + (mostrar ? 'E' : 'e') + Fator(larga) + Fator(fina) + Digitos(altura, 3) +
               Digitos(y, 4) + Digitos(x, 4) + DadoPpla(codigo) + CR;
    }

    QByteArray FinalizarEtiqueta(int copias) override
    {
        return 'Q' + QByteArray::number(qBound(1, copias, 9999)).rightJustified(4, '0') + CR + 'E' + CR;
    }
};

} // namespace

std::unique_ptr<LinguagemEtiqueta> CriarPpla(DpiEtiqueta dpi)
{
    return std::make_unique<Ppla>(dpi);
}

} // namespace dev
