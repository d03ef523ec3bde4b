#include "UProtocolosParcelamento.h"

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
    Imprimir = [this](const QList<qint64> &Ids) {
        TrptProtocoloParcelamento rpt(FConexao);
        rpt.Montar(Ids);
        rpt.BtnImprimirClick();
    };
}

qint64 TProtocolosParcelamentos::NovoProtocolo(qint64 Cliente, const QList<qint64> &Parcelas)
{
    // The parcels are locked first: a second workstation generating for the
    // same parcels waits here and then finds them on this protocol.
    const data::Rows livres = FConexao.Query(
        QStringLiteral("SELECT pp.idParcelamentoParcela FROM parcelamentos_parcela pp WHERE "
                       "pp.idParcelamentoParcela IN (%1) AND NOT EXISTS (SELECT 1 FROM protocolos_parcelamentos_guia g "
                       "WHERE g.idParcelamentoParcela = pp.idParcelamentoParcela) ORDER BY pp.idParcelamentoParcela "
                       "FOR UPDATE")
            .arg(data::ListaNumeros(Parcelas)));
    if (livres.IsEmpty())
        return 0;
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos (idPessoa, idResponsavel) VALUES (%1, %2)")
                      .arg(Cliente)
                      .arg(Operador));
    const qint64 id = qint64(FConexao.LastInsertId());
    Protocolo = int(id);
    // The birth row on the server's clock too: the current state is the
    // latest time stamp, compared with rows of other workstations.
    GravarHistorico(eppEmitido);
    QStringList guias;
    for (const QVariantList &l : livres.Data)
        guias << QStringLiteral("(%1, %2)").arg(id).arg(l.value(0).toLongLong());
    FConexao.Exec(
        QStringLiteral("INSERT INTO protocolos_parcelamentos_guia (idProtocoloParcelamento, idParcelamentoParcela) "
                       "VALUES ") +
        guias.join(QLatin1Char(',')));
    return id;
}

void TProtocolosParcelamentos::GerarProtocolos(data::DataSet &Dados)
{
    Protocolos.clear();
    data::Transaction t(FConexao);
    qint64 cliente = -1;
    QList<qint64> parcelas;
    const auto fechar = [&] {
        if (cliente >= 0 && !parcelas.isEmpty())
            if (const qint64 id = NovoProtocolo(cliente, parcelas))
                Protocolos << id;
        parcelas.clear();
    };
    data::Field *fCliente = Dados.FieldByName(QStringLiteral("idPessoa"));
    data::Field *fParcela = Dados.FieldByName(QStringLiteral("idParcelamentoParcela"));
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        const qint64 c = fCliente->AsLargeInt();
        if (c != cliente) {
            fechar();
            cliente = c;
        }
        parcelas << fParcela->AsLargeInt();
    }
    fechar();
    t.Commit();
    Dados.First();
    ImprimirProtocolo();
}

void TProtocolosParcelamentos::ImprimirProtocolo()
{
    if (!Protocolos.isEmpty() && Imprimir)
        Imprimir(Protocolos);
}

void TProtocolosParcelamentos::GravarHistorico(int Estado)
{
    if (Protocolo <= 0)
        throw std::runtime_error("Informe o numero do protocolo.");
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

void TProtocolosParcelamentos::SetNaoEncontrado()
{
    GravarHistorico(eppNaoEncontrado);
}
