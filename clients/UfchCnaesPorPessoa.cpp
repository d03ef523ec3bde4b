/*
 * Links an activity code to a client and keeps the client from having two primary codes. On
 * showing, and again after a save, Mostrar sets up the status and proposes the type of a new row.
 * The operator picks the code from an auxiliary list, which fills both the code and its
 * description. ValidaCampos then asks VerificaCnae about other primary codes and fills in a
 * missing start date.
 */
#include "UfchCnaesPorPessoa.h"

#include "Connection.h"
#include "DBButtonEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Query.h"
#include "UDM1.h"
#include "uHelpers.h"

#include <QFormLayout>

TfchCnaesPorPessoa::TfchCnaesPorPessoa(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Cnaes, DM1->dsCnaesPorPessoa, QStringLiteral("idCnae"),
                             QStringLiteral("idPessoa"))
{
    setWindowTitle(QStringLiteral("Ficha de Cnaes por Pessoa"));
    auto *f = new QFormLayout(Conteudo);
    DBButtonEditEx2 = NovoSeletor(f, "DBButtonEditEx2", "idCnae", QStringLiteral("Cód. Cnae"));
    DBEdit1 = NovoEdit(f, "DBEdit1", "descricao", QStringLiteral("Descrição"));
    // Read-only because the picker writes the description together with the code; typing here
    // could make the two disagree.
    DBEdit1->SetReadOnlyEx(true);
    rgTipo = new TDBRadioGroupEx(Conteudo);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setTitle(QStringLiteral("Tipo"));
    rgTipo->AddItem(QStringLiteral("Principal"), QStringLiteral("S"));
    rgTipo->AddItem(QStringLiteral("Secundário"), QStringLiteral("N"));
    rgTipo->SetDataSource(DM1->dsCnaesPorPessoa);
    rgTipo->SetDataField(QStringLiteral("tipo"));
    f->addRow(rgTipo);
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtAdicao", QStringLiteral("Dt. Adição"));
    DBDateEdit2 = NovaData(f, "DBDateEdit2", "dtRemocao", QStringLiteral("Dt. Remoção"));
    // The status group is tied to the removal date and has no field of its own.
    rgStatus = NovoStatus(f, QStringLiteral("Ativo"), QStringLiteral("Inativo"), "dtRemocao");
    connect(DBButtonEditEx2, &TButtonEditEx::ButtonClick, this,
            [this] { Proteger([this] { DBButtonEditEx2PropertiesButtonClick(); }); });
}

void TfchCnaesPorPessoa::FormShow()
{
    TfchSubRegistroCliente::FormShow();
    Mostrar();
}

// Runs from FormShow and from DepoisDeGravar. An existing row stops at the Novo() test, so its
// stored type is not overwritten by the proposal.
void TfchCnaesPorPessoa::Mostrar()
{
    MostrarStatus(rgStatus, "dtRemocao");
    if (!Novo())
        return;
    TControleHelper::SetFocusSeguro(DBButtonEditEx2);
    const bool temCodigos =
        DM1->FDConnection
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM cnaes_por_pessoa WHERE idPessoa = ") + IdCliente())
            .toInt() > 0;
    // With 0 codes stored for the client the proposal is "S" (primary); with 1 or more it is "N",
    // even if none of those is primary. The operator can still change it.
    Campo(QStringLiteral("tipo"))->SetAsString(temCodigos ? QStringLiteral("N") : QStringLiteral("S"));
}

void TfchCnaesPorPessoa::DBButtonEditEx2PropertiesButtonClick()
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Cnaes"),
        {QStringLiteral("SELECT idCnae AS \"Cód. Cnae\", descricao AS \"Descrição\""), QStringLiteral("FROM cnaes"),
         QStringLiteral("WHERE idCnae LIKE \"%%\" OR descricao LIKE \"%%\""), QStringLiteral("ORDER BY idCnae")});
    if (!linha)
        return;
    // The keys must match the column aliases of the SELECT above letter by letter. A wrong key
    // yields an empty QVariant, which toLongLong turns into code 0.
    Campo(QStringLiteral("idCnae"))->SetValue(linha->value(QStringLiteral("Cód. Cnae")).toLongLong());
    Campo(QStringLiteral("descricao"))->SetValue(linha->value(QStringLiteral("Descrição")));
}

// The row's own code is left out of the count, so a code that is already the primary one can be
// saved again.
bool TfchCnaesPorPessoa::VerificaCnae()
{
    return DM1->FDConnection
               ->Scalar(QStringLiteral("SELECT COUNT(*) FROM cnaes_por_pessoa WHERE idPessoa = %1 AND idCnae <> %2 "
                                       "AND tipo = \"S\"")
                            .arg(IdCliente())
                            .arg(Campo(QStringLiteral("idCnae"))->AsLargeInt()))
               .toInt() > 0;
}

bool TfchCnaesPorPessoa::ValidaCampos()
{
    // The && spares secondary codes the query: VerificaCnae runs when the type is "S".
    if (!Verificar({{Campo(QStringLiteral("tipo"))->AsString() == QLatin1String("S") && VerificaCnae(),
                     "Já existe um Cnae Primário"}}))
        return false;
    // Today is a default for an empty date; a date the operator typed is kept.
    if (Campo(QStringLiteral("dtAdicao"))->IsNull())
        Campo(QStringLiteral("dtAdicao"))->SetValue(QDate::currentDate());
    return true;
}
