#include "DBGridEx.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// A grid cell's text is the font metrics' elided text whatever the width: the
// shortcut that skips measuring short texts must never let a cut text through
// whole, nor cut one that fits.
TEST(TextoCabendo, IsTheElidedTextAtEveryWidth)
{
    const QStringList textos = {QString(),
                                QStringLiteral("S"),
                                QStringLiteral("12.345.678/0001-90"),
                                QStringLiteral("WWWWWWWWWW MMMMMMMMMM"),
                                QStringLiteral("iiiiiiiiiiiiiiiiiiii"),
                                QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA"),
                                QStringLiteral("RUA\tDO\nPORTO"),
                                QStringLiteral("AV. 日本 123"),
                                QStringLiteral("VALOR R$ 1.234,56 — ÚLTIMO")};
    QFont negrito = QGuiApplication::font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    for (const QFont &fonte : {QGuiApplication::font(), negrito}) {
        const QFontMetrics m(fonte);
        for (const QString &t : textos)
            for (int largura = 0; largura <= m.horizontalAdvance(t) + 40; ++largura) {
                SCOPED_TRACE(t.toStdString() + " at " + std::to_string(largura));
                ASSERT_EQ(TextoCabendo(t, fonte, largura), m.elidedText(t, Qt::ElideRight, largura));
            }
    }
}

// A cell's line is drawn as QPainter lays out a line in its rectangle: left
// or right, in a cell taller or shorter than the font, plain or accented.
TEST(TextoCabendo, ACellsLineIsDrawnAsTheLineInItsRectangle)
{
    QFont negrito = QGuiApplication::font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    for (const QFont &fonte : {QGuiApplication::font(), negrito})
        for (const QString &t : {QStringLiteral("JOSE DA CONCEICAO AVILA gjpqy"), QStringLiteral("JOSÉ DA CONCEIÇÃO"),
                                 QStringLiteral("12.345.678/0001-90"), QStringLiteral("x")})
            for (const int alinhamento : {int(Qt::AlignLeft), int(Qt::AlignRight)})
                for (const int altura : {30, 12}) {
                    SCOPED_TRACE(t.toStdString() + " height " + std::to_string(altura) + " alignment " +
                                 std::to_string(alinhamento));
                    QImage caixa(260, 40, QImage::Format_ARGB32_Premultiplied), linha(caixa.size(), caixa.format());
                    caixa.fill(Qt::white);
                    linha.fill(Qt::white);
                    const QRect r(3, 2, 240, altura);
                    const int flags = Qt::TextSingleLine | alinhamento | Qt::AlignTop;
                    {
                        QPainter p(&caixa);
                        p.setFont(fonte);
                        p.drawText(r, flags, t);
                    }
                    {
                        QPainter p(&linha);
                        p.setFont(fonte);
                        DesenharLinha(p, r, flags, t);
                    }
                    EXPECT_TRUE(caixa == linha);
                }
}
