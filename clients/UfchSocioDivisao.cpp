/*
 * Records a value and a date for one partner of the client. The partner comes from a picker that
 * fills the row; the save is the base class's, with its change-line callback switched off here and
 * its insertion line left empty for this kind of record.
 */
#include "UfchSocioDivisao.h"

#include "DBButtonEditEx.h"
#include "Query.h"
#include "UDM1.h"

#include <QFormLayout>

TfchSocioDivisao::TfchSocioDivisao(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::SociosLucros, DM1->dsSociosLucros, QStringLiteral("idSocioLucro"),
                             QStringLiteral("idEmpresa"))
{
    setWindowTitle(QStringLiteral("Ficha Divisão dos Sócios"));
    auto *f = new QFormLayout(Conteudo);
    btnSocio = NovoSeletor(f, "btnSocio", "razaoSocial", QStringLiteral("Sócio"));
    DBEdit1 = NovoEdit(f, "DBEdit1", "vCapital", QStringLiteral("Valor"));
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtAdicao", QStringLiteral("Data Divisão"));
    // A division writes no notice lines.
    Cliente.Alteracoes = nullptr;
    connect(btnSocio, &TButtonEditEx::ButtonClick, this, [this] { Proteger([this] { btnSocioClick(); }); });
}

void TfchSocioDivisao::btnSocioClick()
{
    // The list is limited to the client's partners but not by dtRemocao, so partners who have left
    // can be picked too.
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Sócios"),
        {QStringLiteral("SELECT s.idSocio     AS \"ID\","), QStringLiteral("  p.razaoSocial AS \"Nome\","),
         QStringLiteral("  p.cpfCnpj     AS \"CPF/CNPJ\""), QStringLiteral("FROM socios s"),
         QStringLiteral("  JOIN pessoas p ON p.idPessoa = s.idSocio"),
         QStringLiteral("WHERE idEmpresa = ") + IdCliente(),
         QStringLiteral("  ORDER BY idEmpresa, dtRemocao ASC, idSocio")});
    if (!linha)
        return;
    // The base save writes idEmpresa again; setting it here ties the row to the client as soon as
    // a partner is picked.
    Campo(QStringLiteral("idEmpresa"))->SetAsLargeInt(Cliente.IdCliente());
    Campo(QStringLiteral("idSocio"))->SetValue(linha->value(QStringLiteral("ID")).toLongLong());
    Campo(QStringLiteral("razaoSocial"))->SetValue(linha->value(QStringLiteral("Nome")));
}
