/*
 * Tests the program's update client from the request to the hand-over to the external updater. A
 * local service plays the vendor: its first answer gives an address, its second an enciphered
 * digest and package address, and then it serves the package and its signature. The fixture signs
 * packages with a fresh key pair, points the temporary folder and global settings to its own, and
 * replaces the hooks that would end the program. The tests follow the good path and then the ways
 * it can stop, checking what is left each time: lock row, folder, stored date and open sessions.
 */
#include "Connection.h"
#include "ProgramFolder.h"
#include "SchemaTestSupport.h"
#include "ScriptedPrompts.h"
#include "ServicoAtualizacaoTeste.h"
#include "TestDatabase.h"
#include "UAmbienteAtualizacao.h"
#include "UAtualizacao.h"
#include "UConfig.h"
#include "UCripto.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UJanelaDownload.h"
#include "UString.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sodium.h>
#include <zlib.h>

using testsupport::ScriptedPrompts;
using testsupport::TestDatabase;

namespace
{

// The character table in which the cipher's two parameters are written at the front of a message.
QString Tabela()
{
    return AlfabetoCripto(3);
}

QString PedidoEsperado()
{
    const QString exe = QCoreApplication::applicationFilePath();
    // Office number, module code and file version joined by "!", taken from the running test
    // executable as the updater does for its own.
    return "12345678000195!" + GetCodigoModulo(exe) + "!" + GetVersaoArquivo(exe);
}

// Four bytes, lowest first whatever the machine: 1 becomes 01 00 00 00.
QByteArray Int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Builds a package in the layout the updater unpacks: a file count, then per file the name length,
// name, data length, data and one zero byte, the whole compressed with zlib. One file "a" holding
// "xy" takes 4 + 4 + 1 + 4 + 2 + 1 = 16 bytes before compression.
QByteArray MontarPacote(const QList<QPair<QString, QByteArray>> &arquivos)
{
    QByteArray cru = Int32(qint32(arquivos.size()));
    for (const auto &[nome, dados] : arquivos) {
        const QByteArray n = nome.toUtf8();
        cru += Int32(qint32(n.size())) + n + Int32(qint32(dados.size())) + dados + '\0';
    }
    // Goes in as the room available and comes out as the bytes written. Without the resize below,
    // the unused tail would be hashed, signed and served as part of the package.
    uLongf tam = compressBound(uLong(cru.size()));
    QByteArray z(qsizetype(tam), '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &tam, reinterpret_cast<const Bytef *>(cru.constData()),
              uLong(cru.size()), 6);
    z.resize(qsizetype(tam));
    return z;
}

const QByteArray kAtualizador = "#!/bin/sh\n"
                                "d=$(dirname \"$0\")\n"
                                "cat \"${5#@}\" > \"$d/senha-lida.txt\"\n"
                                "pwd > \"$d/pasta.txt\"\n"
                                "printf '%s\\n' \"$@\" > \"$d/args.tmp\"\n"
                                "mv \"$d/args.tmp\" \"$d/argumentos.txt\"\n";

class Atualizacao : public ::testing::Test
{
public:
    // Builds a complete working update, so each test changes just what it is about.
    void SetUp() override
    {
        m_tmpAntigo = qgetenv("TMPDIR");
        // Sends the updater's temporary folders into one owned by the test, where they can be
        // listed and are removed with it.
        qputenv("TMPDIR", temp.path().toUtf8());
        // Has to come before the other sodium calls. It returns 1 when the library is already
        // initialised, as from the second test on, so zero or more is success.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
        // The updater takes the publisher's public key from this variable. The secret half stays
        // in the fixture, where Publicar signs with it.
        qputenv("ESCRITORIO_CHAVE_ATUALIZACAO", QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64());
        m_cfg = TConfigIni::Abrir(config.filePath("empresa.cfgx"), 0);
        ConfigIni = m_cfg.get();
        m_chaveAntiga = ChaveCripto;
        // A fixed number that the hand-over test expects to find among the updater's arguments.
        ChaveCripto = 4321;

        Empresa.CNPJ = QStringLiteral("12345678000195"); // the request takes it from the office record
        c = db.Connect();
        // Holds the update lock: one row with the serial of the machine that is updating.
        c->Exec("CREATE TABLE block (serial VARCHAR(50) NOT NULL PRIMARY KEY) ENGINE=InnoDB");
        c->Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL, valor "
                "VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB");
        c->Exec("INSERT INTO configuracoes VALUES ('INFOGERAL', 'URL', " + c->Quote(servico.UrlServico()) + ")");
        // Other sessions, such as the one Bloqueios opens, see these rows only once they are
        // committed.
        c->Commit();

