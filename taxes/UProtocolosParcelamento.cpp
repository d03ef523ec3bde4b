/*
 * Turns the rows of an installment grid into delivery protocols, one for each run of rows with the
 * same client, and appends the later states of a protocol as history rows. A generation locks the
 * parcels, writes protocol, first state and guides, commits them together with a record of what
 * was made, then marks the grid and prints. Pressing again after a commit whose answer was lost
 * takes the lists from that record and goes straight to marking and printing. The state setters
 * work on the current Protocolo, Operador and Observacao, and commit nothing themselves.
 */
#include "UProtocolosParcelamento.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "DataSet.h"
#include "ListaSql.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UrptProtocoloParcelamento.h"

#include <QStringList>
#include <stdexcept>

QString TextoEstadoProtocoloParcelamento(int Estado)
{
    switch (Estado) {
    case eppEmitido:
        return QStringLiteral("Emitido");
    case eppNaCentral:
        return QStringLiteral("Na Central");
    case eppSaiuParaEntrega:
        return QStringLiteral("Saiu Para Entrega");
    case eppEntregue:
        return QStringLiteral("Entregue");
    case eppRecusado:
        return QStringLiteral("Recusado");
    case eppFechado:
        return QStringLiteral("Fechado");
    case eppNaoEncontrado:
        return QStringLiteral("Não Encontrado");
    default:
        return {};
    }
}

TProtocolosParcelamentos::TProtocolosParcelamentos() : TProtocolosParcelamentos(*DM1->FDConnection)
{
}

TProtocolosParcelamentos::TProtocolosParcelamentos(data::Connection &Conexao) : FConexao(Conexao)
{
    // Captures this, so the function must not be called after this object is gone.
    Imprimir = [this](const QList<qint64> &Ids) {
        TrptProtocoloParcelamento rpt(FConexao);
        rpt.Montar(Ids);
        rpt.BtnImprimirClick();
    };
}

// Needs the caller's open transaction, which holds the row locks until the commit. Answers 0 when
// no parcel is left to take.
qint64 TProtocolosParcelamentos::NovoProtocolo(qint64 Cliente, const QMap<qint64, qint64> &Parcelas)
{
    // The parcels are locked first: a second workstation generating for the
    // same parcels waits here, and then leaves out those that went on a
    // protocol after its grid read them (a later generation, with the grid
    // read again, may put them on a further one).
    const data::Rows atuais =
        FConexao.Query(QStringLiteral("SELECT pp.idParcelamentoParcela, (SELECT IFNULL(MAX(g.idProtocoloParcelamento), "
                                      "0) FROM protocolos_parcelamentos_guia g WHERE g.idParcelamentoParcela = "
                                      "pp.idParcelamentoParcela) FROM parcelamentos_parcela pp WHERE "
                                      "pp.idParcelamentoParcela IN (%1) ORDER BY pp.idParcelamentoParcela FOR UPDATE")
                           .arg(data::ListaNumeros(Parcelas.keys())));
    QList<qint64> livres;
    for (const QVariantList &l : atuais.Data) {
        const qint64 visto = Parcelas.value(l.value(0).toLongLong(), -1);
        // With 0 seen by the grid and 57 stored now, the parcel is left out; with 57 seen and 57
        // stored it is free for a further protocol. A seen value of -1 skips the comparison.
        if (visto < 0 || visto == l.value(1).toLongLong())
            livres << l.value(0).toLongLong();
        else
            Deixadas << l.value(0).toLongLong();
    }
    // Comes before the first insert, so no protocol without guides is written.
    if (livres.isEmpty())
        return 0;
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos (idPessoa, idResponsavel) VALUES (%1, %2)")
                      .arg(Cliente)
                      .arg(Operador));
    // Read before the history insert, which would be the connection's next insert; GravarHistorico
    // also needs Protocolo set.
    const qint64 id = qint64(FConexao.LastInsertId());
    Protocolo = int(id);
    // The birth row on the server's clock too: the current state is the
    // latest time stamp, compared with rows of other workstations.
    GravarHistorico(eppEmitido);
    QStringList guias;
    for (qint64 parcela : std::as_const(livres)) {
        guias << QStringLiteral("(%1, %2)").arg(id).arg(parcela);
        FNaGeracao.insert(parcela, id);
    }
    FConexao.Exec(
        QStringLiteral("INSERT INTO protocolos_parcelamentos_guia (idProtocoloParcelamento, idParcelamentoParcela) "
                       "VALUES ") +
        guias.join(QLatin1Char(',')));
    return id;
}

