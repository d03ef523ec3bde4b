#include "UValidacao.h"

#include <gtest/gtest.h>

// The document rules themselves are tested with the Brazilian layer; here the
// foundation's own choices: blank IE allowed, blank CPF/CNPJ refused.
TEST(Validacao, VazioEMascaras)
{
    EXPECT_TRUE(ValidaIE("", "SP"));
    EXPECT_TRUE(ValidaIE("   .   .   .   ", "SP")); // an empty masked edit
    EXPECT_TRUE(ValidaIE("", "XX"));
    EXPECT_FALSE(ValidaCPF(""));
    EXPECT_FALSE(ValidaCNPJ(""));
    EXPECT_FALSE(ValidaCPF("   .   .   -  "));

    EXPECT_TRUE(ValidaCPF("529.982.247-25"));
    EXPECT_TRUE(ValidaCNPJ("11.222.333/0001-81"));
    EXPECT_TRUE(ValidaIE("110.042.490.114", "SP"));
    EXPECT_TRUE(ValidaIE("ISENTO", "MG"));
    EXPECT_FALSE(ValidaIE("110.042.490.115", "SP"));
    EXPECT_FALSE(ValidaIE("110.042.490.114", "XX"));
}
