/*
 * Runs the operator's actions on a work item as database transactions. An action goes through
 * Acao, which commits or rolls back; inside it Travar locks the work item, then the rows are
 * checked and changed and Historico logs the step. UmaVez is the shared path for steps recorded
 * once: reading, verifying, auditing and closing. The Verificar methods only read and return a
 * refusal text, empty when there is none, so they are asked before the action.
 */
#include "UAcoesProcesso.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "Transaction.h"
#include "UAlteracoesCliente.h"
#include "UModeloProcessos.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace processos
{

namespace
{

constexpr int TamanhoNomeArquivo = 50;
// Shared by the checks for verifying and closing, so both refuse in the same words.
const QString NaoConcluidos = QStringLiteral("Um ou mais itens não foram concluídos");
const QString JaEncerrado = QStringLiteral("O processo já foi encerrado.");
const QString NaoConferido = QStringLiteral("O processo não foi conferido.");

QString Id(qint64 v)
{
    return QString::number(v);
}

} // namespace

qint64 PacoteMaximo(data::Connection &c)
{
    return c.Scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
}

TAcoesProcesso::TAcoesProcesso(data::Connection &c, int idOperador) : m_c(c), m_operador(idOperador)
{
}

// Runs f and commits its work, passing Dono and alvo to CommitAction. A false from f is committed
// as well, which ends the transaction and frees the lock taken by Travar; an exception, the
// commit's own included, rolls back and goes on to the caller. With Commit off neither happens
// here, and the enclosing transaction must do both.
template <typename F> auto TAcoesProcesso::Acao(F &&f, const QString &alvo) -> decltype(f())
{
    try {
        auto r = f();
        if (Commit)
            data::CommitAction(m_c, Dono, alvo);
        return r;
    } catch (...) {
        if (Commit)
            m_c.Rollback();
        throw;
    }
}

int TAcoesProcesso::ContarHistorico(qint64 idProcesso, int status) const
{
    return m_c
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM processos_historico WHERE idProcesso = %1 AND status = %2")
                    .arg(Id(idProcesso))
                    .arg(status))
        .toInt();
}

int TAcoesProcesso::ItensAbertos(qint64 idProcesso) const
{
    return m_c
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM processos_itens WHERE idProcesso = %1 AND conclusao IS NULL")
                    .arg(Id(idProcesso)))
        .toInt();
}

// Call it first in an action: the FOR UPDATE lock holds until the transaction ends, so what is
// read after it cannot be changed by another action that takes the same lock. The name given to
// Serializar is per work item, such as "processo.42".
bool TAcoesProcesso::Travar(qint64 idProcesso)
{
    data::Serializar(m_c, QStringLiteral("processo.") + Id(idProcesso));
    return m_c.Query(QStringLiteral("SELECT idProcesso FROM processos WHERE idProcesso = %1 FOR UPDATE")
                         .arg(Id(idProcesso)))
               .Data.size() == 1;
}

// A null description is stored as NULL, an empty one as an empty text; Encerrar passes null to
// write none. The description is the last arg, so a "%1" in the operator's text is not replaced.
qint64 TAcoesProcesso::Historico(qint64 idProcesso, int status, const QString &descricao)
{
    // The server's clock stamps the row (its column default).
    m_c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status, descricao) "
                            "VALUES (%1, %2, %3, %4)")
                 .arg(Id(idProcesso))
                 .arg(m_operador)
                 .arg(status)
                 .arg(descricao.isNull() ? QStringLiteral("NULL") : m_c.Quote(descricao)));
    // Has to be read before another insert on this connection; InserirHistorico ties the file's
    // row to it.
    return qint64(m_c.LastInsertId());
}

// The count is read under the lock, so when two workstations act at once the second waits, finds
// the first one's row and gets false. A work item that is gone also gives false.
bool TAcoesProcesso::UmaVez(qint64 idProcesso, int status, const QString &descricao)
{
    return Acao([&] {
        if (!Travar(idProcesso) || ContarHistorico(idProcesso, status) > 0)
            return false;
        Historico(idProcesso, status, descricao);
        return true;
    });
}

bool TAcoesProcesso::MarcarComoLido(qint64 idProcesso)
{
    return UmaVez(idProcesso, shVisualizacao, QStringLiteral("Leitura do processo"));
}

