// The client record's look-ups against a stand-in of the services on
// 127.0.0.1: the company registry (JSON API, then the authority's page with a
// picture code), the person registry and the postal service.
#include "DBEditEx.h"
#include "FichaTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "ServidorFalso.h"
#include "UConsultasConfig.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "uConsultaCnpj.h"
#include "uFrmConsultaCPF.h"
#include "uFrmConsultaCnpj.h"

#include "DateEditEx.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using testsupport::ServidorFalso;

// Digits only, with check digits that hold. The same number ending in 82 is what a later test uses
// to have it refused.
const QString kCnpj = QStringLiteral("11222333000181");
const QString kCpf = QStringLiteral("52998224725");

// Gives the field of whatever record zqPessoas stands on, so the form must be open first. A value
// set through it goes straight to the dataset, without the edit's exit handler being called here;
// tests that need that handler call it themselves.
data::Field *Campo(const char *nome)
{
    return DM1->zqPessoas->FieldByName(QString::fromLatin1(nome));
}

QString Texto(const char *nome)
{
    return Campo(nome)->AsString();
}

// Writes one key of the CONSULTAS group. It may be called while a form is open: ConsultaCep
// changes the address between two clicks and expects the second to use the new one.
void Configurar(const char *chave, const QString &valor)
{
    SetConfig(QStringLiteral("CONSULTAS"), QString::fromLatin1(chave), valor, *DM1->FDConnection, true);
}

// The services' settings for one test, put back when it ends.
struct Servicos {
    // A member, so the server is already up when the constructor body asks for its address.
    ServidorFalso Servidor;
    Servicos()
    {
        // Comes before the settings, which are written through DM1. CapitalLidoComSeparadores
        // makes no such call of its own and relies on this one.
        escritorioteste::Escritorio();
        Configurar("ApiCnpjEndereco", Servidor.Endereco());
        // The prefix keeps the page's paths (/receita/captcha, /receita/cnpj, /receita/cpf) apart
        // from those of the API and the postal service on the same server.
        Configurar("ReceitaEndereco", Servidor.Endereco() + QStringLiteral("/receita"));
        Configurar("CepEndereco", Servidor.Endereco());
        // Roomy for answers that do come; the tests of a silent service lower it to 1 so that they
        // end soon.
        Configurar("TempoLimite", QStringLiteral("20"));
    }
    // Deletes the whole group, not just the four keys above, so the account stored by
    // GravarContaCep and any setting a test changed go with it.
    ~Servicos() { formteste::Rodar({"DELETE FROM configuracoes WHERE grupo = 'CONSULTAS'"}); }
};

// A good answer with the shapes the form must normalise: mixed case, a lower-case state,
// punctuated CEP and telephone. Tests vary it by replacing exact pieces of this text; if a piece
// is reworded here, their replace finds nothing and silently leaves the plain answer.
QByteArray RespostaCnpj(const QString &municipio = QStringLiteral("Alta Floresta D'Oeste"),
                        const QString &uf = QStringLiteral("ro"))
{
    return QStringLiteral(R"({"status":"OK","situacao":"ATIVA","data_situacao":"03/11/2005","tipo":"MATRIZ",
        "porte":"DEMAIS","capital_social":"150000.00","nome":"Padaria Pão Quente Ltda",
        "fantasia":"Pão Quente","uf":"%2","municipio":"%1","bairro":"Centro",
        "logradouro":"Rua das Flores","numero":"10","complemento":"","cep":"76.954-000",
        "telefone":"(69) 3641-1234","email":"contato@paoquente.com.br","abertura":"01/02/2000",
        "natureza_juridica":"206-2 - Sociedade Empresária Limitada","motivo_situacao":"",
        "situacao_especial":"","data_situacao_especial":""})")
        .arg(municipio, uf)
        .toUtf8();
}

// Runs the action once a visible top-level widget of that name is ready;
// the returned timer watches until then (the caller may own it).
QTimer *QuandoAparecer(
    const QString &nome, std::function<void(QWidget *)> acao,
    std::function<bool(QWidget *)> pronto = [](QWidget *) { return true; })
{
    // Owned by the application, so a caller may drop the pointer. A caller that keeps it in a
    // unique_ptr ends the watch early, which matters when the widget may never show up.
    auto *t = new QTimer(qApp); // stopped once it has acted
    t->setInterval(20);
    // Captures copies, because the callbacks run long after the call has returned.
    QObject::connect(t, &QTimer::timeout, [t, nome, acao, pronto] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == nome && w->isVisible() && pronto(w)) {
                // Stopped before acting: the action may open a box that runs its own event loop,
                // and a timer still running would fire there and act a second time.
                t->stop();
                acao(w);
                // Leaves at once, as the action may have closed widgets that the rest of the list
                // still points to.
                return;
            }
    });
    t->start();
    return t;
}

