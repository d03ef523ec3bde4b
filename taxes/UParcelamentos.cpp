/*
 * Plans the parcels of a tax instalment agreement and stores its parcels and debts. GerarParcelas
 * locks the plan tax, has CalcularParcelas work out due dates and amounts, and inserts them in one
 * transaction. SalvarDebito checks a debt, writes it either whole or, through SobreOLido, only
 * where the form changed it, and then links the generated tax it settles. Refusals for the user
 * come back in Recusa with an empty result, while database errors are thrown. The deletes free the
 * generated taxes before removing what they point to.
 */
#include "UParcelamentos.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "Transaction.h"
#include "UDatasImpostos.h"
#include "uCalculo.h"

#include <QStringList>

namespace
{

QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

// Two decimals with a dot, whatever the locale. SobreOLido also compares this text, so a
// difference that disappears at two decimals is no change.
QString Valor(Currency v)
{
    return v.ToString(2, QLatin1Char('.'));
}

Currency Moeda(const QVariant &v)
{
    return Currency::FromString(v.toString());
}

// One value of a debt: its column, its label on the form, its text as SQL
// takes it, and how a value read of that column goes back into a debt.
struct ValorDoDebito {
    const char *Coluna;
    const char *Rotulo;
    // Serves both as the literal in the statements and as the text compared to tell whether the
    // value changed.
    QString Sql;
    void (*Guardar)(TDebitoPlano &, const QVariant &);
};

// The order is fixed: SobreOLido matches the new and the read values, and the columns it selects,
// by position. The months are normalised to their first and last day, so 2024-03-10 and 2024-03-01
// as Inicio give the same text and count as unchanged.
QList<ValorDoDebito> ValoresDoDebito(const TDebitoPlano &d)
{
    return {{"dtInicio", "Competência Inicial", Data(InicioDoMes(d.Inicio)),
             [](TDebitoPlano &e, const QVariant &v) { e.Inicio = v.toDate(); }},
            {"dtFim", "Competência Final", Data(FimDoMes(d.Fim)),
             [](TDebitoPlano &e, const QVariant &v) { e.Fim = v.toDate(); }},
            {"valor", "Valor", Valor(d.Valor), [](TDebitoPlano &e, const QVariant &v) { e.Valor = Moeda(v); }},
            {"vMulta", "Multa", Valor(d.Multa), [](TDebitoPlano &e, const QVariant &v) { e.Multa = Moeda(v); }},
            {"vJuros", "Juros", Valor(d.Juros), [](TDebitoPlano &e, const QVariant &v) { e.Juros = Moeda(v); }},
            {"vEncargos", "Encargos", Valor(d.Encargos),
             [](TDebitoPlano &e, const QVariant &v) { e.Encargos = Moeda(v); }}};
}

// The debt's values this form changed, each written only over what the form
// read for it (or over this very value): another workstation's change of
// another value stays. False with the refusal when another workstation
// changed one of them, or the debt is gone; aLido then holds the row as
// stored now, but for what this form changed and nobody else did.
bool SobreOLido(data::Connection &aConexao, qint64 aId, const TDebitoPlano &aDebito, TDebitoPlano &aLido,
                QString &aRecusa)
{
    const QList<ValorDoDebito> novos = ValoresDoDebito(aDebito), lidos = ValoresDoDebito(aLido);
    QStringList sets, guardas, colunas;
    QList<int> mudados;
    for (int i = 0; i < novos.size(); ++i) {
        const QString coluna = QLatin1String(novos[i].Coluna);
        colunas << coluna;
        if (novos[i].Sql == lidos[i].Sql)
            continue;
        sets << coluna + QStringLiteral(" = ") + novos[i].Sql;
        // The guard accepts the value read or the value being written. With 100.00 read and 120.00
        // typed, a stored 100.00 or 120.00 passes and 110.00 stops the update. The <=> operator
        // also compares NULL, where = would never match.
        guardas << QStringLiteral("(%1 <=> %2 OR %1 <=> %3)").arg(coluna, lidos[i].Sql, novos[i].Sql);
        mudados << i;
    }
    const QString chave = QStringLiteral("idParcelamentoDebito = %1").arg(aId);
    // Check and write are a single statement, so no other change can slip between them, and one
    // failed guard leaves all the columns unwritten.
    if (!sets.isEmpty() &&
        aConexao.Exec(QStringLiteral("UPDATE parcelamentos_debitos SET %1 WHERE %2 AND %3")
                          .arg(sets.join(QStringLiteral(", ")), chave, guardas.join(QStringLiteral(" AND ")))) > 0)
        return true;
    // The guards are selected as extra columns after the six values, so the same query tells which
    // of them failed.
    const QStringList pedir = colunas + guardas;
    const data::Rows r = aConexao.Query(
        QStringLiteral("SELECT %1 FROM parcelamentos_debitos WHERE %2").arg(pedir.join(QStringLiteral(", ")), chave));
    if (r.IsEmpty()) {
        aRecusa = QStringLiteral("Este débito não existe mais: foi apagado por outra estação.");
        return false;
    }
    // With nothing to write, the query above served only to make sure the debt still exists.
    if (sets.isEmpty())
        return true; // nothing of the debt's own changed here
    const QVariantList &linha = r.Data[0];
    QStringList rotulos;
    for (int i = 0; i < novos.size(); ++i) {
        // k is the place of value i among the changed ones, or -1. If Valor (2) and Juros (4) were
        // changed, mudados is {2, 4} and their guards are read from columns 6 and 7, where 0 means
        // the stored value is neither the one read nor the new one.
        const qsizetype k = mudados.indexOf(i);
        const bool outraMudou = k >= 0 && linha.value(colunas.size() + k).toLongLong() == 0;
        if (outraMudou)
            rotulos << QString::fromUtf8(novos[i].Rotulo);
        // Changed here only, it is still compared with what was read.
        if (k < 0 || outraMudou)
            novos[i].Guardar(aLido, linha.value(i));
    }
    aRecusa = data::Connection::ConflictMessage(data::errors::Deadlock) + data::Connection::BothChangedMessage(rotulos);
    return false;
}

} // namespace

