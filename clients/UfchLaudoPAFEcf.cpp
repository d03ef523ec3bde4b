/*
 * Builds the form for one PAF-ECF report of a client on top of TfchSubRegistroCliente, with its
 * controls bound to DM1->dsLaudoPAFECF, and requires a report number and a developer.
 */
#include "UfchLaudoPAFEcf.h"

#include "Query.h"
#include "UDM1.h"

#include <QFormLayout>

TfchLaudoPAFEcf::TfchLaudoPAFEcf(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Laudos, DM1->dsLaudoPAFECF, QStringLiteral("numLaudo"),
                             QStringLiteral("idPessoa"))
{
    setWindowTitle(QStringLiteral("Ficha do Laudo"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = NovoEdit(f, "DBEdit1", "numLaudo", QStringLiteral("Núm. Laudo"));
    DBEdit2 = NovoEdit(f, "DBEdit2", "desenvolvedora", QStringLiteral("Desenvolvedora"));
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtValidade", QStringLiteral("Dt. Validade"));
}

bool TfchLaudoPAFEcf::ValidaCampos()
{
    // Both texts are trimmed first, so blanks count as missing. The validity date is not checked
    // and may stay empty.
    return Verificar(
        {{Campo(QStringLiteral("numLaudo"))->AsString().trimmed().isEmpty(), "Informe o número do Laudo do PAF-ECF"},
         {Campo(QStringLiteral("desenvolvedora"))->AsString().trimmed().isEmpty(),
          "Informe o nome da Empresa Desenvolvedora"}});
}
