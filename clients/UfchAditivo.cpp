/*
 * Builds the form for one contract amendment on top of TfchSubRegistroCliente, with its controls
 * bound to DM1->dsAditivos, and refuses the record while its number is zero.
 */
#include "UfchAditivo.h"

#include "DBMemoEx.h"
#include "Query.h"
#include "UDM1.h"

#include <QFormLayout>

// The field that ties the row to its client is idEmpresa here, while the CNAE, ECF and report
// forms pass idPessoa.
TfchAditivo::TfchAditivo(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Aditivos, DM1->dsAditivos, QStringLiteral("idAditivo"),
                             QStringLiteral("idEmpresa"))
{
    setWindowTitle(QStringLiteral("Ficha Aditivo"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = NovoEdit(f, "DBEdit1", "idAditivo", QStringLiteral("Cód. Aditivo"));
    DBMemo1 = new TDBMemoEx(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DM1->dsAditivos);
    DBMemo1->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), DBMemo1);
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtRegistro", QStringLiteral("Dt. Registro"));
    DBEdit2 = NovoEdit(f, "DBEdit2", "numeroRegistro", QStringLiteral("Núm. Registro"));
}

bool TfchAditivo::ValidaCampos()
{
    // The operator types this number, so 0 is taken as not filled in.
    return Verificar({{Campo(QStringLiteral("idAditivo"))->AsLargeInt() == 0, "Digite o Número do Aditivo"}});
}
