/*
 * Feeds the price bands and their search query to the shared catalogue list, and adds a button
 * that opens the contract recalculation.
 */
#include "UlstFaixaPreco.h"

#include "UDM1.h"
#include "UfchFaixaPreco.h"
#include "UfrmRecaulcarContratos.h"

#include <QHBoxLayout>

// The id and the percentage are cast to CHAR so that LIKE compares them as text, as it does the
// description.
TlstFaixaPreco::TlstFaixaPreco(QWidget *parent)
    : TlstCatalogo(parent, QStringLiteral("Lista de Faixa de Preços"), DM1->dsFaixaPreco,
                   TFormClass::Of<TfchFaixaPreco>(QStringLiteral("TfchFaixaPreco")), QStringLiteral("idFaixaPreco"),
                   {QStringLiteral("SELECT idFaixaPreco AS ID, descricao AS \"Descrição\", percentual AS Percentual"),
                    QStringLiteral("FROM faixa_preco"), QStringLiteral("WHERE CAST(idFaixaPreco AS CHAR) LIKE \"%%\""),
                    QStringLiteral("   OR descricao LIKE \"%%\""),
                    QStringLiteral("   OR CAST(percentual AS CHAR) LIKE \"%%\""),
                    QStringLiteral("ORDER BY idFaixaPreco")})
{
    QWidget *item = nullptr;
    auto *barra = static_cast<QHBoxLayout *>(lcBotoes->layout());
    Button1 = NovoBotao(barra, QStringLiteral("Button1"), QStringLiteral("Recalcular Contratos"), {}, item);
    Button1->setFixedWidth(140);
    SetClique(Button1, [this](QObject *) { Button1Click(); });
}

void TlstFaixaPreco::Button1Click()
{
    // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed on
    // return, before its parent could delete it.
    TfrmRecalcularContratos f(this);
    f.exec();
}