// Waits, running events, until the CNPJ look-up asked for has run.
void EsperarConsultaCnpj(TfchPessoas *f)
{
    // At most 500 waits of 20 ms, about 10 seconds, for the timer to stop. What the timer starts
    // runs inside qWait, on this same thread, dialogs included.
    for (int i = 0; i < 500 && f->timeConsultaCnpj->isActive(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(f->timeConsultaCnpj->isActive());
    formteste::Processar();
}

// Asks the company look-up as the button does and waits for it to end.
void AtualizarDados(TfchPessoas *f)
{
    f->btnAtualizarDados->click();
    EsperarConsultaCnpj(f);
}

// The readiness test for the dialogs with a picture code: visible is not enough, since the picture
// comes by a request of its own and the test should act on a fully loaded dialog.
bool CaptchaCarregado(QWidget *w)
{
    auto *img = w->findChild<QLabel *>(QStringLiteral("imgCaptcha"));
    return img && !img->pixmap().isNull();
}

// Opens a new record as a company with a valid CNPJ. With a name given, the look-up first asks
// whether to update the data, so the test must expect that question; without one it goes straight
// on.
TfchPessoas *NovaEmpresa(const QString &nome = QString())
{
    TfchPessoas *f = fichateste::Abrir(0);
    Campo("tipo")->SetValue(QStringLiteral("J"));
    Campo("cpfCnpj")->SetValue(kCnpj);
    if (!nome.isEmpty())
        Campo("razaoSocial")->SetValue(nome);
    return f;
}

// Cancels the record and checks that the form went away, so that the next case can open its own.
// The ASSERT leaves just this helper; the calling test goes on, marked as failed.
void Fechar(TfchPessoas *f)
{
    f->BtnCancel->click();
    ASSERT_TRUE(fichateste::Fechada());
}

// A blank picture for the code. Its content does not matter, but it must decode, or
// CaptchaCarregado would never hold. The buffer needs no open(): QImage::save opens a closed
// device for writing.
QByteArray Png()
{
    QImage img(40, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray b;
    QBuffer buf(&b);
    img.save(&buf, "PNG");
    return b;
}

// Follows one answer from the request through the fields to the saved row. Messages are queued
// before the click, because the box comes up while the look-up runs.
TEST(ConsultaCnpj, PreencheAFichaComOQueORegistroTrouxe)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    // A long name does not fit the column: cut, with a notice, never a failed post.
    QByteArray json = RespostaCnpj();
    // The new name has 56 characters and the column takes 45, so the text expected below stops
    // after the G of GUAPORÉ.
    json.replace("Padaria Pão Quente Ltda", "Padaria e Confeitaria Pão Quente do Vale do Guaporé Ltda");
    sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), 200, json);
    TfchPessoas *f = NovaEmpresa();
    // Typed with punctuation on purpose: the path requested below must carry the 14 digits alone.
    Campo("cpfCnpj")->SetValue(QStringLiteral("11.222.333/0001-81"));
    // Filled beforehand so that the empty "complemento" of the answer has something to replace.
    Campo("complemento")->SetValue(QStringLiteral("SALA 2"));
    prompts.ExpectMessage(QStringLiteral("Cortados ao tamanho do campo: Razão Social"));
    AtualizarDados(f);
    // An ASSERT, since the next line indexes the list. It also holds the look-up to a single
    // request.
    ASSERT_EQ(sv.Servidor.Pedidos().size(), 1);
    const testsupport::Pedido &p = sv.Servidor.Pedidos()[0];
    EXPECT_EQ(p.Caminho, QStringLiteral("/v1/cnpj/") + kCnpj);
    // Compared byte for byte, the closing comma included.
    EXPECT_EQ(p.Cabecalhos.value("accept"), QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,"));
    EXPECT_EQ(p.Cabecalhos.value("cache-control"), QByteArray("no-cache"));
    EXPECT_EQ(p.Cabecalhos.value("pragma"), QByteArray("no-cache"));
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("PADARIA E CONFEITARIA PÃO QUENTE DO VALE DO G"));
    EXPECT_EQ(Texto("nomeFantasia"), QStringLiteral("PÃO QUENTE"));
    // Digits only: "(69) 3641-1234" becomes 6936411234, as "76.954-000" becomes 76954000 below.
    EXPECT_EQ(Texto("tel"), QStringLiteral("6936411234"));
    EXPECT_EQ(Texto("cep"), QStringLiteral("76954000"));
    EXPECT_EQ(Texto("uf"), QStringLiteral("RO"));
    // The answer has no city code: it is found from the name and the state. The apostrophe in the
    // name and the lower-case "ro" must both survive that search.
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("1100015"));
    EXPECT_EQ(Texto("cidade"), QStringLiteral("ALTA FLORESTA D'OESTE"));
    EXPECT_EQ(Texto("logradouro"), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(Texto("numero"), QStringLiteral("10"));
    // An empty value of the registry replaces what was there.
    EXPECT_EQ(Texto("complemento"), QString());
    EXPECT_EQ(Texto("email"), QStringLiteral("CONTATO@PAOQUENTE.COM.BR"));
    // The filled record saves.
    Campo("rgIe")->SetValue(QString());
    f->BtnOk->click();
    EXPECT_TRUE(fichateste::Fechada());
    // Reads the newest row back from the database, not from the dataset, so it proves that the
    // code and the cut name were really posted.
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT CONCAT(codCidade, ' ', razaoSocial) FROM pessoas ORDER BY "
                                              "idPessoa DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("1100015 PADARIA E CONFEITARIA PÃO QUENTE DO VALE DO G"));
}

