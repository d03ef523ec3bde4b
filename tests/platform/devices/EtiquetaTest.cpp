// Label languages: the command stream of one label per language against its
// golden file, what each language makes of its own command characters in a
// text, and our preview's bar code read back by zbarimg.
#include "Etiqueta.h"
#include "Bytes.h"
#include "Ferramentas.h"
#include "ImpressoraEtiqueta.h"
#include "PortaGravada.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dev;

namespace
{

using Gravador = GravadorDePortas;

// Golden files hold the readable form, a line break after each CR or LF.
QString Dourado(const QByteArray &bytes)
{
    return QString::fromStdString(Legivel(bytes)).replace("<0D>", "<0D>\n").replace("<0A>", "<0A>\n");
}

void ConferirDourado(const QString &nome, const QByteArray &bytes)
{
    QFile f(QStringLiteral(ETIQUETAS_GOLDEN "/%1.txt").arg(nome));
    if (qEnvironmentVariableIsSet("ETIQUETAS_GRAVAR_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Dourado(bytes).toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), Dourado(bytes).toStdString()) << nome.toStdString();
}

// The tax label's shape: two name lines, a centred tax, its competence and the code.
void MontarEtiqueta(ImpressoraEtiqueta &etq, double topo, double passo)
{
    etq.ImprimirTexto(topo, 5, 2, 1, 1, QStringLiteral("PADARIA \"PÃO ^QUENTE~\""));
    etq.ImprimirTexto(topo + passo, 5, 2, 1, 1, QStringLiteral("A\\B_C>D"));
    etq.ImprimirTexto(topo + 2 * passo, 5, 2, 1, 1, QStringLiteral("   COFINS"));
    etq.ImprimirBarras(topo + 4 * passo, 5, 8, 2, 2, true, QStringLiteral("00200000042"));
}

} // namespace

TEST(Etiqueta, MillimetresToDots)
{
    struct Caso {
        DpiEtiqueta dpi;
        double mm;
        int pontos;
    } casos[] = {{DpiEtiqueta::Dpi203, 25.4, 203}, {DpiEtiqueta::Dpi300, 25.4, 300}, {DpiEtiqueta::Dpi600, 25.4, 600},
                 {DpiEtiqueta::Dpi203, 10, 80},    {DpiEtiqueta::Dpi300, 10, 118},   {DpiEtiqueta::Dpi600, 1, 24}};
    for (const auto &c : casos)
        EXPECT_EQ(MmParaPontos(c.mm, c.dpi), c.pontos) << c.mm << " mm at " << PontosPorPolegada(c.dpi);
}

TEST(Etiqueta, OneLabelPerLanguageMatchesItsGoldenStream)
{
    struct Caso {
        const char *nome;
        ModeloEtiqueta modelo;
        DpiEtiqueta dpi;
    } casos[] = {{"ppla", ModeloEtiqueta::Ppla, DpiEtiqueta::Dpi203},
                 {"pplb", ModeloEtiqueta::Pplb, DpiEtiqueta::Dpi203},
                 {"zpl2", ModeloEtiqueta::ZplII, DpiEtiqueta::Dpi300},
                 {"epl2", ModeloEtiqueta::Epl2, DpiEtiqueta::Dpi600}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Gravador gravador;
        ImpressoraEtiqueta etq;
        etq.Porta = QStringLiteral("LPT1");
        etq.Modelo = c.modelo;
        etq.Dpi = c.dpi;
        etq.Temperatura = 12;
        etq.LimparMemoria = true;
        etq.Ativar();
        // PPLA rows run up from the bottom edge of a 20 mm label.
        if (etq.OrigemInferior())
            MontarEtiqueta(etq, 19, -3);
        else
            MontarEtiqueta(etq, 1, 2);
        etq.Imprimir(3, 600);
        etq.Desativar();
        EXPECT_EQ(gravador.nomes, QStringList{"LPT1"});
        ConferirDourado(QString::fromLatin1(c.nome), gravador.bytes);
    }
}

TEST(Etiqueta, CommandCharactersInATextPrintAsText)
{
    const QString nome = QStringLiteral("A\"B\\C^D~E_F>G\x02H\rI");
    // PPLA: only control characters end or start a record.
    EXPECT_EQ(Legivel(DadoPpla(nome)), "A\"B\\C^D~E_F>G H I");
    // PPLB and EPL2: the quote and the backslash escaped inside the quotes.
    EXPECT_EQ(Legivel(DadoEpl(nome)), "A\\\"B\\\\C^D~E_F>G H I");
    // ZPL II: the command prefixes and the ^FH escape written in hex.
    EXPECT_EQ(Legivel(DadoZpl(nome)), "A\"B\\C_5ED_7EE_5FF>G H I");
    EXPECT_EQ(Legivel(DadoZplCode128(QStringLiteral("1>2"))), "1><2");
    // Accents: PPLA takes code page 850; ZPL takes UTF-8 under ^CI28, in hex.
    EXPECT_EQ(Legivel(DadoPpla(QStringLiteral("PÃO"))), "P<C7>O");
    EXPECT_EQ(Legivel(DadoZpl(QStringLiteral("PÃO"))), "P_C3_83O");
}

TEST(Etiqueta, ReachesThePortTheWorkstationNames)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("lp0")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // the file standing in for the device
    f.close();
    ImpressoraEtiqueta etq;
    etq.Modelo = ModeloEtiqueta::Epl2;
    etq.Mapa.Entradas.insert(QStringLiteral("LPT1"), dir.filePath(QStringLiteral("lp0")));
    etq.Porta = QStringLiteral("LPT1");
    etq.Ativar();
    etq.ImprimirTexto(1, 1, 1, 1, 1, QStringLiteral("X"));
    etq.Imprimir(1, 600);
    etq.Desativar();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Legivel(f.readAll()), "<0A>N<0A>D10<0A>ZT<0A>A8,8,0,1,1,1,N,\"X\"<0A>P1<0A>");

    for (const QString porta : {"", "/etc/passwd", "\\\\SERVIDOR\\ARGOX"}) {
        SCOPED_TRACE(porta.toStdString());
        etq.Porta = porta;
        EXPECT_THROW(etq.Ativar(), ErroPorta);
        EXPECT_FALSE(etq.Ativo());
    }
    etq.Porta = QStringLiteral("LPT1");
    etq.Modelo = ModeloEtiqueta::Nenhum;
    EXPECT_THROW(etq.Ativar(), ErroPorta);
}

TEST(Etiqueta, PreviewBarCodeDecodes)
{
    for (const bool inferior : {false, true}) {
        SCOPED_TRACE(inferior ? "bottom origin" : "top origin");
        ImpressoraEtiqueta etq;
        etq.Modelo = inferior ? ModeloEtiqueta::Ppla : ModeloEtiqueta::Pplb;
        if (inferior)
            MontarEtiqueta(etq, 28, -3);
        else
            MontarEtiqueta(etq, 1, 2);
        const QImage imagem = DesenharEtiqueta(etq.Objetos(), 60, 30, DpiEtiqueta::Dpi203, etq.OrigemInferior());
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("etiqueta.png"));
        ASSERT_TRUE(imagem.save(png));
        EXPECT_EQ(rpttest::Rodar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}),
                  QStringLiteral("00200000042\n"));
    }
}
