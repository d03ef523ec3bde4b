/*
 * Tests the application's INI configuration object: the default of each setting, the text a setter
 * puts in the file, and what is read back from hand-written or damaged files. TConfigIni reads its
 * values when it is opened, apart from the SAT session number, and a setter writes to the file
 * before it changes the value in memory. Tests open independent objects with Abrir, or use the
 * singleton, which needs DefinirOrigem before GetInstance and DeleteInstance before it will read
 * again. The fixture's Bruto bypasses the object to show the stored text, and the cipher secret
 * and the singleton are process-wide, so both are reset after each test.
 */
#include "UConfig.h"
#include "UCripto.h"
#include "UIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class Config : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Enciphered values depend on this secret as well as on the integer key, so it must be in
        // place before a test writes or reads one.
        DefinirSegredoCripto("segredo de teste");
        arq = dir.filePath("LRVT.cfg");
    }
    void TearDown() override
    {
        // The singleton would otherwise survive into the next test, still holding values from a
        // temporary folder that is gone by then.
        TConfigIni::DeleteInstance();
        DefinirSegredoCripto({});
    }
    void Escrever(const QByteArray &dados)
    {
        QFile f(arq);
        // ASSERT_TRUE returns from the function it stands in, so it needs a void function and, on
        // failure, leaves only this helper and not the calling test. WriteOnly truncates, so the
        // file holds exactly the given bytes, and f closes at the end of the scope before anyone
        // reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    // Reads the stored text with a new TIniFile at each call, with no decryption or conversion.
    // The default tells a missing key from one that is present but empty.
    QString Bruto(const char *secao, const char *chave) { return TIniFile(arq).ReadString(secao, chave, "(falta)"); }

    QTemporaryDir dir;
    QString arq;
    // The same number must be used for writing and reading. It is also passed to Descriptografar
    // directly, to check the raw text without going through TConfigIni.
    const int chave = GerarChaveCripto("LRVT");
};