// Each case drives one way of failing and names the message that must close it. A refused number
// ends at once; any other failure of the API goes to the authority's page when one is configured,
// and there closing the dialog gives "Consulta cancelada".
TEST(ConsultaCnpj, FalhasTerminamComAMensagemCerta)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    struct Caso {
        const char *Nome;
        int Status; // 0: the service never answers; -1: nobody listens
        QByteArray Corpo;
        bool Pagina;  // the authority's page is configured
        bool Dialogo; // and its dialog is expected (closed with "Sair")
        const char *Mensagem;
    } casos[] = {
        // A wrong number never goes on to the page.
        {"numero errado", 200, R"({"status":"ERROR","message":"CNPJ inválido"})", true, false, "CNPJ inválido"},
        {"outra recusa da API", 200, R"({"status":"ERROR","message":"Too many requests"})", true, true,
         "Consulta cancelada"},
        {"erro 500", 500, "oops", true, true, "Consulta cancelada"},
        {"erro 500 sem página configurada", 500, "oops", false, false, "Não foi possível realizar a consulta do CNPJ"},
        {"cidade fora de cidades", 200, RespostaCnpj(QStringLiteral("Cidade Que Não Existe")), false, false,
         "Não foi possivel obter o código da cidade CIDADE QUE NÃO EXISTE - RO"},
        {"tempo esgotado", 0, {}, false, false, "Não foi possível realizar a consulta do CNPJ"},
        {"sem rede", -1, {}, false, false, "Sem internet"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        // Made anew for each case, so an emptied page address or a shortened time limit is gone
        // before the next one starts.
        Servicos sv;
        sv.Servidor.Responder(QStringLiteral("/receita/captcha"), 200, Png(), "image/png");
        // An empty address counts as no page configured, so the API's failure is then final.
        if (!c.Pagina)
            Configurar("ReceitaEndereco", QString());
        if (c.Status > 0)
            sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), c.Status, c.Corpo);
        else if (c.Status == 0) {
            sv.Servidor.Calar(QStringLiteral("/v1/cnpj/"));
            Configurar("TempoLimite", QStringLiteral("1"));
        } else
            Configurar("ApiCnpjEndereco", testsupport::EnderecoSemServico());
        TfchPessoas *f = NovaEmpresa();
        bool apareceu = false;
        // Some cases must not show the dialog; owning the timer ends its watch with the case. It
        // is declared after "apareceu", so it is destroyed first and cannot write to a variable
        // that is gone.
        std::unique_ptr<QTimer> vigia(QuandoAparecer(
            QStringLiteral("frmConsultaCnpj"),
            [&apareceu](QWidget *w) {
                apareceu = true;
                static_cast<TfrmConsultaCnpj *>(w)->btnSair->click();
            },
            CaptchaCarregado));
        prompts.ExpectMessage(QString::fromUtf8(c.Mensagem));
        AtualizarDados(f);
        EXPECT_EQ(apareceu, c.Dialogo);
        // Nothing left in the queue means that the expected message was really shown.
        EXPECT_EQ(prompts.Pending(), 0);
        // A failure fills nothing, not even in the unknown city case, where the answer itself
        // brought a good name.
        EXPECT_EQ(Texto("razaoSocial"), QString());
        Fechar(f);
    }
}

