#include "URestauracaoBanco.h"

#include "Connection.h"
#include "UFerramentaMySQL.h"
#include "ULeitorDump.h"
#include "USGDB.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace
{

QString Crases(const QString &nome)
{
    return u'`' + QString(nome).replace(u'`', QStringLiteral("``")) + u'`';
}

QString Qualificado(const QString &banco, const QString &nome)
{
    return Crases(banco) + u'.' + Crases(nome);
}

// A database name that is free on the server, derived from the target's.
QString NomeRascunho(data::Connection &c, const QString &destino, const char *tipo)
{
    for (;;) {
        const QString nome = destino.left(44) + u'_' + QLatin1String(tipo) + u'_' +
                             QString::number(QRandomGenerator::global()->generate(), 16);
        if (c.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ") +
                     c.Quote(nome))
                .toInt() == 0)
            return nome;
    }
}

QStringList Coluna(data::Connection &c, const QString &sql)
{
    QStringList r;
    for (const QVariantList &l : c.Query(sql).Data)
        r << l.value(0).toString();
    return r;
}

// A routine or trigger as SHOW CREATE gives it, to be made again elsewhere.
struct TObjeto {
    QString Tipo; // FUNCTION, PROCEDURE or TRIGGER
    QString Nome;
    QString SqlMode;
    QString Criacao;
};

// Each object the query lists (type and name, or name alone with a fixed
// type) as SHOW CREATE gives it; `aceitar` filters by the query's last column.
QList<TObjeto> Objetos(data::Connection &c, const QString &banco, const QString &sql, const QString &tipoFixo,
                       const std::function<bool(const QVariantList &)> &aceitar = {})
{
    QList<TObjeto> r;
    for (const QVariantList &l : c.Query(sql).Data) {
        if (aceitar && !aceitar(l))
            continue;
        TObjeto o;
        o.Tipo = tipoFixo.isEmpty() ? l.value(0).toString().toUpper() : tipoFixo;
        o.Nome = l.value(tipoFixo.isEmpty() ? 1 : 0).toString();
        const data::Rows s = c.Query(QStringLiteral("SHOW CREATE %1 %2").arg(o.Tipo, Qualificado(banco, o.Nome)));
        o.SqlMode = s.Data.value(0).value(1).toString();
        o.Criacao = s.Data.value(0).value(2).toString();
        if (o.Criacao.isEmpty())
            throw std::runtime_error(QStringLiteral("O usuário não pode ler %1 do backup.").arg(o.Nome).toStdString());
        r << o;
    }
    return r;
}

QList<TObjeto> Rotinas(data::Connection &c, const QString &banco)
{
    return Objetos(c, banco,
                   QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                  "WHERE ROUTINE_SCHEMA = %1 ORDER BY ROUTINE_TYPE, ROUTINE_NAME")
                       .arg(c.Quote(banco)),
                   QString());
}

// The triggers of the given tables (all tables when none are given).
QList<TObjeto> Gatilhos(data::Connection &c, const QString &banco, const QStringList &tabelas = {})
{
    return Objetos(c, banco,
                   QStringLiteral("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE FROM information_schema.TRIGGERS "
                                  "WHERE TRIGGER_SCHEMA = %1 ORDER BY EVENT_OBJECT_TABLE, ACTION_ORDER")
                       .arg(c.Quote(banco)),
                   QStringLiteral("TRIGGER"),
                   [&](const QVariantList &l) { return tabelas.isEmpty() || tabelas.contains(l.value(1).toString()); });
}

void Apagar(data::Connection &c, const QString &banco, const QList<TObjeto> &objetos)
{
    for (const TObjeto &o : objetos)
        c.Exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(o.Tipo, Qualificado(banco, o.Nome)));
}

// Made on a session whose default database is the target, so unqualified
// names land there, each under the sql_mode it was created with.
void Criar(data::Connection &c, const QList<TObjeto> &objetos)
{
    for (const TObjeto &o : objetos) {
        c.Exec(QStringLiteral("SET SESSION sql_mode = ") + c.Quote(o.SqlMode));
        c.Exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(o.Tipo, Crases(o.Nome)));
        c.Exec(o.Criacao);
    }
}

