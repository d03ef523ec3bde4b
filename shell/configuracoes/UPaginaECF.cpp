/*
 * Offers a fixed choice of port and printer model, and on request compares both, by list position,
 * with the configuration file to tell the operator when a restart is needed.
 */
#include "UPaginaECF.h"

#include "ComboBoxEx2.h"
#include "Prompt.h"
#include "RadioGroupEX.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UMensagem.h"

using namespace cfglayout;

TPaginaECF::TPaginaECF(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsECF")
{
    auto *f = new QFormLayout(this);
    rdgPorta = Novo<TRadioGroupEx>(this, "rdgPorta");
    rdgPorta->setTitle(QStringLiteral("Porta"));
    // The order matters, because CompararECF compares the position with the stored port: COM1 is 0
    // and USB is 4.
    for (const char *p : {"COM1", "COM2", "COM3", "COM4", "USB"})
        rdgPorta->AddItem(QString::fromLatin1(p));
    rdgPorta->SetItemIndex(0);
    f->addRow(rdgPorta);
    cbbECF = Linha<TComboBoxEx2>(f, QStringLiteral("ECF"), "cbbECF");
    cbbECF->SetItems({QStringLiteral("DARUMA"), QStringLiteral("BEMATECH"), QStringLiteral("URANO"),
                      QStringLiteral("ELGIN"), QStringLiteral("SWEDA"), QStringLiteral("EPSON")});
    // No model is chosen at the start; position 0 would already mean DARUMA.
    cbbECF->SetItemIndex(-1);
}

void TPaginaECF::CompararECF()
{
    TECF *ecf = ConfigIni->ECF();
    // One difference is enough, and the message is shown once even when both differ.
    if (rdgPorta->ItemIndex() != ecf->Porta() || cbbECF->currentIndex() != ecf->Impressora())
        ExibirMensagem(QStringLiteral("Por favor reinicie o programa para que as alterações entrem em vigor."),
                       QString(), ui::MbIconInformation);
}
