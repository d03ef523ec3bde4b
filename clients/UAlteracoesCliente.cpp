#include "UAlteracoesCliente.h"

#include "DBBinding.h"
#include "DataSet.h"
#include "Field.h"
#include "Query.h"
#include "UFuncoesBD.h"
#include "uComunicados.h"

namespace
{

// The enciphered password and its deciphered display never reach a notice.
bool Sigiloso(const QString &aTabela, const data::Field *aCampo)
{
    return aTabela == QLatin1String("senhas") &&
           (aCampo->FieldName().compare(QLatin1String("senha"), Qt::CaseInsensitive) == 0 ||
            aCampo->FieldName().compare(QLatin1String("senhaUsuario"), Qt::CaseInsensitive) == 0);
}

bool Iguais(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b || a.toString() == b.toString();
}

} // namespace

TValoresRegistro ValoresDoRegistro(const data::DataSet &aDataSet)
{
    TValoresRegistro v;
    for (const auto &f : aDataSet.Fields())
        v.insert(f->FieldName(), f->Value());
    return v;
}

QString TextoDaAlteracao(const data::Field *aCampo, const QVariant &aValor)
{
    if (!aValor.isValid())
        return QString();
    if (aValor.typeId() == QMetaType::QDate)
        return aValor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (aValor.typeId() == QMetaType::QDateTime)
        return aValor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return TextoDoCampo(aCampo, aValor);
}

void RegistrarAlteracoes(const data::Query &aQuery, const TValoresRegistro &aAntes)
{
    const QString tabela = GetNomeTabela(aQuery);
    TComunicadoBLL *bll = TComunicadoBLL::GetInstance();
    for (const auto &f : aQuery.Fields()) {
        if (f->Calculated() || Sigiloso(tabela, f.get()))
            continue;
        const QVariant antes = aAntes.value(f->FieldName());
        const QVariant agora = f->Value();
        if (Iguais(antes, agora))
            continue;
        bll->AddMensagemAlteracao(tabela, f->DisplayLabel(), TextoDaAlteracao(f.get(), antes),
                                  TextoDaAlteracao(f.get(), agora));
    }
}

void RegistrarAlteracoes(const data::Query &aQuery)
{
    if (aQuery.State() != data::DataSetState::Edit)
        return;
    TValoresRegistro antes;
    for (const auto &f : aQuery.Fields())
        antes.insert(f->FieldName(), f->OldValue());
    RegistrarAlteracoes(aQuery, antes);
}
