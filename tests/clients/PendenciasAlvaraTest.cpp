// The pending items of a permit as the record carries them.
#include "UPendenciasAlvara.h"

#include <gtest/gtest.h>

TEST(PendenciasAlvara, AdicionarERemoverPelaListaDeCodigos)
{
    EXPECT_EQ(CodigoPendencia(14), "014");
    EXPECT_EQ(CodigoPendencia(1234), "1234"); // never cut
    EXPECT_EQ(AdicionarPendencia("", 1), "001");
    EXPECT_EQ(AdicionarPendencia("001", 1234), "001,1234");
    struct Caso {
        QString Lista;
        qint64 Id;
        QString Resto;
    } casos[] = {{"014", 14, ""},
                 {"001,014,102", 14, "001,102"},
                 {"001,014,102", 1, "014,102"},
                 {"001,014,102", 102, "001,014"},
                 {"014,1014", 14, "1014"}, // "014" inside "1014" is another template
                 {"001,014", 99, "001,014"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Lista.toStdString());
        EXPECT_EQ(RemoverPendencia(c.Lista, c.Id), c.Resto);
    }
    EXPECT_TRUE(ContemPendencia("001,1014", 1014));
    EXPECT_FALSE(ContemPendencia("001,1014", 14));
    EXPECT_EQ(IdsPendencias("001,x,1014"), QList<qint64>({1, 1014}));
}

// A save over a list another workstation changed meanwhile: stored, as this
// record read it, as this operator left it, and what the save leaves.
TEST(PendenciasAlvara, CombinarComOQueOutraEstacaoGravou)
{
    using L = QList<qint64>;
    struct Caso {
        const char *Como;
        L Gravadas, Lidas, Minhas, Fica;
    } casos[] = {
        {"um operador só", {1, 2}, {1, 2}, {2, 3}, {2, 3}},
        {"nada mudou aqui", {1, 2, 3}, {1, 2}, {1, 2}, {1, 2, 3}},
        {"os dois acrescentam", {1, 2}, {1}, {1, 3}, {1, 2, 3}},
        {"lá sai um, aqui entra outro", {2}, {1, 2}, {1, 2, 3}, {2, 3}},
        {"aqui sai um, lá entra outro", {1, 2, 3}, {1, 2}, {2}, {2, 3}},
        {"os dois acrescentam o mesmo", {1, 2}, {1}, {1, 2}, {1, 2}},
        {"lista nova", {}, {}, {5, 4}, {5, 4}},
        {"aqui esvaziada", {1, 2}, {1, 2}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Como);
        EXPECT_EQ(CombinarPendencias(c.Gravadas, c.Lidas, c.Minhas), c.Fica);
    }
    EXPECT_EQ(ListaPendencias({1, 1014, 14}), "001,1014,014");
}