// Expects the rows ordered by client: clients 7, 7, 9, 7 make three groups, and so up to three
// protocols.
void TProtocolosParcelamentos::GerarProtocolos(data::DataSet &Dados)
{
    Protocolos.clear();
    Deixadas.clear();
    FNaGeracao.clear();
    data::Field *fCliente = Dados.FieldByName(QStringLiteral("idPessoa"));
    data::Field *fParcela = Dados.FieldByName(QStringLiteral("idParcelamentoParcela"));
    data::Field *fVisto = Dados.FindField(QStringLiteral("ultimoProtocolo"));
    // The rows generated from: a generation found stored is finished only for them.
    QStringList linhas;
    for (Dados.First(); !Dados.Eof(); Dados.Next())
        linhas << fParcela->AsString();
    // The parcel ids in grid order, such as "12 15 18"; the same rows sorted otherwise count as
    // another generation.
    const QString alvo = linhas.join(QLatin1Char(' '));
    if (const data::EarlierCommit antes = data::AskEarlierCommit(FConexao, Acao);
        antes.Stored && antes.Target == alvo) {
        const QVariantMap feito = antes.Result.toMap();
        for (const QVariant &id : feito.value(QStringLiteral("protocolos")).toList())
            Protocolos << id.toLongLong();
        const QVariantMap naGeracao = feito.value(QStringLiteral("parcelas")).toMap();
        for (auto i = naGeracao.cbegin(); i != naGeracao.cend(); ++i)
            FNaGeracao.insert(i.key().toLongLong(), i.value().toLongLong());
        Concluir(Dados);
        return;
    }
    data::Transaction t(FConexao);
    qint64 cliente = -1;
    // Each parcel with the protocol the grid saw it on last (0 none; -1 not known).
    QMap<qint64, qint64> parcelas;
    // Closes the group gathered so far; at the first row cliente is still -1 and nothing is
    // written.
    const auto fechar = [&] {
        if (cliente >= 0 && !parcelas.isEmpty())
            if (const qint64 id = NovoProtocolo(cliente, parcelas))
                Protocolos << id;
        parcelas.clear();
    };
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        const qint64 c = fCliente->AsLargeInt();
        if (c != cliente) {
            fechar();
            cliente = c;
        }
        // A parcel repeated within its group keeps one entry, so it gets one guide.
        parcelas.insert(fParcela->AsLargeInt(), fVisto ? fVisto->AsLargeInt() : -1);
    }
    // No change of client follows the last group, so without this call it would get no protocol.
    fechar();
    QVariantList protocolos;
    for (const qint64 id : std::as_const(Protocolos))
        protocolos << id;
    // QVariantMap keys are text, so the parcel ids are turned back into numbers when the record is
    // read above.
    QVariantMap feitas;
    for (auto i = FNaGeracao.cbegin(); i != FNaGeracao.cend(); ++i)
        feitas.insert(QString::number(i.key()), i.value());
    data::CommitAction(FConexao, Acao, alvo,
                       QVariantMap{{QStringLiteral("protocolos"), protocolos}, {QStringLiteral("parcelas"), feitas}});
    // Reached only once the commit has returned, so a failed generation marks and prints nothing.
    t.Release();
    Concluir(Dados);
}

void TProtocolosParcelamentos::Concluir(data::DataSet &Dados)
{
    data::Field *fParcela = Dados.FieldByName(QStringLiteral("idParcelamentoParcela"));
    data::Field *fVisto = Dados.FindField(QStringLiteral("ultimoProtocolo"));
    // The grid now knows the protocols it made: generating again from it is a
    // later generation, not a second desk.
    if (fVisto) {
        const bool somenteLeitura = fVisto->ReadOnly();
        fVisto->SetReadOnly(false);
        // Parcels that were left out give 0 here and keep their old seen value, so they are left
        // out again until the grid is read afresh.
        for (Dados.First(); !Dados.Eof(); Dados.Next())
            if (const qint64 id = FNaGeracao.value(fParcela->AsLargeInt())) {
                Dados.Edit();
                fVisto->SetAsLargeInt(id);
                Dados.Post();
            }
        fVisto->SetReadOnly(somenteLeitura);
    }
    Dados.First();
    ImprimirProtocolo();
}

// Prints whatever Protocolos holds, so a later call repeats the last generation's print.
void TProtocolosParcelamentos::ImprimirProtocolo()
{
    if (!Protocolos.isEmpty() && Imprimir)
        Imprimir(Protocolos);
}

void TProtocolosParcelamentos::GravarHistorico(int Estado)
{
    if (Protocolo <= 0)
        throw std::runtime_error("Informe o numero do protocolo.");
    // Observacao is filled in last: a "%1" typed in it would otherwise be replaced by a following
    // arg.
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, idOperador, "
                                 "tipo, descricao, dtHrRegistro) VALUES (%1, %2, %3, %4, NOW())")
                      .arg(Protocolo)
                      .arg(Operador)
                      .arg(Estado)
                      .arg(FConexao.Quote(Observacao)));
}

void TProtocolosParcelamentos::SetNaCentral()
{
    GravarHistorico(eppNaCentral);
}

// The dispatcher stays in Operador afterwards, so later states set on this object carry that name
// until the caller changes it.
void TProtocolosParcelamentos::SetSaiuParaEntrega(int Despachante)
{
    Operador = Despachante;
    GravarHistorico(eppSaiuParaEntrega);
}

void TProtocolosParcelamentos::SetEntregue()
{
    GravarHistorico(eppEntregue);
}

void TProtocolosParcelamentos::SetRecusado()
{
    GravarHistorico(eppRecusado);
}

void TProtocolosParcelamentos::SetFechado()
{
    GravarHistorico(eppFechado);
}

// Like the other setters, adds its row without looking at the state before; the order of states is
// the caller's.
void TProtocolosParcelamentos::SetNaoEncontrado()
{
    GravarHistorico(eppNaoEncontrado);
}
