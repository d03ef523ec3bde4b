/*
 * Builds the texts printed on the fiscal receipt from a year of monthly figures, touching neither
 * database nor screen. TabelaFaturamento fills one row object per month, joins its two halves and
 * keeps running sums for the total line. AvisosFiscais walks the same twelve months to choose
 * which notices to print. Both take the percentage from Lucro, so table and notices agree on how
 * it is computed. DataReferencia supplies a date a month before the earliest due date, and
 * AvisosFiscais takes such a reference date to pick its month.
 */
#include "UTextosRecibo.h"

#include <QLocale>

// Both month arrays are indexed from zero, so March is entry 2. The text is UTF-8 (MARÇO), which
// is why readers convert with fromUtf8. The extern declarations in the header give these const
// arrays external linkage; without them each would be private to this source file.
const char *const MesesExtenso[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                      "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char *const MesesAbreviados[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                         "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// The result is a percentage: purchases of 100,00 with sales of 120,00 and services of 30,00 give
// (150 / 100 - 1) x 100 = 50. It turns negative when sales and services stay below purchases.
Currency Lucro(Currency Compras, Currency Vendas, Currency Servicos)
{
    // Guards the division. A period with no purchases therefore shows 0 however much was sold.
    if (Compras == Currency())
        return Currency();
    return Currency::FromDouble(((Vendas + Servicos).ToDouble() / Compras.ToDouble() - 1) * 100);
}

// The width is a minimum: rightJustified pads but does not cut, so a longer amount is printed
// whole and pushes the columns after it to the right.
QString ValorAlinhado(Currency Valor, int Largura)
{
    return Valor.ToString(2, QLatin1Char(',')).rightJustified(Largura, QLatin1Char(' '));
}

QString ValorMoeda(Currency Valor)
{
    // The locale is named explicitly so that the separators do not follow the workstation's
    // regional settings.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toCurrencyString(Valor.ToDouble(), QStringLiteral("R$"), 2);
}

QString TAddFaturamento::AddFaturamento() const
{
    // The widths must match the heading and the total line. "JAN/24" takes 6 columns, then 15 + 14
    // + 14 + 14 bring this half to 63; AddSefazContabilidade adds 14 + 14 + 11 = 39, which makes
    // the 102 of the rules.
    return Mes + QLatin1Char('/') + Ano + ValorAlinhado(Compras, 15) + ValorAlinhado(Vendas, 14) +
           ValorAlinhado(Servicos, 14) + ValorAlinhado(Lucro, 14);
}

QString TAddFaturamento::AddSefazContabilidade() const
{
    return ValorAlinhado(Sefaz, 14) + ValorAlinhado(Contabilidade, 14) +
           (Aviso.isEmpty() ? QStringLiteral("OK") : Aviso).rightJustified(11, QLatin1Char(' '));
}

QStringList TabelaFaturamento(const TFaturamentoAno &Ano, int AnoTabela)
{
    QStringList l;
    l << QString(27, QLatin1Char(' ')) + QStringLiteral("COMPRAS X VENDAS ACUMULADO DOS ÚLTIMOS 12 MESES") +
             QString(28, QLatin1Char(' '));
    l << QStringLiteral(
        "MÊS           COMPRAS        VENDAS      SERVIÇOS       LUCRO %         SEFAZ      CONTABIL      "
        "AVISO");
    l << QString(102, QLatin1Char('='));
    Currency compras, vendas, servicos, sefaz, contabil;
    // A month without a row still prints, with zero amounts and OK, so the table has twelve lines
    // whatever the data; it adds nothing to the totals.
    for (int m = 0; m < 12; ++m) {
        const TFaturamentoMes &f = Ano[size_t(m)];
        TAddFaturamento r;
        r.Mes = QString::fromUtf8(MesesAbreviados[m]);
        // Two digits are kept and padded: 2005 gives 5 and then "05". Without the padding the row
        // would be a column short.
        r.Ano = QString::number(AnoTabela % 100).rightJustified(2, QLatin1Char('0'));
        r.Aviso = QStringLiteral("OK");
        if (f.Existe) {
            r.Compras = f.Compras;
            r.Vendas = f.Vendas;
            r.Servicos = f.Servicos;
            r.Lucro = Lucro(f.Compras, f.Vendas, f.Servicos);
            r.Sefaz = f.Sefaz;
            r.Contabilidade = f.Contabilidade;
            // Only a SEFAZ figure above the accounting one is flagged; equal figures or a higher
            // accounting one pass.
            r.Aviso = f.Sefaz > f.Contabilidade ? QStringLiteral("VERIFICAR") : QStringLiteral("OK");
            compras += f.Compras;
            vendas += f.Vendas;
            servicos += f.Servicos;
            sefaz += f.Sefaz;
            contabil += f.Contabilidade;
        }
        l << r.AddFaturamento() + r.AddSefazContabilidade();
    }
    l << QString(102, QLatin1Char('-'));
    // "TOTAL" has 5 characters against the 6 of "JAN/24", hence 16 for the first amount. The
    // percentage is recomputed from the sums, not averaged: purchases of 100 and 300 with sales of
    // 200 and 300 give 100% and 0% by month but 25% here. The warning also compares sums, so a
    // flagged month can be offset by another.
    l << QStringLiteral("TOTAL") + ValorAlinhado(compras, 16) + ValorAlinhado(vendas, 14) +
             ValorAlinhado(servicos, 14) + ValorAlinhado(Lucro(compras, vendas, servicos), 14) +
             ValorAlinhado(sefaz, 14) + ValorAlinhado(contabil, 14) +
             (contabil >= sefaz ? QStringLiteral("OK") : QStringLiteral("VERIFICAR"))
                 .rightJustified(11, QLatin1Char(' '));
    return l;
}

QDate DataReferencia(const QList<QDate> &Vencimentos, const QDate &Hoje)
{
    // Starts invalid, meaning nothing found yet, so the first valid date is taken unconditionally.
    // Invalid dates in the list are skipped.
    QDate menor;
    for (const QDate &d : Vencimentos)
        if (d.isValid() && (!menor.isValid() || d < menor))
            menor = d;
    // addMonths clamps to the length of the target month, so March 31 becomes the last day of
    // February and not a day in March.
    return (menor.isValid() ? menor : Hoje).addMonths(-1);
}

// Referencia must be a valid date: its month, less one, indexes both the year array and
// MesesExtenso.
QStringList AvisosFiscais(const TFaturamentoAno &Ano, const QDate &Referencia, const TRegimeRecibo &Regime,
                          const QString &Escritorio, const QString &Cliente, const QString &Estado,
                          const QDate &PrimeiroVencimento, const QDate &Hoje)
{
    const int mes = Referencia.month();
    Currency receita, vendasAno, servicosAno, compras, vendas, servicos;
    for (int m = 0; m < 12; ++m) {
        const TFaturamentoMes &f = Ano[size_t(m)];
        if (!f.Existe)
            continue;
        vendasAno += f.Vendas;
        servicosAno += f.Servicos;
        compras += f.Compras;
        vendas += f.Vendas;
        servicos += f.Servicos;
        // m counts from 0 and mes from 1, so this takes January through the reference month
        // inclusive: for March, mes is 3 and m runs 0, 1, 2. The other sums take in every month
        // that has a row.
        if (m < mes)
            receita += f.Vendas + f.Servicos;
    }
    // Without a row for the reference month, earlier revenue is discarded and the declaration
    // below is chosen.
    if (!Ano[size_t(mes - 1)].Existe)
        receita = Currency();
    const QString traco(166, QLatin1Char('-'));
    QStringList a;
    // The declaration stands alone: returning here leaves out the regime notices and also the one
    // about late delivery.
    if (receita == Currency()) {
        a << QStringLiteral("DECLARO PARA FAZER JUNTO PROVA AO ESCRITÓRIO ") + Escritorio +
                 QStringLiteral(", QUE A EMPRESA ") + Cliente + QStringLiteral(" NÃO REALIZOU OPERAÇÕES DE VENDAS E ") +
                 QStringLiteral("SERVIÇOS NO MÊS DE ") + QString::fromUtf8(MesesExtenso[mes - 1]) + QLatin1Char('.');
        return a;
    }
    // A regime with no limit recorded prints no such notice. What is left is the limit less the
    // year's sales and services: 1.000,00 less 700,00 and 200,00 leaves 100,00.
    if (Regime.Limite > Currency())
        // An office whose state is not recorded names none.
        a << QStringLiteral("O LIMITE DO ") + Regime.Nome +
                 (Estado.trimmed().isEmpty() ? QString() : QStringLiteral(" NO ESTADO DO ") + Estado.trimmed()) +
                 QStringLiteral(" É DE ") + ValorMoeda(Regime.Limite) + QStringLiteral(", PARA SUA ") +
                 QStringLiteral("EMPRESA ATINGIR O LIMITE FALTA: ") +
                 ValorMoeda(Regime.Limite - vendasAno - servicosAno) + QLatin1Char('.')
          << traco;
    const Currency p = Lucro(compras, vendas, servicos);
    // This condition and the next exclude each other, since the minimum is either at most p or
    // above it. With a minimum of 30, p = 35 can bring this notice and p = 20 the next one. A zero
    // minimum with a negative p brings neither.
    if (Regime.PMinimoVenda <= p && Regime.VArquivoMagnetico > Currency())
        a << QStringLiteral("TODAS AS EMPRESAS ") + Regime.Nome + QStringLiteral(" QUE AUFERIREM RECEITA DE VENDAS ") +
                 QStringLiteral("SUPERIOR A ") + ValorMoeda(Regime.VArquivoMagnetico) + QStringLiteral(", ") +
                 QStringLiteral("FICA OBRIGADA A ENTREGA DO ARQUIVO MAGNÉTICO.")
          << traco;
    if (Regime.PMinimoVenda > p && Regime.PMinimoVenda > Currency())
        a << QStringLiteral("COMO SUA EMPRESA SE ENQUANDRA NO REGIME ") + Regime.Nome +
                 QStringLiteral(", DEVERÁ AUMENTAR O FATURAMENTO PARA ") + QStringLiteral("ATINGIR NO MÍNIMO ") +
                 Regime.PMinimoVenda.ToString(2, QLatin1Char(',')) +
                 QStringLiteral("% DE LUCRO, CASO CONTRÁRIO VOCÊ ") + QStringLiteral("PODERÁ PERDER O ") + Regime.Nome +
                 QLatin1Char('.')
          << traco;
    // Documents sent late make taxes that are delivered on their due date, or after it.
    if (PrimeiroVencimento.isValid() && PrimeiroVencimento == Hoje)
        a << QStringLiteral("SEUS IMPOSTOS ESTÃO SENDO ENTREGUES NO DIA DO VENCIMENTO, DEVIDO AO ATRASO NO ENVIO DOS "
                            "DOCUMENTOS, SOLICITAMOS QUE OS MESMOS SEJAM ENTREGUES ATÉ O 5º DIA ÚTIL DO MÊS.");
    else if (PrimeiroVencimento.isValid() && PrimeiroVencimento < Hoje)
        a << QStringLiteral("SEUS IMPOSTOS ESTÃO SENDO ENTREGUES COM ACRÉSCIMO DE JUROS E MULTAS, DEVIDO AO ATRASO NO "
                            "ENVIO DOS DOCUMETOS, SOLICITAMOS QUE OS MESMOS SEJAM ENTREGUES ATÉ O 5º DIA ÚTIL DO MÊS.");
    return a;
}

// Spaces and case are ignored, so " ce " gives "CEARÁ". An unknown code comes back trimmed and in
// capitals, and an empty one stays empty, which AvisosFiscais takes as no state to name.
QString NomeDoEstado(const QString &Uf)
{
    // Static, so the table is built once, on the first call.
    static const QHash<QString, QString> nomes = {{"AC", "ACRE"},
                                                  {"AL", "ALAGOAS"},
                                                  {"AP", "AMAPÁ"},
                                                  {"AM", "AMAZONAS"},
                                                  {"BA", "BAHIA"},
                                                  {"CE", "CEARÁ"},
                                                  {"DF", "DISTRITO FEDERAL"},
                                                  {"ES", "ESPÍRITO SANTO"},
                                                  {"GO", "GOIÁS"},
                                                  {"MA", "MARANHÃO"},
                                                  {"MT", "MATO GROSSO"},
                                                  {"MS", "MATO GROSSO DO SUL"},
                                                  {"MG", "MINAS GERAIS"},
                                                  {"PA", "PARÁ"},
                                                  {"PB", "PARAÍBA"},
                                                  {"PR", "PARANÁ"},
                                                  {"PE", "PERNAMBUCO"},
                                                  {"PI", "PIAUÍ"},
                                                  {"RJ", "RIO DE JANEIRO"},
                                                  {"RN", "RIO GRANDE DO NORTE"},
                                                  {"RS", "RIO GRANDE DO SUL"},
                                                  {"RO", "RONDÔNIA"},
                                                  {"RR", "RORAIMA"},
                                                  {"SC", "SANTA CATARINA"},
                                                  {"SP", "SÃO PAULO"},
                                                  {"SE", "SERGIPE"},
                                                  {"TO", "TOCANTINS"}};
    return nomes.value(Uf.trimmed().toUpper(), Uf.trimmed().toUpper());
}
