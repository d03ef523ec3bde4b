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

namespace
{

// Each responsible employee of the changed clients but the operator gets one
// notice listing all of them, old and new value: after a wage change nobody
// clicks through a notice per client.
void AvisarResponsaveis(data::Connection &c, const QString &aNovo, int aIdOperador, const QString &aNomeOperador)
{
    const data::Rows r =
        c.Query(QStringLiteral("SELECT DISTINCT spp.idFuncionario, p.idPessoa, p.razaoSocial, "
                               "IFNULL(p.contratoValor, ''), %1\n"
                               "FROM pessoas AS p\n"
                               "  INNER JOIN faixa_preco AS f ON(f.idFaixaPreco = p.idFaixaPreco)\n"
                               "  INNER JOIN setores_por_pessoa AS spp ON(spp.idPessoa = p.idPessoa AND "
                               "spp.idFuncionario <> %2)\n"
                               "WHERE %3 AND NOT (p.contratoValor <=> %1)\n"
                               "ORDER BY spp.idFuncionario, p.idPessoa")
                    .arg(aNovo)
                    .arg(aIdOperador)
                    .arg(ComFaixa));
    const QString fim = QStringLiteral("\r\n");
    const QString cabecalho = QStringLiteral("CONTRATOS RECALCULADOS") + fim +
                              QStringLiteral("ALTERADO POR: %1 - %2").arg(aIdOperador).arg(aNomeOperador) + fim +
                              QStringLiteral("CAMPO ALTERADO: pessoas.contratoValor") + fim;
    for (qsizetype i = 0; i < r.Data.size();) {
        const qint64 funcionario = r.Data[i][0].toLongLong();
        QString texto = cabecalho;
        for (; i < r.Data.size() && r.Data[i][0].toLongLong() == funcionario; ++i) {
            const QVariantList &l = r.Data[i];
            texto += QStringLiteral("CLIENTE %1 - %2 DE \"%3\" PARA \"%4\"")
                         .arg(l[1].toString(), l[2].toString(), l[3].toString(), l[4].toString()) +
                     fim;
        }
        c.Exec(QStringLiteral("INSERT INTO comunicados (idOperador, dtCriacao, mensagem) VALUES (%1, NOW(), %2)")
                   .arg(funcionario)
                   .arg(c.Quote(texto)));
    }
}

} // namespace

int RecalcularContratos(data::Connection &c, Currency aSalario, int aIdOperador, const QString &aNomeOperador)
{
    AvisarResponsaveis(c, QStringLiteral("CAST(%1 * (f.percentual / 100) AS DECIMAL(8, 2))").arg(aSalario.ToSql()),
                       aIdOperador, aNomeOperador);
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
