// The vocabulary shared by every receipt-printer driver: the supported models
// and their families, the bar-code kinds, the font of a line, and the abstract
// driver with its buffer of lines. Drivers come from TMiniImpressoraFactory.
#pragma once

#include "PosPrinter.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// The supported models; the index is what the local configuration stores.
enum TImpressoras {
    impDarumaDLL,
    impBematechPOS,
    impSpoolerPadrao,
    impNenhuma,
    impEpsonPOS,
    impDarumaPOS,
    impElginSpooler,
    impElginPOS,
    impTancaPOS,
    impPrintIDPOS,
    impSpoolerACBr,
    impGPrinterPOS,
    impStarPOS,
    impElginVOXPOS,
    impDieboldPOS,
    impBematechSpooler,
    impDarumaSpooler,
    impStarSpooler,
    impElginVOXSpooler
};
constexpr int QuantidadeImpressoras = 19;

// The display name of each model, indexed by TImpressoras.
extern const char *const NomesImpressoras[QuantidadeImpressoras];

enum TTipoMiniImpressora { tmiNenhum, tmiDLL, tmiPOS, tmiSpooler };

enum TCodigoBarras { ean13, ean8, upc_a, code93, code39, codabar, msi, code11, pdf, code128, i2of5, s2of5, qrCode };

enum TAlinhamento { AEsquerda, Centralizado, ADireita };
enum TDensidade { Condensado, Normal, Expandido };

// The font of one line; the caller owns it and may reuse it for many lines.
class TFonteMiniImpressora
{
public:
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    TAlinhamento Alinhamento = AEsquerda;
    TDensidade Densidade = Normal;
    bool DuplaAltura = false;
    bool FonteElite = false;
};

// A driver's failure; the text is what the operator reads.
class EMiniImpressora : public std::runtime_error
{
public:
    explicit EMiniImpressora(const QString &texto) : std::runtime_error(texto.toStdString()) {}
    QString Texto() const { return QString::fromStdString(what()); }
};

class AMiniImpressora
{
public:
    AMiniImpressora();
    virtual ~AMiniImpressora();
    AMiniImpressora(const AMiniImpressora &) = delete;
    AMiniImpressora &operator=(const AMiniImpressora &) = delete;

    // Checks a status of the printer layer and raises the matching error.
    virtual void VerificarRetorno(qint16 retorno) = 0;
    // Sends the buffer and cuts; empties the buffer when asked, also on failure.
    virtual bool Imprimir(bool LimparBuffer) = 0;
    virtual void CarregarImagem(const QString &Arquivo) = 0;
    // No font: a plain left-aligned line.
    virtual void AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte = nullptr) = 0;
    virtual void AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo) = 0;
    virtual void CortarPapel() = 0;
    virtual void AddImagem() = 0;
    virtual void LimparBuf() = 0;
    virtual void AbrirGaveta() = 0;

    bool LinhaALinha() const { return fLinhaALinha; }
    void SetLinhaALinha(bool v) { fLinhaALinha = v; }
    bool Spooler() const { return fSpooler; }
    TImpressoras Modelo() const { return fModelo; }
    void SetModelo(TImpressoras v) { fModelo = v; }

    int ColunasFonteNormal() const;
    int ColunasFonteExpandida() const;
    int ColunasFonteCondensada() const;
    dev::PosPrinter *GetACBrPosPrinter() const { return ACBrPosPrinter.get(); }
    // The buffer of lines in the driver's own markup.
    const QStringList &Texto() const { return lTexto; }

    // The index of the installed printer of exactly that name; -1 when none.
    static int IndiceImpressora(const QString &nome);

    static QStringList GetModeloImpressoras();
    static QStringList GetPortas(bool Serial);
    static QStringList GetImpressoras(int Modelo);
    static QStringList GetBaud();
    static QStringList GetData();

protected:
    QStringList lTexto;
    std::unique_ptr<dev::PosPrinter> ACBrPosPrinter;
    bool fSpooler = false;
    bool fDll = false;
    bool fLinhaALinha = false;
    TImpressoras fModelo = impNenhuma;
};

// The model families, from a model index or a choice item "[n] name".
class ATipoMiniImpressora
{
public:
    static TTipoMiniImpressora TipoImpressora(int aModelo);
    static TTipoMiniImpressora TipoImpressora(const QString &aModelo);
    // A port is chosen for the model (maker's library or ESC/POS).
    static bool LiberarPorta(int aModelo);
    static bool LiberarPorta(const QString &aModelo);
    // The model's driver takes the configured baud rate.
    static bool LiberarBaudRate(int aModelo);
    static bool LiberarBaudRate(const QString &aModelo);
};
