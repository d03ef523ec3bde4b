#include "UProtocolos.h"

#include "Connection.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UGlobais.h"

#include <algorithm>
#include <stdexcept>

TTipoProtocolo TipoProtocoloDaLetra(QChar Letra)
{
    for (size_t i = 1; i < TiposProtocolo.size(); ++i)
        if (QString(Letra.toUpper()) == TiposProtocolo[i])
            return TTipoProtocolo(i);
    return TTipoProtocolo::tpSemProtocolo;
}

QString TextoEstadoProtocolo(int Estado)
{
    switch (Estado) {
    case epCriacao:
        return QStringLiteral("Criação");
    case epConferencia1:
        return QStringLiteral("Conferência 1");
    case epConferencia2:
        return QStringLiteral("Conferência 2");
    case epNaCentral:
        return QStringLiteral("Na Central");
    case epSaiuParaEntrega:
        return QStringLiteral("Saiu Para Entrega");
    case epEntregue:
        return QStringLiteral("Entregue");
    case epRecusado:
        return QStringLiteral("Recusado");
    case epFechado:
        return QStringLiteral("Fechado");
    case epNaoEncontrado:
        return QStringLiteral("Não Encontrado");
    default:
        return {};
    }
}

QDate CompetenciaDoTexto(const QString &Texto)
{
    const QString t = Texto.trimmed();
    bool okMes = false, okAno = false;
    const int mes = t.mid(0, 2).toInt(&okMes);
    const int ano = t.mid(3, 4).toInt(&okAno);
    if (!okMes || !okAno || t.mid(3, 4).size() != 4 || mes < 1 || mes > 12)
        return {};
    return QDate(ano, mes, 1);
}

bool PedirCompetenciaProtocolo(QDate &Competencia, const QDate &Proposta)
{
    const QString proposta = (Proposta.isValid() ? Proposta : QDate::currentDate()).toString(QStringLiteral("MM/yyyy"));
    ui::PromptRequest r;
    r.Caption = QStringLiteral("Protocolo");
    r.Text = QStringLiteral("Informe o mês/ano de competência.");
    r.Value = proposta;
    QString resposta;
    const auto recusa = [&](const QString &t) {
        return CompetenciaDoTexto(t).isValid()
                   ? QString()
                   : QStringLiteral("Mês/ano inválido: \"%1\".\rInforme o mês (01 a 12) e o ano com quatro "
                                    "algarismos, por exemplo %2.")
                         .arg(t.trimmed(), proposta);
    };
    if (!ui::AskUntilTaken(r, recusa, resposta))
        return false;
    Competencia = CompetenciaDoTexto(resposta);
    return true;
}

TProtocolos::TProtocolos() : FConexao(*DM1->FDConnection)
{
}

TProtocolos::TProtocolos(data::Connection &Conexao) : FConexao(Conexao)
{
}

namespace
{

// Generated taxes of the given columns that are in no protocol and whose
// occurrence is not "N", read with locks: a second workstation after the same taxes
// waits here and then reads the links the first one wrote, finding nothing left.
QString Candidatos(const QString &Colunas, const QString &Condicao, bool SomenteSetor)
{
    QString sql = QStringLiteral("SELECT ") + Colunas +
                  QStringLiteral(" FROM impostos_gerados ig "
                                 "LEFT JOIN impostosgerados_por_protocolo ipp ON ipp.idImpostoGerado = "
                                 "ig.idImpostoGerado JOIN impostos im ON im.idImposto = ig.idImposto "
                                 "WHERE ig.ocorrencia <> 'N' AND ig.dtGeracao IS NOT NULL AND ipp.idImpostoGerado "
                                 "IS NULL") +
                  (Condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + Condicao);
    if (SomenteSetor)
        sql += QStringLiteral(" AND im.idSetor = %1").arg(IdSetorLogado.toInt());
    return sql;
}

QString CompetenciaSql(const QDate &d)
{
    return d.isValid() ? QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'') : QStringLiteral("NULL");
}

