// Installment protocols: the protocol object that gathers the parcels of
// installment plans into one protocol per client, prints them, and records
// the later states of their delivery.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QObject;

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
    // The parcels (idParcelamentoParcela) the last GerarProtocolos left out
    // because they went on a protocol after Dados was read.
    QList<qint64> Deixadas;
    // How the new protocols reach the operator (replaceable: tests); by
    // default the printed protocol's preview.
    std::function<void(const QList<qint64> &)> Imprimir;
    // The desk that generates: a generation whose commit answer was lost
    // asks first at its next run (data::AskEarlierCommit).
    QObject *Acao = nullptr;

    // One protocol per client of Dados (rows ordered by client, with at least
    // idPessoa and idParcelamentoParcela) carrying every parcel of the client,
    // on a protocol before or not. With the field ultimoProtocolo (the latest
    // protocol of the parcel when Dados was read, 0 none) a parcel that went
    // on a protocol since is left out: another desk generated it meanwhile.
    // Committed, then printed; ultimoProtocolo then names the new protocols.
    // Acao's last generation from the same rows, stored after all, is
    // finished so (printed, named) and nothing is generated again.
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
    qint64 NovoProtocolo(qint64 Cliente, const QMap<qint64, qint64> &Parcelas);
    // After the commit: Dados learns the protocols made, which are printed.
    void Concluir(data::DataSet &Dados);

    data::Connection &FConexao;
    QHash<qint64, qint64> FNaGeracao; // parcel -> protocol made for it now
};