QString Texto(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const data::DbError *>(&e))
        return db->Message();
    return QString::fromUtf8(e.what());
}

// A connection of the restore's own with a default database (none given:
// the model's).
void ConectarEm(data::Connection &c, const data::Connection &modelo, const QString &banco = {})
{
    c.Params() = modelo.Params();
    if (!banco.isEmpty())
        c.SetParam(QStringLiteral("Database"), banco);
    c.SetAutoReconnect(false);
    c.Connect();
}

// The names of the tables of that type (BASE TABLE, VIEW) in a database.
QStringList TabelasDe(data::Connection &c, const QString &banco, const char *tipo)
{
    return Coluna(c, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 AND "
                                    "TABLE_TYPE = '%2'")
                         .arg(c.Quote(banco), QLatin1String(tipo)));
}

// What became of the swap of the tables when the answer to its RENAME TABLE
// was lost with the session.
enum class TTroca { Feita, NaoFeita, Desconhecida };

// Asked on a new session, once the one that sent the statement can no longer
// finish it (still running it, waiting for a lock, it is ended): one
// statement, so either every table moved or none did.
TTroca TrocaDepoisDaPerda(const data::Connection &modelo, unsigned long sessao, const QString &rascunho,
                          qsizetype tabelas, const QString &anteriores, qsizetype existentes)
{
    try {
        data::Connection c;
        ConectarEm(c, modelo);
        // The very session: its id, the restore's account and its statement
        // (a server started again hands the id out anew).
        const QString rodando = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 "
                                               "AND USER = SUBSTRING_INDEX(USER(), '@', 1) "
                                               "AND INFO LIKE 'RENAME TABLE %'")
                                    .arg(sessao);
        if (c.Scalar(rodando).toInt() > 0) {
            try {
                c.Exec(QStringLiteral("KILL CONNECTION %1").arg(sessao));
            } catch (const data::DbError &) {
                // Gone meanwhile: the reading below tells.
            }
        }
        const QDeadlineTimer limite(10000);
        while (c.Scalar(rodando).toInt() > 0) {
            if (limite.hasExpired())
                return TTroca::Desconhecida;
            QThread::msleep(20);
        }
        const auto contar = [&c](const QString &banco) {
            return banco.isEmpty() ? qsizetype(0) : TabelasDe(c, banco, "BASE TABLE").size();
        };
        const qsizetype noRascunho = contar(rascunho);
        const qsizetype nasAnteriores = contar(anteriores);
        if (noRascunho == 0 && nasAnteriores == existentes)
            return TTroca::Feita;
        if (noRascunho == tabelas && nasAnteriores == 0)
            return TTroca::NaoFeita;
    } catch (const std::exception &) {
        // No session to ask on: nobody knows.
    }
    return TTroca::Desconhecida;
}

} // namespace