QString TAcoesProcesso::VerificarConcluir(qint64 idProcesso) const
{
    if (ContarHistorico(idProcesso, shVisualizacao) == 0)
        return QStringLiteral("O processo não foi lido.");
    return {};
}

bool TAcoesProcesso::ConcluirItem(qint64 idProcesso, qint64 idItem)
{
    return Acao([&] {
        if (!Travar(idProcesso))
            return false;
        // The IS NULL condition makes the update its own check: a missing or already concluded
        // item changes no row, and then no history is written.
        const quint64 n =
            m_c.Exec(QStringLiteral("UPDATE processos_itens SET conclusao = NOW() WHERE idProcesso = %1 AND "
                                    "idItem = %2 AND conclusao IS NULL")
                         .arg(Id(idProcesso), Id(idItem)));
        if (n == 0)
            return false;
        Historico(idProcesso, shAtualizacao, QStringLiteral("Concluído item ") + NumeroItem(idItem));
        return true;
    });
}

bool TAcoesProcesso::ReabrirItem(qint64 idProcesso, qint64 idItem)
{
    // Reopening again would write a second "Reaberto item" row.
    const QString alvo = QStringLiteral("reabrir %1 %2").arg(idProcesso).arg(idItem);
    // The target names both ids, for example "reabrir 42 3", so an earlier commit for another item
    // does not count as this one.
    if (const data::EarlierCommit antes = data::AskEarlierCommit(m_c, Dono); antes.Stored && antes.Target == alvo)
        return true;
    return Acao(
        [&] {
            if (!Travar(idProcesso))
                return false;
            // Existence is asked separately because MySQL can report no changed row when a
            // conclusion that is already empty is cleared, which would look like a missing item.
            const bool existe =
                !m_c.Query(QStringLiteral("SELECT idItem FROM processos_itens WHERE idProcesso = %1 AND "
                                          "idItem = %2")
                               .arg(Id(idProcesso), Id(idItem)))
                     .IsEmpty();
            if (!existe)
                return false;
            m_c.Exec(QStringLiteral("UPDATE processos_itens SET conclusao = NULL WHERE idProcesso = %1 AND idItem = %2")
                         .arg(Id(idProcesso), Id(idItem)));
            Historico(idProcesso, shAtualizacao, QStringLiteral("Reaberto item ") + NumeroItem(idItem));
            // An open item undoes the verification, the audit and the closing.
            for (int status : {int(shConferencia), int(shAuditoria), int(shEncerramento)})
                m_c.Exec(QStringLiteral("DELETE FROM processos_historico WHERE idProcesso = %1 AND status = %2 "
                                        "ORDER BY dtHrRegistro DESC, idProcessoHistorico DESC LIMIT 1")
                             .arg(Id(idProcesso))
                             .arg(status));
            return true;
        },
        alvo);
}

// Conferir itself looks only for an earlier row of its own status, so open items and an earlier
// closing have to be asked about here first.
QString TAcoesProcesso::VerificarConferir(qint64 idProcesso) const
{
    if (ItensAbertos(idProcesso) > 0)
        return NaoConcluidos;
    if (ContarHistorico(idProcesso, shEncerramento) > 0)
        return JaEncerrado;
    return {};
}

bool TAcoesProcesso::Conferir(qint64 idProcesso)
{
    return UmaVez(idProcesso, shConferencia, QStringLiteral("Conferência do processo."));
}

QString TAcoesProcesso::VerificarAuditar(qint64 idProcesso) const
{
    if (ContarHistorico(idProcesso, shConferencia) == 0)
        return NaoConferido;
    if (ContarHistorico(idProcesso, shEncerramento) > 0)
        return JaEncerrado;
    return {};
}

bool TAcoesProcesso::Auditar(qint64 idProcesso)
{
    return UmaVez(idProcesso, shAuditoria, QStringLiteral("Auditoria do processo."));
}

QString TAcoesProcesso::VerificarEncerrar(qint64 idProcesso, int tipoProcesso) const
{
    if (ItensAbertos(idProcesso) > 0)
        return NaoConcluidos;
    // Open items hold back a closing of any kind; the verification and the audit are asked of
    // tpObrigacoes alone. An earlier closing gets no refusal here: Encerrar then returns false.
    if (tipoProcesso == tpObrigacoes) {
        if (ContarHistorico(idProcesso, shConferencia) == 0)
            return NaoConferido;
        if (ContarHistorico(idProcesso, shAuditoria) == 0)
            return QStringLiteral("O processo não foi auditado.");
    }
    return {};
}