        // These hooks are global. They give the machine a fixed serial, report the network as
        // present and count the requests to end the program, which would otherwise end the test
        // run.
        TAmbienteAtualizacao &a = AmbienteAtualizacao();
        a.SerialMaquina = [] { return QStringLiteral("MAQ-A"); };
        a.SemInternet = [] { return false; };
        a.EncerrarPrograma = [this] { ++encerrado; };

        servico.PrimeiraResposta = servico.UrlReal();
        // One file has a folder in its name, to show what unpacking does with it, and its 300000
        // bytes make it far larger than the script.
        Publicar(MontarPacote({{"Atualizador.exe", kAtualizador}, {"bin/dados.bin", QByteArray(300000, 'x')}}));
    }
    void TearDown() override
    {
        // One hook holds a pointer to this fixture, so the hooks must go back before the object is
        // destroyed.
        RestaurarAmbienteAtualizacao();
        Empresa.CNPJ.clear();
        qputenv("TMPDIR", m_tmpAntigo);
        qunsetenv("ESCRITORIO_CHAVE_ATUALIZACAO");
        // The global points into m_cfg, which is freed together with the fixture.
        ConfigIni = nullptr;
        ChaveCripto = m_chaveAntiga;
    }

    // Serves a package signed by the publisher and announces its digest.
    void Publicar(const QByteArray &pacote)
    {
        // Package, signature and digest are replaced together, which leaves the service consistent
        // again after a test has altered one of them.
        servico.Pacote = pacote;
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(pacote.constData()), quint64(pacote.size()), sk);
        servico.Assinatura = sig;
        Anunciar(QCryptographicHash::hash(pacote, QCryptographicHash::Md5).toHex().toUpper());
    }
    // Composes the second answer: two characters that give the cipher parameters, then the
    // enciphered digest followed by the package address. An MD5 digest in hex always has 32
    // characters, so no separator is needed. The position in the table is the parameter minus one,
    // so index 2 stands for 3 and index 3 for 4.
    void Anunciar(const QByteArray &md5)
    {
        // key 4, variant 3: their characters in front, the second parameter's first
        servico.SegundaResposta =
            QString(Tabela()[2]) + Tabela()[3] + SubstituirCripto(QString::fromLatin1(md5) + servico.UrlPacote(), 4, 3);
    }
    QString NaPasta(const QString &nome) const { return QDir(temp.path()).filePath(nome); }
    // The folders the updates made in the temporary folder.
    QStringList PastasDeAtualizacao() const
    {
        return QDir(temp.path()).entryList({"AtualizadorLRVT-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QStringList Bloqueios()
    {
        // A session of its own sees what was really committed, and it still works in the tests
        // where the updater has closed `c`.
        auto d = db.Connect();
        QStringList s;
        for (const QVariantList &l : d->Query("SELECT serial FROM block").Data)
            s << l[0].toString();
        return s;
    }

    QTemporaryDir temp;
    // Declared before `c`, so the connection is closed before the database object goes away.
    TestDatabase db{"atu"};
    std::unique_ptr<data::Connection> c;
    ServicoAtualizacaoTeste servico;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    QTemporaryDir config;
    int encerrado = 0;
    QDate Ultima() const { return ConfigIni->UltChecAtualizacao(); }

private:
    QByteArray m_tmpAntigo;
    std::unique_ptr<TConfigIni> m_cfg;
    int m_chaveAntiga = 0;
};

} // namespace

TEST(AtualizacaoPasta, ProgramFolderTravelsWithoutBlanksColonsOrBackslashes)
{
    // Blank becomes "|", colon "^" and backslash "~", while a forward slash passes unchanged, so
    // the folder travels as one plain argument.
    EXPECT_EQ(TAtualizador::CodificarPasta("C:\\Program Files\\X\\"), QString("C^~Program|Files~X~"));
    EXPECT_EQ(TAtualizador::CodificarPasta("/opt/meu escritorio/"), QString("/opt/meu|escritorio/"));
}

TEST_F(Atualizacao, SignedPackageIsDownloadedCheckedAndHandedToTheUpdater)
{
    // Plays another workstation that is connected when the update begins.
    auto outraSessao = db.Connect();
    outraSessao->SetAutoReconnect(false); // a killed session must show as such
    // An account of its own, whose password the updater must receive (never as an argument).
    const QString usuario = QString("atu%1").arg(QCoreApplication::applicationPid());
    {
        auto root = TestDatabase::ConnectServer();
        // The name carries the process id, which keeps parallel runs apart. The drop clears an
        // account left by an interrupted run that had the same id.
        root->Exec(QString("DROP USER IF EXISTS '%1'@'%'").arg(usuario));
        root->Exec(QString("CREATE USER '%1'@'%' IDENTIFIED BY 'segredo de teste'").arg(usuario));
        root->Exec(QString("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(db.Name(), usuario));
        root->Exec(QString("GRANT PROCESS, SUPER ON *.* TO '%1'@'%'").arg(usuario)); // to end the others' sessions
    }
    // The updater is handed the connection's own parameters, so they are changed while it is
    // closed and it is then opened under the new account.
    c->Disconnect();
    c->SetParam("User_Name", usuario);
    c->SetParam("Password", "segredo de teste");
    c->Connect();
    // A destructor drops the account even when an ASSERT below leaves the test early, and it uses
    // an administrator connection of its own.
    struct Apagar {
        QString usuario;
        ~Apagar() { TestDatabase::ConnectServer()->Exec(QString("DROP USER IF EXISTS '%1'@'%'").arg(usuario)); }
    } apagar{usuario};
    TAtualizador at;
    at.Conector = c.get();

    const TRetornoAtualizacao r = at.Execute(TTipoAtualizador::Manual);
    EXPECT_EQ(r.Situacao, saAtualizando);
    EXPECT_EQ(r.Mensagem, QString("Fazendo download."));

    // Downloaded, unpacked and started in a folder of this run that only this user may enter.
    const QString pasta = QFileInfo(at.ArquivoDownload()).absolutePath();
    auto NaPrivada = [&](const QString &nome) { return QDir(pasta).filePath(nome); };
    EXPECT_EQ(QFileInfo(at.ArquivoDownload()).fileName(), QString("AtualizadorLRVT.zlib"));
    // Exactly one folder was made, and it is the one the download went to.
    EXPECT_EQ(PastasDeAtualizacao(), QStringList{QFileInfo(pasta).fileName()});
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group and other bits may be set, which leaves access to the owner alone.
    EXPECT_EQ(QFile::permissions(pasta) & outros, QFileDevice::Permissions());

    // Both exchanges, with the request enciphered and scrambled.
    EXPECT_EQ(servico.Campos.value("serv"), QString("atualizar"));
    const QString linha = DesembaralharTexto(servico.Campos.value("line"));
    // Reads the parameters back from the first two characters, the second parameter first. indexOf
    // counts from 0 and the parameters from 1, hence the + 1: characters at positions 2 and 3
    // would give p2 = 3 and p1 = 4.
    const int p2 = int(Tabela().indexOf(linha[0])) + 1, p1 = int(Tabela().indexOf(linha[1])) + 1;
    EXPECT_EQ(DesfazerSubstituicaoCripto(linha.mid(2), p1, p2), PedidoEsperado());
    EXPECT_EQ(servico.Cabecalhos.value("user-agent"),
              QByteArray("Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:25.0) Gecko/20100101 Firefox/25.0"));
    EXPECT_EQ(servico.Cabecalhos.value("accept"), QByteArray("text/html, */*"));
    EXPECT_TRUE(servico.Caminhos.contains("/arquivos/pacote.zlib")); // the redirect was followed

    // Progress reached the whole package.
    ASSERT_NE(at.JanelaEspera(), nullptr);
    EXPECT_EQ(at.JanelaEspera()->Barra()->maximum(), servico.Pacote.size());
    EXPECT_EQ(at.JanelaEspera()->Barra()->value(), servico.Pacote.size());

    // Lock taken, other sessions ended, the program asked to end, date stored.
    EXPECT_EQ(Bloqueios(), QStringList{"MAQ-A"});
    // With reconnection off, the error proves that the session was ended on the server.
    EXPECT_THROW(outraSessao->Scalar("SELECT 1"), data::DbError);
    EXPECT_EQ(encerrado, 1);
    EXPECT_EQ(Ultima(), QDate::currentDate());
    EXPECT_TRUE(QFile::exists(NaPrivada("dados.bin"))); // unpacked without its folder part

    // The updater is a separate process that may still be running when Execute returns, so the
    // test polls for up to ten seconds for the last file it writes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(NaPrivada("argumentos.txt")); }, 10000))
        << "updater did not run";
    QFile fa(NaPrivada("argumentos.txt"));
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(fa.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString arquivoSenha = NaPrivada("Atualizador.senha");
    // The order is a contract with the updater, which reads its arguments by position. The fifth
    // is the name of the password file, the password itself is not in the list, and 4321 is the
    // ChaveCripto set by the fixture.
    const QStringList esperados = {
        c->Param("Server"), c->Param("Port"), db.Name(), c->Param("User_Name"), "@" + arquivoSenha, db.Name(), "4321",
        // The program folder as this run has it (another ground of the executable may have moved it).
        TAtualizador::CodificarPasta(QDir::toNativeSeparators(os::ProgramFolder()))};
    EXPECT_EQ(args, esperados);
    QFile fs(NaPrivada("senha-lida.txt"));
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    // The file holds the exact bytes of the password, with no line end added, and the blanks in it
    // survive.
    EXPECT_EQ(fs.readAll(), QByteArray("segredo de teste"));
    EXPECT_EQ(QFile::permissions(arquivoSenha) & outros, QFileDevice::Permissions());
    QFile fp(NaPrivada("pasta.txt"));
    ASSERT_TRUE(fp.open(QIODevice::ReadOnly));
    // Compared in canonical form because the temporary folder may be reached through a link, which
    // pwd may show differently.
    EXPECT_EQ(QDir(QString::fromUtf8(fp.readAll()).trimmed()).canonicalPath(), QDir(pasta).canonicalPath());
}

TEST_F(Atualizacao, TamperedOrUnsignedPackageNeverRuns)
{
    struct Caso {
        const char *nome;
        std::function<void(Atualizacao &)> preparar;
        QString mensagem;
    };
    // Each entry spoils one thing in a valid publication. The key removed by the third is not put
    // back, yet the fourth still reports a corrupt file, which shows that the digest is checked
    // before the signature.
    const QList<Caso> casos = {
        {"pacote trocado com o digest do atacante",
         [](Atualizacao &t) {
             QByteArray falso =
                 MontarPacote({{"Atualizador.exe", "#!/bin/sh\ntouch \"$(dirname \"$0\")/argumentos.txt\"\n"}});
             t.servico.Pacote = falso;
             // The digest matches the swapped package, so only the old signature can give it away.
             // It is announced in lower case where Publicar uses upper case, so the comparison has
             // to ignore case.
             t.Anunciar(QCryptographicHash::hash(falso, QCryptographicHash::Md5).toHex());
         },
         "A assinatura do arquivo de atualização não confere."},
        {"sem assinatura", [](Atualizacao &t) { t.servico.Assinatura.clear(); },
         "A assinatura do arquivo de atualização não confere."},
        {"sem chave do fornecedor", [](Atualizacao &) { qunsetenv("ESCRITORIO_CHAVE_ATUALIZACAO"); },
         "A assinatura do arquivo de atualização não confere."},
        {"digest diferente", [](Atualizacao &t) { t.Anunciar(QByteArray(32, 'a')); },
         "O arquivo de atualização está corrompido."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Puts package, signature and digest back in agreement before this turn's change.
        Publicar(MontarPacote({{"Atualizador.exe", kAtualizador}}));
        caso.preparar(*this);
        ScriptedPrompts prompts;
        // The operator must see the same text that Execute returns, and the box has to be queued
        // before it opens.
        prompts.ExpectMessage(caso.mensagem);
        TAtualizador at;
        at.Conector = c.get();
        const TRetornoAtualizacao r = at.Execute(TTipoAtualizador::Manual);
        EXPECT_EQ(r.Situacao, saAtualizacaoPendente);
        EXPECT_EQ(r.Mensagem, caso.mensagem);
        // A refusal leaves no trace: no download, folder or lock row, no request to end, and the
        // connection still open. The date is not stored either, so the refused update is offered
        // again at the next check.
        EXPECT_FALSE(QFile::exists(at.ArquivoDownload()));
        EXPECT_TRUE(PastasDeAtualizacao().isEmpty());
        EXPECT_TRUE(Bloqueios().isEmpty());
        EXPECT_EQ(encerrado, 0);
        EXPECT_NE(Ultima(), QDate::currentDate());
        EXPECT_TRUE(c->Connected());
    }
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(NaPasta("argumentos.txt")));
}

TEST_F(Atualizacao, ServiceAnswersWithoutAnUpdate)
{
    struct Caso {
        const char *nome;
        QString primeira, segunda, mensagem;
        bool gravaData;
    };
    const QList<Caso> casos = {
        {"endereço sem .com", "http://127.0.0.1/servico", "x",
         "Não foi possível verificar se o sistema tem atualizações disponíveis.", false},
        {"primeira resposta vazia", "", "x", "Não foi possível verificar se o sistema tem atualizações disponíveis.",
         false},
        {"sem atualização", servico.UrlReal(), "", "Esta versão do sistema não possui atualizações disponíveis.", true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // An automatic check runs once a day, so an old date is needed for it to reach the service
        // in each turn.
        ConfigIni->SetUltChecAtualizacao(QDate(2020, 1, 2));
        servico.Caminhos.clear();
        servico.PrimeiraResposta = caso.primeira;
        servico.SegundaResposta = caso.segunda;
        ScriptedPrompts prompts;
        prompts.ExpectMessage(caso.mensagem);
        TAtualizador at;
        at.Conector = c.get();
        const TRetornoAtualizacao r = at.Execute(TTipoAtualizador::Automatica);
        EXPECT_EQ(r.Situacao, saSemAtualizacao);
        EXPECT_EQ(r.Mensagem, caso.mensagem);
        // The date is stored only when the service really answered that there is nothing new.
        // After a failed exchange the old date stays, and the next automatic check tries again.
        EXPECT_EQ(Ultima() == QDate::currentDate(), caso.gravaData);
        if (caso.primeira.isEmpty()) {
            EXPECT_EQ(servico.Caminhos.size(), 3); // three attempts at an empty answer
        }
    }
    // Checked today already: the automatic check returns at once, the manual one asks again.
    servico.Caminhos.clear();
    TAtualizador at;
    at.Conector = c.get();
    // The last case stored today's date, which is what makes this check return without a request
    // or a message.
    EXPECT_TRUE(at.Execute(TTipoAtualizador::Automatica).Mensagem.isEmpty());
    EXPECT_TRUE(servico.Caminhos.isEmpty());
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Esta versão do sistema não possui atualizações disponíveis.");
    // The service still holds the last case's answers, so the operator's own check gets the "no
    // update" reply despite today's date.
    at.Execute(TTipoAtualizador::Manual);
    EXPECT_FALSE(servico.Caminhos.isEmpty());
}

// With no service address there is nothing to ask: the start says nothing, the
// operator who asks is told why.
TEST_F(Atualizacao, NoServiceAddressAsksNothing)
{
    // An address made of blanks has to count as missing, just like an empty one.
    for (const char *url : {"", "   "}) {
        SCOPED_TRACE(url);
        c->Exec(QStringLiteral("UPDATE configuracoes SET valor = %1 WHERE grupo = 'INFOGERAL' AND chave = 'URL'")
                    .arg(c->Quote(QString::fromLatin1(url))));
        c->Commit();
        // With an old date the silence below cannot be put down to a check already made today.
        ConfigIni->SetUltChecAtualizacao(QDate(2020, 1, 2));
        servico.Caminhos.clear();
        TAtualizador at;
        at.Conector = c.get();
        {
            // The block ends this script of prompts before the next one starts, so the silent
            // check and the one that shows a box are judged apart.
            ScriptedPrompts prompts; // no box expected
            const TRetornoAtualizacao r = at.Execute(TTipoAtualizador::Automatica);
            EXPECT_EQ(r.Situacao, saSemAtualizacao);
            EXPECT_TRUE(r.Mensagem.isEmpty());
        }
        ScriptedPrompts prompts;
        prompts.ExpectMessage("O endereço do serviço de atualização não está configurado.");
        at.Execute(TTipoAtualizador::Manual);
        EXPECT_TRUE(servico.Caminhos.isEmpty());
        // Nothing was asked, so the date must not move. If it did, the automatic check would be
        // skipped for the day after the address had been set.
        EXPECT_EQ(Ultima(), QDate(2020, 1, 2));
    }
    // A setting whose row does not exist must behave like an empty one.
    c->Exec("DELETE FROM configuracoes");
    c->Commit();
    TAtualizador at;
    at.Conector = c.get();
    ScriptedPrompts prompts;
    EXPECT_TRUE(at.Execute(TTipoAtualizador::Automatica).Mensagem.isEmpty());
    EXPECT_TRUE(servico.Caminhos.isEmpty());
}

TEST_F(Atualizacao, FailureAfterTakingTheLockReleasesIt)
{
    // The package is correctly signed and announced, so it passes the checks. It contains no
    // Atualizador.exe, and the failure comes when the updater is to be started, with the lock
    // already taken.
    Publicar(MontarPacote({{"leia-me.txt", "sem atualizador"}}));
    TAtualizador at;
    at.Conector = c.get();
    try {
        at.Execute(TTipoAtualizador::Manual);
        // FAIL records the failure and returns without throwing, so the catch below does not hide
        // it.
        FAIL() << "an updater that cannot start must fail the update";
    } catch (const std::exception &e) {
        // Execute puts its own name in front of the original error, and the caller receives it as
        // an exception, not as a returned situation.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("TAtualizador.Execute: \r")) << e.what();
    }
    EXPECT_TRUE(Bloqueios().isEmpty());
    EXPECT_FALSE(c->Connected()); // the caller reconnects
    EXPECT_EQ(encerrado, 0);
    // The folder with the unpacked files has to go as well, not just the lock.
    EXPECT_TRUE(PastasDeAtualizacao().isEmpty());
}

TEST_F(Atualizacao, AnotherMachineHoldingTheLockStopsTheHandOver)
{
    // Takes the lock under another serial before this machine, MAQ-A, tries to.
    schematest::OutraEstacao outra(db.Connect(), "MAQ-B");
    auto sessaoDaOutra = db.Connect();
    // Without this a killed session would reconnect unnoticed, and the query below would prove
    // nothing.
    sessaoDaOutra->SetAutoReconnect(false);
    ScriptedPrompts prompts;
    prompts.ExpectMessage("O Banco de dados está sendo atualizado por outra máquina");
    TAtualizador at;
    at.Conector = c.get();
    const TRetornoAtualizacao r = at.Execute(TTipoAtualizador::Manual);
    EXPECT_EQ(r.Situacao, saAtualizacaoPendente);
    // The session still answers, so the others' sessions are ended only after the lock has been
    // won.
    EXPECT_EQ(sessaoDaOutra->Scalar("SELECT 1").toInt(), 1);
    // The row of the other machine is neither replaced nor removed by the attempt that lost.
    EXPECT_EQ(Bloqueios(), QStringList{"MAQ-B"});
    EXPECT_EQ(encerrado, 0);
}
