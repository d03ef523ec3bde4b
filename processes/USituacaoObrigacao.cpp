// The obligation status cell: its decoding, its colours, the situation
// filter written over the same rules, and the statement that builds every
// cell of the grid at once.
#include "MemTable.h"
#include "USituacaoGrade.h"
#include "ufrmSituacaoImpostos.h"
#include "ufrmSituacaoObrigacoes.h"

#include "Connection.h"
#include "UModeloProcessos.h"

#include <QStringList>
#include <stdexcept>

namespace ufrmSituacaoObrigacoes
{

// Rows are looked up by the numeric value of the situation, so their order must stay that of the
// si constants.
const std::array<TCorSituacao, QtdSituacoes> CoresSituacao = {{
    {"Isento", "pIsento", "Isento(s)", 0x2A2A2A, true},
    {"Pendente", "pPendente", "Pendente(s)", 0xFF4A4A, true},
    {"Em Aberto", "pEmAberto", "Em Aberto(s)", 0xFFFFFF, true},
    {"Concluído", "pConcluido", "Concluído(s)", 0xFFFFFF, false},
    // The system's hot-light colour.
    {"Conferido", "pConferido", "Conferido(s)", 0x0066CC, false},
    {"Auditado", "pAuditado", "Auditado(s)", 0xF2F200, false},
    {"Encerrado", "pEncerrado", "Encerrado(s)", 0x00D500, false},
}};

namespace
{

// "dd/mm/yy" with the server's century rule (00-69: 2000s); invalid when it
// is no date. Read by hand: the grid reads hundreds of thousands of them.
QDate LerData(QStringView texto)
{
    // Only the exact eight-character form is read: "5/3/24" is refused, while blanks around a good
    // date are dropped.
    texto = texto.trimmed();
    if (texto.size() != 8 || texto[2] != QLatin1Char('/') || texto[5] != QLatin1Char('/'))
        return {};
    // digitValue() gives -1 for a character that is no digit, and one such character makes the
    // whole pair -1.
    const auto numero = [&](int i) {
        const int a = texto[i].digitValue(), b = texto[i + 1].digitValue();
        return a < 0 || b < 0 ? -1 : a * 10 + b;
    };
    const int dia = numero(0), mes = numero(3), ano = numero(6);
    if (dia < 0 || mes < 0 || ano < 0)
        return {};
    // "05/03/24" becomes 2024 and "05/03/70" becomes 1970. A day that does not exist, such as
    // 31/02, gives an invalid QDate, which the caller tests for.
    return QDate(ano < 70 ? 2000 + ano : 1900 + ano, mes, dia);
}

} // namespace

// Decodes a cell of the form interval|status|deadline|conclusion. Take "3|2|10/03/24|        |"
// for March: 3 MOD 3 is 0, so it is due, and with status 2 and no conclusion it is open up to
// 10/03/24 and pending from the 11th. For April, 4 MOD 3 is 1 and the same cell is exempt.
// CondicaoSituacao states these rules in SQL, so a change here must be made there too.
void GetSituacao(const QString &Value, TObrigacao &Obrigacao, const QDate &Comp, const QDate &Hoje)
{
    // A shorter value leaves Obrigacao as the caller passed it. A cell that SQLSituacao joins from
    // its parts has at least 22 characters, as blank dates are padded to eight.
    if (Value.size() < 13)
        return;
    try {
        const QList<QStringView> f = QStringView(Value).split(QLatin1Char('|'));
        // value() answers an empty view for a field that is not there, so a cell with too few
        // separators does not read past the list.
        const int intervalo = InteiroDaCelula(f.value(0));
        Obrigacao.Tipo = InteiroDaCelula(f.value(1));
        Obrigacao.DataPrazo = f.value(2).toString();
        Obrigacao.DataConclusao = f.value(3).toString();
        const bool concluido = !Obrigacao.DataConclusao.trimmed().isEmpty();
        const QDate prazo = LerData(Obrigacao.DataPrazo);
        // A blank deadline, or one that is no date, counts as past.
        const bool atrasado = (prazo.isValid() ? prazo : Hoje.addDays(-1)) < Hoje;
        const int t = Obrigacao.Tipo;
        // The order of the tests matters. Being due comes before any status, so a closed item
        // outside its month is still exempt, and testing the interval for zero first keeps the
        // modulo from dividing by it.
        if (intervalo <= 0 || Comp.month() % intervalo != 0)
            Obrigacao.Situacao = siIsento;
        else if (t == 3)
            Obrigacao.Situacao = siEncerrado;
        else if (t == 2 && concluido)
            Obrigacao.Situacao = siConcluido;
        else if (t == 5 && concluido)
            Obrigacao.Situacao = siConferido;
        else if (t == 6 && concluido)
            Obrigacao.Situacao = siAuditado;
        else if ((t == 2 || t == 5 || t == 6) && !atrasado)
            Obrigacao.Situacao = siEmAberto;
        else
            Obrigacao.Situacao = siPendente;
    } catch (const std::exception &e) {
        // Callers get a runtime_error whatever the derived type was. Fields of Obrigacao set
        // before the failure keep their new values.
        throw std::runtime_error("TfrmSituacaoObrigacoes.GetSituacao:\r" + std::string(e.what()));
    }
}

// Answers the background and the text colour. A white background comes back as an invalid colour,
// meaning that the row's own band shows through; a hidden text is then given the band's colour, as
// with "Em Aberto", while "Concluído" is black on the band.
std::pair<QColor, QColor> CoresImpressas(const QString &Celula, const QDate &Comp, const QDate &Hoje,
                                         const QColor &Faixa)
{
    TObrigacao o;
    GetSituacao(Celula, o, Comp, Hoje);
    const TCorSituacao &c = CoresSituacao[size_t(o.Situacao)];
    const QColor fundo(c.Celula);
    const QColor impresso = fundo == QColor(Qt::white) ? QColor() : fundo;
    // Hidden texts take the colour they are printed on.
    const QColor texto = !c.TextoOculto ? QColor(Qt::black) : impresso.isValid() ? impresso : Faixa;
    return {impresso, texto};
}

QString CondicaoSituacao(int Situacao, const QString &Coluna, int Mes)
{
    // The inner call keeps the first n fields and the outer one the last of those: for
    // '3|2|10/03/24|' and n = 2, first '3|2', then '2'. Adding 0 below turns the text into a
    // number.
    const QString campo = QStringLiteral("SUBSTRING_INDEX(SUBSTRING_INDEX(%1, '|', %2), '|', -1)");
    const QString intervalo = QStringLiteral("(%1 + 0)").arg(campo.arg(Coluna).arg(1));
    const QString status = QStringLiteral("(%1 + 0)").arg(campo.arg(Coluna).arg(2));
    const QString prazo = QStringLiteral("TRIM(%1)").arg(campo.arg(Coluna).arg(3));
    const QString concluido = QStringLiteral("TRIM(%1) <> ''").arg(campo.arg(Coluna).arg(4));
    const QString devido = QStringLiteral("(%1 > 0 AND %2 MOD %1 = 0)").arg(intervalo).arg(Mes);
    // As the decoding: a blank deadline, or one that is no date, is past; the
    // day of the deadline itself is not.
    const QString atrasado =
        QStringLiteral("(IF(%1 = '', NULL, STR_TO_DATE(%1, '%d/%m/%y')) IS NULL OR IF(%1 = '', NULL, "
                       "STR_TO_DATE(%1, '%d/%m/%y')) < CURDATE())")
            .arg(prazo);
    // NOT binds more loosely than <> in MySQL, so it negates the whole comparison and reads "no
    // conclusion date".
    const QString lido = QStringLiteral("%1 IN (2, 5, 6) AND NOT %2").arg(status, concluido);
    switch (Situacao) {
    case siIsento:
        return QStringLiteral("NOT ") + devido;
    case siEncerrado:
        return QStringLiteral("%1 AND %2 = 3").arg(devido, status);
    case siConcluido:
        return QStringLiteral("%1 AND %2 = 2 AND %3").arg(devido, status, concluido);
    case siConferido:
        return QStringLiteral("%1 AND %2 = 5 AND %3").arg(devido, status, concluido);
    case siAuditado:
        return QStringLiteral("%1 AND %2 = 6 AND %3").arg(devido, status, concluido);
    case siEmAberto:
        return QStringLiteral("%1 AND %2 AND NOT %3").arg(devido, lido, atrasado);
    // Pending is what remains: an unfinished item past its deadline, or a status outside the four
    // known ones, such as the 0 of a client without a work item. An unlisted Situacao also ends
    // here.
    default:
        return QStringLiteral("%1 AND ((%2 AND %3) OR %4 NOT IN (2, 3, 5, 6))").arg(devido, lido, atrasado, status);
    }
}

// Builds one row per client in two layers. The inner SELECT gathers the raw cells m0, m1... and
// the masks tem0, tem1...; the outer one turns them into c0, c1... PreencherSituacao reads the
// result by position, so the order id, name, optional responsible, then cells in the order of
// Modelos must be kept.
QString SQLSituacao(const TFiltroObrigacoes &f)
{
    const QDate inicio(f.Competencia.year(), f.Competencia.month(), 1);
    QStringList ids;
    for (const TModeloColuna &m : f.Modelos)
        ids << QString::number(m.Id);
    // Without templates the list becomes IN (NULL), which is valid SQL and matches no row, whereas
    // IN () would be a syntax error.
    const QString lista = ids.isEmpty() ? QStringLiteral("NULL") : ids.join(QLatin1Char(','));
    QStringList colunas{QStringLiteral("p.idPessoa AS c_id"), QStringLiteral("p.razaoSocial AS c_nome")};
    // The template's own operator comes first, then the client's employee of the template's
    // sector; of several, the lowest idFuncionario is taken so that the answer is stable.
    if (f.UmModelo && !f.Modelos.isEmpty()) {
        const TModeloColuna &m = f.Modelos.first();
        colunas << QStringLiteral("COALESCE((SELECT o.nomeExibicao FROM acesso_operadores o WHERE o.idOperador = %1), "
                                  "(SELECT o.nomeExibicao FROM setores_por_pessoa sp JOIN acesso_operadores o ON "
                                  "o.idOperador = sp.idFuncionario WHERE sp.idPessoa = p.idPessoa AND sp.idSetor = %2 "
                                  "ORDER BY sp.idFuncionario LIMIT 1)) AS c_resp")
                       .arg(m.Operador)
                       .arg(m.Setor);
    }
    // Each work item's cell carries in front a key that sorts the latest work
    // item last: the grid keeps the greatest. The month's work items are read
    // once per client, whatever the number of columns, and which templates
    // the client has is one bit each of a mask read once per client.
    constexpr int PorMascara = 60;
    QStringList externas{QStringLiteral("c_id"), QStringLiteral("c_nome")};
    if (f.UmModelo && !f.Modelos.isEmpty())
        externas << QStringLiteral("c_resp");
    // With 61 templates, tem0 holds bits 0 to 59 and tem1 holds the last one in bit 0. Sixty stays
    // within the 64 bits of BIT_OR, and the shift must start from a quint64 because an int would
    // overflow.
    for (qsizetype inicioMascara = 0; inicioMascara < f.Modelos.size(); inicioMascara += PorMascara) {
        QString casos;
        for (qsizetype n = inicioMascara; n < std::min<qsizetype>(f.Modelos.size(), inicioMascara + PorMascara); ++n)
            casos += QStringLiteral(" WHEN %1 THEN %2").arg(f.Modelos[n].Id).arg(quint64(1) << (n - inicioMascara));
        colunas << QStringLiteral("(SELECT BIT_OR(CASE e.idProcessoBase%1 ELSE 0 END) FROM obrigacoes_por_pessoa e "
                                  "WHERE e.idPessoa = p.idPessoa) AS tem%2")
                       .arg(casos)
                       .arg(inicioMascara / PorMascara);
    }
    for (qsizetype n = 0; n < f.Modelos.size(); ++n) {
        const TModeloColuna &m = f.Modelos[n];
        // The sort key is 20 digits of work item plus 10 of item, so SUBSTRING from 31 removes
        // exactly the key. Zero padding makes the text order of MAX equal the numeric order.
        // Changing either LPAD width means changing the 31.
        colunas << QStringLiteral("CONCAT('%1|', IFNULL(SUBSTRING(MAX(IF(x.idProcessoBase = %2, x.celula, NULL)), 31), "
                                  "'0|        |        |')) AS m%3")
                       .arg(m.Intervalo)
                       .arg(m.Id)
                       .arg(n);
        // A template the client does not have shows the empty cell, even where a work item of it
        // exists. The outer divisions must use the same PorMascara as the masks: n = 60 tests bit
        // 0 of tem1.
        externas << QStringLiteral("IF(IFNULL(tem%1, 0) & %2 <> 0, m%3, '%4') AS c%3")
                        .arg(n / PorMascara)
                        .arg(quint64(1) << (n % PorMascara))
                        .arg(n)
                        .arg(QLatin1String(CelulaVazia));
    }
    // The description's last five characters select the month, so a work item for "01/24 - 03/24"
    // appears under 03/24 only. The status is that of the newest history entry other than 4, or 0
    // without one. The date formats pass through arg() untouched, as it replaces only a % followed
    // by a digit.
    const QString celulas =
        QStringLiteral(
            "SELECT pr.idCliente, i.idProcessoBase, CONCAT(LPAD(pr.idProcesso, 20, '0'), LPAD(i.idItem, 10, '0'), "
            "IFNULL((SELECT h.status FROM processos_historico h WHERE h.idProcesso = pr.idProcesso AND h.status <> 4 "
            "ORDER BY h.idProcessoHistorico DESC LIMIT 1), 0), '|', IFNULL(DATE_FORMAT(i.dtPrazo, '%d/%m/%y'), "
            "'        '), '|', IFNULL(DATE_FORMAT(i.conclusao, '%d/%m/%y'), '        '), '|') AS celula "
            "FROM processos pr JOIN processos_itens i ON i.idProcesso = pr.idProcesso WHERE pr.tipoProcesso = %3 AND "
            "RIGHT(pr.descricao, 5) = '%1' AND i.idProcessoBase IN (%2)")
            .arg(inicio.toString(QStringLiteral("MM/yy")), lista)
            .arg(int(tpObrigacoes));
    QStringList onde{QStringLiteral("p.tpCliente = 'S'"), QStringLiteral("p.tipo IN ('J', 'C')")};
    // Only a single letter goes between the quotes; any other text adds no condition.
    if (!f.Status.isEmpty() && f.Status.size() == 1 && f.Status[0].isLetter())
        onde << QStringLiteral("p.status = '%1'").arg(f.Status);
    // Text that is no number converts to 0 and so filters on client 0 instead of dropping the
    // filter.
    if (!f.IdPessoa.isEmpty())
        onde << QStringLiteral("p.idPessoa = %1").arg(f.IdPessoa.toLongLong());
    // Keeps a client when the operator answers for at least one of its templates, and then shows
    // its other columns as well. The sector's employee counts only for templates with no operator
    // of their own.
    if (f.Responsavel > 0)
        onde << QStringLiteral("EXISTS (SELECT 1 FROM obrigacoes_por_pessoa r JOIN processos_base rb ON "
                               "rb.idProcessoBase = r.idProcessoBase WHERE r.idPessoa = p.idPessoa AND "
                               "(rb.idOperador = %1 OR (rb.idOperador IS NULL AND EXISTS (SELECT 1 FROM "
                               "setores_por_pessoa sp WHERE sp.idPessoa = p.idPessoa AND sp.idSetor = rb.idSetor AND "
                               "sp.idFuncionario = %1))))")
                    .arg(f.Responsavel);
    const QString escolhido =
        f.UmModelo && !f.Modelos.isEmpty()
            ? QStringLiteral(" JOIN obrigacoes_por_pessoa e ON e.idPessoa = p.idPessoa AND e.idProcessoBase = %1")
                  .arg(f.Modelos.first().Id)
            : QString();
    // The LEFT JOIN keeps clients without a work item in the month, and GROUP BY folds a client's
    // items into one row for MAX to choose from.
    QString sql = QStringLiteral("SELECT %1 FROM (SELECT %2 FROM pessoas p%3 LEFT JOIN (%4) x ON x.idCliente = "
                                 "p.idPessoa WHERE %5 GROUP BY p.idPessoa) t")
                      .arg(externas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", ")), escolhido, celulas,
                           onde.join(QStringLiteral(" AND ")));
    // HAVING is needed because c0 is an alias of the outer SELECT, which a WHERE at that level
    // cannot name.
    if (f.UmModelo && f.Situacao >= 0 && !f.Modelos.isEmpty())
        sql += QStringLiteral(" HAVING ") + CondicaoSituacao(f.Situacao, QStringLiteral("c0"), inicio.month());
    return sql + QStringLiteral(" ORDER BY c_nome");
}