TEST_F(Config, SemArquivoTudoTemSeuPadrao)
{
    const auto c = TConfigIni::Abrir(arq, chave);
    // NewConfig reports that no file was found when the object was opened.
    EXPECT_TRUE(c->NewConfig());
    EXPECT_TRUE(c->MiniImpressora()->NewConfig());
    EXPECT_FALSE(QFile::exists(arq)); // reading never writes

    // Both connectors share the same defaults and receive the key given to Abrir; only Tipo,
    // checked after the loop, tells them apart.
    for (TConectorZeos *z : {c->ConectorLocal(), c->ConectorServidor()}) {
        EXPECT_EQ(z->Database(), "");
        EXPECT_EQ(z->HostName(), "");
        EXPECT_EQ(z->Password(), "");
        EXPECT_EQ(z->User(), "");
        EXPECT_EQ(z->Port(), 3306);
        EXPECT_EQ(z->Key(), chave);
    }
    EXPECT_EQ(c->ConectorLocal()->Tipo(), tcLocal);
    EXPECT_EQ(c->ConectorServidor()->Tipo(), tcServidor);
    // Dates are stored as day numbers counted from 1899-12-30, so a missing date reads as day 0.
    EXPECT_EQ(c->UltChecAtualizacao(), QDate(1899, 12, 30));
    EXPECT_FALSE(c->Sincronizar());
    EXPECT_EQ(c->IdCaixa(), 0);
    EXPECT_EQ(c->AlertaRAC(), 0);
    const TMiniImpressora *m = c->MiniImpressora();
    // This is the value for a missing key. A key that is present but not a number gives 0 instead,
    // as ModosDeLeituraDeUmArquivoAntigo shows.
    EXPECT_EQ(m->Fabricante(), 3);
    EXPECT_EQ(m->Impressora(), "");
    EXPECT_EQ(m->Porta(), "COM0");
    EXPECT_EQ(m->KeyCode1(), -1);
    EXPECT_EQ(m->KeyCode2(), -1);
    EXPECT_EQ(m->BaudRate(), 9600);
    EXPECT_FALSE(m->LogoLateral());
    EXPECT_TRUE(m->QRCodeLateral());
    EXPECT_EQ(m->Mensagem(), "Volte Sempre!!!");
    EXPECT_FALSE(m->Guilhotina());
    EXPECT_TRUE(c->BaixaAutomatica());
    EXPECT_TRUE(c->ImpComprovante());
    EXPECT_FALSE(c->PreVisualizarCFeNFCe());
    EXPECT_TRUE(c->BackupAutomatico());
    EXPECT_EQ(c->ImpressoraMatricial()->Tipo(), 0);
    EXPECT_EQ(c->ImpressoraMatricial()->Porta(), "");
    EXPECT_EQ(c->TelaInicial(), 0);
    EXPECT_FALSE(c->GerarEntrega());
    EXPECT_EQ(c->TipoBalanca(), 0);
    EXPECT_TRUE(c->GerarComprovante());
    EXPECT_FALSE(c->GerarResumoCliente());
    EXPECT_TRUE(c->GerarResumoProduto());
    const TMirdalOnline *mo = c->MirdalOnline();
    EXPECT_EQ(mo->ServiceName(), "MyTarnwick");
    EXPECT_EQ(mo->ServiceDescription(), "Tarnwick - Brunvale");
    EXPECT_EQ(mo->TempoIntervalo(), 10);
    EXPECT_FALSE(mo->LogSinc());
    EXPECT_EQ(mo->UltimoEnvio(), QDate(1899, 12, 30));
    const TConcentradorVendas *cv = c->ConcentradorVendas();
    // Copies of the five texts are gathered in one list, since they share the empty default.
    for (const QString &s : {cv->Ambiente(), cv->Usuario(), cv->Senha(), cv->IdEmpresa(), cv->IdLocal()})
        EXPECT_EQ(s, "");
    EXPECT_EQ(cv->Sincronizacao(), 0);
    const TECF *e = c->ECF();
    EXPECT_EQ(e->Porta(), 0);
    EXPECT_EQ(e->Impressora(), -1);
    EXPECT_EQ(e->Mensagem(), "");
    EXPECT_EQ(e->Baud(), 115200);
    EXPECT_EQ(e->Data(), 8);
    EXPECT_EQ(e->Parity(), 2);
    EXPECT_EQ(e->Stop(), 0);
    EXPECT_EQ(e->HandShake(), 2);
    EXPECT_TRUE(e->HardFlow());
    EXPECT_FALSE(e->SoftFlow());
    EXPECT_EQ(e->COOCancelavel(), 0);
    EXPECT_EQ(e->Subtotal1(), 0);
    EXPECT_EQ(e->Subtotal2(), 0);
    EXPECT_FALSE(e->EmitidoLX());
    EXPECT_EQ(c->Concentrador()->Modelo(), 0);
    // The port is a text here, so its default is the string "0"; the ECF port above is a number.
    EXPECT_EQ(c->Concentrador()->Porta(), "0");
    EXPECT_EQ(c->Concentrador()->IP(), "127.0.0.1");
    EXPECT_FALSE(c->Concentrador()->GravaLog());
    EXPECT_FALSE(c->TelaECFAberta());
    EXPECT_TRUE(c->Pdv()->EstoqueTempoReal());
    EXPECT_EQ(c->Terminal()->Modelo(), 0);
    EXPECT_EQ(c->Terminal()->Porta(), "");
    EXPECT_FALSE(c->Terminal()->Comutadora());
    EXPECT_FALSE(c->ServidorHorse()->Ativar());
    EXPECT_EQ(c->ServidorHorse()->Porta(), "9000");
    EXPECT_TRUE(c->ServidorHorse()->ModoDesempenho());
    EXPECT_FALSE(c->ServidorHorse()->ServidorOnline());
    const TTEF *t = c->TEF();
    EXPECT_FALSE(t->AtivarTEF());
    EXPECT_EQ(t->Tipo(), 0);
    EXPECT_EQ(t->CaminhoCupom(), "");
    EXPECT_EQ(t->PDV(), 1);
    EXPECT_EQ(t->EnderecoIP(), "127.0.0.1");
    EXPECT_EQ(t->NumeroTerminal(), "SE000001");
    EXPECT_EQ(t->PortaPinPad(), 0);
    EXPECT_EQ(c->SAT()->NumeroSessao(), 1);
    const TBalanca *b = c->Balanca();
    EXPECT_EQ(b->Modelo(), 0);
    EXPECT_EQ(b->Porta(), "COM1");
    EXPECT_EQ(b->Baud(), 9600);
    EXPECT_EQ(b->Data(), 8);
    EXPECT_EQ(b->Parity(), 0);
    EXPECT_EQ(b->Stop(), 0);
    EXPECT_EQ(b->HandShake(), 0);
    EXPECT_FALSE(c->NFE()->UsarUniDANFE());
    EXPECT_EQ(c->NFE()->CaminhoUniDANFE(), "");
    EXPECT_EQ(c->AcessoREST()->Porta(), 8082);
    EXPECT_FALSE(c->AcessoREST()->GravaLog());
    EXPECT_FALSE(c->BloquearFinalizacao());
    // Checked again after the getters, because one that stored its default would have created the
    // file by now.
    EXPECT_FALSE(QFile::exists(arq));
}

