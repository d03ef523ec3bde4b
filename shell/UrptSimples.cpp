/*
 * Sets up a dialog with one print button on the shared page, and prints QuickRep through the
 * inherited steps: data check, header, preview.
 */
#include "UrptSimples.h"

#include "Query.h"

#include <QHBoxLayout>
#include <QPushButton>

TrptSimples::TrptSimples(QWidget *parent) : QDialog(parent), TQuickRepEmpresa(QStringLiteral("QRLabel2"))
{
    setObjectName(QStringLiteral("rptSimples"));
    setWindowTitle(QStringLiteral("rptSimples"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto *l = new QHBoxLayout(this);
    l->addStretch();
    BtnPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnPrint->setToolTip(QStringLiteral("Imprimir"));
    BtnPrint->setFixedSize(80, 29);
    l->addWidget(BtnPrint);

    // Comes before FormCreate, which reads the SQL of the query made here.
    CriarMestre(this);
    LigarImpressao(BtnPrint, this, [this] { BtnPrintClick(); });
    FormCreate();
}

void TrptSimples::FormCreate()
{
    SQLBase = zqMestre->SQLText();
}

void TrptSimples::BtnPrintClick()
{
    // With no records the return leaves just this lambda, so the click ends without an error.
    Imprimindo(windowTitle(), [this] {
        if (!TemDados(QuickRep.DataSet(), windowTitle()))
            return;
        QuickRepBeforePrint();
        Visualizar(this);
    });
}
