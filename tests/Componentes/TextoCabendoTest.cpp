#include "DBGridEx.h"

#include <QFontMetrics>
#include <QGuiApplication>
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