// Two ways a value can be unusable: the key is not there, or it holds a number instead of text.
// Both leave their field alone, are named in one notice and do not stop the others from being
// filled.
TEST(ConsultaCnpj, ChaveAusenteOuNaoTextoMantemORestante)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    QByteArray json = RespostaCnpj();
    // The comma goes with the key, so what remains is still valid JSON.
    json.replace(R"("telefone":"(69) 3641-1234",)", "");
    json.replace(R"("email":"contato@paoquente.com.br")", R"("email":5)");
    sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), 200, json);
    TfchPessoas *f = NovaEmpresa();
    // A value of its own, different from the answer's, to show that the field is kept and not
    // cleared.
    Campo("tel")->SetValue(QStringLiteral("8532221111"));
    prompts.ExpectMessage(QStringLiteral("Não vieram na consulta"));
    AtualizarDados(f);
    ASSERT_EQ(prompts.Shown().size(), 1);
    // The notice speaks of fields by their display label, the name the operator sees, not by the
    // column.
    EXPECT_TRUE(prompts.Shown()[0].Text.contains(Campo("tel")->DisplayLabel()));
    EXPECT_TRUE(prompts.Shown()[0].Text.contains(Campo("email")->DisplayLabel()));
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("PADARIA PÃO QUENTE LTDA"));
    EXPECT_EQ(Texto("tel"), QStringLiteral("8532221111"));
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("1100015"));
    Fechar(f);
}

// Calls TConsultaCNPJ directly, with no form, to check how the capital is read whichever way its
// separators are written. Text that is no number gives 0 and is not an error.
TEST(ConsultaCnpj, CapitalLidoComSeparadores)
{
    Servicos sv;
    const std::pair<QByteArray, qint64> casos[] = {
        {R"("150000.00")", 150000}, {R"("1.500.000,00")", 1500000}, {R"("1,500,000.50")", 1500000},
        {"250000", 250000},         {R"("sem valor")", 0},
    };
    for (const auto &[capital, esperado] : casos) {
        SCOPED_TRACE(capital.toStdString());
        QByteArray json = RespostaCnpj();
        // The search includes the quotes, so 250000 enters as a JSON number while the others stay
        // text.
        json.replace(R"("150000.00")", capital);
        sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), 200, json);
        TConsultaCNPJ c(nullptr, DM1->FDConnection);
        c.SetCNPJ(kCnpj);
        TRetornoConsultaCnpj r;
        c.GetDados(r);
        ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
        // The division is between integers and drops the cents: "1,500,000.50" must give 1500000.
        EXPECT_EQ(r.Value.CapitalSocial.Raw() / Currency::Scale, esperado);
        // The answer says "01/02/2000", day first, so this is 1 February.
        EXPECT_EQ(r.Value.Abertura, QDate(2000, 2, 1));
        EXPECT_EQ(r.Value.Cnpj, kCnpj);
    }
}

TEST(ConsultaCnpj, EsperaPodeSerCancelada)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    // With the time limit left at 20, a silent service keeps the wait box up long enough to be
    // cancelled.
    sv.Servidor.Calar(QStringLiteral("/v1/cnpj/"));
    TfchPessoas *f = NovaEmpresa();
    // The wait runs the event loop: the timer of the test fires in it.
    QuandoAparecer(QStringLiteral("dlgEsperaConsulta"),
                   [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(), Qt::LeftButton); });
    prompts.ExpectMessage(QStringLiteral("Consulta cancelada"));
    AtualizarDados(f);
    EXPECT_EQ(Texto("razaoSocial"), QString());
    Fechar(f);
}

