// The tax status cell: its decoding, its colours, its display text and the
// statement that builds every cell of the grid at once.
#include "Connection.h"
#include "ListaSql.h"
#include "UFuncoesBD.h"
#include "USituacaoGrade.h"
#include "UString.h"
#include "ufrmSituacaoImpostos.h"

#include <QLocale>
#include <QStringList>
#include <stdexcept>

const std::array<TCorSituacao, QtdSituacoes> CoresSituacao = {{
    {"Sem imposto", "pSemImposto", "Sem imposto(s)", 0x2A2A2A, 0x2A2A2A, 0},
    {"Pendente", "pPendente", "Pendente(s)", 0xFFFFFF, 0xFFFFFF, 0},
    {"Gerado", "pGerado", "Gerado(s)", 0xFFFFFF, 0x000000, 0x000000},
    {"A entregar", "pAEntregar", "A entregar", 0xFF4A4A, 0x000000, 0x000000},
    {"Entregue", "pEntregue", "Entregue(s)", 0xF2F200, 0x000000, 0x000000},
    {"Pago no prazo", "pPagoPraso", "Pago(s) no prazo", 0x00D500, 0x000000, 0x000000},
    {"Pago Atrasado", "pPagoAtrasado", "Pago(s) atrasado", 0x0080FF, 0x000000, 0x000000},
    {"Parcelado", "pParcelado", "Parcelado(s)", 0x00FFFF, 0x000000, 0x000000},
    {"Arquivado", "pArquivado", "Arquivado(s)", 0x800080, 0xFFFFFF, 0xFFFFFF},
}};

namespace
{

// An amount as the server writes it into the cell ("1234.50", "-5.00") is
// read digit by digit; anything else goes through the general reading, and
// what that cannot read counts as 0.
Currency Moeda(QStringView campo)
{
    qsizetype i = 0;
    const bool negativo = !campo.isEmpty() && campo[0] == QLatin1Char('-');
    if (negativo)
        ++i;
    qint64 bruto = 0;
    int digitos = 0, decimais = -1;
    for (; i < campo.size(); ++i) {
        const char16_t c = campo[i].unicode();
        if (c == u'.' && decimais < 0) {
            decimais = 0;
        } else if (c >= u'0' && c <= u'9' && digitos < 14 && decimais < 4) {
            bruto = bruto * 10 + (c - u'0');
            ++digitos;
            if (decimais >= 0)
                ++decimais;
        } else {
            return Currency::Parse(campo.toString()).value_or(Currency());
        }
    }
    if (digitos == 0)
        return Currency::Parse(campo.toString()).value_or(Currency());
    for (int d = std::max(decimais, 0); d < 4; ++d)
        bruto *= 10;
    return Currency::FromRaw(negativo ? -bruto : bruto);
}

// A date field: the blank one, which most cells carry, is shared.
QString Data(QStringView campo)
{
    static const QString branco = QStringLiteral("        ");
    return campo == branco ? branco : campo.toString();
}

bool Devido(int intervalo, int mes)
{
    return intervalo > 0 && mes % intervalo == 0;
}

} // namespace

int InteiroDaCelula(QStringView campo)
{
    bool ok = false;
    const int n = campo.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(campo.toString()).toStdString());
    return n;
}

