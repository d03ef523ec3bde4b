/*
 * Runs TDownload::Execute against a small HTTP server on the loopback address and checks the
 * result, the progress bar and the files on disk. Server and download share one thread, so the
 * server can answer only because Execute lets events run while it waits. The tests rely on the
 * same fact: code hooked to the bar's valueChanged signal runs in the middle of a transfer, where
 * it records positions, tries a second download or plays the operator. Downloads go to temporary
 * directories that vanish with the test.
 */
#include "ProgressBarEx.h"
#include "UDownload.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace
{

// A tiny HTTP server on 127.0.0.1: "/arquivo" serves the file, "/falta"
// answers 404, "/cortado" promises more bytes than it sends and hangs up.
class Servidor : public QTcpServer
{
public:
    QByteArray Arquivo;

    Servidor()
    {
        // The letters repeat every 26 bytes, so a lost block shows in the comparison: dropping
        // 4096 bytes would shift the rest by 14 letters.
        for (int i = 0; i < 300000; ++i)
            Arquivo.append(char('a' + i % 26));
        // No port is given, so the system picks a free one; Url reads it back afterwards.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, hence the loop. The socket is
            // also the context of its handler, which is disconnected when the socket goes.
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Responder(s); });
        });
    }
    QString Url(const char *caminho) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(caminho));
    }

private:
    void Responder(QTcpSocket *s)
    {
        // A request may arrive in pieces; they are gathered per socket until the blank line that
        // ends the headers.
        QByteArray &pedido = m_pedidos[s];
        pedido += s->readAll();
        if (!pedido.contains("\r\n\r\n"))
            return;
        // "GET /arquivo HTTP/1.1" splits at the blanks and index 1 is the path. With no second
        // part the path is empty and the 404 branch answers.
        const QByteArray caminho = pedido.split(' ').value(1);
        if (caminho == "/arquivo") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(Arquivo.size()) + "\r\nConnection: close\r\n\r\n");
            s->write(Arquivo);
        } else if (caminho == "/cortado") {
            // 99000 of the promised bytes never come, so the length is what tells the client that
            // the body was cut.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n");
            s->write(Arquivo.left(1000));
        } else {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        }
        // Closes only after the queued bytes are written, so the large body still goes out whole.
        s->disconnectFromHost();
    }
    QHash<QTcpSocket *, QByteArray> m_pedidos;
};

QByteArray Ler(const QString &caminho)
{
    // A file that cannot be opened reads as empty, so a missing download fails the comparison with
    // the expected content.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Download, RefusesWithoutUrlOrFile)
{
    TDownload d;
    try {
        d.Execute();
        FAIL();
    } catch (const EDownloadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe a URL"));
    }
    // With the URL set only the file name is missing, and that is refused too, so nothing has to
    // answer at port 1.
    d.SetURLDownload(QStringLiteral("http://127.0.0.1:1/x"));
    try {
        d.Execute();
        FAIL();
    } catch (const EDownloadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe o arquivo de destino"));
    }
}

TEST(Download, FetchesTheFileWithProgress)
{
    Servidor srv;
    QTemporaryDir dir;
    TProgressBarEx barra;
    TDownload d;
    d.SetURLDownload(srv.Url("/arquivo"));
    d.SetFileName(dir.filePath(QStringLiteral("pacote.bin")));
    d.SetProgressBar(&barra);
    QList<double> posicoes;
    QObject::connect(&barra, &QProgressBar::valueChanged, &barra, [&] { posicoes << barra.Position(); });

    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(Ler(d.FileName()), srv.Arquivo);
    // The server sends Content-Length, so maximum and final position are both the byte count,
    // 300000.
    EXPECT_EQ(barra.Max(), double(srv.Arquivo.size()));
    EXPECT_EQ(barra.Position(), double(srv.Arquivo.size()));
    EXPECT_GE(posicoes.size(), 1);
    EXPECT_FALSE(TDownload::Running());
}

TEST(Download, FailureLeavesNoPartialFile)
{
    Servidor srv;
    QTemporaryDir dir;
    const QString existente = dir.filePath(QStringLiteral("antigo.bin"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("versão anterior");
    }
    QTcpServer fechado; // a port where nobody answers
    // Listening yields a port number that was free; closing it again makes a connection there
    // fail.
    fechado.listen(QHostAddress::LocalHost);
    const QString semServidor = QStringLiteral("http://127.0.0.1:%1/x").arg(fechado.serverPort());
    fechado.close();

    // An error status, a body cut short and a refused connection: the download fails at three
    // different stages.
    const QString urls[] = {srv.Url("/falta"), srv.Url("/cortado"), semServidor};
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        TDownload d;
        d.SetURLDownload(url);
        d.SetFileName(dir.filePath(QStringLiteral("novo.bin")));
        EXPECT_FALSE(d.Execute());
        EXPECT_FALSE(QFile::exists(d.FileName()));
        // The same object runs again after a failure, now over a file that already exists.
        d.SetFileName(existente);
        EXPECT_FALSE(d.Execute());
        EXPECT_EQ(Ler(existente), QByteArray("versão anterior")) << "the file in place stays whole";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"antigo.bin"}) << "no temporary file left";
}

