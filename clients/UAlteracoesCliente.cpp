/*
 * Compares a dataset row's values by field name at two moments, and uses the differences both for
 * notice lines and for merging after a refused save. A snapshot is a hash filled from the current
 * values, or from the old values of a row in edit. For a retry both snapshots have to be taken
 * before the rows are read again, because the reading replaces what they come from.
 * VoltarAoRegistro then finds the row, ReporAlteracoes merges the typed values into it, and
 * LancarRecusa throws the error with the lines that merge collected.
 */
#include "UAlteracoesCliente.h"

#include "Connection.h"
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

} // namespace

bool ValoresIguais(const QVariant &a, const QVariant &b)
{
    // Past this test both values are present or both are NULL, so the return needs to look at one
    // of them. Comparing the texts as well lets values of different types match, as the number 5
    // and the text "5".
    if (a.isValid() != b.isValid())
        return false;
    // An amount's text is its stored form ("937.45"), so two amounts differ
    // here whenever they differ as amounts.
    return !a.isValid() || a == b || a.toString() == b.toString();
}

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
        // A calculated field is skipped because it follows from other fields and is not a stored
        // change of its own.
        if (f->Calculated() || Sigiloso(tabela, f.get()))
            continue;
        // A name missing from aAntes gives an invalid value, the same as NULL: with an empty
        // aAntes each field that is filled now gives a line.
        const QVariant antes = aAntes.value(f->FieldName());
        const QVariant agora = f->Value();
        if (ValoresIguais(antes, agora))
            continue;
        bll->AddMensagemAlteracao(tabela, f->DisplayLabel(), TextoDaAlteracao(f.get(), antes),
                                  TextoDaAlteracao(f.get(), agora));
    }
}

void RegistrarAlteracoes(const data::Query &aQuery)
{
    // This has to run before Post, which ends the Edit state; called later it would return here
    // and record nothing.
    if (aQuery.State() != data::DataSetState::Edit)
        return;
    TValoresRegistro antes;
    for (const auto &f : aQuery.Fields())
        antes.insert(f->FieldName(), f->OldValue());
    RegistrarAlteracoes(aQuery, antes);
}

TValoresRegistro ValoresLidos(const data::DataSet &aDataSet)
{
    TValoresRegistro v;
    // ReporAlteracoes takes the empty result as "no row was read", so this early return also
    // decides how a new row is merged.
    if (aDataSet.State() != data::DataSetState::Edit)
        return v;
    for (const auto &f : aDataSet.Fields())
        v.insert(f->FieldName(), f->OldValue());
    return v;
}

// With 10 read: typed 12 and stored 10 gives 12; typed 10 and stored 11 stays 11; typed 12 and
// stored 11 gives 12 and a line in Ambos from 11 to 12.
TReposicao ReporAlteracoes(data::Query &aQuery, const TValoresRegistro &aLidos, const TValoresRegistro &aDigitados,
                           const QString &aQual)
{
    TReposicao r;
    // Without read values nobody else's change can be told apart, so both parts of the result stay
    // empty.
    const bool lido = !aLidos.isEmpty();
    const bool novo = aQuery.State() == data::DataSetState::Insert;
    const QString tabela = GetNomeTabela(aQuery);
    for (const auto &f : aQuery.Fields()) {
        const QString nome = f->FieldName();
        // A field missing from aDigitados must be skipped: its value would come out as NULL and
        // look like one the operator had cleared.
        if (f->Kind() != data::FieldKind::Data || f->ReadOnly() || !aDigitados.contains(nome))
            continue;
        // A new row's generated key is handed out again at the next post.
        if (novo && f->InKey() && (f->AutoIncrement() || f->AutoGenerateValue()))
            continue;
        const QVariant digitado = aDigitados.value(nome);
        const QVariant antes = aLidos.value(nome);
        const QVariant agora = f->Value();
        const bool daOutra = lido && !ValoresIguais(agora, antes);
        if (daOutra)
            r.DaOutraEstacao.insert(nome, agora);
        if (lido && ValoresIguais(digitado, antes))
            continue; // not this operator's: the stored value stays
        // When both stations arrived at the same value there is nothing to tell. A password field
        // gives no line, but its typed value is still put back below.
        if (daOutra && !ValoresIguais(agora, digitado) && !Sigiloso(tabela, f.get()))
            r.Ambos << TComunicadoBLL::LinhaAlteracao(
                tabela, aQual.isEmpty() ? f->DisplayLabel() : f->DisplayLabel() + QStringLiteral(" (%1)").arg(aQual),
                TextoDaAlteracao(f.get(), agora), TextoDaAlteracao(f.get(), digitado));
        if (!ValoresIguais(digitado, agora))
            f->SetValue(digitado);
    }
    return r;
}

bool VoltarAoRegistro(data::Query &aQuery, const TValoresRegistro &aLidos)
{
    QStringList campos;
    QVariantList valores;
    for (const auto &f : aQuery.Fields())
        if (f->InKey() && f->Kind() == data::FieldKind::Data) {
            // A key part that is NULL or was not read means there is no stored row to look for, so
            // the current row stays and this counts as success.
            if (!aLidos.value(f->FieldName()).isValid())
                return true;
            campos << f->FieldName();
            valores << aLidos.value(f->FieldName());
        }
    if (campos.isEmpty())
        return true;
    // A key of several fields is searched by names joined with ";" and a list of values in the
    // same order; a single key passes its bare value.
    return aQuery.Locate(campos.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores));
}

TRegistroRemovido::TRegistroRemovido()
    : std::runtime_error("Outra estação removeu este registro.\rNada foi gravado; a ficha será fechada.")
{
}

void LancarRecusa(const std::exception &aErro, const QString &aPrefixo, const QStringList &aAmbos)
{
    const QString texto = MensagemErro(aErro) + data::Connection::BothChangedMessage(aAmbos);
    // Another workstation's save undid this one: the operator reads that and
    // may simply save again.
    if (const auto *db = dynamic_cast<const data::DbError *>(&aErro); db && data::errors::Conflict(db->Code()))
        throw data::DbError(db->Code(), texto);
    // Here the original type and code are lost: a caller sees a runtime_error with the text, and
    // can tell a conflict by its being a DbError.
    throw std::runtime_error((aPrefixo + texto).toStdString());
}