void GetSituacao(const QString &Value, TImposto &Imposto, const QDate &Comp)
{
    if (Value.size() < 14)
        return;
    try {
        // The fields between the bars, read in place.
        std::array<QStringView, 8> f{};
        const QStringView texto(Value);
        qsizetype inicio = 0;
        for (qsizetype n = 0; n < qsizetype(f.size()) && inicio <= texto.size(); ++n) {
            qsizetype fim = texto.indexOf(QLatin1Char('|'), inicio);
            if (fim < 0)
                fim = texto.size();
            f[size_t(n)] = texto.mid(inicio, fim - inicio);
            inicio = fim + 1;
        }
        const int intervalo = InteiroDaCelula(f[0]);
        Imposto.Valor = Moeda(f[1]);
        Imposto.Pago = Moeda(f[2]);
        Imposto.Tipo = InteiroDaCelula(f[3]);
        Imposto.DtGeracao = Data(f[4]);
        Imposto.DtEntrega = Data(f[5]);
        Imposto.DtPagamento = Data(f[6]);
        Imposto.Parcelado = f[7] == QLatin1String("P");
        const Currency zero;
        if (!Devido(intervalo, Comp.month()))
            Imposto.Situacao = siSemImposto;
        else if (Imposto.Pago > zero && Imposto.Tipo == EstadoArquivado)
            Imposto.Situacao = siArquivado;
        else if (Imposto.Pago > zero && Imposto.Pago > Imposto.Valor)
            // Nothing paid is never paid late, whatever the value.
            Imposto.Situacao = siPagoAtrasado;
        else if (Imposto.Pago > zero)
            Imposto.Situacao = siPagoPraso;
        else if (Imposto.Parcelado)
            Imposto.Situacao = siParcelado;
        else if (Imposto.Tipo == 6)
            Imposto.Situacao = siEntregue;
        else if (Imposto.Tipo == 4 || Imposto.Tipo == 5)
            Imposto.Situacao = siAEntregar;
        else if (Imposto.Valor > zero)
            Imposto.Situacao = siGerado;
        else
            // A negative amount is no tax to collect: shown as pending, like 0.
            Imposto.Situacao = siPendente;
    } catch (const std::exception &e) {
        throw std::runtime_error("TfrmSituacaoImpostos.GetSituacao:\r" + std::string(e.what()));
    }
}

QString TextoCelula(const TImposto &Imposto, int Exibir)
{
    switch (Exibir) {
    case 1:
        return Imposto.DtGeracao;
    case 2:
        return Imposto.DtEntrega;
    case 3:
        return Imposto.DtPagamento;
    default: {
        const Currency v = Imposto.Pago > Currency() ? Imposto.Pago : Imposto.Valor;
        return v.ToDisplay(2) + QLatin1Char(' ') + Imposto.DtPagamento;
    }
    }
}