// The API refuses with status 429, so the data must come from the page. The dialog is driven
// through two failed attempts and a good one, then a second look-up is given up.
TEST(ConsultaCnpj, PaginaDaReceitaComCaptchaQuandoAApiRecusa)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), 429, "{}");
    sv.Servidor.Responder(QStringLiteral("/receita/captcha"), 200, Png(), "image/png");
    // The page first refuses the code, then complains, then answers.
    sv.Servidor.Responder(QStringLiteral("/receita/cnpj"), 200, R"({"ok":false})");
    TfchPessoas *f = NovaEmpresa(QStringLiteral("NOME ANTIGO"));
    // Queued in the order the boxes come: the question about the name already there, then the two
    // shown while the dialog is open.
    prompts.ExpectMessage(QStringLiteral("Deseja atualizar os dados cadastrais de NOME ANTIGO?"), ui::IdYes);
    prompts.ExpectMessage(QStringLiteral("É necessário digitar o captcha."));
    prompts.ExpectMessage(QStringLiteral("Captcha incorreto"));
    QuandoAparecer(
        QStringLiteral("frmConsultaCnpj"),
        [&sv](QWidget *w) {
            auto *d = static_cast<TfrmConsultaCnpj *>(w);
            // Counted here because the API and the picture were already requested; what matters is
            // that the click adds nothing.
            const qsizetype pedidos = sv.Servidor.Pedidos().size();
            d->btnSalvar->click(); // no code typed: nothing happens
            EXPECT_EQ(sv.Servidor.Pedidos().size(), pedidos);
            d->edtCaptcha->setText(QStringLiteral("ZZ99"));
            d->btnSalvar->click();
            // Answering the same path again replaces the earlier answer, which is how one dialog
            // sees three different replies.
            sv.Servidor.Responder(QStringLiteral("/receita/cnpj"), 200, R"({"erro":"Captcha incorreto"})");
            d->btnSalvar->click();
            // A refused code must leave the dialog open for another try.
            EXPECT_TRUE(d->isVisible());
            // The page uses key names of its own, unlike the API's, and runs of spaces inside the
            // name.
            sv.Servidor.Responder(
                QStringLiteral("/receita/cnpj"), 200,
                QStringLiteral(R"({"ok":true,"RazaoSocial":"PADARIA  DO   VALE LTDA","Fantasia":"VALE",
                    "UF":"CE","Cidade":"FORTALEZA","Bairro":"CENTRO","Endereco":"RUA A","Numero":"5",
                    "Complemento":"","CEP":"60.000-000","Telefone":"(85) 3222-1111",
                    "EndEletronico":"A@B.COM","Abertura":"01/02/2000"})")
                    .toUtf8());
            d->edtCaptcha->setText(QStringLiteral("AB12"));
            d->btnSalvar->click();
        },
        CaptchaCarregado);
    AtualizarDados(f);
    // The accepted attempt is the last request: the city is found without asking the service
    // again.
    const testsupport::Pedido &p = sv.Servidor.Pedidos().last();
    EXPECT_TRUE(p.Caminho.contains(QStringLiteral("cnpj=") + kCnpj)) << p.Caminho.toStdString();
    EXPECT_TRUE(p.Caminho.contains(QStringLiteral("captcha=AB12")));
    // Runs of spaces come down to one.
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("PADARIA DO VALE LTDA"));
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("2304400"));
    EXPECT_EQ(Texto("tel"), QStringLiteral("8532221111"));
    // Cancelled dialog: the look-up's own message.
    QuandoAparecer(
        QStringLiteral("frmConsultaCnpj"), [](QWidget *w) { static_cast<TfrmConsultaCnpj *>(w)->btnSair->click(); },
        CaptchaCarregado);
    prompts.ExpectMessage(QStringLiteral("Deseja atualizar os dados cadastrais de"), ui::IdYes);
    prompts.ExpectMessage(QStringLiteral("Consulta cancelada"));
    AtualizarDados(f);
    // Giving up leaves the record as the first look-up filled it.
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("PADARIA DO VALE LTDA"));
    Fechar(f);
}