// The distance between two keys getId hands out: the number of servers when
// this one has a residue class of its own (read as getId reads it), else 1;
// on a cluster node, the node's own auto-increment step.
qint64 PassoDasChaves(data::Connection &c)
{
    if (c.IsClusterNode())
        return std::max<qint64>(1, c.Scalar(QStringLiteral("SELECT @@auto_increment_increment")).toLongLong());
    const data::Rows r = c.Query(QStringLiteral("SELECT chave, TRIM(COALESCE(valor, '1')) FROM configuracoes "
                                                "WHERE grupo = 'MYSQL' AND chave IN ('IDSERV', 'QTDESERV')"));
    bool idServ = false;
    qint64 qtdeServ = 0;
    for (const QVariantList &l : r.Data) {
        QString v = l.value(1).toString();
        if (v.isEmpty())
            v = QStringLiteral("1");
        bool numero = v.size() <= 18;
        for (QChar ch : v)
            numero = numero && ch.isDigit() && ch.unicode() < 128;
        if (!numero)
            continue;
        if (l.value(0).toString().compare(QStringLiteral("IDSERV"), Qt::CaseInsensitive) == 0)
            idServ = true;
        else
            qtdeServ = v.toLongLong();
    }
    return idServ && qtdeServ > 0 ? qtdeServ : 1;
}

// The serialisation row of a client's taxes going into protocols.
QString ChaveImpostosDoCliente(int cliente)
{
    return QStringLiteral("protocolar.") + QString::number(cliente);
}

// Clients and their candidate taxes, in the order they were read.
struct Lote {
    QList<int> Clientes;
    QList<QList<qint64>> Impostos;
};

Lote Agrupar(const data::Rows &Linhas)
{
    Lote l;
    for (const QVariantList &r : Linhas.Data) {
        const int cliente = r.value(0).toInt();
        if (l.Clientes.isEmpty() || l.Clientes.constLast() != cliente) {
            l.Clientes.append(cliente);
            l.Impostos.append(QList<qint64>());
        }
        l.Impostos.last().append(r.value(1).toLongLong());
    }
    return l;
}

// Rows per statement: few statements, each well below the server's packet
// limit (1 MB by default on older servers).
constexpr qsizetype ClientesPorComando = 5000;
constexpr qsizetype LigacoesPorComando = 20000;
constexpr qsizetype BytesPorComando = 400000;

} // namespace

TReturnBoolean TProtocolos::GerarProtocolo(int Cliente, int Responsavel, bool SomenteSetor)
{
    TReturnBoolean r;
    r.Clear();
    const data::Rows candidatos =
        FConexao.Query(Candidatos(QStringLiteral("ig.idImpostoGerado"), QStringLiteral("ig.idPessoa = %1").arg(Cliente),
                                  SomenteSetor) +
                       QStringLiteral(" ORDER BY ig.idImposto, ig.idImpostoGerado FOR UPDATE"));
    if (candidatos.IsEmpty()) {
        r.HasError = false;
        r.Mensage = QStringLiteral("Não haviam impostos pendentes.");
        return r;
    }
    // The client's serialisation row, after the row locks every generation
    // takes in the same order: on a cluster, where those locks are a node's
    // own, two generations of the same client's taxes write this row and one
    // is undone at commit, so a tax never goes into two protocols.
    data::Serializar(FConexao, ChaveImpostosDoCliente(Cliente));
    const qint64 id = InserirProtocolos({Cliente}, Responsavel, 1).constFirst();
    Protocolo = int(id);
    QList<qint64> impostos;
    for (const QVariantList &l : candidatos.Data)
        impostos.append(l.value(0).toLongLong());
    GravarLigacoes({id}, {impostos});
    GravarHistorico(epCriacao);
    r.HasError = false;
    r.Value = true;
    r.Mensage = QString::number(candidatos.Data.size()) + QStringLiteral(" impostos protocolados.");
    return r;
}