QStringList SqlListaTipoParcelamento()
{
    return {QStringLiteral("SELECT idTipoParcelamento AS ID, descricao AS \"Descrição\""),
            QStringLiteral("FROM tipo_parcelamento"),
            QStringLiteral("WHERE idTipoParcelamento LIKE \"%%\" OR descricao LIKE \"%%\""),
            QStringLiteral("ORDER BY idTipoParcelamento")};
}

// A letter outside the four known ones gives an empty text rather than an error.
QString TextoSituacaoParcelamento(const QString &Letra)
{
    if (Letra == QLatin1String("A"))
        return QStringLiteral("Ativo");
    if (Letra == QLatin1String("L"))
        return QStringLiteral("Liquidado");
    if (Letra == QLatin1String("R"))
        return QStringLiteral("Rescindido");
    if (Letra == QLatin1String("C"))
        return QStringLiteral("Cancelado");
    return {};
}

QStringList ItensSituacaoParcelamento()
{
    return {QStringLiteral("[A] Ativo"), QStringLiteral("[L] Liquidado"), QStringLiteral("[R] Rescindido"),
            QStringLiteral("[C] Cancelado")};
}

// The first parcel falls two days after the agreement when at least two whole days remain in the
// month, otherwise on the agreement's own day; the condition keeps it inside that month. From 29
// May 10:00 there are 2 whole days left and it falls on 31 May; from 30 May 10:00 there is 1, and
// it stays on 30 May.
QDate PrimeiroVencimento(const QDateTime &DtParcelamento)
{
    const QDate dia = DtParcelamento.date();
    const QDateTime fimDoMes(QDate(dia.year(), dia.month(), dia.daysInMonth()), QTime(23, 59, 59, 999));
    const qint64 diasInteiros = DtParcelamento.msecsTo(fimDoMes) / (24LL * 3600 * 1000);
    return diasInteiros >= 2 ? DtParcelamento.addSecs(48 * 3600).date() : dia;
}

