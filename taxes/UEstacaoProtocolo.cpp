/*
 * Moves a scanned protocol one step along its delivery route. RegistrarPassoEstacao first settles
 * what became of an earlier commit whose answer was lost, then runs TentarPassoEstacao, repeated
 * on a conflict. Each attempt locks and reads the state, lets RecusaDaEstacao judge it, takes the
 * new state from EstadoDoPasso and commits it through the protocol class of its kind. A refusal
 * travels back as text, while a database error travels as an exception.
 */
#include "UEstacaoProtocolo.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "Transaction.h"
#include "UProtocolos.h"
#include "UProtocolosParcelamento.h"

#include <QList>

namespace
{

constexpr int ppNaCentral = eppNaCentral, ppSaiuParaEntrega = eppSaiuParaEntrega, ppEntregue = eppEntregue,
              ppRecusado = eppRecusado, ppFechado = eppFechado, ppNaoEncontrado = eppNaoEncontrado;

const QString kEnvio = QStringLiteral("Somente protocolos com status: NaCentral, Recusado, Fechado, Não Encontrado, "
                                      "podem ser enviados para entrega");
const QString kRetorno = QStringLiteral("Somente protocolos enviados para entrega podem ser retornados.");

} // namespace

QString ObservacaoDaEstacao(const QString &Digitada)
{
    // Tabs become spaces before the trim, so a tab between two words leaves them apart.
    QString t = Digitada;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t.trimmed();
}

// Judges only the state it is given. A missing protocol, -1 from EstadoAtualProtocolo, must be
// turned away beforehand, because the central accepts a guide protocol whatever the number.
QString RecusaDaEstacao(TTipo Modo, TipoProtocolo Tipo, int Estado)
{
    const bool guia = Tipo == tpGuias;
    switch (Modo) {
    case Conferencia1:
        // A guide protocol is refused at both conferences in any state.
        return !guia && Estado == epCriacao
                   ? QString()
                   : QStringLiteral("Somente protocolos récem criados podem passar pela 1ª conferência.");
    case Conferencia2:
        // Exactly the first conference is required, so scanning the same protocol twice at the
        // second one is refused.
        return !guia && Estado == epConferencia1
                   ? QString()
                   : QStringLiteral("A 2ª conferência só é possivel emediatamente apos a 1ª.");
    // For a tax protocol the second conference is optional: either one opens the way to the
    // central.
    case NaCentral:
        // An installment protocol has no conferences: the central takes it in whatever its state.
        if (guia || Estado == int(epConferencia1) || Estado == int(epConferencia2))
            return {};
        return QStringLiteral("É necessário pelo menos uma conferência para que o protocolo entre na central.");
    case SaiuParaEntrega:
        if (guia ? QList<int>{ppNaCentral, ppRecusado, ppFechado, ppNaoEncontrado}.contains(Estado)
                 : QList<int>{epNaCentral, epRecusado, epFechado, epNaoEncontrado}.contains(Estado))
            return {};
        return kEnvio;
    case Retorno:
        return Estado == (guia ? ppSaiuParaEntrega : int(epSaiuParaEntrega)) ? QString() : kRetorno;
    default:
        return QStringLiteral("Estação sem etapa.");
    }
}

// Expects a step that RecusaDaEstacao has accepted: the conference modes answer a tax state
// without looking at the kind, and a mode without a step gives 0.
int EstadoDoPasso(TTipo Modo, TipoProtocolo Tipo, TRetorno Saida)
{
    const bool guia = Tipo == tpGuias;
    switch (Modo) {
    case Conferencia1:
        return epConferencia1;
    case Conferencia2:
        return epConferencia2;
    case NaCentral:
        return guia ? ppNaCentral : int(epNaCentral);
    case SaiuParaEntrega:
        return guia ? ppSaiuParaEntrega : int(epSaiuParaEntrega);
    case Retorno:
        // Relies on delivered, refused, closed and not found being consecutive, in the order of
        // TRetorno, for both kinds: rtFechado is 2, so it gives the state two after delivered.
        // Reordering either list would record the wrong outcome.
        return (guia ? ppEntregue : int(epEntregue)) + int(Saida);
    default:
        return 0;
    }
}

int EstadoAtualProtocolo(data::Connection &Conexao, TipoProtocolo Tipo, qint64 Protocolo, bool Travar)
{
    const bool guia = Tipo == tpGuias;
    const QString tabela = guia ? QStringLiteral("protocolos_parcelamentos") : QStringLiteral("protocolos");
    const QString chave = guia ? QStringLiteral("idProtocoloParcelamento") : QStringLiteral("idProtocolo");
    const QString historico =
        guia ? QStringLiteral("protocolos_parcelamentos_historico") : QStringLiteral("protocolos_historico");
    // The history key breaks ties between rows registered at the same time, so the last one
    // inserted gives the state.
    const QString idHistorico =
        guia ? QStringLiteral("idProtocoloParcelamentoHistorico") : QStringLiteral("idProtocolosHistorico");
    // The first arg call fills the four names together; the later ones fill the number and the
    // optional lock.
    const data::Rows r = Conexao.Query(
        QStringLiteral(
            "SELECT p.%2, (SELECT h.tipo FROM %3 h WHERE h.%2 = p.%2 ORDER BY h.dtHrRegistro DESC, h.%4 DESC "
            "LIMIT 1) FROM %1 p WHERE p.%2 = %5%6")
            .arg(tabela, chave, historico, idHistorico)
            .arg(Protocolo)
            .arg(Travar ? QStringLiteral(" FOR UPDATE") : QString()));
    if (r.IsEmpty())
        return -1;
    // A protocol without history answers 0, which is different from the -1 of a missing one.
    return r.Data[0][1].isValid() ? r.Data[0][1].toInt() : 0;
}

