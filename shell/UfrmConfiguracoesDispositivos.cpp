// The settings window's device and payment pages: "TEF", "Balanca", "ECF"
// (hidden), "Concent. Tanque" (hidden, no settings of its own) and "PIX"
// (hidden; shown values only).
#include "UfrmConfiguracoes.h"

#include "ButtonEditEx.h"
#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "Prompt.h"
#include "RadioGroupEX.h"
#include "SpinEditEx.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UMensagem.h"
#include "UMiniImpressora.h"
#include "UValidacao.h"
#include "uSatEnumerators.h"

#include <QDir>
#include <QHBoxLayout>
#include <QRegularExpression>

using namespace cfglayout;

namespace
{

// A model's position in this list is its number: CarregarBalanca selects the entry with
// b->Modelo() as the index, so balNenhum is 0, balFilizola is 1 and balToledo is 2. Inserting or
// reordering names would make a saved number select another scale.
QStringList ModelosBalanca()
{
    // The adjacent literals join into one string that is cut at single spaces. Each piece but the
    // last must therefore end in a space, or the names on both sides of the break would fuse into
    // one entry.
    return QStringLiteral(
               "balNenhum balFilizola balToledo balToledo2090 balToledo2180 balUrano balLucasTec balMagna balDigitron "
               "balMagellan balUranoPOP balLider balRinnert balMuller balSaturno balAFTS balGenerica balLibratek "
               "balMicheletti balAlfa balToledo9091_8530_8540 balWeightechWT1000 balMarelCG62XL "
               "balWeightechWT3000_ABS balToledo2090N balToledoBCS21 balPrecision balDigitron_UL "
               "balLibratekWT3000IR balToledoTi420 balWeightechWT27R_ETH balCapital balMarte balLenkeLK2500 "
               "balWeighTRUTest balUranoUDC")
        .split(u' ');
}

// The PIX credentials are deciphered under the run's key, variant 2.
constexpr int kVariantePix = 2;

} // namespace

// Builds the widgets of both providers at once; cbTefClick and rgTEFClick later show the group
// that matches the choice. The values come afterwards from CarregarTEF, and the terminal list from
// PrepararListasBanco.
void TfrmConfiguracoes::CriarPaginaTEF()
{
    QFormLayout *f = Pagina(PageControl1, tsTEF, QStringLiteral("TEF"), "tsTEF");
    cbTef = Novo<TCheckBoxEx>(tsTEF, "cbTef");
    cbTef->setText(QStringLiteral("Empresa Habilitada para TEF"));
    f->addRow(cbTef);
    rgTEF = Novo<TRadioGroupEx>(tsTEF, "rgTEF");
    rgTEF->setTitle(QStringLiteral("TEF"));
    // The order counts: D-POS is item 0 and SITEF is item 1, and both the handlers and GravarTEF
    // test these numbers.
    rgTEF->AddItem(QStringLiteral("D-POS"));
    rgTEF->AddItem(QStringLiteral("SITEF"));
    f->addRow(rgTEF);
    cbMaquinetaTef = Linha<TComboBoxEx2>(f, QStringLiteral("Maquineta TEF"), "cbMaquinetaTef");
    // Stays hidden unless PrepararListasBanco cannot read the terminal list; it then carries the
    // error text.
    lblMaquinetaAusente = Novo<QLabel>(tsTEF, "lblMaquinetaAusente");
    lblMaquinetaAusente->setWordWrap(true);
    lblMaquinetaAusente->hide();
    f->addRow(lblMaquinetaAusente);
    QFormLayout *d = Grupo(f, gbDPOS, QStringLiteral("D-POS"), "gbDPOS");
    edtCaminhoComprovante = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Caminho Comprovante"), "edtCaminhoComprovante",
                                                      btnSelecionarCaminhoTef, "btnSelecionarCaminhoTef");
    seNumPDV = Spin(d, QStringLiteral("Num. PDV"), "seNumPDV", 1, 999);
    edtCodigoLojaDTEF = Linha<TEditEx>(d, QStringLiteral("Código Loja"), "edtCodigoLojaDTEF");
    QFormLayout *s = Grupo(f, gbSITEF, QStringLiteral("SITEF"), "gbSITEF");
    edtCodigoLojaSITEF = Linha<TEditEx>(s, QStringLiteral("Código Loja"), "edtCodigoLojaSITEF");
    edtEnderecoIP = Linha<TEditCaixaLivre>(s, QStringLiteral("Endereço IP"), "edtEnderecoIP");
    edtNumeroTerminal = Linha<TEditEx>(s, QStringLiteral("Número Terminal"), "edtNumeroTerminal");
    sePortaPinpad = Spin(s, QStringLiteral("Porta Pinpad"), "sePortaPinpad", 0, 999);
    // Qt emits clicked for the user's action but not for setChecked, which is why CarregarTEF
    // calls cbTefClick itself.
    connect(cbTef, &QCheckBox::clicked, this, [this] { cbTefClick(); });
    connect(rgTEF, &TRadioGroupEx::Change, this, [this] { rgTEFClick(); });
    connect(btnSelecionarCaminhoTef, &QPushButton::clicked, this, [this] {
        const QString pasta = PastaEscolhida(QStringLiteral("Selecionar pasta do Comprovante de Operação do TEF."));
        // An empty answer means the dialog was cancelled, so the path already in the edit stays.
        if (!pasta.isEmpty()) {
            QString nativa = QDir::toNativeSeparators(pasta);
            // Drops trailing separators, so a Windows choice of "C:\TEF\" is kept as "C:\TEF". The
            // size test stops at one character, so a lone "/" is not emptied.
            while (nativa.size() > 1 && nativa.endsWith(QDir::separator()))
                nativa.chop(1);
            edtCaminhoComprovante->setText(nativa);
        }
    });
}

