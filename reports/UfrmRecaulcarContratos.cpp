/*
 * Sets the contract value of the clients in a price band to a percentage of a typed wage, through
 * a small dialog over a single UPDATE. The button handler parses the text, refuses zero or less,
 * runs the statement inside a transaction and closes the dialog. A failure travels as an exception
 * up to the lambda connected to the button, which shows it and leaves the dialog open for another
 * try.
 */
#include "UfrmRecaulcarContratos.h"

#include "Connection.h"
#include "EditEx.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace
{

const QString Legenda = QStringLiteral("Recalcular Contratos");

} // namespace

// The inner join leaves out a client whose band id has no row in faixa_preco, so its old value
// stays. With a wage of 1500.00 and a percentual of 50, contratoValor becomes 1500 * (50 / 100) =
// 750.
void RecalcularContratos(data::Connection &c, Currency aSalario)
{
    // The wage goes in as the program writes a number, whatever was typed.
    c.Exec(QStringLiteral("UPDATE pessoas AS p\n"
                          "  INNER JOIN faixa_preco AS f ON(f.idFaixaPreco = p.idFaixaPreco)\n"
                          "SET contratoValor = :salario * (f.percentual / 100)\n"
                          "WHERE tpCliente = \"S\" AND p.idFaixaPreco > 0"),
           {{QStringLiteral("salario"), QVariant::fromValue(aSalario)}});
}

TfrmRecalcularContratos::TfrmRecalcularContratos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecalcularContratos"));
    setWindowTitle(Legenda);
    auto *corpo = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    edtSalario = new TEditEx(this);
    edtSalario->setObjectName(QStringLiteral("edtSalario"));
    edtSalario->setText(QStringLiteral("0.00"));
    campos->addRow(QStringLiteral("Salário Minímo"), edtSalario);
    corpo->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnEdit = new QPushButton(QStringLiteral("Recaulcular"), this);
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    BtnOk = new QPushButton(QStringLiteral("Sair"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    botoes->addWidget(BtnEdit);
    botoes->addWidget(BtnOk);
    corpo->addLayout(botoes);
    // Qt does not support exceptions thrown out of a slot, so they have to end inside this lambda.
    connect(BtnEdit, &QPushButton::clicked, this, [this] {
        try {
            BtnEditClick();
        } catch (const std::exception &e) {
            ExibirMensagem(QString::fromUtf8(e.what()), Legenda, ui::MbIconError);
        }
    });
    connect(BtnOk, &QPushButton::clicked, this, &TfrmRecalcularContratos::BtnOkClick);
}

void TfrmRecalcularContratos::BtnEditClick()
{
    // A text that is no amount counts as zero, and is refused as such.
    const Currency salario = Currency::Parse(edtSalario->text(), 2).value_or(Currency());
    // Currency() is zero, so the initial 0.00, a negative amount and an unreadable text all stop
    // here, before the connection is touched.
    if (salario <= Currency()) {
        ExibirMensagem(QStringLiteral("O Salário Mínimo não pode ser igual ou menor a Zero!"), Legenda,
                       ui::MbIconError);
        return;
    }
    data::Connection &c = *DM1->FDConnection;
    try {
        data::Transaction t(c);
        RecalcularContratos(c, salario);
        t.Commit();
    } catch (const std::exception &e) {
        // The transaction object is already destroyed here, as it lives inside the try block. The
        // rethrow also skips the success message and accept().
        throw std::runtime_error("RecalcularContratos.\r" + std::string(e.what()));
    }
    ExibirMensagem(QStringLiteral("Contratos Gerados com Sucesso!"), Legenda, ui::MbIconInformation);
    accept();
}

void TfrmRecalcularContratos::BtnOkClick()
{
    close();
}
