// The rules of the protocol scanning stations: which current state each
// station accepts for a tax protocol ("003") or an installment protocol
// ("007"), and the step itself as one committed action that locks the
// protocol and reads its state again, so two stations scanning the same
// protocol never both move it.
#pragma once

#include <QString>

class QObject;

namespace data
{
class Connection;
}

// The station's mode.
enum TTipo { Criacao = 0, Conferencia1 = 1, Conferencia2 = 2, NaCentral = 3, SaiuParaEntrega = 4, Retorno = 5 };
// The kind of the loaded code.
enum TipoProtocolo { tpNenhum = 0, tpImpostos = 1, tpGuias = 2 };
// The outcome chosen at the return station.
enum TRetorno { rtEntregue = 0, rtRecusado = 1, rtFechado = 2, rtNaoEncontrado = 3 };

// A station's note as it is recorded: no tab, and no blank line or space at
// its ends (a scanner's Enter typed into the memo); the lines written between stay.
QString ObservacaoDaEstacao(const QString &Digitada);

// The message that refuses the step for the protocol's current state; empty
// when the station accepts it.
QString RecusaDaEstacao(TTipo Modo, TipoProtocolo Tipo, int Estado);
// The state the step records.
int EstadoDoPasso(TTipo Modo, TipoProtocolo Tipo, TRetorno Saida = rtEntregue);
// The protocol's current state (its latest history row); -1 when there is no such protocol.
// Travar: the protocol's row is locked in the same read (FOR UPDATE), so the
// state read is the one no other station can move until this one ends.
int EstadoAtualProtocolo(data::Connection &Conexao, TipoProtocolo Tipo, qint64 Protocolo, bool Travar = false);

struct TPassoEstacao {
    TTipo Modo = Criacao;
    TipoProtocolo Tipo = tpNenhum;
    qint64 Protocolo = 0;
    int Operador = 0;    // the logged operator: who scanned
    int Despachante = 0; // dispatch: the operator named on the history row
    TRetorno Retorno = rtEntregue;
    QString Observacao;
    // The station that records it: a step whose commit answer was lost asks
    // first at the next scan (data::AskEarlierCommit).
    QObject *Acao = nullptr;
};

// Locks the protocol, reads its state again, and appends the step's state, all
// committed; or rolls back and answers the refusal (nothing written). The
// same step of the same station, stored after all by a scan whose commit
// answer was lost, is done: nothing is sent again.
QString RegistrarPassoEstacao(data::Connection &Conexao, const TPassoEstacao &Passo);