// Sets out when a look-up starts. The handler of leaving the edit is called directly and stays
// silent when it does not apply, while the button explains its refusal with a box.
TEST(ConsultaCnpj, QuandoALeituraDoCampoConsulta)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    sv.Servidor.Responder(QStringLiteral("/v1/cnpj/"), 200, RespostaCnpj());
    // A named company, and kinds other than F and J: leaving the edit asks nobody.
    TfchPessoas *f = NovaEmpresa(QStringLiteral("JA TEM NOME"));
    // Right kind and valid number, but there is a name already.
    f->DBEditEx3Exit();
    Campo("razaoSocial")->SetValue(QString());
    Campo("tipo")->SetValue(QStringLiteral("C"));
    f->DBEditEx3Exit();
    EXPECT_FALSE(f->timeConsultaCnpj->isActive());
    // The button refuses other kinds and bad numbers.
    prompts.ExpectMessage(QStringLiteral("Recurso disponível apenas para Pessoas juridicas"));
    f->btnAtualizarDados->click();
    Campo("tipo")->SetValue(QStringLiteral("J"));
    // The last digit should be 1, so the check digits no longer match.
    Campo("cpfCnpj")->SetValue(QStringLiteral("11222333000182"));
    prompts.ExpectMessage(QStringLiteral("CNPJ inválido."));
    f->btnAtualizarDados->click();
    formteste::Processar();
    // Covers every attempt so far: none of them may have reached the server.
    EXPECT_TRUE(sv.Servidor.Pedidos().isEmpty());
    // An unnamed company with a valid number: leaving the edit asks.
    Campo("cpfCnpj")->SetValue(kCnpj);
    f->DBEditEx3Exit();
    EsperarConsultaCnpj(f);
    EXPECT_EQ(sv.Servidor.Pedidos().size(), 1);
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("PADARIA PÃO QUENTE LTDA"));
    Fechar(f);
}

// The person's dialog runs inside the exit handler itself, with no timer to wait for, so the
// watcher must be in place before the handler is called and the results can be read right after
// it.
TEST(ConsultaCpf, DialogoPedeDataAntesDoCaptchaEPreencheNome)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    sv.Servidor.Responder(QStringLiteral("/receita/captcha"), 200, Png(), "image/png");
    sv.Servidor.Responder(QStringLiteral("/receita/cpf"), 200,
                          R"({"ok":true,"Nome":"MARIA DA SILVA","Situacao":"REGULAR","DataNascimento":"05/06/1980"})");
    TfchPessoas *f = fichateste::Abrir(0);
    Campo("tipo")->SetValue(QStringLiteral("F"));
    Campo("cpfCnpj")->SetValue(kCpf);
    // The code is already typed at the first click, so this message shows that the birth date is
    // checked first.
    prompts.ExpectMessage(QStringLiteral("É necessario digitar a data de nascimento para fazer a consulta."));
    QuandoAparecer(
        QStringLiteral("frmConsultaCPF"),
        [](QWidget *w) {
            auto *d = static_cast<TfrmConsultaCPF *>(w);
            d->edtCaptcha->setText(QStringLiteral("XY"));
            d->btnConsultar->click(); // no birth date: refused first
            d->edtDataNascimento->SetDate(QDate(1980, 6, 5));
            d->btnConsultar->click();
        },
        CaptchaCarregado);
    f->DBEditEx3Exit();
    // The date goes out as day/month/year: QDate(1980, 6, 5) is sent as 05/06/1980.
    EXPECT_TRUE(sv.Servidor.Pedidos().last().Caminho.contains(QStringLiteral("nascimento=05/06/1980")));
    EXPECT_EQ(Texto("razaoSocial"), QStringLiteral("MARIA DA SILVA"));
    // A person has no trade name, so the same name fills both fields.
    EXPECT_EQ(Texto("nomeFantasia"), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(Campo("dtNascimento")->Value().toDate(), QDate(1980, 6, 5));
    Fechar(f);
}

