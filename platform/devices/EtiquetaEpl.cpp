// EPL2 and Argox's PPLB: one command a line, positions and sizes in dots,
// texts and bar-code data inside double quotes.
#include "EtiquetaLinguagens.h"

namespace dev
{

namespace
{

class Epl : public LinguagemEtiqueta
{
public:
    Epl(DpiEtiqueta dpi, bool pplb) : LinguagemEtiqueta(dpi), m_pplb(pplb) {}

    QByteArray IniciarEtiqueta(const AjustesEtiqueta &a) override
    {
        // EPL2 begins with a line feed, which ends whatever half command the
        // printer may still hold.
        QByteArray b = m_pplb ? QByteArray() : QByteArray("\n");
        if (a.LimparMemoria)
            b += "FK\"*\"\nGK\"*\"\n"; // stored forms and graphics
        b += "N\n";
        b += 'D' + QByteArray::number(qBound(0, a.Temperatura, 15)) + '\n';
        if (!m_pplb)
            b += "ZT\n";
        return b;
    }

    QByteArray Texto(double x, double y, int fonte, int multH, int multV, const QString &texto) override
    {
        return QStringLiteral("A%1,%2,0,%3,%4,%5,N,\"")
                   .arg(Pontos(x))
                   .arg(Pontos(y))
                   .arg(qBound(1, fonte, 5))
                   .arg(qBound(1, multH, 9))
                   .arg(qBound(1, multV, 9))
                   .toLatin1() +
               DadoEpl(texto) + "\"\n";
    }

    QByteArray Code128(double x, double y, double altura, int larga, int fina, bool mostrar,
                       const QString &codigo) override
    {
        // Symbology 1 is Code 128 with automatic subsets.
        return QStringLiteral("B%1,%2,0,1,%3,%4,%5,%6,\"")
                   .arg(Pontos(x))
                   .arg(Pontos(y))
                   .arg(qBound(1, fina, 10))
                   .arg(qBound(1, larga, 10))
                   .arg(Pontos(altura))
                   .arg(mostrar ? QLatin1String("B") : QLatin1String("N"))
                   .toLatin1() +
               DadoEpl(codigo) + "\"\n";
    }

    QByteArray FinalizarEtiqueta(int copias) override
    {
        return 'P' + QByteArray::number(qBound(1, copias, 9999)) + '\n';
    }

private:
    int Pontos(double mm) const { return qMax(0, MmParaPontos(mm, m_dpi)); }
    bool m_pplb;
};

} // namespace

std::unique_ptr<LinguagemEtiqueta> CriarEpl(DpiEtiqueta dpi, bool pplb)
{
    return std::make_unique<Epl>(dpi, pplb);
}

} // namespace dev
