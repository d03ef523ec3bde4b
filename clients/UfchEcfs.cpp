/*
 * Edits one fiscal printer of a client and keeps its cash-register code unique within that client.
 * The accredited firm comes from a picker that writes the firm's id and name together.
 * ValidaCampos counts clashing codes in the ecfs table before it passes its three conditions to
 * Verificar. The status group follows the write-off date, both on showing and after a save.
 */
#include "UfchEcfs.h"

#include "Connection.h"
#include "DBButtonEditEx.h"
#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"

#include <QFormLayout>

TfchEcfs::TfchEcfs(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Ecfs, DM1->dsEcfs, QStringLiteral("codCaixa"),
                             QStringLiteral("idPessoa"))
{
    setWindowTitle(QStringLiteral("Ficha da Ecf"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = NovoEdit(f, "DBEdit1", "codCaixa", QStringLiteral("Cód. Caixa"));
    DBEdit2 = NovoEdit(f, "DBEdit2", "numSerie", QStringLiteral("Num. Série"));
    DBEdit3 = NovoEdit(f, "DBEdit3", "marca", QStringLiteral("Marca"));
    DBEdit4 = NovoEdit(f, "DBEdit4", "modelo", QStringLiteral("Modelo"));
    // The button edit displays the firm's name, while the picker also sets idCredenciada, which
    // has no control on this form.
    DBButtonEditEx1 = NovoSeletor(f, "DBButtonEditEx1", "razaoSocial", QStringLiteral("Credenciada"));
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtLacracao", QStringLiteral("Dt. Lacração"));
    DBDateEdit2 = NovaData(f, "DBDateEdit2", "dtBaixa", QStringLiteral("Dt. Baixa"));
    rgStatus = NovoStatus(f, QStringLiteral("Normal"), QStringLiteral("Baixada"), "dtBaixa");
    connect(DBButtonEditEx1, &TButtonEditEx::ButtonClick, this, [this] { Proteger([this] { BitBtn2Click(); }); });
}

void TfchEcfs::FormShow()
{
    TfchSubRegistroCliente::FormShow();
    MostrarStatus(rgStatus, "dtBaixa");
}

// Lists the people flagged tpCredenciada = "S", the value the "Credenciado" box of the client form
// stores. Leaving the list without a row changes nothing.
void TfchEcfs::BitBtn2Click()
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Credenciadas"),
        {QStringLiteral("SELECT"), QStringLiteral("  idPessoa AS ID,"), QStringLiteral("  razaoSocial AS Credenciada"),
         QStringLiteral("FROM pessoas"), QStringLiteral("WHERE tpCredenciada = \"S\""),
         QStringLiteral("  AND (idPessoa LIKE \"%%\" OR razaoSocial LIKE \"%%\")"),
         QStringLiteral("ORDER BY idPessoa")});
    if (!linha)
        return;
    // Id and name are set from the same row, so the name on screen belongs to the stored id.
    Campo(QStringLiteral("idCredenciada"))->SetValue(linha->value(QStringLiteral("ID")).toLongLong());
    Campo(QStringLiteral("razaoSocial"))->SetValue(linha->value(QStringLiteral("Credenciada")));
}

bool TfchEcfs::ValidaCampos()
{
    const data::Field *caixa = Campo(QStringLiteral("codCaixa"));
    bool repetido = false;
    // A null code skips the query and leaves repetido false, so a missing code is not reported as
    // a duplicate as well.
    if (!caixa->IsNull()) {
        QString sql = QStringLiteral("SELECT COUNT(*) AS Qtde FROM ecfs WHERE idPessoa = %1 AND codCaixa = %2")
                          .arg(IdCliente())
                          .arg(caixa->AsLargeInt());
        // The printer being edited is no other one.
        if (!Novo() && caixa->OldValue().isValid())
            sql += QStringLiteral(" AND codCaixa <> %1").arg(caixa->OldValue().toLongLong());
        // Take register 3 being edited. Kept at 3, the query asks for codCaixa = 3 AND codCaixa <>
        // 3 and counts 0, so it passes. Changed to 5 while the client has a 5, it counts 1 and is
        // refused.
        repetido = DM1->FDConnection->Scalar(sql).toInt() > 0;
    }
    return Verificar(
        {{caixa->IsNull(), "Digite o Número do Caixa da Ecf"},
         {Campo(QStringLiteral("numSerie"))->AsString().trimmed().isEmpty(), "Digite o Número de Série da Ecf"},
         {repetido, "Não pode cadastrar duas ECFs com o Mesmo Cód. Caixa."}});
}