// One CEP answered with five addresses: the one with a known city fills the record, and the notice
// lists the codes that are not in the table of cities.
TEST(ConsultaCep, PreencheEnderecoEAvisaCidadeDesconhecida)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    // The account is stored enciphered and sent to the service.
    TConsultasConfig::GravarContaCep(*DM1->FDConnection, QStringLiteral("escritorio"), QStringLiteral("s3nh@"));
    EXPECT_FALSE(formteste::Valor(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = 'CONSULTAS' AND "
                                                 "chave = 'CEPSENHA'"))
                     .toString()
                     .contains(QStringLiteral("s3nh@")));
    // The first entry has no code and is passed over without a word, the second is known, the last
    // three are not. The path has the digits alone, though the field holds "60000-000".
    sv.Servidor.Responder(QStringLiteral("/ws/60000000/json/"), 200,
                          QStringLiteral(R"([{"ibge":"","localidade":"X","uf":"CE","logradouro":"Y","bairro":"Z"},
                              {"ibge":"2304400","localidade":"Fortaleza","uf":"CE","logradouro":"Rua Major Facundo",
                               "bairro":"Centro"},
                              {"ibge":"9999999","localidade":"Lugar Nenhum","uf":"CE","logradouro":"Rua Q",
                               "bairro":"B"},
                              {"ibge":"9999998","localidade":"Outro Lugar","uf":"CE","logradouro":"Rua R",
                               "bairro":"B"},
                              {"ibge":"9999997","localidade":"Mais Um","uf":"CE","logradouro":"Rua S",
                               "bairro":"B"}])")
                              .toUtf8());
    TfchPessoas *f = fichateste::Abrir(0);
    Campo("tipo")->SetValue(QStringLiteral("F"));
    Campo("cep")->SetValue(QStringLiteral("60000-000"));
    // Three unknown cities, one notice under the address (no box).
    f->Button1->click();
    formteste::Processar();
    EXPECT_EQ(f->lblConsultaCep->text(),
              QStringLiteral("Os códigos de cidade do CEP não estão cadastrados nas cidades: 9999999 "
                             "(Lugar Nenhum - CE), 9999998 (Outro Lugar - CE), 9999997 (Mais Um - CE)."));
    // Basic authentication: user and password joined by a colon, in Base64, so the stored account
    // was read back in its plain form.
    EXPECT_EQ(sv.Servidor.Pedidos().last().Cabecalhos.value("authorization"),
              "Basic " + QByteArray("escritorio:s3nh@").toBase64());
    // Taken from the second entry, so neither the first nor the last address wins by its place.
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("2304400"));
    EXPECT_EQ(Texto("cidade"), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(Texto("uf"), QStringLiteral("CE"));
    EXPECT_EQ(Texto("logradouro"), QStringLiteral("RUA MAJOR FACUNDO"));
    EXPECT_EQ(Texto("bairro"), QStringLiteral("CENTRO"));
    // With a city already there, leaving the CEP edit asks nobody.
    const int pedidos = sv.Servidor.Pedidos().size();
    f->DBEditEx10Exit();
    EXPECT_EQ(sv.Servidor.Pedidos().size(), pedidos);
    // An unreachable service: said under the address, and nothing changes.
    Configurar("CepEndereco", testsupport::EnderecoSemServico());
    f->Button1->click();
    EXPECT_TRUE(f->lblConsultaCep->text().startsWith(QStringLiteral("Não foi possível realizar a consulta do CEP.")));
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("2304400"));
    Fechar(f);
}

// A new person with its CEP typed, the operator gone on to "Logradouro".
TfchPessoas *CepDigitadoNoLogradouro()
{
    TfchPessoas *f = fichateste::Abrir(0);
    // Focus and typed keys follow the active window, so the form must be that window before
    // setFocus.
    QApplication::setActiveWindow(f->window());
    Campo("tipo")->SetValue(QStringLiteral("F"));
    Campo("cep")->SetValue(QStringLiteral("60000-000"));
    // The focus moves on before the test calls the CEP's exit handler, as it would for an operator
    // who has already left the edit.
    f->edtLogradouro->setFocus();
    return f;
}

