#include "UfrmRecaulcarContratos.h"

#include "Connection.h"
#include "EditEx.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace
{

const QString Legenda = QStringLiteral("Recalcular Contratos");
const QString ComFaixa = QStringLiteral("p.tpCliente = \"S\" AND p.idFaixaPreco > 0");

} // namespace

int ContratosComFaixa(data::Connection &c)
{
    return c
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas AS p INNER JOIN faixa_preco AS f ON(f.idFaixaPreco = "
                               "p.idFaixaPreco) WHERE ") +
                ComFaixa)
        .toInt();
}

int RecalcularContratos(data::Connection &c, Currency aSalario, int aIdOperador, const QString &aNomeOperador)
{
    const QString novo = QStringLiteral("CAST(%1 * (f.percentual / 100) AS DECIMAL(8, 2))").arg(aSalario.ToSql());
    const QString linha = QStringLiteral("'\r\n'");
    // Told as the client record tells its changes: to each responsible employee but the operator.
    c.Exec(QStringLiteral("INSERT INTO comunicados (idOperador, dtCriacao, mensagem)\n"
                          "SELECT DISTINCT spp.idFuncionario, NOW(), CONCAT('CLIENTE ', p.idPessoa, ' - ', "
                          "p.razaoSocial, %1, 'ALTERADO POR: ', %2, ' - ', %3, %1, 'CAMPO ALTERADO: "
                          "pessoas.contratoValor DE \"', IFNULL(p.contratoValor, ''), '\" PARA \"', %4, '\"', %1)\n"
                          "FROM pessoas AS p\n"
                          "  INNER JOIN faixa_preco AS f ON(f.idFaixaPreco = p.idFaixaPreco)\n"
                          "  INNER JOIN setores_por_pessoa AS spp ON(spp.idPessoa = p.idPessoa AND "
                          "spp.idFuncionario <> %2)\n"
                          "WHERE %5 AND NOT (p.contratoValor <=> %4)")
               .arg(linha)
               .arg(aIdOperador)
               .arg(c.Quote(aNomeOperador), novo, ComFaixa));
    return int(c.Exec(QStringLiteral("UPDATE pessoas AS p\n"
                                     "  INNER JOIN faixa_preco AS f ON(f.idFaixaPreco = p.idFaixaPreco)\n"
                                     "SET contratoValor = %1 * (f.percentual / 100)\n"
                                     "WHERE tpCliente = \"S\" AND p.idFaixaPreco > 0")
                          .arg(aSalario.ToSql())));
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
    if (salario <= Currency()) {
        ExibirMensagem(QStringLiteral("O Salário Mínimo não pode ser igual ou menor a Zero!"), Legenda,
                       ui::MbIconError);
        return;
    }
    data::Connection &c = *DM1->FDConnection;
    try {
        // Every band's client is rewritten: the operator says so first.
        const int clientes = ContratosComFaixa(c);
        if (ExibirMensagem(QStringLiteral("Recalcular o valor do contrato de %1 cliente(s) com faixa de preço pelo "
                                          "salário mínimo de R$ %2?")
                               .arg(clientes)
                               .arg(salario.ToDisplay()),
                           Legenda, ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
        data::Transaction t(c);
        RecalcularContratos(c, salario, IdOperadorLogado.toInt(), NomeOperadorLogado);
        t.Commit();
    } catch (const std::exception &e) {
        throw std::runtime_error("RecalcularContratos.\r" + std::string(e.what()));
    }
    ExibirMensagem(QStringLiteral("Contratos Gerados com Sucesso!"), Legenda, ui::MbIconInformation);
    accept();
}

void TfrmRecalcularContratos::BtnOkClick()
{
    close();
}
