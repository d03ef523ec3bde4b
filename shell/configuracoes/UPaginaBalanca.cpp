/*
 * Lets the operator choose the scale's model and serial port settings, and moves them between the
 * combo boxes and the configuration's TBalanca. Preparar has to fill the lists before Carregar,
 * which selects entries by position or by looking up their text. Validar checks the two numeric
 * choices that GravarArquivo later converts. Model, parity, stop bits and handshaking are stored
 * as list positions, so the order of those lists is part of the stored format.
 */
#include "UPaginaBalanca.h"

#include "ComboBoxEx2.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UMiniImpressora.h"

using namespace cfglayout;

namespace
{

QStringList ModelosBalanca()
{
    // The position in this list is the stored value: balNenhum is 0, balFilizola 1, balToledo 2.
    // Add new models at the end, since a name inserted earlier would make existing settings point
    // to a different scale.
    return QStringLiteral(
               "balNenhum balFilizola balToledo balToledo2090 balToledo2180 balUrano balLucasTec balMagna balDigitron "
               "balMagellan balUranoPOP balLider balRinnert balMuller balSaturno balAFTS balGenerica balLibratek "
               "balMicheletti balAlfa balToledo9091_8530_8540 balWeightechWT1000 balMarelCG62XL "
               "balWeightechWT3000_ABS balToledo2090N balToledoBCS21 balPrecision balDigitron_UL "
               "balLibratekWT3000IR balToledoTi420 balWeightechWT27R_ETH balCapital balMarte balLenkeLK2500 "
               "balWeighTRUTest balUranoUDC")
        .split(u' ');
}

} // namespace

TPaginaBalanca::TPaginaBalanca(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsBalanca")
{
    auto *f = new QFormLayout(this);
    cmbBalanca = Linha<TComboBoxEx2>(f, QStringLiteral("Balança"), "cmbBalanca");
    cmbPortaSerial = Linha<TComboBoxEx2>(f, QStringLiteral("Porta Serial"), "cmbPortaSerial");
    cmbBaudRate = Linha<TComboBoxEx2>(f, QStringLiteral("Baud Rate"), "cmbBaudRate");
    cmbDataBits = Linha<TComboBoxEx2>(f, QStringLiteral("Data Bits"), "cmbDataBits");
    cmbParity = Linha<TComboBoxEx2>(f, QStringLiteral("Parity"), "cmbParity");
    cmbStopBits = Linha<TComboBoxEx2>(f, QStringLiteral("Stop Bits"), "cmbStopBits");
    cmbHandShaking = Linha<TComboBoxEx2>(f, QStringLiteral("Handshaking"), "cmbHandShaking");
}

void TPaginaBalanca::Preparar()
{
    cmbBalanca->SetItems(ModelosBalanca());
    cmbPortaSerial->SetItems(AMiniImpressora::GetPortas(true));
    cmbBaudRate->SetItems(AMiniImpressora::GetBaud());
    cmbDataBits->SetItems(AMiniImpressora::GetData());
    // Parity, stop bits and handshaking are stored by position as well, so pEven is kept as 2 and
    // reordering these names would change what a saved number means.
    cmbParity->SetItems({QStringLiteral("pNone"), QStringLiteral("pOdd"), QStringLiteral("pEven"),
                         QStringLiteral("pMark"), QStringLiteral("pSpace")});
    cmbStopBits->SetItems({QStringLiteral("s1"), QStringLiteral("s1eMeio"), QStringLiteral("s2")});
    cmbHandShaking->SetItems({QStringLiteral("hsNenhum"), QStringLiteral("hsXON_XOFF"), QStringLiteral("hsRTS_CTS"),
                              QStringLiteral("hsDTR_DSR")});
}

void TPaginaBalanca::Carregar()
{
    TBalanca *b = ConfigIni->Balanca();
    cmbBalanca->SetItemIndex(b->Modelo());
    const QString porta = b->Porta();
    // A stored port that is not in the list now is added to it; otherwise nothing would be
    // selected and the next save would lose the port.
    if (!porta.isEmpty() && !cmbPortaSerial->Items().contains(porta))
        cmbPortaSerial->addItem(porta);
    cmbPortaSerial->SetItemIndex(cmbPortaSerial->Items().indexOf(porta));
    // Speed and data bits are matched by their text, not by position: 9600 is looked up as "9600".
    // A value the list lacks gives index -1, meaning no selection.
    cmbBaudRate->SetItemIndex(cmbBaudRate->Items().indexOf(QString::number(b->Baud())));
    cmbDataBits->SetItemIndex(cmbDataBits->Items().indexOf(QString::number(b->Data())));
    cmbParity->SetItemIndex(b->Parity());
    cmbStopBits->SetItemIndex(b->Stop());
    cmbHandShaking->SetItemIndex(b->HandShake());
}

bool TPaginaBalanca::Validar(TReturnBoolean &r)
{
    // The scale's numbers are written before the database keys: an empty
    // choice must stop the save before anything is written.
    bool ok = false;
    // Only the success flag matters here; the number itself is dropped. An empty text fails, while
    // "9600" passes.
    cmbBaudRate->currentText().trimmed().toInt(&ok);
    if (!ok)
        return Falhou(r, QStringLiteral("Selecione a velocidade (Baud Rate) da balança."), cmbBaudRate);
    cmbDataBits->currentText().trimmed().toInt(&ok);
    if (!ok)
        return Falhou(r, QStringLiteral("Selecione os bits de dados (Data Bits) da balança."), cmbDataBits);
    return true;
}

void TPaginaBalanca::GravarArquivo(TConfigIni &cfg)
{
    TBalanca *b = cfg.Balanca();
    b->SetModelo(cmbBalanca->currentIndex());
    b->SetPorta(cmbPortaSerial->currentText());
    // The numeric value is stored, not the list position, so the speed list may be reordered
    // freely. Validar has to accept the text before it is converted here.
    b->SetBaud(cfg::TextoParaInteiro(cmbBaudRate->currentText()));
    b->SetData(cfg::TextoParaInteiro(cmbDataBits->currentText()));
    b->SetParity(cmbParity->currentIndex());
    b->SetStop(cmbStopBits->currentIndex());
    b->SetHandShake(cmbHandShaking->currentIndex());
}
