// Installment protocols: the protocol object that gathers the parcels of
// installment plans into one protocol per client, prints them, and records
// the later states of their delivery.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace data
{
class Connection;
class DataSet;
} // namespace data

// States of protocolos_parcelamentos_historico.tipo.
enum TEstadoProtocoloParcelamento {
    eppEmitido = 1,
    eppNaCentral = 2,
    eppSaiuParaEntrega = 3,
    eppEntregue = 4,
    eppRecusado = 5,
    eppFechado = 6,
    eppNaoEncontrado = 7
};
// "Emitido", "Na Central" ...; empty for a number that is no state.
QString TextoEstadoProtocoloParcelamento(int Estado);

class TProtocolosParcelamentos
{
public:
    // Works on the data module's connection unless another is given.
    TProtocolosParcelamentos();
    explicit TProtocolosParcelamentos(data::Connection &Conexao);

    int Operador = 0;  // idOperador of history rows, idResponsavel of new protocols
    int Protocolo = 0; // the protocol the setters write for; the last one created
    QString Observacao;
    // The protocols of the last GerarProtocolos.
    QList<qint64> Protocolos;
    // How the new protocols reach the operator (replaceable: tests); by
    // default the printed protocol's preview.
    std::function<void(const QList<qint64> &)> Imprimir;

    // One protocol per client of Dados (rows ordered by client, with at least
    // idPessoa and idParcelamentoParcela) carrying the client's parcels that
    // are on no protocol yet; a client with none gets no protocol. Committed,
    // then printed.
    void GerarProtocolos(data::DataSet &Dados);
    // Prints the protocols of the last generation.
    void ImprimirProtocolo();

    // One history row of the state for Protocolo; not committed.
    void SetNaCentral();
    // The row names the dispatcher as its operator.
    void SetSaiuParaEntrega(int Despachante);
    void SetEntregue();
    void SetRecusado();
    void SetFechado();
    void SetNaoEncontrado();

private:
    void GravarHistorico(int Estado);
    qint64 NovoProtocolo(qint64 Cliente, const QList<qint64> &Parcelas);

    data::Connection &FConexao;
};
