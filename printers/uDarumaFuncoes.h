// The Daruma printer through its maker's library: the receipt is written in
// the library's own tag markup and handed to it in blocks.
#pragma once

#include "UMiniImpressora.h"

class TDarumaDLL : public AMiniImpressora
{
public:
    // Loads the library and lets it find the printer's port and speed.
    TDarumaDLL();
    ~TDarumaDLL() override;

    // Raises "Mini-impressora Daruma:\r" + the status's message for any status
    // but 1 (success), an unknown one included.
    void VerificarRetorno(qint16 retorno) override;
    bool Imprimir(bool LimparBuffer) override;
    // Stores the picture in the printer as its logo (at most 200 pixels wide, or 576x200).
    void CarregarImagem(const QString &Arquivo) override;
    void AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte = nullptr) override;
    void AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo) override;
    void CortarPapel() override;
    void AddImagem() override { lTexto << QStringLiteral("<bmp></bmp>"); }
    void LimparBuf() override { lTexto.clear(); }
    void AbrirGaveta() override;

    // Writes the network address into the library's settings file
    // "DarumaFrameWork.xml" in the program's folder (element DUAL/PortaComunicacao).
    static void SetIp(const QString &aIp);

private:
    void EnviarTexto(const QString &texto);
};