QString NomeCampoImposto(const QString &Nome)
{
    return RemoveAcentos(RemoveCaracteresEspeciais(Nome).trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
}

namespace
{

// Of the month's generated rows, the latest per client and tax (generation
// date, then id) and of its protocols the latest: a key read from the index
// alone, grouped, then split into the row's and the protocol's ids. The key
// is a number (day, then 11 digits of each id): built as text it cost more
// than the grouping itself. Beside
// them the protocol's history in one look-up (the server keeps its answer
// for the protocol's other taxes): the state of its greatest id, "|", and
// the date of its greatest delivery id or eight blanks.
QString SQLMaisRecentes(const QList<int> &Impostos, const QDate &Inicio, const QDate &Fim)
{
    return QStringLiteral(
               "SELECT v.idPessoa, v.idImpostoGerado, (SELECT CONCAT(SUBSTRING(MAX(CONCAT(LPAD("
               "u.idProtocolosHistorico, 20, '0'), IFNULL(u.tipo, 0))), 21), '|', IFNULL(SUBSTRING(MAX(IF(u.tipo = "
               "6, CONCAT(LPAD(u.idProtocolosHistorico, 20, '0'), DATE_FORMAT(u.dtHrRegistro, '%d/%m/%y')), NULL)), "
               "21), '        ')) FROM protocolos_historico u WHERE u.idProtocolo = v.idProtocolo) AS historico "
               "FROM (SELECT w.idPessoa, w.chave DIV 100000000000 MOD 100000000000 AS idImpostoGerado, "
               "NULLIF(w.chave MOD 100000000000, 0) AS idProtocolo FROM (SELECT k.idPessoa, "
               "MAX(IFNULL(TO_DAYS(k.dtGeracao), 0) * 10000000000000000000000 + k.idImpostoGerado * 100000000000 + "
               "IFNULL(x.idProtocolo, 0)) AS chave FROM impostos_gerados k "
               "LEFT JOIN impostosgerados_por_protocolo x ON x.idImpostoGerado = k.idImpostoGerado "
               "WHERE k.idImposto IN (%1) AND k.competenciaFim BETWEEN '%2' AND '%3' "
               "GROUP BY k.idPessoa, k.idImposto) w) v")
        .arg(Impostos.isEmpty() ? QStringLiteral("NULL") : data::ListaNumeros(Impostos))
        .arg(Inicio.toString(QStringLiteral("yyyy-MM-dd")), Fim.toString(QStringLiteral("yyyy-MM-dd")));
}

// The cell of the chosen row. The taxes' intervals, read with the tax list,
// are written in as a CASE: no look-up of the catalogue per cell.
QString SQLCelula(const TFiltroSituacao &f)
{
    if (f.Intervalos.size() != f.Impostos.size())
        throw std::invalid_argument("SQLSituacao: an interval for every tax");
    QString intervalo = QStringLiteral("0");
    if (!f.Impostos.isEmpty()) {
        intervalo = QStringLiteral("CASE ig.idImposto");
        for (qsizetype n = 0; n < f.Impostos.size(); ++n)
            intervalo += QStringLiteral(" WHEN %1 THEN %2").arg(f.Impostos[n]).arg(f.Intervalos[n]);
        intervalo += QStringLiteral(" ELSE 0 END");
    }
    return QStringLiteral(
               "CONCAT(IF(IFNULL(ig.ocorrencia, '') IN ('S', ''), %1, 0), '|', "
               "CAST(IFNULL(ig.valor, 0) AS DECIMAL(17,2)), '|', CAST(IFNULL(ig.vPago, 0) AS DECIMAL(17,2)), '|', "
               "IF(IFNULL(ig.codAcervo, '') <> '', %2, IFNULL(SUBSTRING_INDEX(m.historico, '|', 1), 0)), '|', "
               "IFNULL(DATE_FORMAT(ig.dtGeracao, '%d/%m/%y'), '        '), '|', "
               "IFNULL(SUBSTRING_INDEX(m.historico, '|', -1), '        '), '|', "
               "IFNULL(DATE_FORMAT(ig.dtPagamento, '%d/%m/%y'), '        '), '|', "
               "IF(ig.idParcelamentoDebito IS NULL, '', 'P|'))")
        .arg(intervalo)
        .arg(EstadoArquivado);
}

// The HAVING condition that lists the cells of one situation: the decoding's
// rules written over the cell's fields, so a filter lists what the grid shows
// in that colour.
QString CondicaoSituacao(int Situacao, const QString &c, int Mes)
{
    const QString campo = QStringLiteral("SUBSTRING_INDEX(SUBSTRING_INDEX(%1, '|', %2), '|', -1)");
    const QString intervalo = campo.arg(c).arg(1) + QStringLiteral(" + 0");
    const QString valor = QStringLiteral("CAST(%1 AS DECIMAL(17,2))").arg(campo.arg(c).arg(2));
    const QString pago = QStringLiteral("CAST(%1 AS DECIMAL(17,2))").arg(campo.arg(c).arg(3));
    const QString estado = campo.arg(c).arg(4) + QStringLiteral(" + 0");
    const QString parcelado = campo.arg(c).arg(8) + QStringLiteral(" = 'P'");
    const QString devido = QStringLiteral("(%1 > 0 AND %2 MOD (%1) = 0)").arg(intervalo).arg(Mes);
    const QString arquivado = QStringLiteral("(%1 > 0 AND %2 = %3)").arg(pago, estado).arg(EstadoArquivado);
    const QString aberto = QStringLiteral("%1 AND NOT %2 > 0").arg(devido, pago);
    const QString semParcela = QStringLiteral("%1 AND NOT %2").arg(aberto, parcelado);
    switch (Situacao) {
    case siSemImposto:
        return QStringLiteral("NOT ") + devido;
    case siArquivado:
        return devido + QStringLiteral(" AND ") + arquivado;
    case siPagoAtrasado:
        return QStringLiteral("%1 AND NOT %2 AND %3 > %4 AND %3 > 0").arg(devido, arquivado, pago, valor);
    case siPagoPraso:
        return QStringLiteral("%1 AND NOT %2 AND NOT %3 > %4 AND %3 > 0").arg(devido, arquivado, pago, valor);
    case siParcelado:
        return aberto + QStringLiteral(" AND ") + parcelado;
    case siEntregue:
        return QStringLiteral("%1 AND %2 = 6").arg(semParcela, estado);
    case siAEntregar:
        return QStringLiteral("%1 AND %2 IN (4, 5)").arg(semParcela, estado);
    case siGerado:
        return QStringLiteral("%1 AND %2 NOT IN (4, 5, 6) AND %3 > 0").arg(semParcela, estado, valor);
    default:
        return QStringLiteral("%1 AND %2 NOT IN (4, 5, 6) AND NOT %3 > 0").arg(semParcela, estado, valor);
    }
}

} // namespace

QString SQLSituacao(const TFiltroSituacao &f, data::Connection &Conexao)
{
    const QDate inicio(f.Competencia.year(), f.Competencia.month(), 1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    QStringList colunas{QStringLiteral("p.idPessoa AS c_id"), QStringLiteral("p.razaoSocial AS c_nome")};
    if (f.ImpostoEscolhido > 0)
        colunas << QStringLiteral("(SELECT o.nomeExibicao FROM setores_por_pessoa sp JOIN acesso_operadores o ON "
                                  "o.idOperador = sp.idFuncionario WHERE sp.idPessoa = p.idPessoa AND sp.idSetor = %1 "
                                  "ORDER BY sp.idFuncionario LIMIT 1) AS c_resp")
                       .arg(f.SetorImposto);
    colunas << QStringLiteral("ig.idImposto AS c_imposto") << SQLCelula(f) + QStringLiteral(" AS c_celula");
    QStringList onde{QStringLiteral("p.tpCliente = 'S'")};
    if (!f.SemContrato)
        onde << QStringLiteral("p.contratoData <= %1").arg(DataSQL(fim));
    if (!f.Status.isEmpty())
        onde << QStringLiteral("p.status = %1").arg(Conexao.Quote(f.Status));
    if (!f.Tipo.isEmpty())
        onde << QStringLiteral("p.tipo = %1").arg(Conexao.Quote(f.Tipo));
    if (!f.IdPessoa.isEmpty())
        onde << QStringLiteral("p.idPessoa = %1").arg(f.IdPessoa.toLongLong());
    if (!f.CodCidade.isEmpty())
        onde << QStringLiteral("p.codCidade = %1").arg(Conexao.Quote(f.CodCidade));
    if (!f.Cnae.isEmpty())
        onde << QStringLiteral("EXISTS (SELECT 1 FROM cnaes_por_pessoa ca WHERE ca.idPessoa = p.idPessoa AND "
                               "ca.idCnae = %1)")
                    .arg(Conexao.Quote(f.Cnae));
    if (f.Responsavel > 0)
        onde << QStringLiteral(
                    "p.idPessoa IN (SELECT sp.idPessoa FROM setores_por_pessoa sp WHERE sp.idFuncionario = %1)")
                    .arg(f.Responsavel);
    if (f.ImpostoEscolhido > 0)
        onde << QStringLiteral(
                    "EXISTS (SELECT 1 FROM impostos_gerados g WHERE g.idPessoa = p.idPessoa AND g.idImposto = "
                    "%1 AND g.competenciaFim BETWEEN '%2' AND '%3')")
                    .arg(f.ImpostoEscolhido)
                    .arg(inicio.toString(QStringLiteral("yyyy-MM-dd")), fim.toString(QStringLiteral("yyyy-MM-dd")));
    // One row per client and generated tax (one row with no tax for a client
    // without any); the rows of a client follow each other.
    QString sql = QStringLiteral("SELECT %1 FROM pessoas p LEFT JOIN (%2) m ON m.idPessoa = p.idPessoa "
                                 "LEFT JOIN impostos_gerados ig ON ig.idImpostoGerado = m.idImpostoGerado WHERE %3")
                      .arg(colunas.join(QStringLiteral(", ")), SQLMaisRecentes(f.Impostos, inicio, fim),
                           onde.join(QStringLiteral(" AND ")));
    if (f.ImpostoEscolhido > 0 && f.Situacao >= 0 && !f.Impostos.isEmpty())
        sql += QStringLiteral(" HAVING ") + CondicaoSituacao(f.Situacao, QStringLiteral("c_celula"), inicio.month());
    return sql + QStringLiteral(" ORDER BY p.razaoSocial, p.idPessoa");
}