// Rebuilds the table's fields and rows from the result of SQLSituacao. Modelos and UmModelo must
// be those the statement was built with, since columns are matched by position. The counts
// returned are of cells, not of clients.
std::array<int, QtdSituacoes> PreencherSituacao(data::MemTable &t, const data::Rows &r,
                                                const QList<TModeloColuna> &Modelos, bool UmModelo, const QDate &Comp,
                                                const QDate &Hoje)
{
    t.Close();
    t.ClearFields();
    t.SetIndexFieldNames(QString());
    ParDeCamposSituacao(t, QStringLiteral("ID"), data::FieldType::Integer, 0, 0);
    ParDeCamposSituacao(t, QStringLiteral("Razão Social"), data::FieldType::String, 45, 45);
    if (UmModelo)
        ParDeCamposSituacao(t, QStringLiteral("Responsável"), data::FieldType::String, 30, 30);
    for (qsizetype n = 0; n < Modelos.size(); ++n) {
        // The text is a title only: two templates of one text, or a text of
        // no letters, still get a column each.
        QString nome = NomeCampoImposto(Modelos[n].Descricao.left(60));
        // A repeated or empty title gets its position: the third template becomes name_3.
        if (nome.isEmpty() || t.FindField(nome))
            nome += QStringLiteral("_%1").arg(n + 1);
        ParDeCamposSituacao(t, nome, data::FieldType::String, 20, 30);
    }
    t.CreateDataSet();
    std::array<int, QtdSituacoes> contagem{};
    // Skips the id, the name and, for a single template, the responsible.
    const int primeira = UmModelo ? 3 : 2;
    for (const QVariantList &l : r.Data) {
        t.Append();
        t.FieldAt(0)->SetAsInteger(l[0].toInt());
        t.FieldAt(2)->SetAsString(l[1].toString().left(45));
        if (UmModelo)
            t.FieldAt(4)->SetAsString(l[2].toString().left(30));
        for (int c = primeira; c < l.size(); ++c) {
            const QString celula = l[c].toString();
            // A new TObrigacao for each cell, because GetSituacao leaves a short value's object
            // untouched and the previous cell's situation would be counted again.
            TObrigacao o;
            GetSituacao(celula, o, Comp, Hoje);
            // Each result column has two fields, so column 2 fills fields 4 and 5: the conclusion
            // date, then the raw cell.
            t.FieldAt(2 * c)->SetAsString(o.DataConclusao.left(20));
            t.FieldAt(2 * c + 1)->SetAsString(celula.left(30));
            ++contagem[size_t(o.Situacao)];
        }
        t.Post();
    }
    return contagem;
}

} // namespace ufrmSituacaoObrigacoes