// Answers the last day of the following month, whatever the day given: 12 January 2024 leads to 29
// February, and that to 31 March.
QDate ProximoVencimento(const QDate &Vencimento)
{
    const QDate seguinte = QDate(Vencimento.year(), Vencimento.month(), 1).addMonths(1);
    return QDate(seguinte.year(), seguinte.month(), seguinte.daysInMonth());
}

// An empty list always comes with a reason in Recusa; a filled list leaves it empty.
QList<TParcelaPlano> CalcularParcelas(Currency Valor, int Qtde, const QDateTime &DtParcelamento, QString &Recusa)
{
    Recusa.clear();
    if (Qtde <= 0) {
        Recusa = QStringLiteral("Informe a quantidade de parcelas.");
        return {};
    }
    if (Valor.Raw() <= 0) {
        Recusa = QStringLiteral("Informe o valor parcelado.");
        return {};
    }
    if (!DtParcelamento.isValid()) {
        Recusa = QStringLiteral("Informe a Dt. Parcelamento.");
        return {};
    }
    const Currency parcela = Currency::FromDouble(TCalculo::Arredondamento(Valor.ToDouble() / Qtde, -2));
    // A share that rounds away to nothing is refused here, so no plan is made of parcels worth
    // zero.
    if (parcela.Raw() <= 0) {
        Recusa = QStringLiteral("O valor parcelado não cobre %1 parcelas.").arg(Qtde);
        return {};
    }
    QList<TParcelaPlano> r;
    // Only the first due date depends on the agreement's day; the others are month ends. For 10
    // January 2024 and 3 parcels: 12 January, 29 February and 31 March.
    QDate vencimento = PrimeiroVencimento(DtParcelamento);
    for (int i = 1; i <= Qtde; ++i) {
        r << TParcelaPlano{i, vencimento, parcela};
        vencimento = ProximoVencimento(vencimento);
    }
    return r;
}

// Answers how many parcels were inserted. Zero with Recusa empty means the plan tax already had
// parcels and they were left as they are.
int GerarParcelas(data::Connection &Conexao, qint64 IdParcelamentoImposto, QString &Recusa)
{
    Recusa.clear();
    data::Transaction t(Conexao);
    // Locked: a second window generating the same plan tax waits and then finds the parcels.
    const data::Rows pi = Conexao.Query(
        QStringLiteral("SELECT pi.qtdeParcelas, pi.valorParcelado, pa.dtParcelamento "
                       "FROM parcelamentos_impostos pi JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                       "WHERE pi.idParcelamentoImposto = %1 FOR UPDATE")
            .arg(IdParcelamentoImposto));
    if (pi.IsEmpty()) {
        Recusa = QStringLiteral("Salve o imposto do parcelamento antes de gerar as parcelas.");
        return 0;
    }
    // Counted only after the row is locked: counted before, two windows could both find none and
    // insert the parcels twice.
    if (Conexao
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM parcelamentos_parcela WHERE idParcelamentoImposto = %1")
                        .arg(IdParcelamentoImposto))
            .toInt() > 0)
        return 0;
    const QVariantList &l = pi.Data[0];
    // A NULL number of parcels is passed as 0, which CalcularParcelas refuses with its own
    // message.
    const QList<TParcelaPlano> parcelas = CalcularParcelas(
        Currency::FromString(l[1].toString()), l[0].isValid() ? l[0].toInt() : 0, l[2].toDateTime(), Recusa);
    if (parcelas.isEmpty())
        return 0;
    QStringList linhas;
    for (const TParcelaPlano &p : parcelas)
        linhas << QStringLiteral("(%1, %2, %3, %4)")
                      .arg(IdParcelamentoImposto)
                      .arg(p.Parcela)
                      .arg(Data(p.Vencimento), Valor(p.Valor));
    // One statement carries all the parcels, so either the whole plan is inserted or none of it.
    Conexao.Exec(QStringLiteral("INSERT INTO parcelamentos_parcela (idParcelamentoImposto, parcela, dtVencimento, "
                                "valor) VALUES ") +
                 linhas.join(QLatin1Char(',')));
    t.Commit();
    return int(parcelas.size());
}

