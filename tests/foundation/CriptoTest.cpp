/*
 * Tests the cipher for stored settings and a separate deterministic substitution. Criptografar
 * returns the mark $XC1$ followed by base64, and Descriptografar or the more lenient
 * DescriptografarTabela reverse it only with the same integer key, variant and secret. The variant
 * selects the alphabet the clear text may use. The secret is process-wide, set directly or loaded
 * from the environment or a key file, so the fixture fixes it before each test and clears it
 * afterwards.
 */
#include "UCripto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Every test starts from a known secret and leaves none behind.
class Cripto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A variable set on the machine running the tests must not take part in the results.
        qunsetenv("ESCRITORIO_SEGREDO");
        DefinirSegredoCripto("segredo de teste");
    }
    void TearDown() override { DefinirSegredoCripto({}); }

    // Returns the exact message of an ECripto, or a text that matches none of the expected
    // messages when nothing was thrown. Exceptions of other types pass through and fail the test.
    static QString Mensagem(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ECripto &e) {
            return e.Mensagem();
        }
        return QStringLiteral("(nenhum erro)");
    }
};

TEST_F(Cripto, IdaEVoltaComMarcaETamanhoPrevisto)
{
    const int chave = GerarChaveCripto("LRVT");
    const struct {
        QString texto;
        int variante;
    } casos[] = {
        {"senha", 2},
        {"Conceição & Cia; ação=1 \\ \"x\"", 2},
        {QString(300, u'z'), 2},
        {"db.escritorio.local", 3},
        {"[::1]:3306", 3},
        {"A1B2C3", 4},
    };
    for (const auto &c : casos) {
        const QString cifrado = Criptografar(c.texto, chave, c.variante);
        EXPECT_TRUE(EstaCriptografado(cifrado));
        EXPECT_FALSE(cifrado.contains(c.texto));
        // The size is counted in UTF-8 bytes, since an accented letter is one QChar but two bytes.
        const int n = c.texto.toUtf8().size();
        // Five characters of mark, then padded base64 of the text plus 40 extra bytes. For senha,
        // n is 5: 45 bytes make 15 groups of 4, so 5 + 60 = 65.
        EXPECT_EQ(cifrado.size(), 5 + 4 * ((n + 40 + 2) / 3)) << qPrintable(c.texto);
        // Printable ASCII without spaces, so the value can be stored as plain text on one line.
        for (const QChar ch : cifrado)
            EXPECT_TRUE(ch.unicode() > 0x20 && ch.unicode() < 0x7f);
        EXPECT_EQ(Descriptografar(cifrado, chave, c.variante), c.texto);
        EXPECT_EQ(DescriptografarTabela(cifrado, chave, c.variante), c.texto);
        // A fresh nonce each time: equal texts do not show as equal values.
        EXPECT_NE(Criptografar(c.texto, chave, c.variante), cifrado);
    }
    // Empty text stays empty in both directions and gets no mark.
    EXPECT_EQ(Criptografar("", chave, 2), "");
    EXPECT_EQ(Descriptografar("", chave, 2), "");
}

TEST_F(Cripto, ValorAlteradoOuDeOutraChaveFalha)
{
    const QString alterado = QStringLiteral("Valor criptografado inválido ou alterado.");
    const QString cifrado = Criptografar("segredo", 1234, 2);
    QString trocado = cifrado;
    // Index 10 lies behind the five-character mark. The replacement is still a base64 letter, so
    // the text decodes and only the integrity check can notice the change.
    trocado[10] = trocado[10] == u'A' ? u'B' : u'A';
    EXPECT_EQ(Mensagem([&] { Descriptografar(trocado, 1234, 2); }), alterado);
    EXPECT_EQ(Mensagem([&] { DescriptografarTabela(trocado, 1234, 2); }), alterado);
    // Four characters are one whole base64 group, so the shortened value is still well formed and
    // must be refused for its content.
    EXPECT_EQ(Mensagem([&] { Descriptografar(cifrado.left(cifrado.size() - 4), 1234, 2); }), alterado);
    EXPECT_EQ(Mensagem([&] { Descriptografar("$XC1$não é base64", 1234, 2); }), alterado);
    EXPECT_EQ(Mensagem([&] { Descriptografar(cifrado, 1235, 2); }), alterado); // another key
    EXPECT_EQ(Mensagem([&] { Descriptografar(cifrado, 1234, 3); }), alterado); // another variant

    // The key and variant are right this time, which shows that the secret takes part in the
    // encryption too.
    DefinirSegredoCripto("outra instalação");
    EXPECT_EQ(Mensagem([&] { Descriptografar(cifrado, 1234, 2); }), alterado);
}

