// A click handler given with SetClique answers the mouse once per click,
// whether the button sits in the form's bar or anywhere else on the form.
#include "UFormFilho.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct FormComBotoes : TFormFilho {
    QPushButton *naBarra, *solto;
    FormComBotoes()
    {
        QWidget *barra, *item;
        QHBoxLayout *l = NovaBarraBotoes(barra);
        naBarra = NovoBotao(l, TBotaoPadrao::Imprimir, item);
        solto = new QPushButton(QStringLiteral(". . ."), this);
        solto->move(0, 50);
    }
};

TEST(Clique, UmaVezPorCliqueDentroOuForaDaBarra)
{
    FormComBotoes f;
    f.resize(300, 120);
    f.show();
    int barra = 0, antigo = 0, novo = 0;
    f.SetClique(f.naBarra, [&](QObject *s) { barra += s == f.naBarra; });
    f.SetClique(f.solto, [&](QObject *) { ++antigo; });
    f.SetClique(f.solto, [&](QObject *) { ++novo; }); // replaces, never adds a second connection
    QTest::mouseClick(f.naBarra, Qt::LeftButton);
    QTest::mouseClick(f.solto, Qt::LeftButton);
    EXPECT_EQ(barra, 1);
    EXPECT_EQ(antigo, 0);
    EXPECT_EQ(novo, 1);
    f.SetClique(f.solto, {});
    QTest::mouseClick(f.solto, Qt::LeftButton);
    EXPECT_EQ(novo, 1) << "no handler, nothing runs";
}

} // namespace