// Creates the combo boxes empty. PrepararListasFixas has to fill them before CarregarBalanca runs,
// because that method selects entries by position or by text.
void TfrmConfiguracoes::CriarPaginaBalanca()
{
    QFormLayout *f = Pagina(PageControl1, tsBalanca, QStringLiteral("Balanca"), "tsBalanca");
    cmbBalanca = Linha<TComboBoxEx2>(f, QStringLiteral("Balança"), "cmbBalanca");
    cmbPortaSerial = Linha<TComboBoxEx2>(f, QStringLiteral("Porta Serial"), "cmbPortaSerial");
    cmbBaudRate = Linha<TComboBoxEx2>(f, QStringLiteral("Baud Rate"), "cmbBaudRate");
    cmbDataBits = Linha<TComboBoxEx2>(f, QStringLiteral("Data Bits"), "cmbDataBits");
    cmbParity = Linha<TComboBoxEx2>(f, QStringLiteral("Parity"), "cmbParity");
    cmbStopBits = Linha<TComboBoxEx2>(f, QStringLiteral("Stop Bits"), "cmbStopBits");
    cmbHandShaking = Linha<TComboBoxEx2>(f, QStringLiteral("Handshaking"), "cmbHandShaking");
}

// Fills its own lists here instead of in PrepararListasFixas. Positions are what CompararECF
// compares with the stored port and printer numbers: COM1 is 0 and USB is 4, DARUMA is 0 and EPSON
// is 5.
void TfrmConfiguracoes::CriarPaginaECF()
{
    QFormLayout *f = Pagina(PageControl1, tsECF, QStringLiteral("ECF"), "tsECF");
    rdgPorta = Novo<TRadioGroupEx>(tsECF, "rdgPorta");
    rdgPorta->setTitle(QStringLiteral("Porta"));
    for (const char *p : {"COM1", "COM2", "COM3", "COM4", "USB"})
        rdgPorta->AddItem(QString::fromLatin1(p));
    rdgPorta->SetItemIndex(0);
    f->addRow(rdgPorta);
    cbbECF = Linha<TComboBoxEx2>(f, QStringLiteral("ECF"), "cbbECF");
    cbbECF->SetItems({QStringLiteral("DARUMA"), QStringLiteral("BEMATECH"), QStringLiteral("URANO"),
                      QStringLiteral("ELGIN"), QStringLiteral("SWEDA"), QStringLiteral("EPSON")});
    // Starts with no printer chosen, so currentIndex() is -1 until an entry is selected.
    cbbECF->SetItemIndex(-1);
}