TEST_F(Config, GravaELeTodasAsChaves)
{
    {
        // This object only writes. The values are read back further down from a second object, so
        // a setter that changed memory but not the file would be caught.
        const auto c = TConfigIni::Abrir(arq, chave);
        c->ConectorLocal()->SetDatabase("local_db");
        c->ConectorLocal()->SetHostName("127.0.0.1");
        // The semicolon, backslash and equals sign all have a meaning in INI syntax, so they would
        // show a value that was cut or unescaped on its way through the file.
        c->ConectorLocal()->SetPassword("p@ss; \\word=1");
        c->ConectorLocal()->SetPort(3307);
        c->ConectorLocal()->SetUser("loc");
        c->ConectorServidor()->SetDatabase("larvanto");
        c->ConectorServidor()->SetHostName("db.escritorio.local");
        // Accented letters take more than one byte in UTF-8, so this password also checks that the
        // text survives being turned into bytes and back.
        c->ConectorServidor()->SetPassword("Senha Forte ção");
        c->ConectorServidor()->SetPort(3310);
        c->ConectorServidor()->SetUser("escritorio");
        // Ten values have been written by now, yet the flag is still true: it describes what was
        // found at opening and is not updated by setters.
        EXPECT_TRUE(c->NewConfig() && c->ConectorLocal()->NewConfig());
        // The date goes to the file as a day number, checked below as raw text.
        c->SetUltChecAtualizacao(QDate(2024, 3, 5));
        c->SetSincronizar(true);
        c->SetIdCaixa(4);
        c->SetAlertaRAC(30);
        TMiniImpressora *m = c->MiniImpressora();
        m->SetFabricante(1);
        m->SetImpressora("EPSON TM-T20");
        m->SetPorta("COM3");
        m->SetKeyCode1(65);
        m->SetKeyCode2(66);
        m->SetBaudRate(19200);
        m->SetLogoLateral(true);
        m->SetQRCodeLateral(false);
        // This semicolon stands inside an ordinary message, where an INI reader could take it for
        // the start of a comment.
        m->SetMensagem("Obrigado; volte!");
        m->SetGuilhotina(true);
        c->SetBaixaAutomatica(false);
        c->SetImpComprovante(false);
        c->SetPreVisualizarCFeNFCe(true);
        c->SetBackupAutomatico(false);
        c->ImpressoraMatricial()->SetTipo(2);
        c->ImpressoraMatricial()->SetPorta("LPT1");
        c->SetTelaInicial(3);
        c->SetGerarEntrega(true);
        c->SetTipoBalanca(1);
        c->SetGerarComprovante(false);
        c->SetGerarResumoCliente(true);
        c->SetGerarResumoProduto(false);
        TMirdalOnline *mo = c->MirdalOnline();
        mo->SetServiceName("Svc");
        mo->SetServiceDescription("Descr");
        mo->SetTempoIntervalo(60);
        mo->SetLogSinc(true);
        mo->SetUltimoEnvio(QDate(2025, 1, 31));
        TConcentradorVendas *cv = c->ConcentradorVendas();
        cv->SetAmbiente("homologacao");
        cv->SetUsuario("u1");
        cv->SetSenha("s3nha");
        cv->SetIdEmpresa("E1");
        cv->SetIdLocal("L1");
        cv->SetSincronizacao(5);
        TECF *e = c->ECF();
        e->SetPorta(2);
        e->SetImpressora(7);
        e->SetMensagem("msg");
        e->SetBaud(9600);
        e->SetData(7);
        e->SetParity(1);
        e->SetStop(1);
        e->SetHandShake(0);
        e->SetHardFlow(false);
        e->SetSoftFlow(true);
        e->SetCOOCancelavel(123);
        // Money is an integer count of ten-thousandths: 1234.56 times 10000 is 12345600.
        e->SetSubtotal1(12345600); // 1234,56
        // A negative amount smaller than one unit, where the integer part is 0 and the sign could
        // get lost: -5000 / 10000 is -0.5.
        e->SetSubtotal2(-5000);    // -0,5
        e->SetEmitidoLX(true);
        c->Concentrador()->SetModelo(2);
        c->Concentrador()->SetPorta("COM2");
        c->Concentrador()->SetIP("10.0.0.5");
        c->Concentrador()->SetGravaLog(true);
        c->SetTelaECFAberta(true);
        c->Pdv()->SetEstoqueTempoReal(false);
        c->Terminal()->SetModelo(3);
        c->Terminal()->SetPorta("COM9");
        c->Terminal()->SetComutadora(true);
        c->ServidorHorse()->SetAtivar(true);
        c->ServidorHorse()->SetPorta("9100");
        c->ServidorHorse()->SetModoDesempenho(false);
        c->ServidorHorse()->SetServidorOnline(true);
        TTEF *t = c->TEF();
        t->SetAtivarTEF(true);
        t->SetTipo(1);
        // The path ends in a backslash, which must be neither doubled nor taken as an escape or a
        // line continuation.
        t->SetCaminhoCupom("C:\\TEF\\Resp\\");
        t->SetPDV(3);
        t->SetEnderecoIP("192.168.0.9");
        t->SetNumeroTerminal("SE000009");
        t->SetPortaPinPad(4);
        c->SAT()->SetNumeroSessao(42);
        TBalanca *b = c->Balanca();
        b->SetModelo(2);
        b->SetPorta("COM4");
        b->SetBaud(4800);
        b->SetData(7);
        b->SetParity(1);
        b->SetStop(2);
        b->SetHandShake(1);
        c->NFE()->SetUsarUniDANFE(true);
        c->NFE()->SetCaminhoUniDANFE("C:\\Uni\\DANFE.exe");
        c->AcessoREST()->SetPorta(9090);
        c->AcessoREST()->SetUsuario("rest");
        c->AcessoREST()->SetSenha("rest-senha");
        c->AcessoREST()->SetGravaLog(true);
        c->SetBloquearFinalizacao(true);
    }

    // The file's texts: booleans, day numbers, regional money, enciphered values.
    EXPECT_EQ(Bruto("miniimpressora", "LOGOLATERAL"), "True");
    // The section and key are spelled in a different case from the line above, and from each
    // other, because lookups in the file ignore case.
    EXPECT_EQ(Bruto("MiniImpressora", "qrCodeLateral"), "False");
    // 2024-01-01 is day 45292; adding 31 days of January, 29 of February and 4 of March gives
    // 45356 for 5 March.
    EXPECT_EQ(Bruto("infoGeral", "ultimaChecagemAtualizacao"), "45356");
    // The text has a decimal comma, no thousands separator and no trailing zeros, so 12345600
    // becomes 1234,56 and not 1.234,5600.
    EXPECT_EQ(Bruto("ECF", "Subtotal1"), "1234,56");
    EXPECT_EQ(Bruto("ECF", "Subtotal2"), "-0,5");
    EXPECT_EQ(Bruto("TEF", "CaminhoCupom"), "C:\\TEF\\Resp\\");
    // All five connection values are enciphered, the port number included. Servidor is the section
    // of the server connector and Connection that of the local one.
    for (const char *k : {"Database", "HostName", "Password", "Port", "User"}) {
        EXPECT_TRUE(EstaCriptografado(Bruto("Servidor", k))) << k;
        EXPECT_TRUE(EstaCriptografado(Bruto("Connection", k))) << k;
    }
    // The host name uses variant 3 and the port variant 2. Reading a value with another variant
    // than the one it was written with fails, so these numbers are part of the file format.
    EXPECT_EQ(Descriptografar(Bruto("Servidor", "HostName"), chave, 3), "db.escritorio.local");
    EXPECT_EQ(Descriptografar(Bruto("Servidor", "Port"), chave, 2), "3310");
    // The flag is stored as the letter S under the cipher, unlike the True and False of the plain
    // settings.
    EXPECT_EQ(Descriptografar(Bruto("Connection", "sincronizar"), chave, 2), "S");
    EXPECT_TRUE(EstaCriptografado(Bruto("ConcentradorVendas", "Senha")));
    EXPECT_TRUE(EstaCriptografado(Bruto("AcessoREST", "Senha")));

    // A new object has nothing but the file to read from, so each match below proves a full trip
    // through the stored text.
    const auto c = TConfigIni::Abrir(arq, chave);
    // The file exists now, so the same flag that was true for the writing object is false here.
    EXPECT_FALSE(c->NewConfig());
    EXPECT_EQ(c->ConectorLocal()->Database(), "local_db");
    EXPECT_EQ(c->ConectorLocal()->HostName(), "127.0.0.1");
    EXPECT_EQ(c->ConectorLocal()->Password(), "p@ss; \\word=1");
    EXPECT_EQ(c->ConectorLocal()->Port(), 3307);
    EXPECT_EQ(c->ConectorLocal()->User(), "loc");
    EXPECT_EQ(c->ConectorServidor()->Database(), "larvanto");
    EXPECT_EQ(c->ConectorServidor()->HostName(), "db.escritorio.local");
    EXPECT_EQ(c->ConectorServidor()->Password(), "Senha Forte ção");
    EXPECT_EQ(c->ConectorServidor()->Port(), 3310);
    EXPECT_EQ(c->ConectorServidor()->User(), "escritorio");
    EXPECT_EQ(c->UltChecAtualizacao(), QDate(2024, 3, 5));
    EXPECT_TRUE(c->Sincronizar());
    EXPECT_EQ(c->IdCaixa(), 4);
    EXPECT_EQ(c->AlertaRAC(), 30);
    const TMiniImpressora *m = c->MiniImpressora();
    EXPECT_EQ(m->Fabricante(), 1);
    EXPECT_EQ(m->Impressora(), "EPSON TM-T20");
    EXPECT_EQ(m->Porta(), "COM3");
    EXPECT_EQ(m->KeyCode1(), 65);
    EXPECT_EQ(m->KeyCode2(), 66);
    EXPECT_EQ(m->BaudRate(), 19200);
    EXPECT_TRUE(m->LogoLateral());
    EXPECT_FALSE(m->QRCodeLateral());
    EXPECT_EQ(m->Mensagem(), "Obrigado; volte!");
    EXPECT_TRUE(m->Guilhotina());
    EXPECT_FALSE(c->BaixaAutomatica());
    EXPECT_FALSE(c->ImpComprovante());
    EXPECT_TRUE(c->PreVisualizarCFeNFCe());
    EXPECT_FALSE(c->BackupAutomatico());
    EXPECT_EQ(c->ImpressoraMatricial()->Tipo(), 2);
    EXPECT_EQ(c->ImpressoraMatricial()->Porta(), "LPT1");
    EXPECT_EQ(c->TelaInicial(), 3);
    EXPECT_TRUE(c->GerarEntrega());
    EXPECT_EQ(c->TipoBalanca(), 1);
    EXPECT_FALSE(c->GerarComprovante());
    EXPECT_TRUE(c->GerarResumoCliente());
    EXPECT_FALSE(c->GerarResumoProduto());
    const TMirdalOnline *mo = c->MirdalOnline();
    EXPECT_EQ(mo->ServiceName(), "Svc");
    EXPECT_EQ(mo->ServiceDescription(), "Descr");
    EXPECT_EQ(mo->TempoIntervalo(), 60);
    EXPECT_TRUE(mo->LogSinc());
    EXPECT_EQ(mo->UltimoEnvio(), QDate(2025, 1, 31));
    const TConcentradorVendas *cv = c->ConcentradorVendas();
    EXPECT_EQ(cv->Ambiente(), "homologacao");
    EXPECT_EQ(cv->Usuario(), "u1");
    EXPECT_EQ(cv->Senha(), "s3nha");
    EXPECT_EQ(cv->IdEmpresa(), "E1");
    EXPECT_EQ(cv->IdLocal(), "L1");
    EXPECT_EQ(cv->Sincronizacao(), 5);
    const TECF *e = c->ECF();
    EXPECT_EQ(e->Porta(), 2);
    EXPECT_EQ(e->Impressora(), 7);
    EXPECT_EQ(e->Mensagem(), "msg");
    EXPECT_EQ(e->Baud(), 9600);
    EXPECT_EQ(e->Data(), 7);
    EXPECT_EQ(e->Parity(), 1);
    EXPECT_EQ(e->Stop(), 1);
    EXPECT_EQ(e->HandShake(), 0);
    EXPECT_FALSE(e->HardFlow());
    EXPECT_TRUE(e->SoftFlow());
    EXPECT_EQ(e->COOCancelavel(), 123);
    // 1234,56 read back and scaled by 10000 gives the integer that was set, with no rounding on
    // the way.
    EXPECT_EQ(e->Subtotal1(), 12345600);
    EXPECT_EQ(e->Subtotal2(), -5000);
    EXPECT_TRUE(e->EmitidoLX());
    EXPECT_EQ(c->Concentrador()->Modelo(), 2);
    EXPECT_EQ(c->Concentrador()->Porta(), "COM2");
    EXPECT_EQ(c->Concentrador()->IP(), "10.0.0.5");
    EXPECT_TRUE(c->Concentrador()->GravaLog());
    EXPECT_TRUE(c->TelaECFAberta());
    EXPECT_FALSE(c->Pdv()->EstoqueTempoReal());
    EXPECT_EQ(c->Terminal()->Modelo(), 3);
    EXPECT_EQ(c->Terminal()->Porta(), "COM9");
    EXPECT_TRUE(c->Terminal()->Comutadora());
    EXPECT_TRUE(c->ServidorHorse()->Ativar());
    EXPECT_EQ(c->ServidorHorse()->Porta(), "9100");
    EXPECT_FALSE(c->ServidorHorse()->ModoDesempenho());
    EXPECT_TRUE(c->ServidorHorse()->ServidorOnline());
    const TTEF *t = c->TEF();
    EXPECT_TRUE(t->AtivarTEF());
    EXPECT_EQ(t->Tipo(), 1);
    EXPECT_EQ(t->CaminhoCupom(), "C:\\TEF\\Resp\\");
    EXPECT_EQ(t->PDV(), 3);
    EXPECT_EQ(t->EnderecoIP(), "192.168.0.9");
    EXPECT_EQ(t->NumeroTerminal(), "SE000009");
    EXPECT_EQ(t->PortaPinPad(), 4);
    EXPECT_EQ(c->SAT()->NumeroSessao(), 42);
    const TBalanca *b = c->Balanca();
    EXPECT_EQ(b->Modelo(), 2);
    EXPECT_EQ(b->Porta(), "COM4");
    EXPECT_EQ(b->Baud(), 4800);
    EXPECT_EQ(b->Data(), 7);
    EXPECT_EQ(b->Parity(), 1);
    EXPECT_EQ(b->Stop(), 2);
    EXPECT_EQ(b->HandShake(), 1);
    EXPECT_TRUE(c->NFE()->UsarUniDANFE());
    EXPECT_EQ(c->NFE()->CaminhoUniDANFE(), "C:\\Uni\\DANFE.exe");
    EXPECT_EQ(c->AcessoREST()->Porta(), 9090);
    EXPECT_EQ(c->AcessoREST()->Usuario(), "rest");
    EXPECT_EQ(c->AcessoREST()->Senha(), "rest-senha");
    EXPECT_TRUE(c->AcessoREST()->GravaLog());
    EXPECT_TRUE(c->BloquearFinalizacao());
}

