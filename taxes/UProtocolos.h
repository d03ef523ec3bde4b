// Delivery protocols of generated taxes: the protocol object that bundles a
// client's generated taxes into a protocol and appends the states of its way
// through the office, the protocol kinds and the states.
#pragma once

#include "URetorno.h"
#include "UTipoProtocolo.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

namespace data
{
class Connection;
}

// The kind of a letter; tpSemProtocolo for any other.
TTipoProtocolo TipoProtocoloDaLetra(QChar Letra);

// States of protocolos_historico.tipo.
enum TEstadoProtocolo {
    epCriacao = 1,
    epConferencia1 = 2,
    epConferencia2 = 3,
    epNaCentral = 4,
    epSaiuParaEntrega = 5,
    epEntregue = 6,
    epRecusado = 7,
    epFechado = 8,
    epNaoEncontrado = 9
};
// "Criação", "Conferência 1" ...; empty for a number that is no state.
QString TextoEstadoProtocolo(int Estado);

// Asks "Informe o mês/ano de competência." (proposing Proposta's month, the
// current month when none is given, as mm/yyyy) until the answer is a month:
// an answer that is none is said and asked again as typed. False when the
// operator cancels. The answer is the first day of that month.
bool PedirCompetenciaProtocolo(QDate &Competencia, const QDate &Proposta = {});
// The month of an answer "mm/yyyy" (month from its first two characters, year
// from the fourth to the seventh); null when it is no month.
QDate CompetenciaDoTexto(const QString &Texto);

class TProtocolos
{
public:
    // Works on the data module's connection unless another is given; never commits.
    TProtocolos();
    explicit TProtocolos(data::Connection &Conexao);

    int Operador = 0;  // recorded in the history rows
    int Protocolo = 0; // the protocol the setters work on; the new one after GerarProtocolo
    QString Observacao;
    TTipoProtocolo Tipo = TTipoProtocolo::tpFiscal;
    QDate Competencia;

    // One protocol with every generated tax of the client that is in no
    // protocol and whose occurrence is "S" (of the operator's sector when
    // SomenteSetor). The candidates are read with locks, so two workstations
    // never put one tax into two protocols.
    TReturnBoolean GerarProtocolo(int Cliente, int Responsavel, bool SomenteSetor);
    // What one GerarProtocolo per client with generated taxes in no protocol
    // makes (the logged operator as responsible, the operator's sector; only
    // the operator's own clients when SomenteProprios), written for all the
    // clients at once; answers how many protocols were made. Never commits:
    // the caller commits the whole run or rolls it back.
    int GerarProtocolos(bool SomenteProprios);
    // The month of the taxes GerarProtocolo / GerarProtocolos would take now,
    // to propose as the protocol's competence: the most common one-month
    // competence among them, else their most common first month; null when
    // there are none. Leaves no transaction open that it did not find.
    QDate MesDoProtocolo(int Cliente, bool SomenteSetor);
    QDate MesDosProtocolos(bool SomenteProprios);

    // The first state of a protocol made by hand (generation writes its own).
    void SetCriacao();
    void SetConferencia1();
    void SetConferencia2();
    void SetNaCentral();
    // The dispatch row names the dispatcher as its operator.
    void SetSaiuParaEntrega(int Despachante);
    void SetEntregue();
    void SetRecusado();
    void SetFechado();
    void SetNaoEncontrado();

private:
    void GravarHistorico(int Estado);
    // New protocols of the clients, in order; answers their keys.
    QList<qint64> InserirProtocolos(const QList<int> &Clientes, int Responsavel, qint64 Passo);
    // Each protocol with its taxes.
    void GravarLigacoes(const QList<qint64> &Protocolos, const QList<QList<qint64>> &Impostos);

    data::Connection &FConexao;
};
