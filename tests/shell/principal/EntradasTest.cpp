/*
 * Triggers the main window's menu entries and checks whether a child window opens, comes forward,
 * changes mode or is refused with a message. The fixture logs an operator into a new window with
 * scripted prompts already in place, and the tests compare the kind, mode and run counters
 * recorded by the FormTeste children. Expected prompts are queued before the action that raises
 * them. Further tests cover the restricted settings, the creation of company files, the support
 * link, and the command that prints the access code.
 */
#include "PrincipalTeste.h"

#include "EsperaVigiada.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "UChecaVersao.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UNovaEmpresa.h"
#include "UPrincipal.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <vector>

using namespace principalteste;

namespace
{

class Entradas : public ::testing::Test
{
protected:
    // Created with the fixture, before SetUp opens the main window, so prompts raised during
    // startup or login already meet the script.
    std::unique_ptr<testsupport::ScriptedPrompts> p = std::make_unique<testsupport::ScriptedPrompts>();
    std::unique_ptr<TfrmPrincipal> w;
    void SetUp() override
    {
        Limpar();
        Operador(QStringLiteral("ana"), QStringLiteral("a1"), 0, true);
        w = NovaJanela();
        Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
    }
    void TearDown() override
    {
        // Asks for the current child again after each removal, because the previous pointer is no
        // longer valid. The loop ends when none is left.
        for (QWidget *f = MDI->FormCriado(); f; f = MDI->FormCriado())
            MDI->ApagaForm(f);
        // The window goes before the prompts, so a box raised while it closes still finds the
        // script.
        w.reset();
        p.reset();
    }
    // Finds an open child by class name. Children already marked as released are skipped even if
    // the MDI area still lists them. The result is null when there is no match or when the widget
    // is not a FormTeste.
    FormTeste *Aberto(const QString &classe) const
    {
        for (QMdiSubWindow *s : w->Area->subWindowList())
            if (TMDI::NomeClasse(s->widget()) == classe && !s->widget()->property("TMDILiberado").toBool())
                return qobject_cast<FormTeste *>(s->widget());
        return nullptr;
    }
    int Abertos() const { return w->FilhasAbertas(false); }
};

TEST_F(Entradas, ComTelaDeProcessosAbertaAsEntradasDosTresTiposDizemQualEstaAberta)
{
    w->Acao(QStringLiteral("ConfernciadeObrigaes1"))->trigger();
    FormTeste *m = Aberto(QStringLiteral("TfrmManutencaoProcessos"));
    ASSERT_TRUE(m);
    // This entry stands for kind 2 in mode 1. Both values are compared again after every refused
    // entry, to show that a refusal leaves the global kind and the window's mode alone.
    EXPECT_EQ(TipoProcessoAtual, 2);
    EXPECT_EQ(m->TipoManutencaoProcesso, 1);
    EXPECT_EQ(m->Execucoes, 1);
    EXPECT_TRUE(m->property("MenuProcesso").value<QObject *>());
    // The refusal quotes the caption of the open window, so the test gives it a known one.
    m->setWindowTitle(QStringLiteral("Conferência de Obrigações"));
    // Every entry of another kind or mode says which window waits; none opens or changes it.
    const QString recusa =
        QStringLiteral("A tela não pode ser aberta porque a tela \"Conferência de Obrigações\" está aberta.");
    for (const char *entrada :
         {"ManutenodeProcessos1", "ConfernciadePendncias1", "Processos2", "Processos4", "ManutenodeObrigaes1"}) {
        SCOPED_TRACE(entrada);
        QAction *a = w->Acao(QLatin1String(entrada));
        ASSERT_TRUE(a);
        p->ExpectMessage(recusa);
        a->trigger();
        // Zero pending means the queued message was really shown; without this check a silent
        // refusal would pass.
        EXPECT_EQ(p->Pending(), 0);
        EXPECT_EQ(TipoProcessoAtual, 2);
        EXPECT_EQ(Abertos(), 1);
        EXPECT_EQ(m->Execucoes, 1);
        EXPECT_EQ(m->TipoManutencaoProcesso, 1);
    }
    p->ExpectMessage(recusa);
    w->CriacaoRapida();
    EXPECT_EQ(Abertos(), 1);
    // Reports wait while the shared process query is open.
    DM1->zqProcessos->Open();
    p->ExpectMessage(recusa);
    w->EntradaRelatorio(0);
    EXPECT_EQ(TipoProcessoAtual, 2);
    // The data module is shared, so the query is not left open for later tests.
    DM1->zqProcessos->Close();
}

// The entries that open one window in a kind or mode: with it open, an entry
// of its own kind and mode brings it forward without a word; any other says
// which window is open, naming it by its caption, and brings it forward.
// Nothing opens and the open window keeps what it was opened for.
TEST_F(Entradas, EntradaDeOutroTipoOuModoDizQualTelaEstaAberta)
{
    // Abre opens the window, Proprias must bring it forward silently and Outras must be refused.
    // The last two rows are separate entries whose names differ only in the case of one letter.
    // They open the same class under the same caption, so the message alone does not tell them
    // apart.
    const struct Caso {
        const char *Abre, *Classe, *Legenda;
        std::vector<const char *> Proprias, Outras;
    } casos[] = {
        {"ManutenodePendncias1",
         "TfrmManutencaoProcessos",
         "Manutenção de Pendências",
         {"ManutenodePendncias1"},
         {"ConfernciadePendncias1", "ManutenodeProcessos1", "ConfernciadeProcessos1", "ManutenodeObrigaes1",
          "ConfernciadeObrigaes1", "Processos2", "Processos4"}},
        {"Processos2",
         "TlstCriaProcessos",
         "Lista de Criação de Processos",
         {"Processos2"},
         {"Processos4", "ManutenodeProcessos1", "ConfernciadeObrigaes1"}},
        {"Processos4", "TlstCriaProcessos", "Lista de Pendências", {"Processos4"}, {"Processos2"}},
        {"Listadeprotocolos1", "TlstProtocolos", "Lista de protocolos", {"Listadeprotocolos1"}, {"ListadeProtocolos1"}},
        {"ListadeProtocolos1", "TlstProtocolos", "Lista de protocolos", {"ListadeProtocolos1"}, {"Listadeprotocolos1"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Abre);
        w->Acao(QLatin1String(c.Abre))->trigger();
        FormTeste *aberta = Aberto(QLatin1String(c.Classe));
        ASSERT_TRUE(aberta);
        aberta->setWindowTitle(QString::fromUtf8(c.Legenda));
        // Read right after opening, as the baseline that no later entry may change.
        const int tipo = TipoProcessoAtual, marca = aberta->Tipo, modo = aberta->TipoManutencaoProcesso;
        // Another window in front: the entry must bring the open one forward.
        QWidget *outra = w->AbrirForm(QStringLiteral("TlstSetores"));
        ASSERT_TRUE(outra);
        // Tries one entry against the open window. The other window is put in front first, so
        // finding the expected one active afterwards proves that the entry raised it. The count
        // stays at 2: the window under test and this second one.
        const auto conferir = [&](const char *entrada, bool recusada) {
            SCOPED_TRACE(entrada);
            MDI->TrazerParaFrente(outra);
            if (recusada)
                p->ExpectMessage(QStringLiteral("A tela não pode ser aberta porque a tela \"") +
                                 QString::fromUtf8(c.Legenda) + QStringLiteral("\" está aberta."));
            w->Acao(QLatin1String(entrada))->trigger();
            EXPECT_EQ(p->Pending(), 0);
            EXPECT_EQ(w->Area->activeSubWindow()->widget(), aberta);
            EXPECT_EQ(Abertos(), 2);
            EXPECT_EQ(TipoProcessoAtual, tipo);
            EXPECT_EQ(aberta->Tipo, marca);
            EXPECT_EQ(aberta->TipoManutencaoProcesso, modo);
            // An upper bound, because the classes differ: the maintenance form counts an execution
            // and the protocol list a filtering. Running either again for a window already open
            // would give 2.
            EXPECT_LE(aberta->Execucoes, 1);
            EXPECT_LE(aberta->Filtragens, 1);
        };
        for (const char *e : c.Proprias)
            conferir(e, false);
        for (const char *e : c.Outras)
            conferir(e, true);
        // Both are removed so that the next row starts with no child open.
        MDI->ApagaForm(outra);
        MDI->ApagaForm(aberta);
    }
}

// One station window: an entry of its own mode brings it forward; any other
// gives it the mode chosen (its Execute puts caption and title), brought
// forward, without a box and without a second window; a checking mode
// while the protocol list is open is refused as at opening, the station
// staying in its mode.
TEST_F(Entradas, EstacaoAbertaTomaOModoEscolhido)
{
    w->Acao(QStringLiteral("Entradanacentral1"))->trigger();
    FormTeste *estacao = Aberto(QStringLiteral("TfrmProtocolo"));
    ASSERT_TRUE(estacao);
    QWidget *outra = w->AbrirForm(QStringLiteral("TlstSetores"));
    ASSERT_TRUE(outra);
    // Execucoes is the running total. Entradanacentral1 asks for mode 3, which the station already
    // has, so the total stays at 1. The next four entries change the mode and raise it to 5.
    // Conferencia21 is another entry for mode 2, already set by Conferncia21, so the total remains
    // 5.
    const struct {
        const char *Entrada;
        int Modo, Execucoes;
    } passos[] = {{"Entradanacentral1", 3, 1}, {"Enviarparaentrega1", 4, 2}, {"Retorno1", 5, 3},
                  {"Conferencia11", 1, 4},     {"Conferncia21", 2, 5},       {"Conferencia21", 2, 5}};
    for (const auto &passo : passos) {
        SCOPED_TRACE(passo.Entrada);
        MDI->TrazerParaFrente(outra);
        w->Acao(QLatin1String(passo.Entrada))->trigger();
        EXPECT_EQ(w->Area->activeSubWindow()->widget(), estacao);
        EXPECT_EQ(Abertos(), 2);
        EXPECT_EQ(estacao->Tipo, passo.Modo);
        EXPECT_EQ(estacao->Execucoes, passo.Execucoes);
    }
    w->Acao(QStringLiteral("Listadeprotocolos1"))->trigger();
    ASSERT_TRUE(Aberto(QStringLiteral("TlstProtocolos")));
    // With the list open, a checking mode is refused even though the station window already
    // exists.
    p->ExpectMessage(QStringLiteral("A tela não pode ser aberta porque a lista de protocolos está aberta."));
    w->Acao(QStringLiteral("Conferencia11"))->trigger();
    EXPECT_EQ(p->Pending(), 0);
    // Still mode 2 with five executions: the refusal comes before the station is touched.
    EXPECT_EQ(estacao->Tipo, 2);
    EXPECT_EQ(estacao->Execucoes, 5);
    // Retorno1 is not a checking mode, so it goes through while the list is open.
    w->Acao(QStringLiteral("Retorno1"))->trigger();
    EXPECT_EQ(estacao->Tipo, 5);
}

TEST_F(Entradas, EstacoesDeConferenciaEsperamAListaDeProtocolos)
{
    // The reverse order of the previous test: here the list is open before any station exists.
    w->Acao(QStringLiteral("Listadeprotocolos1"))->trigger();
    FormTeste *lista = Aberto(QStringLiteral("TlstProtocolos"));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->Tipo, 1);
    EXPECT_EQ(lista->Filtragens, 1);
    {
        p->ExpectMessage(QStringLiteral("A tela não pode ser aberta porque a lista de protocolos está aberta."));
        w->Acao(QStringLiteral("Conferencia11"))->trigger();
    }
    // Refused before creation, so no station window is left behind.
    EXPECT_FALSE(Aberto(QStringLiteral("TfrmProtocolo")));
    // Mode 3 is not a checking mode and opens beside the list.
    w->Acao(QStringLiteral("Entradanacentral1"))->trigger();
    FormTeste *estacao = Aberto(QStringLiteral("TfrmProtocolo"));
    ASSERT_TRUE(estacao);
    EXPECT_EQ(estacao->Tipo, 3);
    EXPECT_EQ(estacao->Execucoes, 1);
}

TEST_F(Entradas, CodigoDeAcessoDasConfiguracoes)
{
    // Three ways to fail: a wrong code, a cancelled prompt, and the first seven characters of the
    // current code, which must not count as the whole.
    struct Caso {
        bool aceitar;
        QString senha;
    } casos[] = {{true, QStringLiteral("123")}, {false, QString()}, {true, GerarCodigoAcesso().left(7)}};
    for (const Caso &c : casos) {
        p->ExpectInput(QStringLiteral("Por favor digite a senha."), c.senha, c.aceitar)
            .ExpectMessage(QStringLiteral("Somente o suporte técnico tem acesso."));
        w->ConfiguracoesClick();
        // Shown keeps the prompts of earlier cases too, so the last entry is the one from this
        // click.
        EXPECT_TRUE(p->Shown().last().Caption.startsWith(QLatin1String("Acesso restrito")));
    }
}

TEST_F(Entradas, NovaEmpresaSoComNomeDeArquivoSimplesENuncaSobrescreveSemPerguntar)
{
    const QString pasta = PastaPrograma();
    const QString base = pasta + QStringLiteral("base.cfg");
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Servidor]\nHostName=x\n");
    }
    // The name is trimmed, then given the prefix and the extension: "  Filial Centro  " becomes
    // "LRVT Filial Centro.cfg".
    const QString esperado = pasta + QStringLiteral("LRVT Filial Centro.cfg");
    EXPECT_EQ(ArquivoNovaEmpresa(QStringLiteral("  Filial Centro  ")), esperado);
    // Covers path separators of both styles, parent directories, a leading dot, a drive letter and
    // a wildcard. Each must yield a problem text.
    for (const char *ruim : {"../fora", "a/b", "a\\b", "..", ".oculto", "c:x", "a*b"})
        EXPECT_FALSE(ProblemaNomeEmpresa(QLatin1String(ruim)).isEmpty()) << ruim;
    EXPECT_TRUE(ProblemaNomeEmpresa(QStringLiteral("Filial São José 2")).isEmpty());

    // A file left from an earlier run would bring up the replace question, which this script does
    // not expect.
    QFile::remove(esperado);
    {
        // The order of the prompts is part of the check. A blank name is asked again without a
        // message, a name with a path is refused with a message and asked again, and the third is
        // accepted.
        p->ExpectFile(ui::PromptKind::OpenFile, base)
            .ExpectInput(QStringLiteral("nome da empresa"), QStringLiteral("   "))
            .ExpectInput(QStringLiteral("nome da empresa"), QStringLiteral("../../etc/empresa"))
            .ExpectMessage(QStringLiteral("não pode"))
            .ExpectInput(QStringLiteral("nome da empresa"), QStringLiteral("  Filial Centro  "))
            .ExpectMessage(QStringLiteral("Arquivo de empresa criado com sucesso!"));
        w->NovaEmpresaClick();
    }
    ASSERT_TRUE(QFile::exists(esperado));
    // cleanPath resolves the parent steps, so the check looks at the place the refused name would
    // have pointed to.
    EXPECT_FALSE(QFile::exists(QDir::cleanPath(pasta + QStringLiteral("../../etc/empresa.cfg"))));

    // An existing file is replaced only when the operator says so.
    {
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("proprio");
    }
    {
        // Answering No returns to the name prompt instead of leaving; cancelling that prompt ends
        // the operation.
        p->ExpectFile(ui::PromptKind::OpenFile, base)
            .ExpectInput(QStringLiteral("nome da empresa"), QStringLiteral("Filial Centro"))
            .ExpectMessage(QStringLiteral("Deseja substituí-lo?"), ui::IdNo)
            .ExpectInput(QStringLiteral("nome da empresa"), QString(), false);
        w->NovaEmpresaClick();
    }
    {
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The content is compared, not just the existence, since an overwritten file would exist
        // as well.
        EXPECT_EQ(f.readAll(), QByteArray("proprio"));
    }
    // A base file that cannot be read: the failure is told, no success message.
    {
        p->ExpectFile(ui::PromptKind::OpenFile, pasta + QStringLiteral("nao-existe.cfg"))
            .ExpectInput(QStringLiteral("nome da empresa"), QStringLiteral("Outra"))
            .ExpectMessage(QStringLiteral("Não foi possível criar o arquivo de empresa."));
        w->NovaEmpresaClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LRVT Outra.cfg")));
}

