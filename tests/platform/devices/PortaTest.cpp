// Ports: names resolved through the workstation's table, and bytes that really
// arrive over TCP, a pseudo-terminal, a device file and a raw queue job.
#include "Bytes.h"
#include "MapaPortas.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dev;

TEST(MapaPortas, LocalNamesGoThroughTheTable)
{
    // The key is stored in lower case and asked for in capitals below; the share is tried the
    // other way round, so matching must ignore case in both directions.
    MapaPortas mapa;
    mapa.Entradas.insert("com1", "/dev/ttyUSB0");
    mapa.Entradas.insert("\\\\SERVIDOR\\CAIXA", "RAW:caixa");
    struct Caso {
        QString nome, descricao;
    } casos[] = {
        {"COM1", "/dev/ttyUSB0"}, // the table wins, any letter case
        {"COM3", "/dev/ttyS2"},   // the usual device when the table is silent
        {"LPT2", "/dev/lp1"},
        {"usb", "/dev/usb/lp0"},
        {"\\\\servidor\\caixa", "RAW:caixa"}, // a share only through the table
        {"RAW:Caixa_1", "RAW:Caixa_1"},
        {"192.168.0.20", "192.168.0.20:9100"},
        {"TCP:impressora.local:9101", "impressora.local:9101"},
    };
    // Ports are only created and described, not opened, so the devices and addresses need not
    // exist. Unlisted names count from one and devices from zero: COM3 becomes ttyS2 and LPT2
    // becomes lp1. An address without a port gets 9100.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(CriarPorta(c.nome, mapa, {})->Descricao(), c.descricao);
    }
}

TEST(MapaPortas, RefusesWhatTheTableDoesNotName)
{
    // With an empty table, neither a path nor a share has an entry to vouch for it. The queue "-o"
    // would read as an option on the command line of lp, and 70000 exceeds 65535, the highest TCP
    // port. The refusal comes from CriarPorta itself, before anything is opened.
    const MapaPortas mapa;
    for (const QString nome : {"", "/etc/passwd", "../x", "\\\\outro\\fila", "RAW:-o", "RAW:a b", "10.0.0.1:70000"}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_THROW(CriarPorta(nome, mapa, {}), ErroPorta);
    }
}

TEST(ParametrosSerial, ReadsTheDriversText)
{
    // Only the handshake named in the text is switched on. A speed that is not a number falls back
    // to 9600 instead of failing.
    const auto p = ParametrosSerial::Ler("BAUD=38400 HANDSHAKE=DTR/DSR");
    EXPECT_EQ(p.Baud, 38400);
    EXPECT_TRUE(p.HandshakeDtrDsr);
    EXPECT_FALSE(p.HandshakeRtsCts);
    EXPECT_EQ(ParametrosSerial::Ler("BAUD=x").Baud, 9600);
}

TEST(Porta, TcpDeliversTheBytes)
{
    // Client and server share this thread without an event loop. That works because the system
    // completes the connection for a listening socket and holds the bytes, so the port can open,
    // write and close before the server accepts.
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    MapaPortas mapa;
    auto porta = CriarPorta(QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort()), mapa, {});
    porta->Abrir();
    porta->Escrever(Hex("1B 40") + "ok");
    porta->Fechar();
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket *s = servidor.nextPendingConnection();
    QByteArray recebido;
    // The bytes may come in pieces, so reading goes on until the peer's close is seen or two
    // seconds pass with nothing new.
    while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(2000))
        recebido += s->readAll();
    // Picks up what arrived together with the disconnection, after which the loop no longer runs.
    recebido += s->readAll();
    EXPECT_EQ(recebido, Hex("1B 40") + "ok");
}