TEST_F(Config, ModosDeLeituraDeUmArquivoAntigo)
{
    // Written in clear by an older version, with hand edits.
    Escrever("[CONNECTION]\r\nhostname=localhost\r\nDatabase=larvanto\r\nPort=abc\r\nsincronizar=s\r\n"
             "[Servidor]\r\nHostName=srv\r\nPort=3309\r\nPassword=velha\r\n"
             "[MiniImpressora]\r\nfabricante=x\r\nlogoLateral=1\r\nqrCodeLateral=0\r\nguilhotina=TRUE\r\n"
             "[tef]\r\ntipo=5\r\n[ecf]\r\nbaud=rapido\r\nSubtotal1=1.234,5\r\nhardFlow=false\r\n"
             "[ConcentradorVendas]\r\nSenha=antiga\r\n[SAT]\r\nNumeroSessao=4\r\n");
    // Opening succeeds although several values are malformed: each of these settings has its own
    // fallback. Other settings refuse bad text and make the loading fail, as
    // ErrosDeLeituraPeloSingleton shows.
    const auto c = TConfigIni::Abrir(arq, chave);
    EXPECT_FALSE(c->NewConfig());
    // The file names the section in capitals and the key in lower case. The value carries no
    // cipher mark and is taken as clear text.
    EXPECT_EQ(c->ConectorLocal()->HostName(), "localhost");
    EXPECT_EQ(c->ConectorLocal()->Database(), "larvanto");
    EXPECT_EQ(c->ConectorLocal()->Port(), 3306); // not a number
    EXPECT_EQ(c->ConectorServidor()->HostName(), "srv");
    EXPECT_EQ(c->ConectorServidor()->Port(), 3309);
    EXPECT_EQ(c->ConectorServidor()->Password(), "velha");
    EXPECT_FALSE(c->Sincronizar()); // only "S" exactly
    // The text x is not a number and gives 0, not the 3 used when the key is missing.
    EXPECT_EQ(c->MiniImpressora()->Fabricante(), 0);
    // Besides True and False in any case, the digits 1 and 0 count as booleans.
    EXPECT_TRUE(c->MiniImpressora()->LogoLateral());
    EXPECT_FALSE(c->MiniImpressora()->QRCodeLateral());
    EXPECT_TRUE(c->MiniImpressora()->Guilhotina());
    // The file says 5, which is not accepted as a type and reads as 0; the value 1 is kept in the
    // test above.
    EXPECT_EQ(c->TEF()->Tipo(), 0);
    // An unreadable speed falls back to the same default as a missing one. The baud rate of the
    // MiniImpressora section differs: bad text there throws.
    EXPECT_EQ(c->ECF()->Baud(), 115200);
    // A thousands point is accepted on reading even though it is not written: 1.234,5 is 1234.5,
    // times 10000 is 12345000.
    EXPECT_EQ(c->ECF()->Subtotal1(), 12345000);
    EXPECT_FALSE(c->ECF()->HardFlow());
    EXPECT_EQ(c->ConcentradorVendas()->Senha(), "antiga");

    // The session number is read from the file at every call.
    EXPECT_EQ(c->SAT()->NumeroSessao(), 4);
    // The write goes around the open object, and its lower-case names reach the existing
    // NumeroSessao key instead of adding a second one.
    TIniFile(arq).WriteString("sat", "numerosessao", "5");
    EXPECT_EQ(c->SAT()->NumeroSessao(), 5);

    // A setter writes enciphered over the clear value; the other keys stay.
    c->ConectorLocal()->SetHostName("novo-host");
    EXPECT_TRUE(EstaCriptografado(Bruto("Connection", "HostName")));
    // Port was read as 3306 but the file still says abc: falling back to a default does not
    // rewrite the file.
    EXPECT_EQ(Bruto("Connection", "Port"), "abc");
    // The reopened object must decipher the new host name while its neighbours in the section are
    // still clear text, so one file may mix both forms.
    EXPECT_EQ(TConfigIni::Abrir(arq, chave)->ConectorLocal()->HostName(), "novo-host");

    // The capital letter is what makes the difference, since the lower-case s in the file above
    // read as false.
    TIniFile(arq).WriteString("Connection", "sincronizar", "S");
    EXPECT_TRUE(TConfigIni::Abrir(arq, chave)->Sincronizar());
}

