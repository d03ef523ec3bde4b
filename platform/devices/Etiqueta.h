// Thermal label printers: one writer per printer language (PPLA, PPLB, ZPL II,
// EPL2) behind one small interface, and our own drawing of a label for the
// preview. Positions and heights are millimetres; each writer turns them into
// its language's units for the printer's resolution. Text handed in is data:
// whatever a language would read as a command is written so that it prints.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

namespace dev
{

// The order is the one the settings store (item index of the model list).
enum class ModeloEtiqueta { Nenhum, Ppla, Pplb, ZplII, Epl2 };
// The order is the one the settings store (item index of the resolution list).
enum class DpiEtiqueta { Dpi203, Dpi300, Dpi600 };

int PontosPorPolegada(DpiEtiqueta dpi);
int MmParaPontos(double mm, DpiEtiqueta dpi);

// Settings sent at the start of every label.
struct AjustesEtiqueta {
    int Temperatura = 10;       // print head heat, 0 to 30 (each language clamps to its own range)
    bool LimparMemoria = false; // clear the printer's stored images and formats first
    // Feed after the label where the language has a setting for it (PPLA's
    // stop position, in its own unit); the others stop at the next gap by
    // themselves. Negative: leave the printer's setting alone.
    int Avanco = -1;
};

// One object of a label, as the preview draws it.
struct ObjetoEtiqueta {
    enum Tipo { Texto, Code128 } tipo = Texto;
    double XMm = 0, YMm = 0;
    int Fonte = 2, MultH = 1, MultV = 1; // text
    double AlturaMm = 0;                 // bar code
    int BarraLarga = 2, BarraFina = 2;   // bar widths in dots
    bool MostrarCodigo = true;
    QString Conteudo;
};

// Height of font 1 to 5 (the built-in fonts of the dots languages at 203 dpi),
// in millimetres, before its multiplier.
double AlturaFonteMm(int fonte);

class LinguagemEtiqueta
{
public:
    virtual ~LinguagemEtiqueta() = default;
    // PPLA counts rows from the label's bottom edge (an object's y is then its
    // lower edge); the others count from the top edge (y is the object's top).
    virtual bool OrigemInferior() const { return false; }

    virtual QByteArray IniciarEtiqueta(const AjustesEtiqueta &ajustes) = 0;
    // Font 1 to 5, multipliers 1 to 9.
    virtual QByteArray Texto(double xMm, double yMm, int fonte, int multH, int multV, const QString &texto) = 0;
    virtual QByteArray Code128(double xMm, double yMm, double alturaMm, int barraLarga, int barraFina,
                               bool mostrarCodigo, const QString &codigo) = 0;
    // Ends the label and prints it `copias` times.
    virtual QByteArray FinalizarEtiqueta(int copias) = 0;

protected:
    explicit LinguagemEtiqueta(DpiEtiqueta dpi) : m_dpi(dpi) {}
    DpiEtiqueta m_dpi;
};

// Null for ModeloEtiqueta::Nenhum.
std::unique_ptr<LinguagemEtiqueta> CriarLinguagemEtiqueta(ModeloEtiqueta modelo, DpiEtiqueta dpi);

// What each language makes of a text in its data field (exposed for tests and
// for whoever needs to know what reaches the printer).
QByteArray DadoPpla(const QString &texto);
QByteArray DadoEpl(const QString &texto); // PPLB and EPL2: inside double quotes
QByteArray DadoZpl(const QString &texto); // after ^FH^FD
QByteArray DadoZplCode128(const QString &texto);

// Our drawing of one label, white with black marks, at the printer's
// resolution: texts in a plain font of the size the printer would use, bar
// codes drawn by the same symbol routine the reports use.
QImage DesenharEtiqueta(const QList<ObjetoEtiqueta> &objetos, double larguraMm, double alturaMm, DpiEtiqueta dpi,
                        bool origemInferior);

} // namespace dev