// Lays out the PIX settings and wires three kinds of reaction: the key edit classifies its text,
// the log edit asks for a folder, and the two certificate edits ask for a file. CarregarPIX fills
// in the values.
void TfrmConfiguracoes::CriarPaginaPIX()
{
    QFormLayout *f = Pagina(PageControl1, tsPIX, QStringLiteral("PIX"), "tsPIX");
    cbPSP = Linha<TComboBoxEx2>(f, QStringLiteral("PSP"), "cbPSP");
    cbAmbientePSP = Linha<TComboBoxEx2>(f, QStringLiteral("Ambiente"), "cbAmbientePSP");
    cbTimeOutPSP = Spin(f, QStringLiteral("TimeOut"), "cbTimeOutPSP", 0, 999999);
    seCobrancaExpiracao = Spin(f, QStringLiteral("Cobrança - Expiração"), "seCobrancaExpiracao", 0, 999999);
    edtProxyHostPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Host"), "edtProxyHostPSP");
    seProxyPortaPSP = Spin(f, QStringLiteral("Porta"), "seProxyPortaPSP", 0, 999999);
    edtProxyUserPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Usuário"), "edtProxyUserPSP");
    edtProxySenhaPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Senha"), "edtProxySenhaPSP");
    edtArqLogPSP = Linha<TButtonEditEx>(f, QStringLiteral("Arquivo"), "edtArqLogPSP");
    cbNivelLogPSP = Linha<TComboBoxEx2>(f, QStringLiteral("Nível"), "cbNivelLogPSP");
    edtChavePixPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Chave PIX"), "edtChavePixPSP");
    cbTipoChavePSP = Linha<TComboBoxEx2>(f, QStringLiteral("Tipo Chave"), "cbTipoChavePSP");
    edtConsumerKeyPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Consumer Key"), "edtConsumerKeyPSP");
    edtConsumerSecretPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Consumer Secret"), "edtConsumerSecretPSP");
    edtAccessKeyPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Access Key"), "edtAccessKeyPSP");
    edtDeveloperApplicationKeyPSP =
        Linha<TEditCaixaLivre>(f, QStringLiteral("Developer Application Key"), "edtDeveloperApplicationKeyPSP");
    edtArquivoChavePrivadaPSP =
        Linha<TButtonEditEx>(f, QStringLiteral("Arquivo Chave Privada"), "edtArquivoChavePrivadaPSP");
    edtArquivoCertificadoPSP =
        Linha<TButtonEditEx>(f, QStringLiteral("Arquivo Certificado PFX"), "edtArquivoCertificadoPSP");
    edtSenhaCertificadoPSP = Linha<TEditCaixaLivre>(f, QStringLiteral("Senha Certificado"), "edtSenhaCertificadoPSP");
    // Password mode masks the characters on screen; text() still returns the plain value.
    for (TEditEx *e : {edtProxySenhaPSP, edtConsumerSecretPSP, edtSenhaCertificadoPSP})
        e->setEchoMode(QLineEdit::Password);
    // Unlike textEdited, textChanged also fires on setText, so CarregarPIX sets the key type just
    // by loading the key. Setting a text equal to the present one emits nothing and leaves the
    // type combo as it was.
    connect(edtChavePixPSP, &QLineEdit::textChanged, this, [this] { edtChavePixPSPPropertiesChange(); });
    // The user picks a folder and the file name is fixed: choosing "C:\Logs" on Windows gives
    // "C:\Logs\pix.txt".
    connect(edtArqLogPSP, &TButtonEditEx::ButtonClick, this, [this] {
        const QString pasta = PastaEscolhida(QStringLiteral("Selecionar pasta para gravação do arquivo de log."));
        if (!pasta.isEmpty())
            edtArqLogPSP->setText(QDir::toNativeSeparators(pasta + QStringLiteral("/pix.txt")));
    });
    // The lambda copies the pointer e. Capturing it by reference would leave both handlers with a
    // loop variable that no longer exists when the button is clicked.
    for (TButtonEditEx *e : {edtArquivoChavePrivadaPSP, edtArquivoCertificadoPSP})
        connect(e, &TButtonEditEx::ButtonClick, this, [e] {
            ui::PromptRequest q;
            q.Kind = ui::PromptKind::OpenFile;
            q.Caption = QStringLiteral("Selecione o Certificado");
            const ui::PromptAnswer a = ui::Prompts().Ask(q);
            if (a.Button == ui::IdOk && !a.Value.isEmpty())
                e->setText(a.Value);
        });
}

// ---------------------------------------------------------------- preparation