TEST_F(Config, ErrosDeLeituraPeloSingleton)
{
    // The value has a correct cipher mark but was made with a different key, so it fails the
    // integrity check and is not mistaken for clear text.
    const QString outraChave = Criptografar("srv", chave + 1, 3);
    const struct {
        const char *secao, *chave;
        QString valor, mensagem;
    } casos[] = {
        {"MiniImpressora", "logoLateral", "sim", "'sim' não é um valor lógico válido."},
        {"MiniImpressora", "baudrate", "abc", "'abc' não é um número inteiro válido."},
        {"ECF", "Subtotal1", "12.34", "'12.34' não é um valor monetário válido."},
        {"Servidor", "HostName", "meu host", "Password Contem o caractere inválido ( )"},
        {"Servidor", "HostName", outraChave, "Valor criptografado inválido ou alterado."},
    };
    // The order matters. Removing the file drops the bad value of the previous case,
    // DeleteInstance makes the next GetInstance load again, and DefinirOrigem tells it what to
    // load. Each case therefore meets one bad value and nothing else.
    for (const auto &caso : casos) {
        QFile::remove(arq);
        TIniFile(arq).WriteString(caso.secao, caso.chave, caso.valor);
        TConfigIni::DeleteInstance();
        TConfigIni::DefinirOrigem(arq, chave);
        try {
            TConfigIni::GetInstance();
            // Reached only when GetInstance returns normally; without it a bad value that was
            // accepted would pass unnoticed.
            ADD_FAILURE() << caso.chave << " was accepted";
        } catch (const std::runtime_error &e) {
            const QString m = QString::fromUtf8(e.what());
            // The message names the method first and then gives the cause. Only the start is
            // compared, so more text may follow it.
            EXPECT_TRUE(m.startsWith("TConfigIni.GetInstance: " + caso.mensagem)) << qPrintable(m);
        }
    }
    try {
        // Direct construction throws by design, so that an object comes from GetInstance or Abrir.
        TConfigIni c;
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Para obter um TConfigIni invoque o método GetIntance");
    }
}