namespace
{

// The logged operator's own clients, when only those.
QString CondicaoProprios(bool SomenteProprios)
{
    if (!SomenteProprios)
        return {};
    return QStringLiteral("ig.idPessoa IN (SELECT idPessoa FROM setores_por_pessoa WHERE idFuncionario = %1)")
        .arg(IdOperadorLogado.toInt());
}

// The most common one-month competence among the candidates, else their most
// common first month (a tie goes to the earlier month); null when there are
// none. A read of its own: the connection ends the transaction it opened,
// and the operator is asked next.
QDate MesDosCandidatos(data::Connection &c, const QString &Condicao, bool SomenteSetor)
{
    const data::Rows linhas =
        c.Query(Candidatos(QStringLiteral("DATE_FORMAT(ig.competenciaInicio, '%Y-%m-01'), "
                                          "SUM(DATE_FORMAT(ig.competenciaFim, '%Y-%m') = "
                                          "DATE_FORMAT(ig.competenciaInicio, '%Y-%m')), COUNT(*)"),
                           (Condicao.isEmpty() ? QString() : Condicao + QStringLiteral(" AND ")) +
                               QStringLiteral("ig.competenciaInicio IS NOT NULL"),
                           SomenteSetor) +
                QStringLiteral(" GROUP BY 1 ORDER BY 1"));
    QDate mes;
    qint64 deUmMes = 0, primeiros = 0;
    for (const QVariantList &l : linhas.Data) {
        const qint64 u = l.value(1).toLongLong(), p = l.value(2).toLongLong();
        if (u > deUmMes || (deUmMes == 0 && u == 0 && p > primeiros)) {
            mes = QDate::fromString(l.value(0).toString(), Qt::ISODate);
            deUmMes = u;
            primeiros = p;
        }
    }
    return mes;
}

} // namespace

QDate TProtocolos::MesDoProtocolo(int Cliente, bool SomenteSetor)
{
    return MesDosCandidatos(FConexao, QStringLiteral("ig.idPessoa = %1").arg(Cliente), SomenteSetor);
}

QDate TProtocolos::MesDosProtocolos(bool SomenteProprios)
{
    return MesDosCandidatos(FConexao, CondicaoProprios(SomenteProprios), true);
}

int TProtocolos::GerarProtocolos(bool SomenteProprios)
{
    // The same protocols as one GerarProtocolo per client (the operator's
    // sector, the operator as responsible), written thousands of rows per
    // statement: every candidate of every client in one locking read.
    const int operador = IdOperadorLogado.toInt();
    const QString condicao = CondicaoProprios(SomenteProprios);
    const Lote lote =
        Agrupar(FConexao.Query(Candidatos(QStringLiteral("ig.idPessoa, ig.idImpostoGerado"), condicao, true) +
                               QStringLiteral(" ORDER BY ig.idPessoa, ig.idImposto, ig.idImpostoGerado FOR UPDATE")));
    if (lote.Clientes.isEmpty())
        return 0;
    QStringList chaves;
    for (int cliente : lote.Clientes)
        chaves << ChaveImpostosDoCliente(cliente);
    data::Serializar(FConexao, chaves);
    const qint64 passo = PassoDasChaves(FConexao);
    const QString historico =
        QStringLiteral(",%1,%2,%3,NOW())").arg(Operador).arg(int(epCriacao)).arg(FConexao.Quote(Observacao));
    for (qsizetype i = 0; i < lote.Clientes.size(); i += ClientesPorComando) {
        const QList<qint64> ids = InserirProtocolos(lote.Clientes.mid(i, ClientesPorComando), operador, passo);
        GravarLigacoes(ids, lote.Impostos.mid(i, ClientesPorComando));
        // The creation rows as GravarHistorico writes them, one per protocol;
        // fewer per statement when the observation is long.
        const qsizetype porComando = std::max<qsizetype>(1, BytesPorComando / (historico.size() + 12));
        for (qsizetype k = 0; k < ids.size(); k += porComando) {
            QStringList linhas;
            for (qint64 id : ids.mid(k, porComando))
                linhas.append(QLatin1Char('(') + QString::number(id) + historico);
            FConexao.Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, "
                                         "descricao, dtHrRegistro) VALUES ") +
                          linhas.join(QLatin1Char(',')));
        }
        Protocolo = int(ids.constLast());
    }
    return int(lote.Clientes.size());
}