TEST(Porta, UnreachableAddressFailsWithItsName)
{
    QTcpServer servidor; // a port known to be free: listen, note it, close
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const quint16 livre = servidor.serverPort();
    servidor.close();
    // Creating the port does not connect, so it stands outside the try; the error is expected from
    // Abrir.
    auto porta = CriarPorta(QStringLiteral("127.0.0.1:%1").arg(livre), {}, {});
    try {
        porta->Abrir();
        FAIL() << "opened";
    } catch (const ErroPorta &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Não foi possível conectar à impressora 127.0.0.1:%1").arg(livre)))
            << e.what();
    }
}

TEST(Porta, SerialLineDeliversTheBytesToAPseudoTerminal)
{
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The other
    // end can be opened only after grantpt and unlockpt, so both come before the port is created.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    MapaPortas mapa;
    // ptsname returns a static buffer that a later call may overwrite; the QString keeps a copy.
    mapa.Entradas.insert("COM2", QString::fromLocal8Bit(ptsname(mestre)));
    auto porta = CriarPorta("COM2", mapa, ParametrosSerial::Ler("BAUD=38400 HANDSHAKE=DTR/DSR"));
    porta->Abrir();
    const QByteArray enviado = Hex("1B 61 01") + "linha\n" + Hex("1D 56 00");
    porta->Escrever(enviado);
    QByteArray recebido(64, '\0');
    // Read while the port is still open, since closing the last handle on the other end hangs up
    // the line. The 64-byte buffer leaves ample room for the 12 bytes sent.
    const ssize_t n = read(mestre, recebido.data(), recebido.size());
    porta->Fechar();
    close(mestre);
    ASSERT_GT(n, 0);
    EXPECT_EQ(Legivel(recebido.left(n)), Legivel(enviado)); // raw: no LF to CR LF
}

// A device path this machine does not have is refused with the port's
// message, and no file appears in its place.
TEST(Porta, AMissingDeviceIsRefusedAndNoFileTakesItsPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MapaPortas mapa;
    mapa.Entradas.insert("LPT1", dir.filePath("lp0"));
    auto porta = CriarPorta("LPT1", mapa, {});
    try {
        porta->Abrir();
        ADD_FAILURE() << "opened";
    } catch (const ErroPorta &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Não foi possível abrir o dispositivo %1: o dispositivo não existe nesta estação.")
                      .arg(dir.filePath("lp0")));
    }
    // A plain file created here would swallow later jobs without printing them.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("lp0")));
}

TEST(Porta, DeviceFileAndRawQueue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MapaPortas mapa;
    // A plain file standing in for the device takes the jobs after what it holds.
    QFile f(dir.filePath("lp0"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("um ");
    f.close();
    mapa.Entradas.insert("LPT1", dir.filePath("lp0"));
    auto arquivo = CriarPorta("LPT1", mapa, {});
    arquivo->Abrir();
    arquivo->Escrever("abc");
    arquivo->Fechar();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "um abc");

    // A stand-in for lp that keeps its arguments and the job.
    const QString lp = dir.filePath("lp");
    QFile script(lp);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its arguments to one file and its standard input to the other, which shows
    // both how the program was called and what it was fed.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\ncat > '%2'\n")
                     .arg(dir.filePath("args"), dir.filePath("job"))
                     .toUtf8());
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mapa.ProgramaLp = lp;
    auto fila = CriarPorta("RAW:Caixa", mapa, {});
    fila->Abrir();
    fila->Escrever("um ");
    fila->Escrever(Hex("1D 56 00"));
    // The two writes must arrive as one job. The files are read straight afterwards, so Concluir
    // has to return only once the program has finished.
    fila->Concluir();
    QFile args(dir.filePath("args")), job(dir.filePath("job"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().trimmed(), "-d Caixa -o raw");
    EXPECT_EQ(job.readAll(), "um " + Hex("1D 56 00"));

    mapa.ProgramaLp = dir.filePath("nao-existe");
    auto falha = CriarPorta("RAW:Caixa", mapa, {});
    // Writing to a queue whose program does not exist raises nothing; the failure surfaces at
    // Concluir, so a caller must not take a successful write as a printed job.
    falha->Escrever("x");
    EXPECT_THROW(falha->Concluir(), ErroPorta);
}
