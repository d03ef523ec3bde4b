/*
 * Builds a settings form with a general page and an e-mail page, loads its values from the
 * configuration groups infoGeral and Email, and writes them back on OK. The first show fills the
 * fields, using environment variables or fixed texts as defaults for keys with no value. OK checks
 * the e-mail fields, then saves all keys in one transaction on an auxiliary connection, while
 * loading reads through the main one. Both buttons tell FSaida that the exit came from a button
 * and then call close(), so every exit handled here passes through closeEvent.
 */
#include "UfrmConfiguracoesLivres.h"

#include "ButtonEditEx.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UConexaoAuxiliar.h"
#include "UConfiguracoesLayout.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UFormFilho.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UMDI.h"
#include "UMensagem.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace cfglayout;

namespace
{

const QString kEmail = QStringLiteral("Email");
// The mail password uses the configuration file's variant under the run's key.
constexpr int kVarianteSenha = 2;

} // namespace

// Must stay the counterpart of LerSenhaEmail: both use ChaveCripto and kVarianteSenha, and
// changing either on one side alone makes passwords already stored unreadable.
QString TfrmConfiguracoesLivres::CifrarSenhaEmail(const QString &senha)
{
    return Criptografar(senha, ChaveCripto, kVarianteSenha);
}

QString TfrmConfiguracoesLivres::LerSenhaEmail(const QString &armazenada)
{
    return DescriptografarTabela(armazenada, ChaveCripto, kVarianteSenha);
}

// The values follow the member order of TContaPadrao: address, password, server. A variable that
// is not set gives an empty string, so its field starts empty and ValidarCampos then asks for it.
TfrmConfiguracoesLivres::TContaPadrao TfrmConfiguracoesLivres::TContaPadrao::Ler()
{
    return {qEnvironmentVariable("ESCRITORIO_EMAIL_PADRAO"), qEnvironmentVariable("ESCRITORIO_EMAIL_PADRAO_SENHA"),
            qEnvironmentVariable("ESCRITORIO_EMAIL_PADRAO_SMTP")};
}