void TfrmConfiguracoes::PrepararListasFixas()
{
    // These lists need no database query and must be in place before the loaders run, since most
    // choices are restored by position. Position 1, "4.00", is the one CarregarEmissao falls back
    // to.
    cbVersaoNFe->SetItems({QStringLiteral("3.10"), QStringLiteral("4.00")});
    // The position is what gets saved, so new entries belong at the end. The default of 5 in
    // CarregarEmissao selects LT_TLSv1_2.
    cbSSLType->SetItems({QStringLiteral("LT_all"), QStringLiteral("LT_SSLv2"), QStringLiteral("LT_SSLv3"),
                         QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"),
                         QStringLiteral("LT_TLSv1_3"), QStringLiteral("LT_SSHv2")});
    // The texts must follow the order of the enumeration: CarregarSAT uses int(s->Modelo()) as the
    // index and GravarSAT casts the index back. The same holds for the tax regime, environment and
    // Wi-Fi lists.
    cbModeloSat->SetItems(sat::TextosModelo());
    cbRegTribISSQN->SetItems(sat::TextosRegimeTributarioISSQN());
    // GravarSAT reads the bracketed code and compares it with "S", while CarregarSAT selects by
    // position, so both the code and the order matter.
    cbIndRatISSQN->SetItems({QStringLiteral("[N] Não"), QStringLiteral("[S] Sim")});
    cbAmbienteSAT->SetItems(sat::TextosAmbiente());
    cbRedeSeg->SetItems(sat::TextosCriptWiFi());
    cbRedeProxy->SetItems({QStringLiteral("[0] Não usa proxy"), QStringLiteral("[1] Proxy com configuração"),
                           QStringLiteral("[2] Proxy transparente")});
    cmbBalanca->SetItems(ModelosBalanca());
    cmbPortaSerial->SetItems(AMiniImpressora::GetPortas(true));
    // Speed and data bits are matched by their text, not by position, and ValidarBalanca requires
    // that text to be a whole number.
    cmbBaudRate->SetItems(AMiniImpressora::GetBaud());
    cmbDataBits->SetItems(AMiniImpressora::GetData());
    // For parity, stop bits and handshaking the position is the number kept in the configuration:
    // 0 is pNone, 1 is pOdd.
    cmbParity->SetItems({QStringLiteral("pNone"), QStringLiteral("pOdd"), QStringLiteral("pEven"),
                         QStringLiteral("pMark"), QStringLiteral("pSpace")});
    cmbStopBits->SetItems({QStringLiteral("s1"), QStringLiteral("s1eMeio"), QStringLiteral("s2")});
    cmbHandShaking->SetItems({QStringLiteral("hsNenhum"), QStringLiteral("hsXON_XOFF"), QStringLiteral("hsRTS_CTS"),
                              QStringLiteral("hsDTR_DSR")});
    // The stored PSP number is the position here, so 0 means "Nenhum" and 3 means "Banco do
    // Brasil".
    cbPSP->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Santander"), QStringLiteral("Sicred"),
                     QStringLiteral("Banco do Brasil"), QStringLiteral("Itaú"), QStringLiteral("Shipay"),
                     QStringLiteral("Sicoob"), QStringLiteral("PagSeguro"), QStringLiteral("GerenciaNet"),
                     QStringLiteral("Bradesco"), QStringLiteral("PixPDV")});
    cbAmbientePSP->SetItems(
        {QStringLiteral("ambTeste"), QStringLiteral("ambProducao"), QStringLiteral("ambPreProducao")});
    cbNivelLogPSP->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Baixo"), QStringLiteral("Normal"),
                             QStringLiteral("Alto"), QStringLiteral("Muito Alto")});
    // edtChavePixPSPPropertiesChange assigns 0 to 5 by this order; a change here needs the same
    // change there.
    cbTipoChavePSP->SetItems({QStringLiteral("tchNenhuma"), QStringLiteral("tchEmail"), QStringLiteral("tchCPF"),
                              QStringLiteral("tchCNPJ"), QStringLiteral("tchCelular"), QStringLiteral("tchAleatoria")});
}

// ---------------------------------------------------------------- loading

void TfrmConfiguracoes::CarregarTEF()
{
    // The values come from two places: the ConfigIni object holds most of them, while the store
    // code and the chosen terminal are read through GetConfig on the database connection.
    TTEF *t = ConfigIni->TEF();
    data::Connection &c = Conexao();
    cbTef->setChecked(t->AtivarTEF());
    rgTEF->SetItemIndex(t->Tipo());
    edtCaminhoComprovante->setText(t->CaminhoCupom());
    seNumPDV->SetValue(t->PDV());
    // There is one stored store code for both providers, so both edits receive it. GravarTEF takes
    // it back from the edit of the selected provider.
    const QString loja =
        GetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), QStringLiteral("00000000"), c).toString();
    edtCodigoLojaDTEF->setText(loja);
    edtCodigoLojaSITEF->setText(loja);
    edtEnderecoIP->setText(t->EnderecoIP());
    edtNumeroTerminal->setText(t->NumeroTerminal());
    sePortaPinpad->SetValue(t->PortaPinPad());
    cbMaquinetaTef->SetIndexByCode(GetConfig(QStringLiteral("TEF"), QStringLiteral("IdMaquinetaTef"), 0, c), 0);
    // These calls set the visibility for the loaded values, so they come after the check box and
    // the radio group have been filled.
    cbTefClick();
    rgTEFClick();
}

