/*
 * Fills the office's tax tables with test data: the holidays of one year, then for each past month
 * the taxes generated per client, the protocols that carry them and the steps of those protocols.
 * Impostos() assembles SQL from text fragments and lets the server make the rows with INSERT ...
 * SELECT. Within a month the order matters: protocols are selected from the taxes just inserted,
 * and their links and histories from the protocols just inserted. Choices hash the client, tax and
 * month with CRC32, so the same ids give the same data on each run.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

namespace
{

// Includes the quotes of the SQL literal, so the statements below must leave their date
// placeholders unquoted.
QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

// The competence period of a tax of that interval that falls due in the month
// after `mes`, or none when the interval has no period ending in `mes`.
bool Periodo(int intervalo, const QDate &mes, QDate &inicio, QDate &fim)
{
    // Intervals 0 and 1 both mean monthly. With interval 3, June (6 % 3 = 0) gives 1 April to 30
    // June, while May returns false and leaves both dates unset.
    const int meses = intervalo <= 1 ? 1 : intervalo;
    if (mes.month() % meses != 0)
        return false;
    inicio = QDate(mes.year(), mes.month(), 1).addMonths(1 - meses);
    fim = QDate(mes.year(), mes.month(), mes.daysInMonth());
    return true;
}

} // namespace

void GeradorEscritorio::Impostos()
{
    data::Connection &c = m_c;
    const int ano = MesReferencia.year();
    // National holidays of the year, the state's and the capital's of the office (Ceará, Fortaleza).
    Inserir(
        QStringLiteral("feriados"),
        {QStringLiteral("descricao"), QStringLiteral("dtFeriado"), QStringLiteral("tipo"), QStringLiteral("codUfCid")},
        {{QStringLiteral("CONFRATERNIZAÇÃO UNIVERSAL"), QDate(ano, 1, 1), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("TIRADENTES"), QDate(ano, 4, 21), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("DIA DO TRABALHO"), QDate(ano, 5, 1), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("INDEPENDÊNCIA"), QDate(ano, 9, 7), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("NOSSA SENHORA APARECIDA"), QDate(ano, 10, 12), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("FINADOS"), QDate(ano, 11, 2), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("PROCLAMAÇÃO DA REPÚBLICA"), QDate(ano, 11, 15), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("NATAL"), QDate(ano, 12, 25), QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("DATA MAGNA DO CEARÁ"), QDate(ano, 3, 25), QStringLiteral("E"), QStringLiteral("23")},
         {QStringLiteral("SÃO JOSÉ"), QDate(ano, 3, 19), QStringLiteral("E"), QStringLiteral("23")},
         {QStringLiteral("NOSSA SENHORA DA ASSUNÇÃO"), QDate(ano, 8, 15), QStringLiteral("M"),
          QStringLiteral("2304400")}});

    // A local copy, so the fallback to the table does not change the generator's own list.
    QList<int> operadores = IdsOperadores;
    if (operadores.isEmpty())
        for (const QVariantList &l : c.Query(QStringLiteral("SELECT idOperador FROM acesso_operadores")).Data)
            operadores << l.value(0).toInt();
    // ELT needs at least one id and the modulus a divisor above zero; the holidays are kept all
    // the same.
    if (operadores.isEmpty()) {
        c.Commit();
        return;
    }
    QStringList ids;
    for (int o : operadores)
        ids << QString::number(o);
    // The client's operator, the same every month.
    const QString operador = QStringLiteral("ELT(1 + ip.idPessoa %% %1, %2)").arg(operadores.size()).arg(ids.join(','));
    // A stable pseudo-random 0..99 per client, tax and month.
    const auto sorte = [](const QString &chave) { return QStringLiteral("(CRC32(%1) %% 100)").arg(chave); };

    // Oldest month first. At k = 1 the competence is the month before the reference and dtGeracao
    // falls in the reference month itself.
    for (int k = m_t.Meses; k >= 1; --k) {
        const QDate mes = MesReferencia.addMonths(-k);
        const QDate geracao = mes.addMonths(1);
        // Hashing this key gives one draw per tax and month, so every column that tests it agrees
        // on whether the tax is paid.
        const QString chave = QStringLiteral("CONCAT(ip.idPessoa, '-', ip.idImposto, '-%1')").arg(k);
        // Recent months are still being paid.
        const int pagos = k <= 2 ? 40 : 90;
        // 0 and 1 are separate passes because the WHERE clause matches the stored interval
        // exactly, with NULL read as 0.
        for (int intervalo : {0, 1, 3, 6, 12}) {
            QDate inicio, fim;
            if (!Periodo(intervalo, mes, inicio, fim))
                continue;
            // The amount hashes the key plus 'v', apart from the payment draw, and lies between
            // 30.00 and 5029.99; vPago repeats the expression so that it equals valor. A diaBase
            // of 10 adds nine days to dtGeracao. The doubled percent signs, also those inside the
            // fragments, become single ones in the last replace().
            QString sql =
                QStringLiteral(
                    "INSERT INTO impostos_gerados (idPessoa, idImposto, idFuncionario, ocorrencia, competenciaInicio, "
                    "competenciaFim, dtGeracao, dtVencimento, valor, dtPagamento, vPago, idOperadorBaixa, dtBaixa) "
                    "SELECT ip.idPessoa, ip.idImposto, %1, IF(%2 < 8, 'N', 'S'), %3, %4, %5, "
                    "%5 + INTERVAL (IF(IFNULL(i.diaBase, 0) BETWEEN 1 AND 28, i.diaBase, 20) - 1) DAY, "
                    "ROUND(30 + (CRC32(CONCAT(%6, 'v')) %% 500000) / 100, 2), "
                    "IF(%2 < %7, %5 + INTERVAL 12 DAY, NULL), "
                    "IF(%2 < %7, ROUND(30 + (CRC32(CONCAT(%6, 'v')) %% 500000) / 100, 2), 0), "
                    "IF(%2 < %7, %1, NULL), IF(%2 < %7, TIMESTAMP(%5 + INTERVAL 13 DAY, '10:00:00'), NULL) "
                    "FROM impostos_por_pessoa ip JOIN impostos i ON i.idImposto = ip.idImposto "
                    "WHERE IFNULL(i.intervaloCompetencia, 0) = %8")
                    .arg(operador, sorte(chave), Data(inicio), Data(fim), Data(geracao), chave)
                    .arg(pagos)
                    .arg(intervalo)
                    .replace(QStringLiteral("%%"), QStringLiteral("%"));
            c.Exec(sql);
        }
        // One delivery protocol a client and month with its taxes to pay, and
        // its way through the office: the older, the further it went.
        c.Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel, competencia, tipo, impresso) "
                              "SELECT ig.idPessoa, MIN(ig.idFuncionario), %1, 'F', 'S' FROM impostos_gerados ig "
                              "WHERE ig.dtGeracao = %2 AND ig.ocorrencia = 'S' GROUP BY ig.idPessoa")
                   .arg(Data(mes), Data(geracao)));
        // Finds the protocols again by competencia, as their ids were assigned by the server and
        // never read back.
        c.Exec(QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) "
                              "SELECT p.idProtocolo, ig.idImpostoGerado FROM protocolos p "
                              "JOIN impostos_gerados ig ON ig.idPessoa = p.idPessoa AND ig.dtGeracao = %2 "
                              "AND ig.ocorrencia = 'S' WHERE p.competencia = %1")
                   .arg(Data(mes), Data(geracao)));
        // Steps reached: 6 from the third month back, 5 for k = 2 and 4 for k = 1, one step a day
        // after dtGeracao.
        const int ultimo = k >= 3 ? 6 : 3 + k; // delivered, or still on its way
        c.Exec(
            QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, dtHrRegistro, tipo, descricao) "
                           "SELECT p.idProtocolo, p.idResponsavel, TIMESTAMP(%2 + INTERVAL s.seq DAY, '09:00:00'), "
                           "s.seq, '' FROM protocolos p JOIN seq_1_to_%3 s WHERE p.competencia = %1")
                .arg(Data(mes), Data(geracao))
                .arg(ultimo));
        c.Commit();
    }
}

} // namespace fixture
