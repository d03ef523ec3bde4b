/*
 * Checks the about window, which copies the company name from the global Empresa whenever FormShow
 * runs, and the version history, a tree with versions at the top and their change notes below.
 */
#include "EditEx.h"
#include "TreeViewEx.h"
#include "UGlobais.h"
#include "UfrmSobre.h"
#include "UfrmVersoes.h"
#include "VersionInfo.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(Sobre, MostraAEmpresaEAVersao)
{
    const TEmpresa antes = Empresa;
    Empresa = TEmpresa();
    TfrmSobre f;
    f.FormShow();
    EXPECT_TRUE(f.edtEmpresa->text().isEmpty()) << "before the office record is loaded";
    Empresa.RazaoSocial = "ESCRITÓRIO MODELO";
    // The same form is shown again, so the name must be read on each showing and not kept from the
    // first.
    f.FormShow();
    EXPECT_EQ(f.edtEmpresa->text(), "ESCRITÓRIO MODELO");
    EXPECT_TRUE(f.edtEmpresa->ReadOnlyEx());
    EXPECT_EQ(f.lbVersao->text(), os::FileVersion());
    EXPECT_EQ(f.lblSistema->text(), "Vestrel");
    Empresa = antes;
}

TEST(Versoes, ArvoreUmaVezSoComAUltimaAberta)
{
    TfrmVersoes f;
    f.CarregarVersoes();
    // A second load must not append the versions again; the count stays at 56.
    f.CarregarVersoes();
    QTreeWidget *t = f.tvVersoes;
    ASSERT_EQ(t->topLevelItemCount(), 56);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Versão 1.0.0.60 19/08/2014");
    EXPECT_EQ(t->topLevelItem(0)->child(0)->text(0), "Adicionado a Tela Sobre e o Controle de Versões.");
    EXPECT_EQ(t->topLevelItem(55)->text(0), "Versão 1.1.0.138 08/08/2022");
    for (int i = 0; i < 56; ++i) {
        QTreeWidgetItem *v = t->topLevelItem(i);
        EXPECT_EQ(v->isExpanded(), i == 55) << v->text(0).toStdString();
        // This version has no notes. The trailing space ends the number, so that a longer one with
        // the same beginning would not match.
        if (v->text(0).startsWith("Versão 1.1.0.110 "))
            EXPECT_EQ(v->childCount(), 0);
        else
            EXPECT_GT(v->childCount(), 0);
    }
}