// Answers the first rule broken, or an empty text when the parcel is acceptable.
QString RecusaParcela(Currency Valor, Currency Multa, Currency Juros, const QDate &Vencimento,
                      const QDate &DtParcelamento)
{
    if (Valor.Raw() <= 0)
        return QStringLiteral("O valor da parcela deve ser maior que zero.");
    if (Multa.Raw() < 0 || Juros.Raw() < 0)
        return QStringLiteral("Multa e juros não podem ser negativos.");
    if (!Vencimento.isValid())
        return QStringLiteral("Informe a data de vencimento.");
    // A due date on the day of the agreement is accepted, and without a valid agreement date the
    // comparison is skipped.
    if (DtParcelamento.isValid() && Vencimento < DtParcelamento)
        return QStringLiteral("O vencimento não pode ser anterior à data do parcelamento.");
    return {};
}

// Answers the debt's id, or 0 with the reason in Recusa. The values are checked before the
// database is touched; then the debt is written, its generated tax relinked if needed, and
// CommitAction records the action together with the result, which is what lets a repeated press
// find it.
qint64 SalvarDebito(data::Connection &Conexao, const TDebitoPlano &Debito, QString &Recusa)
{
    Recusa.clear();
    if (Debito.Valor.Raw() <= 0) {
        Recusa = QStringLiteral("Informe o valor do débito.");
        return 0;
    }
    if (Debito.Multa.Raw() < 0 || Debito.Juros.Raw() < 0 || Debito.Encargos.Raw() < 0) {
        Recusa = QStringLiteral("Multa, juros e encargos não podem ser negativos.");
        return 0;
    }
    const QDate inicio = InicioDoMes(Debito.Inicio), fim = FimDoMes(Debito.Fim);
    // The comparison uses whole months, so a debt of a single month passes even with the days
    // reversed: 20 March to 5 March becomes 1 to 31 March.
    if (!inicio.isValid() || !fim.isValid() || fim < inicio) {
        Recusa = QStringLiteral("Informe a competência do débito.");
        return 0;
    }
    // A new debt found stored by the last press is that debt now, not a second one.
    const QString alvo =
        QStringLiteral("debito %1 %2").arg(Debito.IdParcelamentoImposto).arg(Debito.IdParcelamentoDebito);
    const data::EarlierCommit antes = data::AskEarlierCommit(Conexao, Debito.Acao);
    // The target must match too, so an earlier commit for another debt or plan tax is not taken
    // for this one. When it matches, the id comes from the stored result, which turns the repeated
    // save of a new debt into an update.
    const bool nossaGravada = antes.Stored && antes.Target == alvo;
    qint64 id = nossaGravada ? antes.Result.toLongLong() : Debito.IdParcelamentoDebito;
    data::Transaction t(Conexao);
    const auto valores = [&] {
        return QStringLiteral("idParcelamentoImposto = %1, dtInicio = %2, dtFim = %3, valor = %4, vMulta = %5, "
                              "vJuros = %6, vEncargos = %7")
            .arg(Debito.IdParcelamentoImposto)
            .arg(Data(inicio), Data(fim), Valor(Debito.Valor), Valor(Debito.Multa), Valor(Debito.Juros),
                 Valor(Debito.Encargos));
    };
    // Found stored, this action's own save is what the row holds: written over.
    TDebitoPlano *lido = id > 0 && !nossaGravada ? Debito.Lido : nullptr;
    // Three ways to write: with the values read at hand, only the changed ones, guarded; with an
    // id but no such values, every column over the row; without an id, a new row.
    if (lido) {
        if (!SobreOLido(Conexao, id, Debito, *lido, Recusa))
            return 0;
    } else if (id > 0) {
        Conexao.Exec(QStringLiteral("UPDATE parcelamentos_debitos SET %1 WHERE idParcelamentoDebito = %2")
                         .arg(valores())
                         .arg(id));
    } else {
        Conexao.Exec(QStringLiteral("INSERT INTO parcelamentos_debitos SET ") + valores());
        // Read right after the insert, before another statement runs on the connection; the link
        // to the generated tax below needs it.
        id = qint64(Conexao.LastInsertId());
    }
    // The generated tax chosen: moved only when this form changed it.
    if (lido && lido->IdImpostoGerado == Debito.IdImpostoGerado) {
        data::CommitAction(Conexao, Debito.Acao, alvo, id);
        t.Release();
        return id;
    }
    // The debt's current tax is freed first. Choosing that same tax again then finds it free, and
    // with IdImpostoGerado at 0 the debt simply ends up without one.
    Conexao.Exec(
        QStringLiteral("UPDATE impostos_gerados SET idParcelamentoDebito = NULL WHERE idParcelamentoDebito = %1")
            .arg(id));
    if (Debito.IdImpostoGerado > 0) {
        // Only a generated tax still free and unpaid: another window may have taken it since the look-up.
        const quint64 ligados = Conexao.Exec(
            QStringLiteral("UPDATE impostos_gerados SET idParcelamentoDebito = %1 WHERE idImpostoGerado = %2 AND "
                           "idParcelamentoDebito IS NULL AND dtPagamento IS NULL")
                .arg(id)
                .arg(Debito.IdImpostoGerado));
        // No row updated means the tax was taken or paid meanwhile. The return comes before
        // CommitAction, so the debt written above is not committed without its tax.
        if (ligados == 0) {
            Recusa = QStringLiteral("O imposto gerado escolhido já está em outro débito ou foi pago.");
            return 0;
        }
    }
    data::CommitAction(Conexao, Debito.Acao, alvo, id);
    t.Release();
    return id;
}