TEST_F(Config, SingletonLeUmaVezEReleAposApagar)
{
    // The origin comes before the first GetInstance, because that call is the one that reads the
    // file.
    TConfigIni::DefinirOrigem(arq, chave);
    TConfigIni *c = TConfigIni::GetInstance();
    EXPECT_EQ(TConfigIni::GetInstance(), c);
    EXPECT_TRUE(c->NewConfig());
    // The setter writes at once and creates the file, with no separate save step.
    c->ConectorServidor()->SetPort(3400);
    EXPECT_TRUE(QFile::exists(arq));

    TIniFile(arq).WriteString("InfoGeral", "idCaixa", "12"); // changed behind its back
    // IdCaixa was loaded with the instance, so the 12 now in the file stays unseen until the
    // instance is deleted.
    EXPECT_EQ(TConfigIni::GetInstance()->IdCaixa(), 0);
    TConfigIni::DeleteInstance();
    // The pointer has to be taken again, because the old one refers to the deleted instance.
    c = TConfigIni::GetInstance();
    EXPECT_EQ(c->IdCaixa(), 12);
    // The port set on the deleted instance is back, which shows that it came from the file.
    EXPECT_EQ(c->ConectorServidor()->Port(), 3400);
    EXPECT_FALSE(c->NewConfig());

    // Only the ending is compared, since the folder in front depends on where the tests run.
    EXPECT_TRUE(TConfigIni::ArquivoPadrao().endsWith("/LRVT.cfg"));
}