// Model, parity, stop bits and handshaking are restored by position; port, speed and data bits by
// searching for their text.
void TfrmConfiguracoes::CarregarBalanca()
{
    TBalanca *b = ConfigIni->Balanca();
    cmbBalanca->SetItemIndex(b->Modelo());
    const QString porta = b->Porta();
    // A stored port that is not in the list, say "COM7" on a machine now offering COM1 and COM2,
    // is added. Without this the combo would show no choice and the setting could be lost on the
    // next save.
    if (!porta.isEmpty() && !cmbPortaSerial->Items().contains(porta))
        cmbPortaSerial->addItem(porta);
    cmbPortaSerial->SetItemIndex(cmbPortaSerial->Items().indexOf(porta));
    // indexOf returns -1 when the stored speed is not in the list, which leaves nothing selected;
    // ValidarBalanca then asks for a choice if the text is still empty.
    cmbBaudRate->SetItemIndex(cmbBaudRate->Items().indexOf(QString::number(b->Baud())));
    cmbDataBits->SetItemIndex(cmbDataBits->Items().indexOf(QString::number(b->Data())));
    cmbParity->SetItemIndex(b->Parity());
    cmbStopBits->SetItemIndex(b->Stop());
    cmbHandShaking->SetItemIndex(b->HandShake());
}

void TfrmConfiguracoes::CarregarPIX()
{
    data::Connection &c = Conexao();
    // Values are fetched as text with a default for absent keys; numeric settings are converted
    // with toInt by the caller, so text that is not a number becomes 0.
    const auto texto = [&c](const char *grupo, const char *chave, const QVariant &padrao = QString()) {
        return GetConfig(QString::fromLatin1(grupo), QString::fromLatin1(chave), padrao, c).toString();
    };
    // For the settings stored in ciphered form. The key and variant must match those used when
    // they were written, or the edits would show unusable text. The PIX key and the file paths are
    // read through texto, as they are not ciphered.
    const auto cifrado = [&](const char *grupo, const char *chave) {
        return DescriptografarTabela(texto(grupo, chave), ChaveCripto, kVariantePix);
    };
    cbPSP->SetItemIndex(texto("Pix", "PSP", 0).toInt());
    cbAmbientePSP->SetItemIndex(texto("Pix", "Ambiente", 0).toInt());
    cbTimeOutPSP->SetValue(texto("Pix", "TimeOut", 90000).toInt());
    seCobrancaExpiracao->SetValue(texto("PixCobranca", "Expiracao", 3600).toInt());
    edtProxyHostPSP->setText(texto("PixProxy", "Host"));
    seProxyPortaPSP->SetValue(texto("PixProxy", "Porta", 0).toInt());
    edtProxyUserPSP->setText(texto("PixProxy", "User"));
    edtProxySenhaPSP->setText(cifrado("PixProxy", "Pass"));
    edtArqLogPSP->setText(texto("PixLog", "Arquivo"));
    cbNivelLogPSP->SetItemIndex(texto("PixLog", "Nivel", 1).toInt());
    // This fires textChanged, which derives the key type. The type is not read from the
    // configuration.
    edtChavePixPSP->setText(texto("PixPSP", "ChavePIX"));
    edtConsumerKeyPSP->setText(cifrado("PixPSP", "ConsumerKey"));
    edtConsumerSecretPSP->setText(cifrado("PixPSP", "ConsumerSecret"));
    edtAccessKeyPSP->setText(cifrado("PixPSP", "AccessKey"));
    edtDeveloperApplicationKeyPSP->setText(cifrado("PixPSP", "DeveloperApplicationKey"));
    edtArquivoChavePrivadaPSP->setText(texto("PixPSP", "ArqChavePrivada"));
    edtArquivoCertificadoPSP->setText(texto("PixPSP", "ArqCertificadoPFX"));
    edtSenhaCertificadoPSP->setText(cifrado("PixPSP", "SenhaCertificadoPFX"));
}

// ---------------------------------------------------------------- checks

