#include "UImpostos.h"

#include "Connection.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UfrmGauge.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <memory>

namespace
{

// Clients the batch writes for: the active statuses of legal persons and condominiums.
const QString kAtivos = QStringLiteral("p.status IN ('E', 'A', 'I', 'S', 'P') AND p.tipo IN ('J', 'C')");
// Clients per statement: few statements, and the progress still moves.
constexpr int Lote = 250;

QString Lista(const QList<int> &ids)
{
    QStringList s;
    s.reserve(ids.size());
    for (int id : ids)
        s.append(QString::number(id));
    return s.join(QLatin1Char(','));
}

QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

} // namespace

TImpostos::TImpostos() : FConexao(*DM1->FDConnection)
{
}

TImpostos::TImpostos(data::Connection &Conexao) : FConexao(Conexao)
{
}

QString TImpostos::PeriodosSql() const
{
    // Every (interval, kind) of the catalogue with its period, as a derived
    // table the insert joins on: the periods are computed once, here.
    const data::Rows tipos = FConexao.Query(
        QStringLiteral("SELECT DISTINCT IFNULL(intervaloCompetencia, 0), IFNULL(tipoCompetencia, 0) FROM impostos"));
    QStringList partes;
    for (const QVariantList &t : tipos.Data) {
        const int intervalo = t.value(0).toInt(), tipo = t.value(1).toInt();
        const TCompetencia c = CompetenciaDoImposto(intervalo, tipo, DtHrOperacao.date());
        if (!c.Inicio.isValid() || !c.Fim.isValid())
            continue;
        partes.append(QStringLiteral("SELECT %1 AS iv, %2 AS tp, %3 AS ini, %4 AS fim")
                          .arg(intervalo)
                          .arg(tipo)
                          .arg(Data(c.Inicio), Data(c.Fim)));
    }
    return partes.join(QStringLiteral(" UNION ALL "));
}

int TImpostos::Gerar(const QList<int> &Clientes, const QString &Periodos)
{
    if (Periodos.isEmpty() || Clientes.isEmpty())
        return 0;
    // STRAIGHT_JOIN: the group's clients first, through their index. Left to
    // itself the server starts from the catalogue and reads every client's
    // taxes for each group, so that a re-run of the month (which writes
    // nothing) cost twice the month in one statement.
    const QString sql =
        QStringLiteral(
            "INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim) "
            "SELECT STRAIGHT_JOIN ip.idPessoa, ip.idImposto, c.ini, c.fim FROM impostos_por_pessoa ip "
            "JOIN impostos i ON i.idImposto = ip.idImposto "
            "JOIN (%1) c ON c.iv = IFNULL(i.intervaloCompetencia, 0) AND c.tp = IFNULL(i.tipoCompetencia, 0) "
            "WHERE ip.idPessoa IN (%2) AND NOT EXISTS (SELECT 1 FROM impostos_gerados g "
            "WHERE g.idPessoa = ip.idPessoa AND g.idImposto = ip.idImposto "
            "AND g.competenciaInicio = c.ini AND g.competenciaFim = c.fim) "
            "ORDER BY ip.idPessoa, ip.idImposto")
            .arg(Periodos, Lista(Clientes));
    // Another workstation generating the same clients: its rows, not yet
    // committed, hold the unique key; once it commits the statement fails
    // with a duplicate and, sent again, sees them and skips them.
    for (int tentativa = 0;; ++tentativa) {
        try {
            return int(FConexao.Exec(sql));
        } catch (const data::DbError &e) {
            if (e.Code() != data::errors::DupEntry || tentativa == 3)
                throw;
        }
    }
}

QString TImpostos::ClienteComFalha(const QList<int> &Clientes, const QString &Periodos, QString &Erro)
{
    for (int c : Clientes) {
        try {
            ImpostosGerados += Gerar({c}, Periodos);
        } catch (const std::exception &e) {
            Erro = QString::fromStdString(e.what());
            const QVariant nome =
                FConexao.Scalar(QStringLiteral("SELECT razaoSocial FROM pessoas WHERE idPessoa = %1").arg(c));
            return QString::number(c) + QStringLiteral(" - ") + nome.toString();
        }
    }
    return {};
}

void TImpostos::GerarImpostos()
{
    if (!DtHrOperacao.isValid())
        DtHrOperacao = QDateTime::currentDateTime();
    QList<int> clientes;
    for (const QVariantList &l : FConexao
                                     .Query(QStringLiteral("SELECT p.idPessoa FROM pessoas p WHERE ") + kAtivos +
                                            QStringLiteral(" ORDER BY p.idPessoa"))
                                     .Data)
        clientes.append(l.value(0).toInt());
    if (clientes.isEmpty())
        return;
    std::unique_ptr<TfrmGauge> progresso;
    if (!Progresso && qobject_cast<QApplication *>(QCoreApplication::instance()) &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        progresso = std::make_unique<TfrmGauge>();
        progresso->setWindowTitle(QStringLiteral("Gerando Impostos"));
        progresso->Prompt->setText(QStringLiteral("Gerando..."));
        progresso->Gauge->setRange(0, int(clientes.size()));
        progresso->Visualize();
    }
    const QString periodos = PeriodosSql();
    for (qsizetype i = 0; i < clientes.size(); i += Lote) {
        const QList<int> lote = clientes.mid(i, Lote);
        try {
            ImpostosGerados += Gerar(lote, periodos);
        } catch (const std::exception &e) {
            // The statement undid itself; find the client it stumbled on.
            QString erro = QString::fromStdString(e.what());
            const QString cliente = ClienteComFalha(lote, periodos, erro);
            throw std::runtime_error(
                (cliente.isEmpty() ? erro : QStringLiteral("Cliente ") + cliente + QStringLiteral(":\r") + erro)
                    .toStdString());
        }
        const int feitos = int(std::min<qsizetype>(clientes.size(), i + Lote));
        if (Progresso)
            Progresso(feitos, int(clientes.size()));
        if (progresso) {
            progresso->Gauge->setValue(feitos);
            QCoreApplication::processEvents();
        }
    }
}

void TImpostos::GerarImposto(int Cliente)
{
    if (!DtHrOperacao.isValid())
        DtHrOperacao = QDateTime::currentDateTime();
    ImpostosGerados += Gerar({Cliente}, PeriodosSql());
}