bool TRestauracaoBanco::Executar()
{
    Mensagem.clear();
    Resumo.clear();
    if (!TMysql::NomeSchemaValido(Destino)) {
        Mensagem = QStringLiteral("O nome do banco de dados \"%1\" não é válido.").arg(Destino);
        return false;
    }
    const QString inalterado = QStringLiteral("\rO banco %1 não foi alterado.").arg(Destino);
    data::Connection adm;
    ConfigurarConexaoServidor(adm, Servidor, Porta, Usuario, Senha);
    QString rascunho, anteriores;
    bool trocadas = false; // the backup's tables are the target's now
    // The restore's session, opened again after it was lost.
    auto reabrir = [&] {
        adm.Disconnect();
        adm.Connect();
        // The old tables hold keys among themselves; they go as a whole.
        adm.Exec(QStringLiteral("SET SESSION foreign_key_checks = 0"));
    };
    auto descartar = [&] {
        if (!adm.Connected() && (!rascunho.isEmpty() || !anteriores.isEmpty())) {
            try {
                reabrir();
            } catch (const std::exception &) {
                // Said below, database by database.
            }
        }
        for (const QString &b : {rascunho, anteriores}) {
            if (b.isEmpty())
                continue;
            try {
                adm.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Crases(b));
            } catch (const std::exception &) {
                Mensagem += trocadas && b == anteriores
                                ? QStringLiteral("\rOs dados de antes da restauração ficaram no banco %1.").arg(b)
                                : QStringLiteral("\rO banco temporário %1 ficou no servidor.").arg(b);
            }
        }
        rascunho.clear();
        anteriores.clear();
    };
    try {
        reabrir();
        // Nothing of the file runs before the whole of it was read.
        TLeitorDump leitor(Coluna(adm, QStringLiteral("SHOW DATABASES")));
        if (!leitor.Ler(Arquivo)) {
            Mensagem = leitor.Erro + inalterado;
            return false;
        }
        const data::Rows destino = adm.Query(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME "
                                                            "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ") +
                                             adm.Quote(Destino));
        QString opcoes;
        if (!destino.IsEmpty())
            opcoes = QStringLiteral(" CHARACTER SET %1 COLLATE %2")
                         .arg(destino.Data[0].value(0).toString(), destino.Data[0].value(1).toString());
        rascunho = NomeRascunho(adm, Destino, "rst");
        try {
            adm.Exec(QStringLiteral("CREATE DATABASE ") + Crases(rascunho) + opcoes);
        } catch (const data::DbError &e) {
            rascunho.clear();
            Mensagem = QStringLiteral("Não foi possível criar o banco temporário da restauração (o usuário precisa "
                                      "poder criar bancos de dados com o nome %1_rst_…): ")
                           .arg(Destino) +
                       e.Message() + inalterado;
            return false;
        }

        {
            data::Connection carga;
            ConectarEm(carga, adm, rascunho);
            // Read again as it runs: a file changed since the first reading stops here.
            const bool lido = leitor.Ler(Arquivo, [&](const QByteArray &sql) { carga.ExecBytes(sql); });
            if (!lido) {
                Mensagem = leitor.Erro + inalterado;
                descartar();
                return false;
            }
            carga.Commit();
        }
        if (!TabelasDe(adm, rascunho, "VIEW").isEmpty()) {
            Mensagem = QStringLiteral("O backup contém visões (views), que a restauração não transfere.") + inalterado;
            descartar();
            return false;
        }

        const QStringList tabelas = TabelasDe(adm, rascunho, "BASE TABLE");
        const QList<TObjeto> rotinas = Rotinas(adm, rascunho);
        // Tables with triggers cannot change database: theirs go with them by hand.
        const QList<TObjeto> gatilhos = Gatilhos(adm, rascunho);
        Apagar(adm, rascunho, gatilhos);

        const QStringList existentes = TabelasDe(adm, Destino, "BASE TABLE");
        const QStringList visoes = TabelasDe(adm, Destino, "VIEW");
        if (destino.IsEmpty())
            adm.Exec(QStringLiteral("CREATE DATABASE ") + Crases(Destino) + opcoes);

        // One statement: every table changes place together or none does.
        QStringList pares;
        if (!existentes.isEmpty()) {
            anteriores = NomeRascunho(adm, Destino, "ant");
            adm.Exec(QStringLiteral("CREATE DATABASE ") + Crases(anteriores) + opcoes);
            for (const QString &t : existentes)
                pares << Qualificado(Destino, t) + QStringLiteral(" TO ") + Qualificado(anteriores, t);
        }
        for (const QString &t : tabelas)
            pares << Qualificado(rascunho, t) + QStringLiteral(" TO ") + Qualificado(Destino, t);
        const QList<TObjeto> gatilhosAntigos = Gatilhos(adm, Destino);
        Apagar(adm, Destino, gatilhosAntigos);
        if (!pares.isEmpty()) {
            // Other sessions reading these tables make the rename wait; it gives up rather than hang.
            adm.Exec(QStringLiteral("SET SESSION lock_wait_timeout = 120"));
            const unsigned long sessao = adm.ThreadId();
            try {
                adm.Exec(QStringLiteral("RENAME TABLE ") + pares.join(QStringLiteral(", ")));
            } catch (const std::exception &e) {
                // Its answer lost with the session, the swap may be done: asked before anything is said or dropped.
                const auto *db = dynamic_cast<const data::DbError *>(&e);
                const TTroca troca =
                    db && data::Connection::IsConnectionLost(db->Code())
                        ? TrocaDepoisDaPerda(adm, sessao, rascunho, tabelas.size(), anteriores, existentes.size())
                        : TTroca::NaoFeita;
                if (troca == TTroca::Desconhecida) {
                    Mensagem = QStringLiteral("A conexão com o servidor caiu na troca das tabelas, e não se sabe se "
                                              "o backup foi restaurado no banco %1.\r")
                                   .arg(Destino);
                    Mensagem += anteriores.isEmpty()
                                    ? QStringLiteral("Se a troca foi feita, o banco %1 tem os dados do backup; se não "
                                                     "foi, o backup carregado está no banco %2.")
                                          .arg(Destino, rascunho)
                                    : QStringLiteral("Se a troca foi feita, o banco %1 tem os dados do backup e os "
                                                     "dados de antes estão no banco %2; se não foi, o banco %1 "
                                                     "continua com os seus dados e o backup carregado está no banco "
                                                     "%3.")
                                          .arg(Destino, anteriores, rascunho);
                    Mensagem += QStringLiteral("\rNenhum deles foi apagado: peça ao suporte que confira o servidor "
                                               "antes de voltar a usar o sistema.\r") +
                                ResumirErro(Texto(e));
                    return false;
                }
                if (troca == TTroca::NaoFeita) {
                    data::Connection volta;
                    try {
                        ConectarEm(volta, adm, Destino);
                        Criar(volta, gatilhosAntigos);
                    } catch (const std::exception &) {
                    }
                    throw;
                }
                // Done: the rest goes on on a new session.
                trocadas = true;
                reabrir();
            }
        }
        trocadas = true;
        for (const QString &v : visoes)
            adm.Exec(QStringLiteral("DROP VIEW IF EXISTS ") + Qualificado(Destino, v));

        descartar();
        try {
            data::Connection alvo;
            ConectarEm(alvo, adm, Destino);
            // The target's routines that the backup does not hold go too.
            QList<TObjeto> sobras;
            for (const QVariantList &l :
                 alvo.Query(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                           "WHERE ROUTINE_SCHEMA = %1")
                                .arg(adm.Quote(Destino)))
                     .Data) {
                const TObjeto o{l.value(0).toString().toUpper(), l.value(1).toString(), QString(), QString()};
                if (std::none_of(rotinas.begin(), rotinas.end(), [&](const TObjeto &r) {
                        return r.Tipo == o.Tipo && r.Nome.compare(o.Nome, Qt::CaseInsensitive) == 0;
                    }))
                    sobras << o;
            }
            Apagar(alvo, Destino, sobras);
            Criar(alvo, rotinas);
            Criar(alvo, gatilhos);
        } catch (const std::exception &e) {
            Mensagem = QStringLiteral("As tabelas do backup foram restauradas em %1, mas não foi possível criar as "
                                      "rotinas e gatilhos do backup.\r")
                           .arg(Destino) +
                       ResumirErro(Texto(e));
            return false;
        }
        Resumo = QStringLiteral("%1 tabela(s), %2 rotina(s) e %3 gatilho(s) restaurados em %4")
                     .arg(tabelas.size())
                     .arg(rotinas.size())
                     .arg(gatilhos.size())
                     .arg(Destino);
        if (!leitor.Convertidas.isEmpty()) {
            Mensagem = QStringLiteral("Tabelas de outro tipo no backup foram restauradas como InnoDB: %1.")
                           .arg(leitor.Convertidas.join(QStringLiteral(", ")));
            Resumo += QStringLiteral("; ") + Mensagem;
        }
        return true;
    } catch (const std::exception &e) {
        Mensagem = trocadas
                       ? QStringLiteral("As tabelas do backup foram restauradas em %1, mas a restauração não "
                                        "terminou.\r")
                             .arg(Destino)
                       : QStringLiteral("O backup não foi restaurado; o banco %1 não foi alterado.\r").arg(Destino);
        Mensagem += ResumirErro(Texto(e));
        descartar();
        return false;
    }
}