bool TfrmConfiguracoes::ValidarBalanca(TReturnBoolean &r)
{
    // The scale's numbers are written before the database keys: an empty
    // choice must stop the save before anything is written.
    bool ok = false;
    // Only ok matters here; the number itself is discarded. An empty text, as with no selection,
    // sets ok to false.
    cmbBaudRate->currentText().trimmed().toInt(&ok);
    if (!ok) {
        Falhou(r, QStringLiteral("Selecione a velocidade (Baud Rate) da balança."), tsBalanca, cmbBaudRate);
        return false;
    }
    // toInt overwrites ok, so the result for the speed has to be tested before this call.
    cmbDataBits->currentText().trimmed().toInt(&ok);
    if (!ok) {
        Falhou(r, QStringLiteral("Selecione os bits de dados (Data Bits) da balança."), tsBalanca, cmbDataBits);
        return false;
    }
    return true;
}

// Compares the page with the configuration as it stands at the call, and so has to run before the
// new choices are stored there; afterwards both sides would match and the restart notice would not
// appear. With port 0 stored, choosing USB (4) triggers it.
void TfrmConfiguracoes::CompararECF()
{
    TECF *ecf = ConfigIni->ECF();
    if (rdgPorta->ItemIndex() != ecf->Porta() || cbbECF->currentIndex() != ecf->Impressora())
        ExibirMensagem(QStringLiteral("Por favor reinicie o programa para que as alterações entrem em vigor."),
                       QString(), ui::MbIconInformation);
}

// ---------------------------------------------------------------- saving

void TfrmConfiguracoes::GravarTEF(data::Connection &c)
{
    // Both providers share one key, so the edit of the selected one wins. With no provider
    // selected neither branch runs and the stored code stays.
    if (rgTEF->ItemIndex() == 0)
        SetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), edtCodigoLojaDTEF->text(), c);
    else if (rgTEF->ItemIndex() == 1)
        SetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), edtCodigoLojaSITEF->text(), c);
    // When the terminal list could not be loaded the combo has no usable choice, and saving would
    // replace the stored terminal with -1.
    if (FMaquinetaDisponivel) {
        const QString codigo =
            cbMaquinetaTef->currentIndex() < 0 ? QStringLiteral("-1") : cbMaquinetaTef->GetCode().toString();
        SetConfig(QStringLiteral("TEF"), QStringLiteral("IdMaquinetaTef"), codigo, c);
    }
}

// ---------------------------------------------------------------- handlers

void TfrmConfiguracoes::cbTefClick()
{
    // The provider groups need both conditions: TEF enabled and their own item selected. With no
    // item selected both stay hidden.
    const bool ativo = cbTef->isChecked();
    rgTEF->setVisible(ativo);
    gbDPOS->setVisible(ativo && rgTEF->ItemIndex() == 0);
    gbSITEF->setVisible(ativo && rgTEF->ItemIndex() == 1);
}

// Leaves at once while TEF is off; otherwise changing the provider would show a group that
// cbTefClick has hidden.
void TfrmConfiguracoes::rgTEFClick()
{
    if (!cbTef->isChecked())
        return;
    gbDPOS->setVisible(rgTEF->ItemIndex() == 0);
    gbSITEF->setVisible(rgTEF->ItemIndex() == 1);
}

// Runs on each change of the text and tries the formats in turn; a key that fits none, such as one
// half typed, gives 0.
void TfrmConfiguracoes::edtChavePixPSPPropertiesChange()
{
    // The kind of a PIX key: e-mail, CPF, CNPJ, mobile number or random key.
    const QString chave = edtChavePixPSP->text().trimmed();
    int tipo = 0;
    // The expressions are static, so they are compiled on the first call and not again at each
    // keystroke.
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Requires "+" and 11 to 14 digits, the first not zero: "+5511987654321" has 13 and matches.
    // Eleven digits without "+" can match only as a CPF.
    static const QRegularExpression celular(QStringLiteral("^\\+[1-9][0-9]{10,13}$"));
    static const QRegularExpression aleatoria(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    // The length test comes first, so the validators see texts of 11 or 14 characters. A CPF typed
    // with its punctuation has 14 characters and is not tried as a CPF.
    if (email.match(chave).hasMatch())
        tipo = 1;
    else if (chave.size() == 11 && ValidaCPF(chave))
        tipo = 2;
    else if (chave.size() == 14 && ValidaCNPJ(chave))
        tipo = 3;
    else if (celular.match(chave).hasMatch())
        tipo = 4;
    else if (aleatoria.match(chave).hasMatch())
        tipo = 5;
    cbTipoChavePSP->SetItemIndex(tipo);
}
