#include "Etiqueta.h"

#include "EtiquetaLinguagens.h"
#include "PaginaCodigo.h"

#include <cmath>

namespace dev
{

int PontosPorPolegada(DpiEtiqueta dpi)
{
    switch (dpi) {
    case DpiEtiqueta::Dpi203:
        return 203;
    case DpiEtiqueta::Dpi300:
        return 300;
    case DpiEtiqueta::Dpi600:
        return 600;
    }
    return 203;
}

int MmParaPontos(double mm, DpiEtiqueta dpi)
{
    return int(std::lround(mm * PontosPorPolegada(dpi) / 25.4));
}

double AlturaFonteMm(int fonte)
{
    // Fonts 1 to 5 of the dots languages are 12, 16, 20, 24 and 48 dots high at 203 dpi.
    static const double alturas[] = {1.5, 2.0, 2.5, 3.0, 6.0};
    return alturas[qBound(1, fonte, 5) - 1];
}

std::unique_ptr<LinguagemEtiqueta> CriarLinguagemEtiqueta(ModeloEtiqueta modelo, DpiEtiqueta dpi)
{
    switch (modelo) {
    case ModeloEtiqueta::Nenhum:
        return nullptr;
    case ModeloEtiqueta::Ppla:
        return CriarPpla(dpi);
    case ModeloEtiqueta::Pplb:
        return CriarEpl(dpi, true);
    case ModeloEtiqueta::ZplII:
        return CriarZpl(dpi);
    case ModeloEtiqueta::Epl2:
        return CriarEpl(dpi, false);
    }
    return nullptr;
}

namespace
{

// Control characters would end or start a command in every language.
QString SemControles(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return t;
}

} // namespace

QByteArray DadoPpla(const QString &texto)
{
    // A record's data runs to its carriage return; STX starts a command.
    return Codificar(SemControles(texto), PaginaCodigo::Cp850);
}

QByteArray DadoEpl(const QString &texto)
{
    // Inside the quotes the manual's escapes: \" for a quote, \\ for a backslash.
    QByteArray dado;
    for (const char c : Codificar(SemControles(texto), PaginaCodigo::Cp850)) {
        if (c == '"' || c == '\\')
            dado += '\\';
        dado += c;
    }
    return dado;
}

QByteArray DadoZpl(const QString &texto)
{
    // Fields go out after ^FH, so any byte can be written as _ and two hex
    // digits: the command prefixes ^ and ~, the escape itself and every byte
    // of UTF-8 above ASCII (the label is sent under ^CI28).
    QByteArray dado;
    for (const char c : SemControles(texto).toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '^' || c == '~' || c == '_' || u >= 0x80)
            dado += '_' + QByteArray(1, c).toHex().toUpper();
        else
            dado += c;
    }
    return dado;
}

QByteArray DadoZplCode128(const QString &texto)
{
    // In a Code 128 field ">" starts a subset switch; "><" is the character itself.
    return DadoZpl(texto).replace('>', "><");
}

} // namespace dev
