#include "Documento.h"
#include "InscricaoEstadual.h"

#include <gtest/gtest.h>

namespace
{

struct Caso {
    const char *texto;
    bool valido;
};

TEST(Documento, CPF)
{
    const Caso casos[] = {
        {"111.444.777-35", true},   {"11144477735", true},     {"529.982.247-25", true},
        {" 529 982 247 25 ", true}, {"123.456.789-09", true},  {"111.444.777-36", false},
        {"111.444.777-45", false},                             // each check digit wrong
        {"111.111.111-11", false},  {"000.000.000-00", false}, // all digits the same
        {"1114447773", false},      {"111444777350", false},   // length
        {"111.444.777-3A", false},  {"111*444*777-35", false}, {"", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(br::ValidarCPF(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(Documento, CNPJ)
{
    const Caso casos[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"00.000.000/0001-91", true},
        {"12.ABC.345/01DE-35", true},
        {"12abc34501de35", true}, // letters from July 2026
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-91", false},
        {"12.ABC.345/01DE-36", false},
        {"00.000.000/0000-00", false},
        {"11.111.111/1111-11", false},
        {"1122233300018", false},
        {"12.ABC.345/01DE-3A", false}, // check digits stay numeric
        {"11.222.333/0001-8", false},
        {"", false},
        // Letters outside A-Z that upper-case into them are no letters of a CNPJ.
        {"RT.ıW9.ı6ı/ABWD-00", false},
        {"rt.iw9.i6i/abwd-00", true}, // ASCII letters in lower case are still read
    };
    for (const Caso &c : casos)
        EXPECT_EQ(br::ValidarCNPJ(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

struct CasoIE {
    const char *uf;
    const char *ie;
    bool valido;
    bool trocarUltimo = true; // the last digit is a check digit: changing it must fail
};

// Published examples of the state tax authorities and the cases where
// validators usually go wrong.
const CasoIE kIE[] = {
    {"AC", "01.004.823/001-12", true},
    {"AC", "0100482300112", true},
    {"AC", "02.004.823/001-12", false, false}, // prefix must be 01
    {"AL", "24000004-8", true},
    {"AL", "240000048", true},
    {"AP", "03.012.345-9", true},
    {"AP", "030170071", true}, // middle range: a result of 11 gives 1
    {"AP", "030190231", true}, // upper range: constant 0
    {"AP", "04.012.345-9", false, false},
    {"AM", "99.999.999-0", true},
    {"BA", "123456-63", true},          // 8 digits, modulus 10
    {"BA", "612345-57", true},          // 8 digits, first digit 6: modulus 11
    {"BA", "1234567-48", true},         // 9 digits, modulus 10
    {"BA", "1623456-51", true},         // 9 digits, second digit 6: modulus 11
    {"BA", "1234567-84", false, false}, // check digits swapped
    {"CE", "06000001-5", true},
    {"DF", "07.300.001.001-09", true},
    {"DF", "07.300.001/001-09", true},
    {"DF", "08.300.001/001-72", true}, // issued since the 07 range ran out
    {"DF", "0812345600171", true},
    {"DF", "09.300.001/001-44", false, false},
    {"ES", "99999999-0", true},
    {"GO", "10.987.654-7", true},
    {"GO", "20.123.456-4", true},
    {"GO", "30.123.456-4", false, false}, // prefix outside 10, 11, 20-29
    {"MA", "12000038-5", true},
    {"MT", "0013000001-9", true},
    {"MT", "130000019", true}, // printed without its leading zeros
    {"MS", "28.000.000-6", true},
    {"MS", "28.123.450-7", true},
    {"MG", "062.307.904/0081", true},
    {"MG", "62.307.904/0081", false, false}, // lost its leading zero
    {"PA", "15-999999-5", true},
    {"PA", "75-999999-6", true}, // issued since October 2024
    {"PB", "06000001-5", true},
    {"PR", "123.45678-50", true},
    {"PE", "0321418-40", true},         // eFisco
    {"PE", "18.1.001.0000004-9", true}, // CACEPE
    {"PE", "18.1.001.0000003-1", true}, // CACEPE: a result of 11 gives 1
    {"PE", "18.1.001.0000003-0", false, false},
    {"PI", "012345679", true},
    {"RN", "20.040.040-1", true},
    {"RN", "20.0.040.040-0", true},
    {"RS", "224/3658792", true},
    {"RJ", "99.999.99-3", true},
    {"RO", "101.62521-3", true},     // before August 2000
    {"RO", "0000000062521-3", true}, // since then
    {"RO", "0000000000014-1", true}, // a result of 11 gives 1
    {"RO", "0000000000014-0", false, false},
    {"RR", "24006628-1", true},
    {"SC", "251.040.852", true},
    {"SP", "110.042.490.114", true},
    {"SP", "P-01100424.3/002", true, false}, // rural producer: last three unchecked
    {"SP", "P-01100424.3/009", true, false},
    {"SP", "P-01100424.4/002", false, false},
    {"SE", "27123456-3", true},
    {"TO", "29.01.022783-6", true},
    {"TO", "29022783-6", true},
    {"TO", "29.04.022783-6", false, false}, // type code must be 01, 02, 03 or 99
    {"sp", "110042490114", true},           // the state's code in any case
};

TEST(InscricaoEstadual, ExemplosPublicados)
{
    for (const CasoIE &c : kIE) {
        const QString ie = QString::fromUtf8(c.ie);
        EXPECT_EQ(br::ValidarIE(ie, QString::fromUtf8(c.uf)), c.valido) << c.uf << " " << c.ie;
        if (c.valido && c.trocarUltimo) {
            QString errado = ie;
            const int i = errado.size() - 1;
            errado[i] = QChar(u'0' + (errado[i].unicode() - u'0' + 1) % 10);
            EXPECT_FALSE(br::ValidarIE(errado, QString::fromUtf8(c.uf))) << c.uf << " " << qPrintable(errado);
        }
    }
}

TEST(InscricaoEstadual, TodosOsEstadosTemRegra)
{
    // A state left out of the dispatch would fall into the plain nine-digit
    // rule; each state's own example must pass and must fail elsewhere where
    // the rules differ.
    EXPECT_TRUE(br::UFValida("to"));
    EXPECT_FALSE(br::UFValida("XX"));
    EXPECT_FALSE(br::ValidarIE("110042490114", "XX"));
    EXPECT_FALSE(br::ValidarIE("24000004-8", "RR")); // AL's number under RR's modulus 9
    EXPECT_FALSE(br::ValidarIE("123456-63", "SE"));  // BA's layout elsewhere
}

TEST(InscricaoEstadual, IsentoTextoInvalidoEVazio)
{
    for (const char *uf : {"SP", "MG", "AC", "RS"}) {
        EXPECT_TRUE(br::ValidarIE("ISENTO", uf));
        EXPECT_TRUE(br::ValidarIE(" isento ", uf));
    }
    EXPECT_FALSE(br::ValidarIE("ISENTA", "SP"));
    EXPECT_FALSE(br::ValidarIE("", "SP")); // blank allowed or not is the caller's choice
    EXPECT_FALSE(br::ValidarIE("110*042*490*114", "SP"));
    EXPECT_FALSE(br::ValidarIE("11004249011A", "SP"));
    EXPECT_FALSE(br::ValidarIE("000.000.000", "CE")); // zeros satisfy the arithmetic
    EXPECT_FALSE(br::ValidarIE("0", "MT"));
    EXPECT_FALSE(br::ValidarIE("P000000000000", "SP")); // the rural form too
    EXPECT_FALSE(br::ValidarIE("P-00000000.0/000", "SP"));
}

} // namespace
