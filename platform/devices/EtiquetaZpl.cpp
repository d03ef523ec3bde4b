// ZPL II: a label between ^XA and ^XZ, positions and sizes in dots, texts in
// the scalable font at the size the dots languages' fonts have.
#include "EtiquetaLinguagens.h"

namespace dev
{

namespace
{

class Zpl : public LinguagemEtiqueta
{
public:
    explicit Zpl(DpiEtiqueta dpi) : LinguagemEtiqueta(dpi) {}

    QByteArray IniciarEtiqueta(const AjustesEtiqueta &a) override
    {
        QByteArray b;
        if (a.LimparMemoria)
            b += "^XA^IDR:*.*^FS^XZ\n"; // what earlier jobs stored in the printer's memory
        b += "^XA^CI28^LH0,0\n";
        b += "~SD" + QByteArray::number(qBound(0, a.Temperatura, 30)).rightJustified(2, '0') + '\n';
        return b;
    }

    QByteArray Texto(double x, double y, int fonte, int multH, int multV, const QString &texto) override
    {
        const double altura = AlturaFonteMm(fonte);
        return QStringLiteral("^FO%1,%2^A0N,%3,%4^FH^FD")
                   .arg(Pontos(x))
                   .arg(Pontos(y))
                   .arg(Pontos(altura * qBound(1, multV, 9)))
                   .arg(Pontos(altura * 0.6 * qBound(1, multH, 9)))
                   .toLatin1() +
               DadoZpl(texto) + "^FS\n";
    }

    QByteArray Code128(double x, double y, double altura, int, int fina, bool mostrar, const QString &codigo) override
    {
        // Code 128 has one module width; the wide bar has no meaning in it.
        return QStringLiteral("^FO%1,%2^BY%3^BCN,%4,%5,N,N^FH^FD")
                   .arg(Pontos(x))
                   .arg(Pontos(y))
                   .arg(qBound(1, fina, 10))
                   .arg(Pontos(altura))
                   .arg(mostrar ? QLatin1String("Y") : QLatin1String("N"))
                   .toLatin1() +
               DadoZplCode128(codigo) + "^FS\n";
    }

    QByteArray FinalizarEtiqueta(int copias) override
    {
        return "^PQ" + QByteArray::number(qBound(1, copias, 99999999)) + "\n^XZ\n";
    }

private:
    int Pontos(double mm) const { return qMax(0, MmParaPontos(mm, m_dpi)); }
};

} // namespace

std::unique_ptr<LinguagemEtiqueta> CriarZpl(DpiEtiqueta dpi)
{
    return std::make_unique<Zpl>(dpi);
}

} // namespace dev
