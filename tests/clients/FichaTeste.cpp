#include "FichaTeste.h"

#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UMDI.h"

namespace fichateste
{

Sessao::Sessao(int aIdOperador)
{
    escritorioteste::Escritorio();
    IdOperadorLogado = QString::number(aIdOperador);
    NomeOperadorLogado = QStringLiteral("OPERADOR %1").arg(aIdOperador);
}

Sessao::~Sessao()
{
    IdOperadorLogado.clear();
    NomeOperadorLogado.clear();
}

TfchPessoas *Abrir(qint64 aIdPessoa, qint64 aVizinho)
{
    escritorioteste::Escritorio();
    data::Query &p = *DM1->zqPessoas;
    if (p.Editing())
        p.Cancel();
    SQLAddWhere(p, QStringLiteral("p.idPessoa IN (%1, %2)").arg(aIdPessoa).arg(aVizinho ? aVizinho : aIdPessoa), true);
    if (aIdPessoa && aVizinho && !p.Locate(QStringLiteral("idPessoa"), aIdPessoa))
        return nullptr;
    if (aIdPessoa)
        p.Edit();
    else
        p.Append();
    auto *f = qobject_cast<TfchPessoas *>(MDI->CriaForm(TFormClass::Of<TfchPessoas>(QStringLiteral("TfchPessoas"))));
    formteste::Processar();
    return f;
}

bool Fechada()
{
    formteste::Processar();
    return !MDI->FindForm(QStringLiteral("TfchPessoas"));
}

QVariant Coluna(qint64 aIdPessoa, const QString &aColuna)
{
    return formteste::Valor(QStringLiteral("SELECT %1 FROM pessoas WHERE idPessoa = %2").arg(aColuna).arg(aIdPessoa));
}

} // namespace fichateste
