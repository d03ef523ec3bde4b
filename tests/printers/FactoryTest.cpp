// The factory: which driver for which model, and its error texts.
#include "Apoio.h"
#include "UBematechPOS.h"
#include "UElginSpooler.h"
#include "uMiniImpressoraFactory.h"
#include "uSpoolerACBr.h"

#include <gtest/gtest.h>

namespace
{

QString Erro(int modelo, const QString &impressora, const QString &porta)
{
    try {
        TMiniImpressoraFactory::GetAMiniImpressora(modelo, impressora, porta);
    } catch (const EMiniImpressora &e) {
        return e.Texto();
    }
    return {};
}

} // namespace

TEST(Factory, DriverPerModel)
{
    ConfiguracaoTeste config("[MiniImpressora]\nporta=COM1\n");
    GravadorPortas gravador;
    for (int m = 1; m < QuantidadeImpressoras; ++m) {
        SCOPED_TRACE(m);
        auto d = TMiniImpressoraFactory::GetAMiniImpressora(m, "Caixa", "COM4");
        if (m == impNenhuma) {
            EXPECT_FALSE(d); // no printer, no error
            continue;
        }
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Modelo(), m);
        EXPECT_EQ(d->Spooler(), ATipoMiniImpressora::TipoImpressora(m) == tmiSpooler && m != impSpoolerACBr);
        if (ATipoMiniImpressora::TipoImpressora(m) == tmiPOS) {
            EXPECT_EQ(gravador.Ultima()->Nome, "COM4");
        }
    }
    EXPECT_TRUE(dynamic_cast<TElginSpooler *>(TMiniImpressoraFactory::GetAMiniImpressora(6, "Caixa", "").get()));
    EXPECT_TRUE(dynamic_cast<TSpoolerACBr *>(TMiniImpressoraFactory::GetAMiniImpressora(10, "Caixa", "").get()));
    EXPECT_EQ(gravador.Ultima()->Nome, "RAW:Caixa");
    // Only one of the two texts is needed; model 1 is then given the empty port.
    EXPECT_TRUE(dynamic_cast<TBematechPos *>(TMiniImpressoraFactory::GetAMiniImpressora(1, "Caixa", "").get()));
    EXPECT_EQ(gravador.Ultima()->Nome, "");
}

TEST(Factory, ErrorTexts)
{
    ConfiguracaoTeste config;
    const QString prefixo = "TMiniImpressoraFactory.GetAMiniImpressora: ";
    EXPECT_EQ(Erro(19, "Caixa", "COM1"), prefixo + "Modelo de Impressora Inválida.");
    EXPECT_EQ(Erro(4, " ", " "), prefixo + "Informações de conexão da Impressora Inválido.");
    EXPECT_EQ(Erro(3, "", ""), prefixo + "Informações de conexão da Impressora Inválido.");
    // No port table entry and not an address: the port layer's text comes through.
    EXPECT_EQ(Erro(4, "", "/dev/sda"),
              prefixo +
                  "A porta /dev/sda não está configurada nesta estação (seção \"Portas\" do arquivo de configuração).");
    EXPECT_EQ(Erro(1, "Caixa", ""), prefixo + "Porta da impressora não informada.");
}

TEST(Factory, ConfiguredModel)
{
    {
        ConfiguracaoTeste config("[MiniImpressora]\nfabricante=3\n");
        EXPECT_FALSE(TMiniImpressoraFactory::GetAMiniImpressora(-1, "", ""));
    }
    {
        // A model this program does not know is reported, not taken for "no printer".
        ConfiguracaoTeste config("[MiniImpressora]\nfabricante=19\n");
        EXPECT_EQ(Erro(-1, "", ""), "TMiniImpressoraFactory.GetAMiniImpressora: Modelo de Impressora Inválida.");
    }
    ConfiguracaoTeste config("[MiniImpressora]\nfabricante=12\nporta=COM9\nimpressora=Caixa\n");
    GravadorPortas gravador;
    auto d = TMiniImpressoraFactory::GetAMiniImpressora(-1, "", "");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Modelo(), impStarPOS);
    EXPECT_EQ(gravador.Ultima()->Nome, "COM9");
}