// Receives the links the program hands to the desktop.
class Navegador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Abertos;
public Q_SLOTS:
    // Has to be a slot because setUrlHandler calls it by name.
    void Abrir(const QUrl &url) { Abertos << url; }
};

TEST_F(Entradas, SuporteGravaONumeroPadraoSemTocarNaTransacaoDaConexaoPrincipal)
{
    // Without a stored number the window has to fall back to the environment setting. PENDENTE is
    // removed so that a later read can only find what this test writes.
    Banco().Exec("DELETE FROM configuracoes WHERE grupo = 'INFOGERAL' AND chave IN ('WHATSAPP', 'PENDENTE')");
    Banco().Commit();
    qputenv("ESCRITORIO_SUPORTE_WHATSAPP", "85911112222");
    Navegador navegador;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "Abrir");
    // Runs on every way out, including a failed assertion. Being declared after navegador, it
    // removes the handler before that object is destroyed.
    const auto fim = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        qunsetenv("ESCRITORIO_SUPORTE_WHATSAPP");
    });
    // Another form's unsaved work on the shared connection.
    testsupport::EscritaDeOutraJanela outraJanela;
    // Left uncommitted on the main connection on purpose; the click below must neither commit it
    // nor roll it back.
    DM1->FDConnection->Exec("INSERT INTO configuracoes VALUES ('INFOGERAL', 'PENDENTE', 'x')");

    w->imgWhats->click();

    ASSERT_EQ(navegador.Abertos.size(), 1);
    // The country code 55 is put before the configured number.
    EXPECT_EQ(QUrlQuery(navegador.Abertos[0]).queryItemValue(QStringLiteral("phone")), QStringLiteral("5585911112222"));
    // Reads through Banco() and not through the main connection, so uncommitted work there stays
    // invisible: PENDENTE reads as empty while its insert is still open.
    const auto valor = [](const char *chave) {
        return Banco()
            .Scalar(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = 'INFOGERAL' AND chave = '%1'")
                        .arg(QLatin1String(chave)))
            .toString();
    };
    EXPECT_EQ(valor("WHATSAPP"), QStringLiteral("85911112222")) << "stored and committed";
    EXPECT_EQ(valor("PENDENTE"), QString()) << "the other form's write was not committed with it";
    // The transaction is still open after the click, so the other form can still decide about its
    // own write.
    ASSERT_TRUE(DM1->FDConnection->InTransaction());
    DM1->FDConnection->Rollback();
    EXPECT_EQ(valor("WHATSAPP"), QStringLiteral("85911112222")) << "not undone by the other form's rollback";

    // A number already stored is used as it stands.
    Banco().Exec("UPDATE configuracoes SET valor = '85933334444' WHERE grupo = 'INFOGERAL' AND chave = 'WHATSAPP'");
    Banco().Commit();
    // The environment still holds the first number, so the new one in the link shows that the
    // stored value takes precedence.
    w->imgWhats->click();
    ASSERT_EQ(navegador.Abertos.size(), 2);
    EXPECT_EQ(QUrlQuery(navegador.Abertos[1]).queryItemValue(QStringLiteral("phone")), QStringLiteral("5585933334444"));
}

