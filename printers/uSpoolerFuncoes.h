// Receipt printers installed as ordinary printers: the receipt is drawn as a
// page (monospaced text, bar codes and the logo as pictures) and handed to the
// print system; only the cut and the cash drawer go raw, as ESC/POS, to the
// same printer's queue.
#pragma once

#include "UMiniImpressora.h"

#include <QFont>

class QPainter;
class QPrinter;
class QImage;

class TSpoolerPadrao : public AMiniImpressora
{
public:
    // The printer name of the workstation's configuration (key "impressora").
    TSpoolerPadrao();
    explicit TSpoolerPadrao(const QString &aImpressora);
    ~TSpoolerPadrao() override;

    void VerificarRetorno(qint16) override {}
    bool Imprimir(bool LimparBuffer) override;
    void CarregarImagem(const QString &Arquivo) override { sImagem = Arquivo; }
    void AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte = nullptr) override;
    void AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo) override;
    void CortarPapel() override;
    void AddImagem() override;
    void LimparBuf() override { lTexto.clear(); }
    void AbrirGaveta() override;

    // Draws the next receipts into this PDF file (80 mm paper at a thermal
    // printer's 203 dpi) instead of the printer; a file has no cutter, so
    // nothing is cut. Empty returns to the printer.
    void ImprimirEmPdf(const QString &arquivo);
    QPrinter *GetPrinterSys() const { return PrinterSys.get(); }

protected:
    int Y = 0;
    QString sImagem;
    QString sImpressora;
    QFont Fonte;
    std::unique_ptr<QPrinter> PrinterSys;

private:
    void Configurar(const QString &aImpressora);
    // A monospaced font whose digits are half as wide as the point size, as
    // on the receipt printers' own fonts, so that 48 columns fit the paper.
    QFont FonteMonoespacada(qreal pontos) const;
    void DesenharTexto(QPainter &painter, const QString &linha);
    void DesenharCodigoBarras(QPainter &painter, const QString &linha);
    void DesenharImagem(QPainter &painter, const QString &linha);
    void DesenharCentralizado(QPainter &painter, const QImage &imagem);
    void EnviarComando(const QString &comando);

    QString m_arquivoPdf;
};
