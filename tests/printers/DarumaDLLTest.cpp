// The maker's-library driver against a stand-in library built by the tests.
#include "Apoio.h"
#include "ScriptedPrompts.h"
#include "UConfig.h"
#include "uDarumaFuncoes.h"
#include "uMiniImpressoraFactory.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace
{

class DarumaDLL : public ::testing::Test
{
protected:
    DarumaDLL()
        : config(
              QStringLiteral("[MiniImpressora]\nfabricante=0\nporta=COM1\nbibliotecaDaruma=%1\n").arg(BIBLIOTECA_TESTE))
    {
        qputenv("DARUMA_TESTE_LOG", config.Arquivo("chamadas").toLocal8Bit());
    }
    ~DarumaDLL() override
    {
        for (const char *v : {"DARUMA_TESTE_LOG", "DARUMA_TESTE_BUSCAR", "DARUMA_TESTE_IMPRIMIR", "DARUMA_TESTE_BMP"})
            qunsetenv(v);
    }
    // The calls the library received, in order.
    QList<QByteArray> Chamadas() const
    {
        QFile f(config.Arquivo("chamadas"));
        // No file means the library was never called, which one test below relies on.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each record ends with the separator, so the split leaves an empty last piece: "buscar"
        // plus the separator gives "buscar" and "". That piece is dropped.
        QList<QByteArray> r = f.readAll().split('\x1e');
        r.removeLast();
        return r;
    }
    ConfiguracaoTeste config;
};

// Gives the text of the printer error that f raises, or an empty string when it raises none.
// Another exception type is not caught here and fails the test.
QString Erro(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EMiniImpressora &e) {
        return e.Texto();
    }
    return {};
}

} // namespace

TEST_F(DarumaDLL, MarkupAndBlocksOfTheLibrary)
{
    TDarumaDLL d;
    // Building the driver is enough to make the first call, so the print calls further down start
    // at index 1.
    EXPECT_EQ(Chamadas(), QList<QByteArray>({"buscar"}));
    TFonteMiniImpressora f;
    f.Negrito = f.Italico = f.Sublinhado = f.DuplaAltura = f.FonteElite = true;
    f.Alinhamento = Centralizado;
    f.Densidade = Expandido;
    d.AddTexto("Ação", &f);
    d.AddCodigoBarras("789", upc_a);
    d.AddCodigoBarras("q", qrCode);
    d.AddImagem();
    // Each text, bar code or image becomes one buffer line, with the font attributes as nested
    // tags closed in reverse order.
    EXPECT_EQ(d.Texto(), QStringList({"<fe><da><e><ce><s><i><b>Ação</b></i></s></ce></e></da></fe>",
                                      "<n><upc-a><txt><h80>789</h80></txt></upc-a></n>", "<n><qrcode>q</qrcode></n>",
                                      "<bmp></bmp>"}));
    d.LimparBuf();
    for (int i = 1; i <= 10; ++i)
        d.AddTexto(i == 1 ? QStringLiteral("Ação") : QString::number(i));
    ASSERT_TRUE(d.Imprimir(true));
    const auto chamadas = Chamadas();
    ASSERT_EQ(chamadas.size(), 3);                    // line 1 alone, then the rest with the feed and the cut
    EXPECT_EQ(chamadas[1], QByteArray("A\xE7\xE3o")); // code page 1252
    EXPECT_EQ(chamadas[2], "2\n3\n4\n5\n6\n7\n8\n9\n10\n \n \n \n \n<gui></gui>");
    // The successful print emptied the buffer, so this one has nothing to send: it returns false
    // and the call count stays at three.
    EXPECT_FALSE(d.Imprimir(true));
    EXPECT_EQ(Chamadas().size(), 3);
    EXPECT_EQ(d.ColunasFonteCondensada(), 64);
}

TEST_F(DarumaDLL, StatusesBecomeTheirMessages)
{
    TDarumaDLL d;
    struct Caso {
        int status;
        QString mensagem;
    } casos[] = {
        {0, "Erro de comunicação, não foi possível enviar o método."},
        {-50, "Impressora OFF-LINE."},
        {-99, "Método não executado, parâmetro inválido."},
        // Negative statuses the maker does not list are reported, never taken for success.
        {-12, "Retorno desconhecido da biblioteca: -12."},
        {-4, "A chave ou Valor no Arquivo do Registro(Registry) não foi encontada."},
        {-8, "Não foi possível localizar o arquivo."},
    };
    for (const auto &c : casos) {
        // The cast to qint16 matches the width the driver examines; the trace names the status
        // that failed, since the loop shares one assertion.
        SCOPED_TRACE(c.status);
        EXPECT_EQ(Erro([&] { d.VerificarRetorno(qint16(c.status)); }), "Mini-impressora Daruma:\r" + c.mensagem);
    }
    // Positive statuses and -5 to -7 pass.
    for (const int status : {1, 2, 100, -5, -6, -7}) {
        SCOPED_TRACE(status);
        EXPECT_TRUE(Erro([&] { d.VerificarRetorno(qint16(status)); }).isEmpty());
    }

    // Set with the driver already built; the next print must still meet the simulated status.
    qputenv("DARUMA_TESTE_IMPRIMIR", "-51");
    d.AddTexto("a");
    EXPECT_EQ(Erro([&] { d.Imprimir(true); }), "Mini-impressora Daruma:\rImpressora sem papel.");
    // The buffer is emptied even though the print failed, because clearing was asked for.
    EXPECT_TRUE(d.Texto().isEmpty());
    // The cut meets the same simulated status but puts its own line ahead of the message; the
    // print above adds none.
    EXPECT_EQ(Erro([&] { d.CortarPapel(); }),
              "TDarumaDLL: Erro ao CortarPapel\rMini-impressora Daruma:\rImpressora sem papel.");
    d.AbrirGaveta(); // its status is not examined
    EXPECT_EQ(Chamadas().last(), "gaveta");

    qputenv("DARUMA_TESTE_BUSCAR", "-52");
    // Model -1 takes the configured one, here 0. The search made while the driver is built fails,
    // so the error comes out of the factory with the factory's prefix in front.
    EXPECT_EQ(Erro([] { TMiniImpressoraFactory::GetAMiniImpressora(-1, {}, {}); }),
              "TMiniImpressoraFactory.GetAMiniImpressora: Mini-impressora Daruma:\rImpressora inicializando.");
}

