/*
 * Assigns a sector and its responsible employee to a client. The combo offers the sectors and
 * narrows the employee picker, but it is not bound to the row: the picked line supplies employee
 * and sector together. ValidaCampos then looks in the database for a sector the employee already
 * holds for this client, and after a save the combo is built again.
 */
#include "UfchSetoresPorPessoa.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DBButtonEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UString.h"

#include <QFormLayout>

TfchSetoresPorPessoa::TfchSetoresPorPessoa(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Setores, DM1->dsSetoresPorPessoa, QStringLiteral("idFuncionario"),
                             QStringLiteral("idPessoa"))
{
    setWindowTitle(QStringLiteral("Ficha de Setores por Pessoa"));
    auto *f = new QFormLayout(Conteudo);
    cbSetor = new TComboBoxEx2(Conteudo);
    cbSetor->setObjectName(QStringLiteral("cbSetor"));
    f->addRow(QStringLiteral("Setor"), cbSetor);
    BitBtn1 = NovoSeletor(f, "BitBtn1", "nomeExibicao", QStringLiteral("Responsável"));
    connect(BitBtn1, &TButtonEditEx::ButtonClick, this, [this] { Proteger([this] { BitBtn1Click(); }); });
}

void TfchSetoresPorPessoa::FormCreate()
{
    TfchSubRegistroCliente::FormCreate();
    MontaComboSetor();
}

void TfchSetoresPorPessoa::MontaComboSetor()
{
    // For a client with sectors 1 and 2, NOT IN drops both; when the row being edited is that of
    // sector 2, the OR clause brings 2 back, so the combo can still show it.
    QStringList sql{
        QStringLiteral("SELECT s.idSetor, s.nome"), QStringLiteral(" FROM setores AS s"), QStringLiteral(" WHERE"),
        QStringLiteral("   s.idSetor NOT IN (SELECT p.idSetor FROM setores_por_pessoa AS p WHERE p.idPessoa = ") +
            IdCliente() + QLatin1Char(')')};
    const data::Field *setor = Campo(QStringLiteral("idSetor"));
    if (Dados()->State() == data::DataSetState::Edit && !setor->IsNull())
        sql << QStringLiteral("   OR s.idSetor= ") + QString::number(setor->AsLargeInt());
    // The query text is captured by value, so the source does not depend on a local of this method
    // once it has returned.
    cbSetor->SetFonte([sql] {
        return MontaListaCombo(*DM1->FDConnection, sql.join(QLatin1Char('\n')), QStringLiteral("idSetor"),
                               QStringLiteral("nome"));
    });
    cbSetor->SetIndexByCode(setor->IsNull() ? QVariant() : QVariant(setor->AsString()), -1);
}

void TfchSetoresPorPessoa::BitBtn1Click()
{
    if (cbSetor->ItemIndex() < 0) {
        ExibirMensagem(QStringLiteral("Selecione um Setor"), windowTitle(), ui::MbIconError);
        return;
    }
    bool ok = false;
    const qint64 setor = TComboBoxEx2::CodeOf(cbSetor->currentText()).toLongLong(&ok);
    if (!ok)
        return;
    // The condition on s.idSetor discards operators without a sector, so the LEFT JOINs act as
    // inner ones and only operators of the chosen sector are listed.
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT"), QStringLiteral("  o.idOperador AS ID,"),
         QStringLiteral("  o.nomeExibicao AS \"Funcionário\","), QStringLiteral("  o.login AS \"Usuário\","),
         QStringLiteral("  s.idSetor AS \"Cód. Setor\","), QStringLiteral("  s.nome AS Setor"),
         QStringLiteral("FROM acesso_operadores o"),
         QStringLiteral("  LEFT JOIN setores_por_operador so ON so.idOperador = o.idOperador"),
         QStringLiteral("  LEFT JOIN setores s ON s.idSetor = so.idSetor"),
         QStringLiteral("WHERE s.idSetor = ") + QString::number(setor), QStringLiteral("  AND o.tipo = \"U\""),
         QStringLiteral("  AND o.`status` = 0"),
         QStringLiteral("  AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR o.login LIKE \"%%\""),
         QStringLiteral("       OR s.nome LIKE \"%%\")"), QStringLiteral("ORDER BY o.idOperador")});
    // Without a picked line the row keeps what it had. Otherwise all four fields come from the
    // same line, so the codes and the names shown with them agree.
    if (!linha)
        return;
    Campo(QStringLiteral("idFuncionario"))->SetValue(linha->value(QStringLiteral("ID")).toLongLong());
    Campo(QStringLiteral("nomeExibicao"))->SetValue(linha->value(QStringLiteral("Funcionário")));
    Campo(QStringLiteral("idSetor"))->SetValue(linha->value(QStringLiteral("Cód. Setor")).toLongLong());
    Campo(QStringLiteral("nome"))->SetValue(linha->value(QStringLiteral("Setor")));
}

bool TfchSetoresPorPessoa::ValidaCampos()
{
    const data::Field *funcionario = Campo(QStringLiteral("idFuncionario"));
    if (funcionario->IsNull())
        return true; // the post names the empty field
    // The key is the client and the employee: one employee serves a client in one sector.
    QString sql =
        QStringLiteral("SELECT s.nome FROM setores_por_pessoa sp LEFT JOIN setores s ON s.idSetor = sp.idSetor "
                       "WHERE sp.idPessoa = %1 AND sp.idFuncionario = %2")
            .arg(IdCliente())
            .arg(funcionario->AsLargeInt());
    // An edited row must not find itself. With employee 7 kept, the query asks for 7 and not 7 and
    // finds nothing; with 7 changed to 9, it asks for 9, and a row found is another one. OldValue
    // is needed because the field already holds the new employee.
    if (!Novo() && funcionario->OldValue().isValid())
        sql += QStringLiteral(" AND sp.idFuncionario <> %1").arg(funcionario->OldValue().toLongLong());
    const data::Rows r = DM1->FDConnection->Query(sql);
    if (r.IsEmpty())
        return true;
    ExibirMensagem(
        QStringLiteral("%1 já é responsável por este cliente no setor %2: um funcionário responde pelo "
                       "cliente em um só setor.")
            .arg(Campo(QStringLiteral("nomeExibicao"))->AsString(), r.Value(0, QStringLiteral("nome")).toString()),
        windowTitle(), ui::MbIconError);
    return false;
}