bool TAcoesProcesso::Encerrar(qint64 idProcesso)
{
    return UmaVez(idProcesso, shEncerramento, QString());
}

QString TAcoesProcesso::VerificarArquivo(const QString &caminho) const
{
    if (caminho.isEmpty())
        return {};
    const QFileInfo info(caminho);
    if (info.fileName().size() > TamanhoNomeArquivo)
        return QStringLiteral("O nome do arquivo \"%1\" tem %2 caracteres; o máximo é %3.")
            .arg(info.fileName())
            .arg(info.fileName().size())
            .arg(TamanhoNomeArquivo);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(caminho);
    // The bytes travel as a hexadecimal literal: two characters a byte, plus the statement around them.
    const qint64 limite = PacoteMaximo(m_c);
    // With a limit of 1,048,576 bytes the largest file is 523,932 bytes: 523,932 * 2 + 512 + 200
    // is exactly the limit, and one byte more is refused. The 200 leaves four bytes for each
    // character of a 50-character name.
    const qint64 necessario = info.size() * 2 + 512 + TamanhoNomeArquivo * 4;
    if (necessario > limite) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // The limit shown is the same sum solved for the file size, held at zero when the server's
        // limit is smaller than the overhead.
        return QStringLiteral("O arquivo \"%1\" tem %2 bytes; o servidor aceita arquivos de até %3 bytes.")
            .arg(info.fileName(), br.toString(info.size()),
                 br.toString(std::max<qint64>(0, (limite - 512) / 2 - TamanhoNomeArquivo * 2)));
    }
    return {};
}

qint64 TAcoesProcesso::InserirHistorico(qint64 idProcesso, const QString &texto, const QString &caminho)
{
    QByteArray bytes;
    if (!caminho.isEmpty()) {
        // The file may have changed since the form asked, so it is checked again before it is
        // read.
        const QString recusa = VerificarArquivo(caminho);
        if (!recusa.isEmpty())
            throw std::runtime_error(recusa.toStdString());
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(caminho).toStdString());
        // Read before the transaction starts, so a slow disk or network path does not hold the
        // work item's lock.
        bytes = f.readAll();
    }
    return Acao([&] {
        // The result is a history id, so a missing work item is raised as an exception and not
        // answered with false; Acao rolls back.
        if (!Travar(idProcesso))
            throw TRegistroRemovido();
        const qint64 id = Historico(idProcesso, shAtualizacao, texto);
        // One arg call fills all three values in a single pass, so a file name containing "%3" is
        // not replaced.
        if (!caminho.isEmpty())
            m_c.Exec(QStringLiteral("INSERT INTO arquivos (idProcessoHistorico, nome, conteudo) VALUES (%1, %2, %3)")
                         .arg(Id(id), m_c.Quote(QFileInfo(caminho).fileName()), m_c.QuoteBytes(bytes)));
        return id;
    });
}

namespace
{
// Every kind: processes, pending items and obligations closed alike.
const QString Expurgaveis =
    QStringLiteral("FROM processos WHERE idProcesso IN (SELECT h.idProcesso FROM processos_historico h WHERE "
                   "h.status = 3 AND CAST(h.dtHrRegistro AS DATE) < ADDDATE(CURDATE(), INTERVAL -5 YEAR))");
} // namespace

int TAcoesProcesso::ContarExpurgo() const
{
    // Counting and deleting share one condition, so both select the same work items as long as the
    // rows and the day stay the same. It compares whole days: a status-3 row from exactly five
    // years ago is kept, one from the day before that qualifies.
    return m_c.Scalar(QStringLiteral("SELECT COUNT(*) ") + Expurgaveis).toInt();
}

int TAcoesProcesso::Expurgar()
{
    // MySQL accepts this DELETE because the subquery reads processos_historico and not the table
    // being deleted from.
    return Acao([&] { return int(m_c.Exec(QStringLiteral("DELETE ") + Expurgaveis)); });
}

} // namespace processos