TEST(Download, ASecondDownloadWhileOneRunsIsRefused)
{
    Servidor srv;
    QTemporaryDir dir;
    TProgressBarEx barra;
    TDownload d;
    d.SetURLDownload(srv.Url("/arquivo"));
    d.SetFileName(dir.filePath(QStringLiteral("a.bin")));
    d.SetProgressBar(&barra);
    QString recusa;
    QObject::connect(&barra, &QProgressBar::valueChanged, &barra, [&] {
        // Once an answer is stored, later progress changes no longer try the second download.
        if (!recusa.isEmpty())
            return;
        TDownload outro;
        outro.SetURLDownload(srv.Url("/arquivo"));
        outro.SetFileName(dir.filePath(QStringLiteral("b.bin")));
        try {
            outro.Execute();
            // Reached only when no exception came, so an accepted second download shows up as a
            // readable mismatch.
            recusa = QStringLiteral("aceito");
        } catch (const EDownloadError &e) {
            recusa = e.Message();
        }
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(recusa, QStringLiteral("Já existe um download em andamento."));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.bin"))));
}

TEST(Download, TheWindowTakesNoInputMeanwhileAndNothingIsReplayed)
{
    Servidor srv;
    QTemporaryDir dir;
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *campo = new QLineEdit(&janela);
    auto *botao = new QPushButton(QStringLiteral("Atualizar"), &janela);
    layout->addWidget(campo);
    layout->addWidget(botao);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QSignalSpy clicado(botao, &QPushButton::clicked);

    TProgressBarEx barra;
    TDownload d;
    d.SetURLDownload(srv.Url("/arquivo"));
    d.SetFileName(dir.filePath(QStringLiteral("pacote.bin")));
    d.SetProgressBar(&barra);
    bool fechouDuranteODownload = false;
    QObject::connect(&barra, &QProgressBar::valueChanged, &barra, [&] {
        QTest::keyClicks(campo, QStringLiteral("abc"));
        QTest::mouseClick(botao, Qt::LeftButton);
        QCloseEvent fechar; // the close box
        // Marked by hand and passed to notify, because sendEvent would clear the mark and the
        // close would look like the program's own.
        QSpontaneKeyEvent::setSpontaneous(&fechar);
        qApp->notify(&janela, &fechar); // as the window system delivers it: spontaneous
        // One accepted close is enough to fail the test, whatever the later ones do.
        fechouDuranteODownload = fechouDuranteODownload || fechar.isAccepted();
    });
    ASSERT_TRUE(d.Execute());
    // Drains the queue first: input merely put off until Execute ended would show up in the checks
    // below.
    QApplication::processEvents();
    EXPECT_EQ(campo->text(), QString()) << "typed meanwhile: neither taken nor replayed";
    EXPECT_EQ(clicado.count(), 0);
    EXPECT_FALSE(fechouDuranteODownload) << "the close box is refused";
    EXPECT_TRUE(janela.isVisible());

    // Afterwards the window answers again.
    QTest::keyClicks(campo, QStringLiteral("ok"));
    // The spy has counted since before the download, so a total of 1 means that this click alone
    // got through.
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(campo->text(), QStringLiteral("ok"));
    EXPECT_EQ(clicado.count(), 1);
}