// Leaving the CEP for "Logradouro" and typing at once, on a slow or broken
// line: what is typed while the look-up waits, and after it failed, all lands
// in the field; the failure is said in the form, with no box to eat keys.
TEST(ConsultaCep, NadaDigitadoSePerdeParaAConsulta)
{
    testsupport::ScriptedPrompts prompts; // any box fails the test
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    Configurar("TempoLimite", QStringLiteral("1"));
    sv.Servidor.Calar(QStringLiteral("/ws/"));
    const struct {
        const char *nome;
        // Two kinds of failure: a service that takes the request and stays silent, and a port
        // where nobody listens, which can fail before the wait box is seen.
        QString endereco;
    } casos[] = {{"sem resposta", sv.Servidor.Endereco()}, {"porta fechada", testsupport::EnderecoSemServico()}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Configurar("CepEndereco", c.endereco);
        TfchPessoas *f = CepDigitadoNoLogradouro();
        // Typed to whatever has the keyboard, as the operator's keys go.
        std::unique_ptr<QTimer> digita(QuandoAparecer(QStringLiteral("dlgEsperaConsulta"), [](QWidget *) {
            QWidget *teclado = nullptr; // whatever has the keyboard
            QTest::keyClicks(teclado, QStringLiteral("Avenida"));
            QTest::keyClick(teclado, Qt::Key_Space); // a space presses no "Cancelar"
            QTest::keyClick(teclado, Qt::Key_Space);
        }));
        f->DBEditEx10Exit();
        formteste::Processar();
        // Ends the watch if the box never came up; otherwise it would type into the next case's
        // wait.
        digita.reset();
        EXPECT_TRUE(f->lblConsultaCep->isVisible());
        EXPECT_TRUE(
            f->lblConsultaCep->text().startsWith(QStringLiteral("Não foi possível realizar a consulta do CEP.")))
            << f->lblConsultaCep->text().toStdString();
        // The failed look-up must give the keyboard back to the street, or the next keys would be
        // lost.
        EXPECT_EQ(QApplication::focusWidget(), f->edtLogradouro);
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("Paulista"));
        const QString digitado = f->edtLogradouro->text().toUpper();
        // The two spaces are the two presses of the space bar. The shorter text is right when the
        // wait box never appeared and nothing was typed in it.
        EXPECT_TRUE(digitado == QStringLiteral("AVENIDA  PAULISTA") || digitado == QStringLiteral("PAULISTA"))
            << digitado.toStdString();
        if (QString::fromLatin1(c.nome) == QLatin1String("sem resposta")) {
            EXPECT_EQ(digitado, QStringLiteral("AVENIDA  PAULISTA")) << "the keys typed while it waited";
        }
        // A CEP left empty asks nobody and says nothing.
        const qsizetype pedidos = sv.Servidor.Pedidos().size();
        Campo("cep")->SetValue(QString());
        f->DBEditEx10Exit();
        EXPECT_EQ(sv.Servidor.Pedidos().size(), pedidos);
        Fechar(f);
    }
}

// The answer of a slow service comes while the operator types the street:
// the street stays as typed and the focus where it is; the rest is filled.
// The first key reaches the form's window, as when the window system has not
// yet handed the keyboard to the box just shown; a click on the form's
// "Cancelar" does nothing meanwhile.
TEST(ConsultaCep, RespostaLentaNaoTomaOQueFoiDigitado)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    Servicos sv;
    // The delay leaves the watcher, which looks every 20 ms, time to find the box and type. The
    // answer is a single object here, not a list as in the test above; the look-up takes both.
    sv.Servidor.ResponderDepois(QStringLiteral("/ws/60000000/json/"), 500, 200,
                                R"({"ibge":"2304400","localidade":"Fortaleza","uf":"CE",
                                    "logradouro":"Rua Major Facundo","bairro":"Centro"})");
    TfchPessoas *f = CepDigitadoNoLogradouro();
    std::unique_ptr<QTimer> digita(QuandoAparecer(QStringLiteral("dlgEsperaConsulta"), [f](QWidget *) {
        // Sent to the window, not to a widget, so it takes the route of a real key press. Shift
        // makes it the capital A that "venida Paulista" completes.
        QTest::keyClick(f->window()->windowHandle(), Qt::Key_A, Qt::ShiftModifier);
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("venida Paulista"));
        // As the window system delivers it: to the form's window.
        QTest::mouseClick(f->window()->windowHandle(), Qt::LeftButton, {},
                          f->BtnCancel->mapTo(f->window(), f->BtnCancel->rect().center()));
    }));
    f->DBEditEx10Exit();
    formteste::Processar();
    // The answer brought "Rua Major Facundo"; what was typed meanwhile wins.
    EXPECT_EQ(f->edtLogradouro->text().toUpper(), QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(QApplication::focusWidget(), f->edtLogradouro) << "not moved to the number while typing";
    EXPECT_EQ(Texto("codCidade"), QStringLiteral("2304400"));
    EXPECT_EQ(Texto("bairro"), QStringLiteral("CENTRO"));
    EXPECT_FALSE(f->lblConsultaCep->isVisible());
    // The form is still there to be closed, so the click on "Cancelar" during the wait did not get
    // through.
    Fechar(f);
}

} // namespace