TEST_F(Config, GravarEmPastaInexistenteFalha)
{
    // Opening does not need the folder to exist: a missing file just means defaults. The error
    // comes with the first write.
    const auto c = TConfigIni::Abrir(dir.filePath("nao/existe/LRVT.cfg"), chave);
    EXPECT_THROW(c->SetIdCaixa(1), std::runtime_error);
    EXPECT_THROW(c->ConectorServidor()->SetHostName("x"), std::runtime_error);
    EXPECT_EQ(c->IdCaixa(), 0); // the value is stored only after the write
}

// The conversions are free functions that need neither file nor secret, so this is a plain TEST
// without the fixture.
TEST(ConfigTexto, Conversoes)
{
    // 1234567.891 times 10000 is 12345678910. The value exceeds 32 bits, so the amount needs a
    // 64-bit integer.
    EXPECT_EQ(cfg::TextoParaMoeda("1.234.567,891"), 12345678910);
    // One ten-thousandth is the smallest amount the scale can hold.
    EXPECT_EQ(cfg::TextoParaMoeda("0,0001"), 1);
    EXPECT_EQ(cfg::TextoParaMoeda("-10"), -100000);
    // The integer part may be left out: 0.5 times 10000 is 5000.
    EXPECT_EQ(cfg::TextoParaMoeda(",5"), 5000);
    // Refused are empty text, letters, a fifth decimal that the scale cannot hold, groups that are
    // not three digits long, a second comma and a doubled sign. The text 12.34 is an error, not 12
    // and 34 hundredths, because the point only separates thousands.
    for (const char *ruim : {"", "abc", "1,23456", "12.34", "1.23,4", "1,2,3", "--1"})
        EXPECT_THROW(cfg::TextoParaMoeda(ruim), std::runtime_error) << ruim;
    // The exact inverse of the first value except for the thousands points, which are not written.
    EXPECT_EQ(cfg::MoedaParaTexto(12345678910), "1234567,891");
    EXPECT_EQ(cfg::MoedaParaTexto(0), "0");
    EXPECT_TRUE(cfg::TextoParaLogico("tRuE"));
    EXPECT_FALSE(cfg::TextoParaLogico("0"));
    // A number other than 0 and 1 is accepted here, and -1 counts as true.
    EXPECT_TRUE(cfg::TextoParaLogico("-1"));
    EXPECT_THROW(cfg::TextoParaLogico("sim"), std::runtime_error);
    // Empty text is an error and not false; the default for a missing key has to be applied before
    // this conversion.
    EXPECT_THROW(cfg::TextoParaLogico(""), std::runtime_error);
}

} // namespace