QList<qint64> TProtocolos::InserirProtocolos(const QList<int> &Clientes, int Responsavel, qint64 Passo)
{
    // Keys as getId hands them out, one after the other in this server's
    // class. Another workstation that read the same first key holds it until
    // it commits; then the insert fails with a duplicate and, sent again with
    // a key read afresh, goes past its rows.
    for (int tentativa = 0;; ++tentativa) {
        const qint64 primeiro = FConexao.Scalar(QStringLiteral("SELECT getId('protocolos')")).toLongLong();
        if (primeiro <= 0)
            throw std::runtime_error("Não foi possível obter o código do protocolo.");
        QList<qint64> ids;
        QStringList linhas;
        for (qsizetype k = 0; k < Clientes.size(); ++k) {
            ids.append(primeiro + k * Passo);
            linhas.append(QStringLiteral("(%1,%2,%3,'%4',%5)")
                              .arg(ids.constLast())
                              .arg(Clientes[k])
                              .arg(Responsavel)
                              .arg(TiposProtocolo[size_t(Tipo)], CompetenciaSql(Competencia)));
        }
        try {
            FConexao.Exec(
                QStringLiteral(
                    "INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia) VALUES ") +
                linhas.join(QLatin1Char(',')));
            return ids;
        } catch (const data::DbError &e) {
            if (e.Code() != data::errors::DupEntry || tentativa == 3)
                throw;
        }
    }
}

void TProtocolos::GravarLigacoes(const QList<qint64> &Protocolos, const QList<QList<qint64>> &Impostos)
{
    QStringList linhas;
    auto gravar = [&] {
        FConexao.Exec(
            QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES ") +
            linhas.join(QLatin1Char(',')));
        linhas.clear();
    };
    for (qsizetype p = 0; p < Protocolos.size(); ++p)
        for (qint64 imposto : Impostos[p]) {
            linhas.append(QLatin1Char('(') + QString::number(Protocolos[p]) + QLatin1Char(',') +
                          QString::number(imposto) + QLatin1Char(')'));
            if (linhas.size() == LigacoesPorComando)
                gravar();
        }
    if (!linhas.isEmpty())
        gravar();
}

void TProtocolos::GravarHistorico(int Estado)
{
    if (Protocolo <= 0)
        throw std::runtime_error("Informe o numero do protocolo.");
    // The server's clock: "latest state" compares rows of many workstations.
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, descricao, "
                                 "dtHrRegistro) VALUES (%1, %2, %3, %4, NOW())")
                      .arg(Protocolo)
                      .arg(Operador)
                      .arg(Estado)
                      .arg(FConexao.Quote(Observacao)));
}

void TProtocolos::SetCriacao()
{
    GravarHistorico(epCriacao);
}

void TProtocolos::SetConferencia1()
{
    GravarHistorico(epConferencia1);
}

void TProtocolos::SetConferencia2()
{
    GravarHistorico(epConferencia2);
}

void TProtocolos::SetNaCentral()
{
    GravarHistorico(epNaCentral);
}

void TProtocolos::SetSaiuParaEntrega(int Despachante)
{
    Operador = Despachante;
    GravarHistorico(epSaiuParaEntrega);
}

void TProtocolos::SetEntregue()
{
    GravarHistorico(epEntregue);
}

void TProtocolos::SetRecusado()
{
    GravarHistorico(epRecusado);
}

void TProtocolos::SetFechado()
{
    GravarHistorico(epFechado);
}

void TProtocolos::SetNaoEncontrado()
{
    GravarHistorico(epNaoEncontrado);
}