TEST_F(DarumaDLL, LogoSizes)
{
    TDarumaDLL d;
    const QString certo = config.Arquivo("200x300.bmp"), largo = config.Arquivo("576x201.bmp");
    QImage(200, 300, QImage::Format_Mono).save(certo);
    QImage(576, 201, QImage::Format_Mono).save(largo);
    EXPECT_EQ(Erro([&] { d.CarregarImagem(largo); }), "A imagem deve ter tamanho igual a 200x200 ou 576x200 pixels.");
    {
        // Success is announced in a message box, which has to be expected in advance. Refusals
        // arrive as exceptions, so the other two loads need no script.
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage("Logomarca adicionada com sucesso.");
        d.CarregarImagem(certo);
        EXPECT_EQ(prompts.Shown().last().Caption.left(21), "LOGOTIPO (.BIN, .BMP)");
    }
    EXPECT_EQ(Chamadas().last(), certo.toLocal8Bit());
    // The same image that was accepted a moment ago is now refused by the library's status, so the
    // error cannot come from the size check.
    qputenv("DARUMA_TESTE_BMP", "-3");
    EXPECT_EQ(Erro([&] { d.CarregarImagem(certo); }), "Mini-impressora Daruma:\rBMP não é monocromatico.");
}

TEST_F(DarumaDLL, LoadsOnlyFromTheConfiguredAbsolutePath)
{
    // A copy of the library beside the program: found by name through the
    // search path, it must not be used in place of the configured one.
    QFile::copy(BIBLIOTECA_TESTE, config.Arquivo("libDarumaFramework.so"));
    // Three kinds of failure: a path that is not absolute, an absolute path with no file, and a
    // library that loads but lacks functions, which has a text of its own. Only the start is
    // compared, as the text may go on after it.
    struct Caso {
        QString caminho, erro;
    } casos[] = {
        {"libDarumaFramework.so", "Erro ao carregar a biblioteca libDarumaFramework.so\r"},
        {"./libDarumaFramework.so", "Erro ao carregar a biblioteca ./libDarumaFramework.so\r"},
        {config.Arquivo("nao-existe.so"), "Erro ao carregar a biblioteca " + config.Arquivo("nao-existe.so") + "\r"},
        {BIBLIOTECA_INCOMPLETA, QStringLiteral("Erro ao carregar as funções da biblioteca ") + BIBLIOTECA_INCOMPLETA},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        // The path is changed in the live configuration before each attempt, so the factory must
        // read it anew for every driver.
        TConfigIni::GetInstance()->MiniImpressora()->GravarIni("MiniImpressora", "bibliotecaDaruma", c.caminho);
        const QString erro = Erro([] { TMiniImpressoraFactory::GetAMiniImpressora(impDarumaDLL, {}, "COM1"); });
        EXPECT_TRUE(erro.startsWith("TMiniImpressoraFactory.GetAMiniImpressora: " + c.erro)) << erro.toStdString();
    }
    // None of the attempts reached a library function, not even the search that building a driver
    // makes.
    EXPECT_TRUE(Chamadas().isEmpty());
}

TEST_F(DarumaDLL, NetworkAddressGoesIntoTheSettingsFile)
{
    const QString xml = config.Arquivo("DarumaFrameWork.xml");
    const QByteArray original = "<DARUMAFRAMEWORK><DUAL><PortaComunicacao>COM1</PortaComunicacao><Velocidade>9600"
                                "</Velocidade></DUAL></DARUMAFRAMEWORK>";
    {
        // The inner scope closes the file, so its content is on disk before the factory looks at
        // it.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // A local port name in any letter case leaves the file alone.
    ASSERT_TRUE(TMiniImpressoraFactory::GetAMiniImpressora(impDarumaDLL, {}, "com3"));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    // Closed so that the next open reads from the start whatever the factory has written
    // meanwhile.
    f.close();

    ASSERT_TRUE(TMiniImpressoraFactory::GetAMiniImpressora(impDarumaDLL, {}, "192.168.0.50"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&f));
    const QDomElement dual = doc.documentElement().firstChildElement("DUAL");
    // The address replaces the port name, while the speed beside it keeps its value.
    EXPECT_EQ(dual.firstChildElement("PortaComunicacao").text(), "192.168.0.50");
    EXPECT_EQ(dual.firstChildElement("Velocidade").text(), "9600");
}
