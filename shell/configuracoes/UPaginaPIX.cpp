/*
 * Builds the form of the PIX provider's settings, fills its lists and shows the stored values,
 * deciphering the credentials on the way. The window creates the page, then calls Preparar and
 * later Carregar; that order matters because Carregar selects list rows by index and the rows must
 * exist by then. The key's type is not read from storage: a change in the key edit's text
 * reclassifies the key and selects the matching row. The stored indexes and that classification
 * both depend on the order of the items in Preparar.
 */
#include "UPaginaPIX.h"

#include "ButtonEditEx.h"
#include "ComboBoxEx2.h"
#include "Prompt.h"
#include "SpinEditEx.h"
#include "UConfiguracoesLayout.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UValidacao.h"

#include <QDir>
#include <QRegularExpression>

using namespace cfglayout;

namespace
{

// The PIX credentials are deciphered under the run's key, variant 2.
constexpr int kVariantePix = 2;

} // namespace

// The signals are connected here, before Carregar runs, so that loading the stored key already
// classifies it.
TPaginaPIX::TPaginaPIX(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsPIX")
{
    auto *f = new QFormLayout(this);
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
    for (TEditEx *e : {edtProxySenhaPSP, edtConsumerSecretPSP, edtSenhaCertificadoPSP})
        e->setEchoMode(QLineEdit::Password);
    connect(edtChavePixPSP, &QLineEdit::textChanged, this, [this] { edtChavePixPSPPropertiesChange(); });
    // The operator picks a folder, not a file: the log's name is added to it, so on Windows
    // C:/Logs gives C:\Logs\pix.txt. An empty answer leaves the edit as it was.
    connect(edtArqLogPSP, &TButtonEditEx::ButtonClick, this, [this] {
        const QString pasta = PastaEscolhida(QStringLiteral("Selecionar pasta para gravação do arquivo de log."));
        if (!pasta.isEmpty())
            edtArqLogPSP->setText(QDir::toNativeSeparators(pasta + QStringLiteral("/pix.txt")));
    });
    // Both file edits share this handler. The lambda copies e, because the loop variable is gone
    // by the time a button is clicked.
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

// A row's position is the number Carregar reads from storage, so a stored 3 selects Banco do
// Brasil in the first list. Inserting or reordering rows changes what existing settings select.
void TPaginaPIX::Preparar()
{
    cbPSP->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Santander"), QStringLiteral("Sicred"),
                     QStringLiteral("Banco do Brasil"), QStringLiteral("Itaú"), QStringLiteral("Shipay"),
                     QStringLiteral("Sicoob"), QStringLiteral("PagSeguro"), QStringLiteral("GerenciaNet"),
                     QStringLiteral("Bradesco"), QStringLiteral("PixPDV")});
    cbAmbientePSP->SetItems(
        {QStringLiteral("ambTeste"), QStringLiteral("ambProducao"), QStringLiteral("ambPreProducao")});
    cbNivelLogPSP->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Baixo"), QStringLiteral("Normal"),
                             QStringLiteral("Alto"), QStringLiteral("Muito Alto")});
    // The order has to match the numbers 0 to 5 that edtChavePixPSPPropertiesChange assigns.
    cbTipoChavePSP->SetItems({QStringLiteral("tchNenhuma"), QStringLiteral("tchEmail"), QStringLiteral("tchCPF"),
                              QStringLiteral("tchCNPJ"), QStringLiteral("tchCelular"), QStringLiteral("tchAleatoria")});
}

void TPaginaPIX::Carregar()
{
    data::Connection &c = Conexao();
    // Reads one group and key as text. Numeric callers pass their own default and convert with
    // toInt, which gives 0 for text that is not a number.
    const auto texto = [&c](const char *grupo, const char *chave, const QVariant &padrao = QString()) {
        return GetConfig(QString::fromLatin1(grupo), QString::fromLatin1(chave), padrao, c).toString();
    };
    // Same lookup as texto, followed by deciphering. It captures by reference, so it must not
    // outlive this call.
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
    // Setting a different text emits textChanged, which runs edtChavePixPSPPropertiesChange; this
    // is how the type list gets its row on loading.
    edtChavePixPSP->setText(texto("PixPSP", "ChavePIX"));
    edtConsumerKeyPSP->setText(cifrado("PixPSP", "ConsumerKey"));
    edtConsumerSecretPSP->setText(cifrado("PixPSP", "ConsumerSecret"));
    edtAccessKeyPSP->setText(cifrado("PixPSP", "AccessKey"));
    edtDeveloperApplicationKeyPSP->setText(cifrado("PixPSP", "DeveloperApplicationKey"));
    edtArquivoChavePrivadaPSP->setText(texto("PixPSP", "ArqChavePrivada"));
    edtArquivoCertificadoPSP->setText(texto("PixPSP", "ArqCertificadoPFX"));
    edtSenhaCertificadoPSP->setText(cifrado("PixPSP", "SenhaCertificadoPFX"));
}

void TPaginaPIX::edtChavePixPSPPropertiesChange()
{
    // The kind of a PIX key: e-mail, CPF, CNPJ, mobile number or random key.
    const QString chave = edtChavePixPSP->text().trimmed();
    // 0 stays for an empty key or one that fits no kind.
    int tipo = 0;
    // The patterns are static because this runs at each change of the text: they are built once
    // and reused.
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // A plus sign, a first digit other than 0 and 10 to 13 more, so 11 to 14 digits in all.
    static const QRegularExpression celular(QStringLiteral("^\\+[1-9][0-9]{10,13}$"));
    static const QRegularExpression aleatoria(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    // The first test that fits decides. The length checks let ValidaCPF see only 11-character keys
    // and ValidaCNPJ only 14-character ones. A mobile key of a plus sign and 13 digits is also 14
    // characters long, so it passes through ValidaCNPJ first and gets type 4 when that returns
    // false.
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
