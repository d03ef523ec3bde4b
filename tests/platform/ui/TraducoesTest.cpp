/*
 * Checks that Qt's stock dialogs show translated texts once the catalogue is loaded into the
 * running application, and takes the catalogue out again at the end.
 */
#include "Traducoes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

// Qt's own dialogs speak Portuguese once the catalogue the set-up installs is loaded.
TEST(TraducoesQt, DialogosDoQtEmPortugues)
{
    QTranslator *traducao = ui::CarregarTraducoesQt(*QCoreApplication::instance());
    ASSERT_NE(traducao, nullptr) << "qtbase_pt_BR.qm não instalado (pacote qt6-translations-l10n)";
    {
        QColorDialog cor;
        // Inequality is enough here; the button text below pins the language.
        EXPECT_NE(cor.windowTitle(), QStringLiteral("Select Color"));
        QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}
