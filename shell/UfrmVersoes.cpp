/*
 * Fills a tree with the released versions each time the dialog is shown, going from showEvent
 * through FormShow to CarregarVersoes, and closes on "Sair". The entries come from
 * VersoesLancadas, whose order decides which node is opened.
 */
#include "UfrmVersoes.h"

#include "TreeViewEx.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVersoes::TfrmVersoes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersoes"));
    setWindowTitle(QStringLiteral("Versões"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(585, 422);
    auto *l = new QVBoxLayout(this);
    tvVersoes = new TTreeViewEx(this);
    tvVersoes->setObjectName(QStringLiteral("tvVersoes"));
    tvVersoes->setHeaderHidden(true);
    tvVersoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(tvVersoes);
    auto *barra = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("Sair"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setToolTip(QStringLiteral("Sair da lista"));
    barra->addStretch();
    barra->addWidget(BtnOk);
    l->addLayout(barra);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmVersoes::BtnOkClick);
}

void TfrmVersoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmVersoes::FormShow()
{
    CarregarVersoes();
}

void TfrmVersoes::CarregarVersoes()
{
    // Every show fills the tree again, so without this a second show would list each version
    // twice. It also deletes the old items, which the tree owns.
    tvVersoes->clear();
    QTreeWidgetItem *ultima = nullptr;
    for (const TVersaoLancada &v : VersoesLancadas()) {
        ultima = new QTreeWidgetItem(tvVersoes, {QStringLiteral("Versão ") + v.Numero + u' ' + v.Data});
        // Given a parent, the new item attaches itself to it and is freed with it, so no pointer
        // is kept.
        for (const QString &m : v.Mudancas)
            new QTreeWidgetItem(ultima, {m});
    }
    // After the loop this is the last version added, the newest as long as the list runs oldest
    // first; with an empty list it is still null.
    if (ultima)
        ultima->setExpanded(true);
}

void TfrmVersoes::BtnOkClick()
{
    close();
}
