/*
 * Builds instalment plans for one client in six: the plan, its one or two taxes with the debt
 * behind them, the instalments with their payments, and the protocols that carried recent guides.
 * Parcelamentos() assigns all ids itself, starting after the highest in each table, so rows can
 * refer to each other while they are still lists in memory. The lists are inserted only at the
 * end, parents before children. Amounts stay in whole cents until Reais() turns them into text.
 * Random draws come from the shared m_aleatorio, so adding or moving one changes all the data
 * drawn after it.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

namespace
{

// Recomputed from the month's own length, so a due date passing through February returns to the
// 31st in March.
QDate FimDoMes(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The amount in cents divided by n, rounded half to even.
qint64 Parcela(qint64 centavos, int n)
{
    // 5 cents in 2 parts: q = 2, a tie, q even, so 2. 7 cents in 2 parts: q = 3, a tie, q odd, so
    // 4. Holds for amounts of zero or more.
    const qint64 q = centavos / n, r = centavos % n;
    return 2 * r > n || (2 * r == n && q % 2 == 1) ? q + 1 : q;
}

// 123405 becomes "1234.05"; the padding keeps the zero of the cents. Meant for amounts that are
// not negative.
QString Reais(qint64 centavos)
{
    return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// Gives 1 for an empty table. The id is not reserved, so no one else may insert into the table
// until the rows are written.
int Proximo(data::Connection &c, const QString &tabela, const QString &chave)
{
    return c.Scalar(QStringLiteral("SELECT IFNULL(MAX(%1), 0) + 1 FROM %2").arg(chave, tabela)).toInt();
}

} // namespace

void GeradorEscritorio::Parcelamentos()
{
    data::Connection &c = m_c;
    std::uniform_int_distribution<int> pct(0, 99);
    const QStringList tipos = {QStringLiteral("PARCELAMENTO ORDINÁRIO"), QStringLiteral("SIMPLES NACIONAL"),
                               QStringLiteral("PERT"), QStringLiteral("ICMS ESTADUAL")};
    int idTipo = Proximo(c, QStringLiteral("tipo_parcelamento"), QStringLiteral("idTipoParcelamento"));
    QList<QVariantList> linhasTipos;
    QList<int> idsTipos;
    for (const QString &t : tipos) {
        idsTipos << idTipo;
        linhasTipos << QVariantList{idTipo++, t};
    }
    Inserir(QStringLiteral("tipo_parcelamento"), {QStringLiteral("idTipoParcelamento"), QStringLiteral("descricao")},
            linhasTipos);

    QList<int> clientes = IdsClientes, impostos = IdsImpostos, operadores = IdsOperadores;
    // Queries only when the generator has no ids of its own. The ORDER BY in each query keeps the
    // pairing by position below repeatable.
    const auto ler = [&c](QList<int> &lista, const QString &sql) {
        if (lista.isEmpty())
            for (const QVariantList &l : c.Query(sql).Data)
                lista << l.value(0).toInt();
    };
    ler(clientes, QStringLiteral("SELECT idPessoa FROM pessoas WHERE tpCliente = 'S' ORDER BY idPessoa"));
    ler(impostos, QStringLiteral("SELECT idImposto FROM impostos ORDER BY idImposto"));
    ler(operadores, QStringLiteral("SELECT idOperador FROM acesso_operadores ORDER BY idOperador"));
    // All three lists are used as divisors or indexes below. The plan types already inserted are
    // kept.
    if (clientes.isEmpty() || impostos.isEmpty() || operadores.isEmpty()) {
        c.Commit();
        return;
    }

    int idPlano = Proximo(c, QStringLiteral("parcelamentos"), QStringLiteral("idParcelamento"));
    int idPi = Proximo(c, QStringLiteral("parcelamentos_impostos"), QStringLiteral("idParcelamentoImposto"));
    int idParcela = Proximo(c, QStringLiteral("parcelamentos_parcela"), QStringLiteral("idParcelamentoParcela"));
    int idProt = Proximo(c, QStringLiteral("protocolos_parcelamentos"), QStringLiteral("idProtocoloParcelamento"));
    QList<QVariantList> planos, planosImpostos, debitos, parcelas, protocolos, historicos, guias;
    const QStringList situacoes = {QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("C")};
    // Takes positions 2, 8, 14 and so on, so fewer than three clients give no plan at all.
    for (int i = 0; i < clientes.size(); ++i) {
        if (i % 6 != 2)
            continue;
        const int cliente = clientes[i];
        const int operador = operadores[i % operadores.size()];
        const int sorte = pct(m_aleatorio);
        // Of 100 draws 75 give "A". The rest go by remainder: 75 gives "L", 76 gives "R", 77 gives
        // "C".
        const QString situacao = sorte < 75 ? situacoes[0] : situacoes[1 + sorte % 3];
        // Plans made 3 to 20 months before the reference month, on a working morning.
        const QDate data = MesReferencia.addMonths(-(3 + pct(m_aleatorio) % 18)).addDays(pct(m_aleatorio) % 25);
        const int plano = idPlano++;
        IdsParcelamentos << plano;
        // The code is always six digits: plan 1 gives 007919, and plan 200 gives 1583800 % 1000000
        // = 583800.
        planos << QVariantList{plano,
                               cliente,
                               idsTipos[i % idsTipos.size()],
                               situacao,
                               QDateTime(data, QTime(9, 30)),
                               QStringLiteral("%1").arg(plano * 7919 % 1000000, 6, 10, QLatin1Char('0')),
                               pct(m_aleatorio) < 80 ? 0 : 1};
        const int nImpostos = 1 + (pct(m_aleatorio) < 30 ? 1 : 0);
        // Shared by all taxes of the plan, so guides of two taxes due in the same month end up on
        // one protocol.
        QList<QVariantList> guiasDoCliente;
        for (int k = 0; k < nImpostos; ++k) {
            const int pi = idPi++;
            const int n = QList<int>{6, 12, 24, 30, 60}[pct(m_aleatorio) % 5];
            // From 500.00 to 2213.69, plus a fifth as fine and a tenth as interest.
            const qint64 principal = 50000 + qint64(pct(m_aleatorio)) * 1731, multa = principal / 5,
                         juros = principal / 10;
            const qint64 total = principal + multa + juros;
            planosImpostos << QVariantList{pi, plano, impostos[(i + k) % impostos.size()], n, Reais(total)};
            // The debt covers three whole months: a plan made in August gets 1 February to 30
            // April.
            const QDate competencia = QDate(data.year(), data.month(), 1).addMonths(-6);
            debitos << QVariantList{
                pi,           competencia,        FimDoMes(competencia.addMonths(2)), Reais(principal), Reais(multa),
                Reais(juros), QStringLiteral("0")};
            const qint64 valor = Parcela(total, n);
            // Due two days after the plan, then at each month's end.
            QDate venc = data.daysTo(FimDoMes(data)) >= 2 ? data.addDays(2) : data;
            for (int p = 1; p <= n; ++p) {
                // The last instalment absorbs the rounding, so the sum is exact. 650.00 in 12
                // parts gives eleven of 54.17 and a last one of 54.13.
                const qint64 v = p < n ? valor : total - valor * (n - 1);
                // Plans in "C" have no payments, nor have instalments due from the reference month
                // on. The draw comes last, so it is used up only when the other two conditions
                // hold.
                const bool pago = situacao != QLatin1String("C") && venc < MesReferencia && pct(m_aleatorio) < 92;
                // Paid zero to four days early; the write-off follows three days after the
                // payment.
                const QDate pagamento = pago ? venc.addDays(-(pct(m_aleatorio) % 5)) : QDate();
                parcelas << QVariantList{idParcela,
                                         pi,
                                         p,
                                         venc,
                                         Reais(v),
                                         pago ? QVariant(pagamento) : QVariant(),
                                         pago ? QVariant(Reais(v)) : QVariant(),
                                         pago ? QVariant(operador) : QVariant(),
                                         pago ? QVariant(QDateTime(pagamento.addDays(3), QTime(14, 0))) : QVariant()};
                // The guides of the last three months travelled on protocols.
                if (venc >= MesReferencia.addMonths(-3) && venc < MesReferencia.addMonths(1))
                    guiasDoCliente << QVariantList{venc, idParcela};
                // Advances for unpaid instalments too, after the guide above has noted the current
                // id.
                ++idParcela;
                venc = FimDoMes(QDate(venc.year(), venc.month(), 1).addMonths(1));
            }
        }
        // One protocol per month of guides, each further along the older it is.
        QMap<int, int> protocoloDoMes;
        for (const QVariantList &g : guiasDoCliente) {
            const QDate venc = g[0].toDate();
            // Year and month in one key, such as 202405, so the same month of two years stays
            // apart.
            const int mes = venc.year() * 100 + venc.month();
            if (!protocoloDoMes.contains(mes)) {
                const int prot = idProt++;
                protocoloDoMes.insert(mes, prot);
                protocolos << QVariantList{prot, cliente, operador};
                // One to four steps, drawn at random, one a day from ten days before the first of
                // the due month: for June, from 22 May at 08:00.
                const int passos = 1 + pct(m_aleatorio) % 4;
                const QDateTime emitido(QDate(venc.year(), venc.month(), 1).addDays(-10), QTime(8, 0));
                for (int e = 1; e <= passos; ++e)
                    historicos << QVariantList{prot, operador, emitido.addDays(e - 1), e,
                                               e == 3 ? QStringLiteral("Despachante: ") : QString()};
            }
            guias << QVariantList{protocoloDoMes.value(mes), g[1]};
        }
    }
    // Parents go in before the rows that carry their ids; keep this order when adding a table.
    Inserir(QStringLiteral("parcelamentos"),
            {QStringLiteral("idParcelamento"), QStringLiteral("idPessoa"), QStringLiteral("idTipoParcelamento"),
             QStringLiteral("situacao"), QStringLiteral("dtParcelamento"), QStringLiteral("codParcelamento"),
             QStringLiteral("tipoPagamento")},
            planos);
    Inserir(QStringLiteral("parcelamentos_impostos"),
            {QStringLiteral("idParcelamentoImposto"), QStringLiteral("idParcelamento"), QStringLiteral("idImposto"),
             QStringLiteral("qtdeParcelas"), QStringLiteral("valorParcelado")},
            planosImpostos);
    Inserir(QStringLiteral("parcelamentos_debitos"),
            {QStringLiteral("idParcelamentoImposto"), QStringLiteral("dtInicio"), QStringLiteral("dtFim"),
             QStringLiteral("valor"), QStringLiteral("vMulta"), QStringLiteral("vJuros"), QStringLiteral("vEncargos")},
            debitos);
    Inserir(QStringLiteral("parcelamentos_parcela"),
            {QStringLiteral("idParcelamentoParcela"), QStringLiteral("idParcelamentoImposto"),
             QStringLiteral("parcela"), QStringLiteral("dtVencimento"), QStringLiteral("valor"),
             QStringLiteral("dtPagamento"), QStringLiteral("vPago"), QStringLiteral("idOperadorBaixa"),
             QStringLiteral("dtBaixa")},
            parcelas);
    Inserir(QStringLiteral("protocolos_parcelamentos"),
            {QStringLiteral("idProtocoloParcelamento"), QStringLiteral("idPessoa"), QStringLiteral("idResponsavel")},
            protocolos);
    Inserir(QStringLiteral("protocolos_parcelamentos_historico"),
            {QStringLiteral("idProtocoloParcelamento"), QStringLiteral("idOperador"), QStringLiteral("dtHrRegistro"),
             QStringLiteral("tipo"), QStringLiteral("descricao")},
            historicos);
    Inserir(QStringLiteral("protocolos_parcelamentos_guia"),
            {QStringLiteral("idProtocoloParcelamento"), QStringLiteral("idParcelamentoParcela")}, guias);
    c.Commit();
}

} // namespace fixture
