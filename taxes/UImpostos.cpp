#include "UImpostos.h"

#include "Connection.h"
#include "ListaSql.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UFuncoesBD.h"
#include "UGeracaoLote.h"

namespace
{

// Clients per statement: few statements, and the progress still moves.
constexpr int Lote = 250;

} // namespace

TImpostos::TImpostos() : FConexao(*DM1->FDConnection)
{
}

TImpostos::TImpostos(data::Connection &Conexao) : FConexao(Conexao)
{
}

QString TImpostos::PeriodosSql() const
{
    // Every (interval, kind) of the catalogue with its period, as the two
    // columns `ini` and `fim` of the tax `i` (NULL for a kind without a
    // period): the periods are computed once, here.
    const data::Rows tipos = FConexao.Query(
        QStringLiteral("SELECT DISTINCT IFNULL(intervaloCompetencia, 0), IFNULL(tipoCompetencia, 0) FROM impostos"));
    QString ini, fim;
    for (const QVariantList &t : tipos.Data) {
        const int intervalo = t.value(0).toInt(), tipo = t.value(1).toInt();
        const TCompetencia c = CompetenciaDoImposto(intervalo, tipo, DtHrOperacao.date());
        if (!c.Inicio.isValid() || !c.Fim.isValid())
            continue;
        const QString quando =
            QStringLiteral(" WHEN IFNULL(i.intervaloCompetencia, 0) = %1 AND IFNULL(i.tipoCompetencia, 0) = %2 THEN ")
                .arg(intervalo)
                .arg(tipo);
        ini += quando + DataSQL(c.Inicio);
        fim += quando + DataSQL(c.Fim);
    }
    if (ini.isEmpty())
        return {};
    return QStringLiteral("CASE") + ini + QStringLiteral(" END AS ini, CASE") + fim + QStringLiteral(" END AS fim");
}

int TImpostos::Gerar(const QList<int> &Clientes, const QString &Periodos)
{
    if (Periodos.isEmpty() || Clientes.isEmpty())
        return 0;
    // STRAIGHT_JOIN: the group's clients first, through their index, and the
    // periods as columns rather than a table joined on: left to itself the
    // server read every client's taxes for each group and probed each tax
    // once per period, so that a re-run of the month (which writes nothing)
    // cost twice the month in one statement.
    const QString sql =
        QStringLiteral(
            "INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim) "
            "SELECT STRAIGHT_JOIN t.idPessoa, t.idImposto, t.ini, t.fim FROM (SELECT ip.idPessoa, ip.idImposto, %1 "
            "FROM impostos_por_pessoa ip JOIN impostos i ON i.idImposto = ip.idImposto WHERE ip.idPessoa IN (%2)) t "
            "WHERE t.ini IS NOT NULL AND t.fim IS NOT NULL AND NOT EXISTS (SELECT 1 FROM impostos_gerados g "
            "WHERE g.idPessoa = t.idPessoa AND g.idImposto = t.idImposto "
            "AND g.competenciaInicio = t.ini AND g.competenciaFim = t.fim) "
            "ORDER BY t.idPessoa, t.idImposto")
            .arg(Periodos, data::ListaNumeros(Clientes));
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
    const QList<int> clientes = ClientesDaGeracao(FConexao);
    if (clientes.isEmpty())
        return;
    TProgressoGeracao progresso(QStringLiteral("Gerando Impostos"), int(clientes.size()), Progresso);
    const QString periodos = PeriodosSql();
    for (qsizetype i = 0; i < clientes.size(); i += Lote) {
        const QList<int> lote = clientes.mid(i, Lote);
        try {
            ImpostosGerados += Gerar(lote, periodos);
        } catch (const std::exception &e) {
            // Another workstation's writes undid the run: the caller runs it again whole.
            if (const auto *db = dynamic_cast<const data::DbError *>(&e); db && data::errors::Conflict(db->Code()))
                throw;
            // The statement undid itself; find the client it stumbled on.
            QString erro = QString::fromStdString(e.what());
            const QString cliente = ClienteComFalha(lote, periodos, erro);
            throw std::runtime_error(
                (cliente.isEmpty() ? erro : QStringLiteral("Cliente ") + cliente + QStringLiteral(":\r") + erro)
                    .toStdString());
        }
        progresso.Avancar(int(std::min<qsizetype>(clientes.size(), i + Lote)));
    }
}

void TImpostos::GerarImposto(int Cliente)
{
    if (!DtHrOperacao.isValid())
        DtHrOperacao = QDateTime::currentDateTime();
    ImpostosGerados += Gerar({Cliente}, PeriodosSql());
}
