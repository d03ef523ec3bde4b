// The computed texts of the printed delivery receipts: the fiscal receipt's
// fixed-width table of a year's purchases and sales and its notices about
// the client's fiscal regime, and the personnel receipt's holiday columns.
#pragma once

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// One row of the fiscal receipt's table.
class TAddFaturamento
{
public:
    QString Mes, Ano;
    Currency Compras, Vendas, Servicos, Lucro, Sefaz, Contabilidade;
    QString Aviso;
    QString AddFaturamento() const;
    QString AddSefazContabilidade() const;
};

// A client's billing figures of one month (none: no row for the month).
struct TFaturamentoMes {
    bool Existe = false;
    Currency Compras, Vendas, Servicos, Sefaz, Contabilidade;
};
using TFaturamentoAno = std::array<TFaturamentoMes, 12>;

// ((sales + services) / purchases - 1) x 100; 0 without purchases.
Currency Lucro(Currency Compras, Currency Vendas, Currency Servicos);
// An amount with two decimals, a comma and no thousands separator, right-aligned.
QString ValorAlinhado(Currency Valor, int Largura);
// An amount as currency: "R$ 1.234,56".
QString ValorMoeda(Currency Valor);
extern const char *const MesesExtenso[12];
extern const char *const MesesAbreviados[12];

// The 102-column block: title, heading, rule, twelve months, rule, total.
QStringList TabelaFaturamento(const TFaturamentoAno &Ano, int AnoTabela);

struct TRegimeRecibo {
    QString Nome;
    Currency Limite, PMinimoVenda, VArquivoMagnetico;
};
// The reference date of a protocol: the earliest due date of its taxes less a
// month (today less a month when none has one).
QDate DataReferencia(const QList<QDate> &Vencimentos, const QDate &Hoje);
// The notices after the taxes, in order; `Estado` is the office's state by
// name; the delivery notice compares the protocol's first due date with today.
QStringList AvisosFiscais(const TFaturamentoAno &Ano, const QDate &Referencia, const TRegimeRecibo &Regime,
                          const QString &Escritorio, const QString &Cliente, const QString &Estado,
                          const QDate &PrimeiroVencimento, const QDate &Hoje);
// The name of a state by its two letters ("CE" gives "CEARÁ"); the letters when unknown.
QString NomeDoEstado(const QString &Uf);
