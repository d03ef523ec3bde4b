// The rules of the installment plans that the plan forms and the installment
// protocols share: the parcels of a plan tax (value, due dates), the checks
// that refuse bad plans, the debts with the generated taxes they consolidate,
// and the plan's situations.
#pragma once

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace data
{
class Connection;
}

// The look-up of the installment types: ID and "Descrição", searched on both.
QStringList SqlListaTipoParcelamento();
// "A" Ativo, "L" Liquidado, "R" Rescindido, "C" Cancelado; empty for another letter.
QString TextoSituacaoParcelamento(const QString &Letra);
// The situation combo's items: "[A] Ativo" ...
QStringList ItensSituacaoParcelamento();

// The first due date of a plan's parcels: the plan date plus two days when it
// lies two or more whole days before the end of its month, else the plan date.
// It is not moved over weekends: the authority's guides carry it as it is.
QDate PrimeiroVencimento(const QDateTime &DtParcelamento);
// The last day of the month after the date's month.
QDate ProximoVencimento(const QDate &Vencimento);

struct TParcelaPlano {
    int Parcela = 0;
    QDate Vencimento;
    Currency Valor;
};
// The parcels of an amount: every one the amount divided by their number,
// rounded by ABNT to the cent, as the authority's guides carry it (so they may
// add up to a few cents more or less than the amount). Refuses (empty list
// and the message) 0 parcels, an amount that is not above 0 and parcels that
// would round to nothing.
QList<TParcelaPlano> CalcularParcelas(Currency Valor, int Qtde, const QDateTime &DtParcelamento, QString &Recusa);

// Writes the parcels of the plan tax from its stored quantity and amount,
// committed; nothing when it has parcels already (0). A refusal writes nothing
// and comes back in Recusa.
int GerarParcelas(data::Connection &Conexao, qint64 IdParcelamentoImposto, QString &Recusa);

// The refusal of a parcel's amounts and due date as an operator corrects
// them; empty when they are fine.
QString RecusaParcela(Currency Valor, Currency Multa, Currency Juros, const QDate &Vencimento,
                      const QDate &DtParcelamento);

struct TDebitoPlano {
    qint64 IdParcelamentoDebito = 0; // 0: a new debt
    qint64 IdParcelamentoImposto = 0;
    QDate Inicio, Fim; // any day of the first and of the last competence month
    Currency Valor, Multa, Juros, Encargos;
    qint64 IdImpostoGerado = 0; // 0: no generated tax
    // The form that saves it: a save whose commit answer was lost asks first
    // at its next press (data::AskEarlierCommit).
    QObject *Acao = nullptr;
    // The stored debt as the form read it. Each value this save changes is
    // written only where the row still holds that one (or this save's
    // already); the others are left as stored. When another workstation
    // changed one of them meanwhile, the save is refused naming it, and this
    // takes what is stored now: the same press again writes over it.
    TDebitoPlano *Lido = nullptr;
};
// Saves the debt and moves the generated tax's link to it, committed; answers
// the debt's id, or 0 with the refusal (nothing written). When the action's
// last save of this debt was stored after all, this one writes over it.
qint64 SalvarDebito(data::Connection &Conexao, const TDebitoPlano &Debito, QString &Recusa);
// Unlinks the generated tax and deletes the debt, committed.
void ApagarDebito(data::Connection &Conexao, qint64 IdParcelamentoDebito);
// Frees the generated taxes of the plan tax's debts and deletes it with its
// debts and parcels, committed.
void ApagarPlanoImposto(data::Connection &Conexao, qint64 IdParcelamentoImposto);
// The sum of the plan tax's debts (principal, fine, interest and charges).
Currency TotalDebitos(data::Connection &Conexao, qint64 IdParcelamentoImposto);