TEST_F(Cripto, MarcaDanificadaNaoPassaPorTextoEmClaro)
{
    const QString alterado = QStringLiteral("Valor criptografado inválido ou alterado.");
    const QString marca = QStringLiteral("$XC1$");
    // One short and one long body, since the result must not depend on the length: 1 byte of text
    // gives 56 base64 characters and 200 bytes give 320.
    for (const QString &claro : {QStringLiteral("s"), QString(200, u'z')}) {
        const QString cifrado = Criptografar(claro, 77, 2);
        const QString corpo = cifrado.mid(marca.size());
        // Every other character of the alphabet in every place of the mark.
        int recusados = 0, casos = 0;
        for (int i = 0; i < marca.size(); ++i)
            for (const QChar c : AlfabetoCripto(2)) {
                if (c == marca[i])
                    continue;
                QString m = marca;
                m[i] = c;
                ++casos;
                // Counts a case only if both readers refuse it with the same message. The totals
                // are compared once after the loops, so a failure is reported as one line instead
                // of one per character.
                recusados += Mensagem([&] { Descriptografar(m + corpo, 77, 2); }) == alterado &&
                             Mensagem([&] { DescriptografarTabela(m + corpo, 77, 2); }) == alterado;
            }
        EXPECT_EQ(recusados, casos);
        // A character of the mark dropped or doubled.
        for (int i = 0; i < marca.size(); ++i) {
            // For i = 0 these are XC1$ and $$XC1$ in front of the body. One goes to the strict
            // reader and the other to the lenient one.
            const QString sem = QString(marca).remove(i, 1) + corpo;
            const QString dobrado = QString(marca).insert(i, marca[i]) + corpo;
            EXPECT_EQ(Mensagem([&] { Descriptografar(sem, 77, 2); }), alterado) << qPrintable(sem);
            EXPECT_EQ(Mensagem([&] { DescriptografarTabela(dobrado, 77, 2); }), alterado) << qPrintable(dobrado);
        }
    }
    // What earlier versions stored in clear is still read, '$' and long texts included.
    for (const QString &claro : {QStringLiteral("$XC1"), QStringLiteral("$XC2$abc"), QStringLiteral("US$ 10,00"),
                                 QString(80, u'A'), QStringLiteral("$ecreto$") + QString(60, u'a')})
        EXPECT_EQ(Descriptografar(claro, 77, 2), claro);
}

TEST_F(Cripto, ValorEmClaroAindaELido)
{
    EXPECT_EQ(Descriptografar("localhost", 99, 3), "localhost");
    EXPECT_EQ(Descriptografar("S", 99, 2), "S");
    // The lenient form keeps any character; the strict one refuses those
    // outside the variant's alphabet, as a value of another cipher would be.
    EXPECT_EQ(DescriptografarTabela("a\tb", 99, 2), "a\tb");
    EXPECT_EQ(Mensagem([] { Descriptografar("a\tb", 99, 2); }),
              QStringLiteral("Password Contem o caractere inválido (\t)"));
}