TEST(LinkSuporte, DadosDoEscritorioVaoCodificados)
{
    const QString link =
        TfrmPrincipal::LinkSuporte(QStringLiteral("85988887777"), QStringLiteral("Silva & Souza #1 Ltda?x=1"),
                                   QStringLiteral("12.345.678/0001-90"));
    // Strict parsing rejects a badly encoded link, where the tolerant mode would repair it and
    // hide the mistake.
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.path(), QStringLiteral("/send"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone")), QStringLiteral("5585988887777"));
    // Left raw, the ampersand would end the text parameter and the hash would start a fragment.
    // Decoding back to the full sentence shows that both were encoded.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Olá, sou da empresa: *Silva & Souza #1 Ltda?x=1* de CNPJ: *12.345.678/0001-90*. "
                             "Gostaria de tirar uma dúvida."));
    // Exactly phone and text: no part of the company name became a parameter of its own.
    EXPECT_EQ(q.queryItems().size(), 2);
    EXPECT_FALSE(link.contains(QLatin1Char(' ')));
    EXPECT_FALSE(link.contains(QLatin1Char('#')));
}

} // namespace

#ifdef ESCRITORIO_CONFIG
// The support's command prints the very code the window asks for: the same
// routine under the same installation secret, today or on the day given.
TEST(CodigoAcessoDoSuporte, ComandoDaInstalacaoDaOCodigoQueAJanelaPede)
{
    const QByteArray segredo = "segredo desta instalação";
    // Runs the command with the secret set only in the child's environment, and returns the
    // printed code without its line end.
    const auto rodar = [&](const QStringList &args) {
        QProcess cmd;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ESCRITORIO_SEGREDO"), QString::fromUtf8(segredo));
        cmd.setProcessEnvironment(env);
        cmd.start(QStringLiteral(ESCRITORIO_CONFIG), QStringList{QStringLiteral("--codigo-acesso")} + args);
        EXPECT_TRUE(cmd.waitForFinished(30000));
        EXPECT_EQ(cmd.exitCode(), 0) << cmd.readAllStandardError().toStdString();
        return QString::fromUtf8(cmd.readAllStandardOutput()).trimmed();
    };
    DefinirSegredoCripto(segredo);
    // Taken before the command runs and compared again after it, so a change of day in between
    // still matches one side.
    const QString antes = GerarCodigoAcesso();
    const QString hoje = rodar({});
    EXPECT_TRUE(hoje == antes || hoje == GerarCodigoAcesso()) << hoje.toStdString(); // midnight may pass
    // The day comes first in the argument: 05/03/2024 is 5 March.
    EXPECT_EQ(rodar({QStringLiteral("05/03/2024")}), GerarCodigoAcesso(QDate(2024, 3, 5)));
    // Changes the secret of this process while the command keeps the first one, so the same day
    // must now give different codes.
    DefinirSegredoCripto("outra instalação");
    EXPECT_NE(rodar({QStringLiteral("05/03/2024")}), GerarCodigoAcesso(QDate(2024, 3, 5)));
    // The secret applies to the whole process, so the test's value is not left for later tests.
    DefinirSegredoCripto({});
}
#endif

#include "EntradasTest.moc"