TfrmConfiguracoesLivres::TfrmConfiguracoesLivres(QWidget *parent) : QWidget(parent)
{
    setProperty(TMDI::PropriedadeSemBorda, true);
    setWindowTitle(QStringLiteral("Configurações"));
    resize(516, 231);
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = Novo<QTabWidget>(this, "PageControl1");
    raiz->addWidget(PageControl1);
    QWidget *geral = nullptr, *email = nullptr;
    QFormLayout *g = Pagina(PageControl1, geral, QStringLiteral("Geral"), "tsGeral");
    edtLocalGuias = Linha<TButtonEditEx>(g, QStringLiteral("Local das Guias de Pgto."), "edtLocalGuias");
    edtLocalGuias->SetReadOnlyEx(true);
    QFormLayout *e = Pagina(PageControl1, email, QStringLiteral("e-mail"), "tsEmail");
    edtNomeRemetente = Linha<TEditEx>(e, QStringLiteral("Nome Remetente"), "edtNomeRemetente");
    edtEmailRemetente = Linha<TEditEx>(e, QStringLiteral("E-mail Remetente"), "edtEmailRemetente");
    edtUsuario = Linha<TEditCaixaLivre>(e, QStringLiteral("Usuário"), "edtUsuario");
    edtSenha = Linha<TEditCaixaLivre>(e, QStringLiteral("Senha"), "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    edtServidorSmtp = Linha<TEditEx>(e, QStringLiteral("Servidor SMTP"), "edtServidorSmtp");
    edtPorta = Linha<TEditEx>(e, QStringLiteral("Porta"), "edtPorta");
    raiz->addLayout(BarraSalvarCancelar(this, BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(edtLocalGuias, &TButtonEditEx::ButtonClick, this, [this] { edtLocalGuiasPgtoPropertiesButtonClick(); });
}

void TfrmConfiguracoesLivres::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Once per opening: shown again, it keeps what the operator typed.
    if (e->spontaneous() || FCarregado)
        return;
    // Set before loading, so a load that throws shows its message once and is not tried again when
    // the form is shown later.
    FCarregado = true;
    try {
        FormShow();
    } catch (const std::exception &erro) {
        ExibirMensagem(MensagemErro(erro), windowTitle(), ui::MbIconError);
    }
    // Has to come after FormShow, so that the loaded values are already in the fields. It also
    // runs when loading failed.
    FSaida.Retrato.Tirar(this);
}

void TfrmConfiguracoesLivres::FormShow()
{
    data::Connection &c = *DM1->FDConnection;
    const TContaPadrao padrao = TContaPadrao::Ler();
    // Inside the lambda, padrao is the default text passed by the caller and hides the outer
    // account defaults of the same name.
    const auto ler = [&c](const QString &grupo, const char *chave, const QString &padrao) {
        return GetConfig(grupo, QString::fromLatin1(chave), padrao, c).toString();
    };
    // SEM appears when no folder is configured. ValidarCampos does not look at this field, so an
    // untouched SEM is written back by OK.
    edtLocalGuias->setText(ler(QStringLiteral("infoGeral"), "LocalGuias", QStringLiteral("SEM")));
    edtNomeRemetente->setText(ler(kEmail, "NomeRemetente", padrao.Email));
    edtEmailRemetente->setText(ler(kEmail, "EmailRemetente", padrao.Email));
    edtUsuario->setText(ler(kEmail, "UsuarioEmail", padrao.Email));
    // Read with an empty default so that an absent password can be told from a stored one. The
    // environment password is plain text and must not go through LerSenhaEmail, which expects the
    // encrypted form.
    const QString senha = ler(kEmail, "SenhaEmail", QString());
    edtSenha->setText(senha.isEmpty() ? padrao.Senha : LerSenhaEmail(senha));
    edtPorta->setText(ler(kEmail, "PortaEmail", QStringLiteral("587")));
    edtServidorSmtp->setText(ler(kEmail, "ServidorSMTP", padrao.Smtp));
}

void TfrmConfiguracoesLivres::edtLocalGuiasPgtoPropertiesButtonClick()
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::Directory;
    q.Caption = QStringLiteral("Selecionar pasta de destino.");
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    // Cancelling or an empty answer keeps the current folder. The separator is added at the end,
    // so on Windows C:/Guias becomes C:\Guias\.
    if (a.Button == ui::IdOk && !a.Value.isEmpty())
        edtLocalGuias->setText(QDir::toNativeSeparators(a.Value) + QDir::separator());
}

// Returns true when a field is missing, not when the form is valid; BtnOkClick stops on true.
bool TfrmConfiguracoesLivres::ValidarCampos()
{
    const QList<QPair<TEditEx *, const char *>> campos = {
        {edtNomeRemetente, "Digite o Nome do Remetente"},
        {edtEmailRemetente, "Digite o Email do Remetente"},
        {edtUsuario, "Digite o Usuário do email"},
        {edtSenha, "Digite a Senha"},
        {edtPorta, "Digite a Porta de Saida do Servidor SMTP"},
        {edtServidorSmtp, "Digite o Servidor de Saída SMTP"},
    };
    bool falhou = false;
    // The loop does not stop at the first empty field: with user and port empty, two messages
    // appear, in list order.
    for (const auto &[edit, mensagem] : campos)
        if (edit->text().isEmpty()) {
            ExibirMensagem(QString::fromUtf8(mensagem), windowTitle(), ui::MbIconError);
            falhou = true;
        }
    return falhou;
}

void TfrmConfiguracoesLivres::BtnOkClick()
{
    if (ValidarCampos())
        return;
    try {
        // A connection of its own: the save commits only these keys.
        data::Connection &c = ConexaoAuxiliar();
        // Commit is reached only after all seven SetConfig calls return. An exception in any of
        // them skips it, shows the error and leaves the form open with the typed values.
        data::Transaction transacao(c);
        SetConfig(kEmail, QStringLiteral("NomeRemetente"), edtNomeRemetente->text(), c);
        SetConfig(kEmail, QStringLiteral("EmailRemetente"), edtEmailRemetente->text(), c);
        SetConfig(kEmail, QStringLiteral("UsuarioEmail"), edtUsuario->text(), c);
        // Encrypted on each save, even if unchanged, because the field holds the plain text. A
        // password that came from the environment default is stored this way too.
        SetConfig(kEmail, QStringLiteral("SenhaEmail"), CifrarSenhaEmail(edtSenha->text()), c);
        SetConfig(kEmail, QStringLiteral("PortaEmail"), edtPorta->text(), c);
        SetConfig(kEmail, QStringLiteral("ServidorSMTP"), edtServidorSmtp->text(), c);
        SetConfig(QStringLiteral("infoGeral"), QStringLiteral("LocalGuias"), edtLocalGuias->text(), c);
        transacao.Commit();
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
        return;
    }
    // Must precede close(), which runs closeEvent before it returns, and closeEvent asks FSaida
    // whether the form may go.
    FSaida.PeloBotao();
    close();
}

// Leaves without writing any key, by the same route as a successful save.
void TfrmConfiguracoesLivres::BtnCancelClick()
{
    FSaida.PeloBotao();
    close();
}

// FormClose runs only when FSaida.Fechar returns true; otherwise the form stays registered with
// MDI.
void TfrmConfiguracoesLivres::closeEvent(QCloseEvent *e)
{
    if (FSaida.Fechar(this, e))
        FormClose();
}

void TfrmConfiguracoesLivres::FormClose()
{
    if (MDI)
        MDI->ApagaForm(this);
}