void ApagarDebito(data::Connection &Conexao, qint64 IdParcelamentoDebito)
{
    data::Transaction t(Conexao);
    // The generated tax is freed first: its key to the debt would refuse the delete.
    Conexao.Exec(
        QStringLiteral("UPDATE impostos_gerados SET idParcelamentoDebito = NULL WHERE idParcelamentoDebito = %1")
            .arg(IdParcelamentoDebito));
    // Shares the transaction with the update above, so the tax is not left unlinked by itself if
    // the delete fails.
    Conexao.Exec(
        QStringLiteral("DELETE FROM parcelamentos_debitos WHERE idParcelamentoDebito = %1").arg(IdParcelamentoDebito));
    t.Commit();
}

void ApagarPlanoImposto(data::Connection &Conexao, qint64 IdParcelamentoImposto)
{
    data::Transaction t(Conexao);
    // The generated taxes' key to the debts would refuse the cascade.
    Conexao.Exec(QStringLiteral("UPDATE impostos_gerados ig JOIN parcelamentos_debitos pd ON pd.idParcelamentoDebito = "
                                "ig.idParcelamentoDebito SET ig.idParcelamentoDebito = NULL WHERE "
                                "pd.idParcelamentoImposto = %1")
                     .arg(IdParcelamentoImposto));
    // Only the plan tax is named; its debts go by the cascade. That is why the join above must run
    // first, while the debts still exist to lead to their generated taxes.
    Conexao.Exec(QStringLiteral("DELETE FROM parcelamentos_impostos WHERE idParcelamentoImposto = %1")
                     .arg(IdParcelamentoImposto));
    t.Commit();
}

// Each charge is wrapped in IFNULL because a single NULL would make the row's sum NULL, and SUM
// would skip the whole debt: 100.00 with no fine and 50.00 with a fine of 5.00 give 155.00, not
// 55.00. The outer IFNULL answers 0 for a plan tax without debts.
Currency TotalDebitos(data::Connection &Conexao, qint64 IdParcelamentoImposto)
{
    return Currency::FromString(
        Conexao
            .Scalar(QStringLiteral("SELECT IFNULL(SUM(valor + IFNULL(vMulta, 0) + IFNULL(vJuros, 0) + "
                                   "IFNULL(vEncargos, 0)), 0) FROM parcelamentos_debitos WHERE "
                                   "idParcelamentoImposto = %1")
                        .arg(IdParcelamentoImposto))
            .toString());
}