TEST_F(Cripto, CaractereForaDoAlfabeto)
{
    EXPECT_EQ(Mensagem([] { Criptografar("meu host", 1, 3); }),
              QStringLiteral("Password Contem o caractere inválido ( )"));
    EXPECT_EQ(Mensagem([] { Criptografar("linha\nnova", 1, 2); }),
              QStringLiteral("Password Contem o caractere inválido (\n)"));
    // Variant 2 takes the accented letters used above but not this sign.
    EXPECT_EQ(Mensagem([] { Criptografar("€", 1, 2); }), QStringLiteral("Password Contem o caractere inválido (€)"));
    // The emoji is two UTF-16 units, and the message must show the whole character rather than
    // half of it.
    EXPECT_EQ(Mensagem([] { Criptografar("ok 😀", 1, 2); }), QStringLiteral("Password Contem o caractere inválido (😀)"));
    // Variant 4 has no lower-case letters, and the first offending character is the one reported.
    EXPECT_EQ(Mensagem([] { Criptografar("abc", 1, 4); }), QStringLiteral("Password Contem o caractere inválido (a)"));
}

TEST_F(Cripto, SegredoDoAmbienteEDoArquivo)
{
    // The secret set by SetUp is dropped first, so that the environment and the file are
    // consulted.
    DefinirSegredoCripto({});
    const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath("escritorio.chave");
    QFile::remove(arquivo);

    qputenv("ESCRITORIO_SEGREDO", "do ambiente");
    RecarregarSegredoCripto();
    const QString doAmbiente = Criptografar("x", 7, 2);

    // The variable is removed before the reload, so the secret can only come from the file.
    qunsetenv("ESCRITORIO_SEGREDO");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The line break at the end must not become part of the secret, or the value made from the
        // environment could not be read.
        f.write("do ambiente\n"); // the same secret, from the key file
    }
    RecarregarSegredoCripto();
    EXPECT_EQ(Descriptografar(doAmbiente, 7, 2), "x");

    QFile::remove(arquivo);
    // The file is deleted before the reload, which also keeps it from affecting later runs from
    // the same folder.
    RecarregarSegredoCripto(); // no secret at all: the integer key alone
    EXPECT_THROW(Descriptografar(doAmbiente, 7, 2), ECripto);
    EXPECT_EQ(Descriptografar(Criptografar("y", 7, 2), 7, 2), "y");
}

TEST_F(Cripto, ChaveDerivadaDoTexto)
{
    EXPECT_EQ(GerarChaveCripto("LRVT"), GerarChaveCripto("LRVT"));
    EXPECT_NE(GerarChaveCripto("LRVT"), GerarChaveCripto("2LRVT"));
    // The order of the letters counts, so a plain sum of codes would not do.
    EXPECT_NE(GerarChaveCripto("AB"), GerarChaveCripto("BA"));
    EXPECT_GT(GerarChaveCripto(""), 0);
    // A long run of high character codes would overflow a careless calculation; the key must stay
    // positive.
    EXPECT_GT(GerarChaveCripto(QString(1000, u'\xff')), 0);
}

TEST_F(Cripto, SubstituicaoDeterministica)
{
    const QString s = SubstituirCripto("20261217", 17, 4);
    EXPECT_EQ(s, SubstituirCripto("20261217", 17, 4));
    // Unlike Criptografar, equal input gives equal output here, and only the key changes it.
    EXPECT_NE(s, SubstituirCripto("20261217", 18, 4));
    EXPECT_NE(s, "20261217");
    EXPECT_EQ(DesfazerSubstituicaoCripto(s, 17, 4), "20261217");
    const QString t = SubstituirCripto("Ação 100%", 5, 2);
    EXPECT_EQ(DesfazerSubstituicaoCripto(t, 5, 2), "Ação 100%");
    // Characters outside the alphabet: copied and not counted, or refused.
    EXPECT_EQ(DesfazerSubstituicaoCripto("\t" + s.left(2) + "\n" + s.mid(2), 17, 4, true), "\t20\n261217");
    // Without the last argument the strict form applies and the tab is refused.
    EXPECT_THROW(DesfazerSubstituicaoCripto("\t" + s, 17, 4), ECripto);
}

} // namespace