// One attempt of the step, committed; a refusal as text.
static QString TentarPassoEstacao(data::Connection &Conexao, const TPassoEstacao &Passo, const QString &Alvo)
{
    const bool guia = Passo.Tipo == tpGuias;
    try {
        // The protocol's row is locked and its state read in one statement: a
        // second station waits on the row and then reads the state this one
        // recorded (the history is read after the lock is granted). The lock is
        // a server's own: on a cluster both stations write the protocol's
        // serialisation row too, so one is undone at commit and, tried again,
        // reads the state afresh. On one server the row lock is enough.
        const int atual = EstadoAtualProtocolo(Conexao, Passo.Tipo, Passo.Protocolo, true);
        // Rolls back although nothing was changed, to end the transaction that the locking read
        // opened.
        if (atual < 0) {
            Conexao.Rollback();
            return QStringLiteral("Protocolo não Encontrado!");
        }
        if (Conexao.IsClusterNode())
            data::Serializar(Conexao,
                             (guia ? QStringLiteral("protocolo_parcelamento.") : QStringLiteral("protocolo.")) +
                                 QString::number(Passo.Protocolo));
        // Judged on the state read under the lock, not on what the station had on screen when the
        // code was scanned.
        const QString recusa = RecusaDaEstacao(Passo.Modo, Passo.Tipo, atual);
        if (!recusa.isEmpty()) {
            Conexao.Rollback();
            return recusa;
        }
        const int estado = EstadoDoPasso(Passo.Modo, Passo.Tipo, Passo.Retorno);
        // A dispatch passes the chosen dispatcher to SetSaiuParaEntrega, or the scanning operator
        // if none was chosen; the protocol object's Operador stays the one who scanned.
        const int operador =
            Passo.Modo == SaiuParaEntrega && Passo.Despachante > 0 ? Passo.Despachante : Passo.Operador;
        if (guia) {
            TProtocolosParcelamentos p(Conexao);
            p.Protocolo = int(Passo.Protocolo);
            p.Operador = Passo.Operador;
            p.Observacao = Passo.Observacao;
            switch (estado) {
            case eppNaCentral:
                p.SetNaCentral();
                break;
            case eppSaiuParaEntrega:
                p.SetSaiuParaEntrega(operador);
                break;
            case eppEntregue:
                p.SetEntregue();
                break;
            case eppRecusado:
                p.SetRecusado();
                break;
            case eppFechado:
                p.SetFechado();
                break;
            // The return outcome left over, not found; modes without a state were refused above.
            // The tax switch below ends the same way.
            default:
                p.SetNaoEncontrado();
                break;
            }
        } else {
            TProtocolos p(Conexao);
            p.Protocolo = int(Passo.Protocolo);
            p.Operador = Passo.Operador;
            p.Observacao = Passo.Observacao;
            switch (estado) {
            case epConferencia1:
                p.SetConferencia1();
                break;
            case epConferencia2:
                p.SetConferencia2();
                break;
            case epNaCentral:
                p.SetNaCentral();
                break;
            case epSaiuParaEntrega:
                p.SetSaiuParaEntrega(operador);
                break;
            case epEntregue:
                p.SetEntregue();
                break;
            case epRecusado:
                p.SetRecusado();
                break;
            case epFechado:
                p.SetFechado();
                break;
            default:
                p.SetNaoEncontrado();
                break;
            }
        }
        // The target text and the protocol number go with the commit, so that a later scan can
        // recognise this step or name its protocol if the answer is lost.
        data::CommitAction(Conexao, Passo.Acao, Alvo, Passo.Protocolo);
        return {};
    } catch (...) {
        // Releases the lock, then passes the error on so that RepetirEmConflito in the caller can
        // see it.
        Conexao.Rollback();
        throw;
    }
}

QString RegistrarPassoEstacao(data::Connection &Conexao, const TPassoEstacao &Passo)
{
    // "Na Central" takes a guide protocol in any state: a second scan would record it twice.
    const QString alvo = QStringLiteral("passo %1 %2 %3 %4")
                             .arg(int(Passo.Modo))
                             .arg(int(Passo.Tipo))
                             .arg(Passo.Protocolo)
                             .arg(int(Passo.Retorno));
    const data::EarlierCommit antes = data::AskEarlierCommit(Conexao, Passo.Acao);
    // The same step is already stored, so the empty text reports success without writing. A
    // different stored step does not stop this one.
    if (antes.Stored && antes.Target == alvo)
        return {};
    QString recusa;
    // Each attempt overwrites recusa, so the answer comes from the last one.
    data::RepetirEmConflito(Conexao, [&] { recusa = TentarPassoEstacao(Conexao, Passo, alvo); });
    // The scan before this one, whose outcome was not known, turned out not
    // stored: that protocol is still where it was and must be read again.
    if (antes.Lost && antes.Target != alvo) {
        const QString anterior = QStringLiteral("A leitura anterior, do protocolo %1, não foi gravada no servidor: "
                                                "leia esse protocolo de novo.")
                                     .arg(antes.Result.toLongLong());
        // The notice can accompany a step that was recorded, so a non-empty answer does not by
        // itself mean that this step was refused.
        return recusa.isEmpty() ? anterior : recusa + QLatin1Char('\r') + anterior;
    }
    return recusa;
}
