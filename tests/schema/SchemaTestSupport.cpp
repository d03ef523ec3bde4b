/*
 * Gives the schema tests throw-away databases, a redirected program folder, a comparison of a live
 * table with its TTabela declaration, and a second workstation that holds the update lock. The
 * comparison reads information_schema over the caller's connection and gathers one text per
 * mismatch, so an empty list means agreement. The database and folder objects undo their effect in
 * their destructors, so they must outlive whatever uses them. The second workstation has a fixed
 * order: its constructor takes the lock under a substituted serial, and Morrer may later kill the
 * server sessions behind it.
 */
#include "SchemaTestSupport.h"

#include "Connection.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "UAmbienteAtualizacao.h"
#include "UAtualizacao.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace schematest
{

BancoDescartavel::BancoDescartavel(const QString &prefixo)
{
    // The process id keeps test programs running side by side apart, and the counter separates
    // objects within one process. Prefix "esq" in process 4120 gives esq_4120_0, then esq_4120_1.
    static QAtomicInt contador;
    m_nome = QStringLiteral("%1_%2_%3")
                 .arg(prefixo)
                 .arg(QCoreApplication::applicationPid())
                 .arg(contador.fetchAndAddRelaxed(1));
    auto c = testsupport::TestDatabase::ConnectServer();
    // Process ids are reused, so a run that died early may have left a database of this name
    // behind. Only the name is prepared here; creating the database is up to the user of the
    // object.
    c->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_nome));
}

BancoDescartavel::~BancoDescartavel()
{
    // An exception that escaped a destructor would end the whole test program, so a failed drop is
    // recorded as a test failure instead.
    try {
        // A connection of its own keeps the cleanup independent of the test's connections, which
        // may be closed or killed by now.
        auto c = testsupport::TestDatabase::ConnectServer();
        c->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_nome));
    } catch (const std::exception &e) {
        ADD_FAILURE() << "could not drop " << m_nome.toStdString() << ": " << e.what();
    }
}

PastaDoPrograma::PastaDoPrograma() : m_anterior(os::ProgramFolder())
{
    os::SetProgramFolder(m_dir.path());
}

PastaDoPrograma::~PastaDoPrograma()
{
    // The destructor body runs before the members are destroyed, so the program folder is switched
    // back while the temporary directory still exists. Nested objects have to end in reverse
    // order, because each one restores the folder it found.
    os::SetProgramFolder(m_anterior);
}

QString PastaDoPrograma::Caminho(const QString &relativo) const
{
    // QDir::filePath returns an absolute argument unchanged, so only a relative path lands inside
    // the temporary folder.
    return QDir(m_dir.path()).filePath(relativo);
}

QString PastaDoPrograma::Ler(const QString &relativo) const
{
    QFile f(Caminho(relativo));
    // An existing but empty file gives the same empty result as one that cannot be opened; check
    // for existence separately where that matters.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void Apontar(TDB &db, const QString &schema)
{
    const testsupport::ServerParams p = testsupport::TestServer();
    db.Nome = schema;
    db.Host = p.Host;
    db.Porta = p.Port;
    db.Usuario = p.User;
    db.Senha = p.Password;
}

bool TabelaExiste(data::Connection &c, const QString &schema, const QString &tabela)
{
    // Counting yields 0 for a missing table and for a missing schema alike, so neither case raises
    // an error.
    return c.Scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = %2")
                        .arg(c.Quote(schema), c.Quote(tabela)))
               .toInt() > 0;
}

namespace
{

// Gives the DATA_TYPE text that information_schema reports for a declared type. DATA_TYPE carries
// no width, so tpInteger and tpSmallInt share "int", and tpBool and tpTinyInt share "tinyint";
// Diferencas tells them apart through COLUMN_TYPE.
QString TipoEsperado(TTipo t)
{
    switch (t) {
    case TTipo::tpInteger:
    case TTipo::tpSmallInt:
        return QStringLiteral("int");
    case TTipo::tpString:
        return QStringLiteral("varchar");
    case TTipo::tpBigInt:
        return QStringLiteral("bigint");
    case TTipo::tpFloat:
        return QStringLiteral("float");
    case TTipo::tpDecimal:
        return QStringLiteral("decimal");
    case TTipo::tpBool:
    case TTipo::tpTinyInt:
        return QStringLiteral("tinyint");
    case TTipo::tpDate:
        return QStringLiteral("date");
    case TTipo::tpTime:
        return QStringLiteral("time");
    case TTipo::tpText:
        return QStringLiteral("text");
    case TTipo::tpMediumText:
        return QStringLiteral("mediumtext");
    case TTipo::tpDateTime:
        return QStringLiteral("datetime");
    case TTipo::tpTimeStampUp:
        return QStringLiteral("timestamp");
    case TTipo::tpLogBlob:
        return QStringLiteral("longblob");
    }
    // Reached by a value without a case above. The empty text equals no DATA_TYPE, so such a
    // column shows up as a type difference.
    return {};
}

// Selects the types whose declared default is compared as a number rather than as text.
bool Numerico(TTipo t)
{
    switch (t) {
    case TTipo::tpInteger:
    case TTipo::tpSmallInt:
    case TTipo::tpBigInt:
    case TTipo::tpFloat:
    case TTipo::tpDecimal:
    case TTipo::tpBool:
    case TTipo::tpTinyInt:
        return true;
    default:
        return false;
    }
}

// The server shows a text default as a quoted literal and a number bare;
// "NULL" (unquoted) or SQL NULL is no default.
QString DefaultLido(const QVariant &v)
{
    if (v.isNull())
        return {};
    QString s = v.toString();
    // Tested before the quotes come off, so a text default that really is 'NULL' is kept as text
    // and not taken for a missing default.
    if (s == QLatin1String("NULL"))
        return {};
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))) {
        // Removes the outer quotes, then undoes the doubling inside the literal: 'd''agua' becomes
        // d'agua, and two backslashes become one.
        s = s.mid(1, s.size() - 2);
        s.replace(QStringLiteral("''"), QStringLiteral("'"));
        s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return s;
}

// Spells an action the way REFERENTIAL_CONSTRAINTS does. An option without a case of its own is
// expected to appear as RESTRICT.
QString Acao(TOption o)
{
    switch (o) {
    case TOption::Cascade:
        return QStringLiteral("CASCADE");
    case TOption::SetNull:
        return QStringLiteral("SET NULL");
    case TOption::NoAction:
        return QStringLiteral("NO ACTION");
    default:
        return QStringLiteral("RESTRICT");
    }
}

} // namespace

// Mismatches accumulate rather than stopping the comparison, so one run shows them together; only
// a missing table returns early. Columns are matched by position, foreign keys by name.
QStringList Diferencas(data::Connection &c, const QString &schema, const TTabela &tabela)
{
    QStringList d;
    const QString t = tabela.Nome;
    const data::Rows cols = c.Query(
        QStringLiteral(
            "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, "
            "NUMERIC_SCALE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_COMMENT, COLUMN_KEY "
            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = %2 ORDER BY ORDINAL_POSITION")
            .arg(c.Quote(schema), c.Quote(t)));
    // A table has at least one column, so no rows means no table. Returning here gives one clear
    // line instead of a mismatch for every declared key.
    if (cols.IsEmpty())
        return {t + QStringLiteral(": tabela ausente")};
    if (cols.Data.size() != tabela.Campos.size())
        d << QStringLiteral("%1: %2 colunas, declaradas %3").arg(t).arg(cols.Data.size()).arg(tabela.Campos.size());
    // Stops at the shorter of the two lists; surplus columns on either side are reported only
    // through the count above.
    for (int i = 0; i < qMin(int(cols.Data.size()), int(tabela.Campos.size())); ++i) {
        const TCampo &f = *tabela.Campos[i];
        const QString onde = t + QLatin1Char('.') + f.Nome + QStringLiteral(": ");
        auto v = [&](const char *col) { return cols.Value(i, QString::fromLatin1(col)); };
        if (v("COLUMN_NAME").toString() != f.Nome) {
            d << onde + QStringLiteral("na posição está ") + v("COLUMN_NAME").toString();
            // With another column in this position, the remaining checks would compare unrelated
            // columns. One column missing in the middle therefore gives a single line for each
            // shifted position after it.
            continue;
        }
        if (v("DATA_TYPE").toString() != TipoEsperado(f.Tipo))
            d << onde + QStringLiteral("tipo ") + v("DATA_TYPE").toString();
        if (f.Tipo == TTipo::tpString && v("CHARACTER_MAXIMUM_LENGTH").toInt() != f.Tamanho)
            d << onde + QStringLiteral("tamanho ") + v("CHARACTER_MAXIMUM_LENGTH").toString();
        // For a decimal, Tamanho is the precision and Decimais the scale: 15 and 2 match
        // decimal(15,2).
        if (f.Tipo == TTipo::tpDecimal &&
            (v("NUMERIC_PRECISION").toInt() != f.Tamanho || v("NUMERIC_SCALE").toInt() != f.Decimais))
            d << onde + QStringLiteral("precisão ") + v("COLUMN_TYPE").toString();
        // DATA_TYPE is "tinyint" for a boolean and a small number alike; only the width in
        // COLUMN_TYPE shows that the column was created as a boolean.
        if (f.Tipo == TTipo::tpBool && v("COLUMN_TYPE").toString() != QLatin1String("tinyint(1)"))
            d << onde + QStringLiteral("booleano como ") + v("COLUMN_TYPE").toString();
        // A prefix test, because COLUMN_TYPE may continue, as in "int(4) unsigned".
        if (f.Tipo == TTipo::tpSmallInt && !v("COLUMN_TYPE").toString().startsWith(QLatin1String("int(4)")))
            d << onde + QStringLiteral("INT(4) como ") + v("COLUMN_TYPE").toString();
        if (v("COLUMN_TYPE").toString().contains(QLatin1String("unsigned")) != f.SemSinal)
            d << onde + QStringLiteral("sinal ") + v("COLUMN_TYPE").toString();
        // The server makes primary key columns NOT NULL, so a key column declared as Nulo is still
        // expected to report NO.
        const bool naoNulo = f.Obrigatoriedade != TObrigatoriedade::Nulo || f.ChavePrimaria;
        if ((v("IS_NULLABLE").toString() == QLatin1String("NO")) != naoNulo)
            d << onde + QStringLiteral("IS_NULLABLE ") + v("IS_NULLABLE").toString();
        // Comparing the two truth values catches both a missing auto_increment and one that was
        // not declared.
        if ((f.Obrigatoriedade == TObrigatoriedade::AutoInc) !=
            v("EXTRA").toString().contains(QLatin1String("auto_increment")))
            d << onde + QStringLiteral("EXTRA ") + v("EXTRA").toString();
        const QString padrao = DefaultLido(v("COLUMN_DEFAULT"));
        // ValorPadrao is not consulted for this type: the column must default to the current time
        // and renew itself on update. Case and anything after the prefix are ignored, so
        // CURRENT_TIMESTAMP and current_timestamp() both pass.
        if (f.Tipo == TTipo::tpTimeStampUp) {
            if (!padrao.startsWith(QLatin1String("current_timestamp"), Qt::CaseInsensitive) ||
                !v("EXTRA").toString().contains(QLatin1String("on update"), Qt::CaseInsensitive))
                d << onde + QStringLiteral("carimbo de tempo ") + padrao + QLatin1Char(' ') + v("EXTRA").toString();
        } else if (Numerico(f.Tipo) && !f.ValorPadrao.isEmpty()) {
            if (padrao.isEmpty() || padrao.toDouble() != f.ValorPadrao.toDouble())
                d << onde + QStringLiteral("padrão ") + padrao;
        } else if (padrao != f.ValorPadrao) {
            // Also covers a numeric column declared without a default: the server must then report
            // none.
            d << onde + QStringLiteral("padrão \"%1\", declarado \"%2\"").arg(padrao, f.ValorPadrao);
        }
        if (v("COLUMN_COMMENT").toString() != f.Comentario)
            d << onde + QStringLiteral("comentário ") + v("COLUMN_COMMENT").toString();
        if ((v("COLUMN_KEY").toString() == QLatin1String("PRI")) != f.ChavePrimaria)
            d << onde + QStringLiteral("COLUMN_KEY ") + v("COLUMN_KEY").toString();
    }

    // Primary key columns in column order.
    QStringList chave;
    for (const TCampo *f : tabela.Campos)
        if (f->ChavePrimaria)
            chave << f->Nome;
    const data::Rows pk =
        c.Query(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                               "WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = %2 AND CONSTRAINT_NAME = 'PRIMARY' "
                               "ORDER BY ORDINAL_POSITION")
                    .arg(c.Quote(schema), c.Quote(t)));
    QStringList pkLida;
    for (const QVariantList &r : pk.Data)
        pkLida << r.value(0).toString();
    // The lists are compared in order, so a key built as (b,a) differs from a declared (a,b),
    // which the per-column PRI check above cannot notice.
    if (pkLida != chave)
        d << t + QStringLiteral(": chave primária (") + pkLida.join(QLatin1Char(',')) + QLatin1Char(')');

    // Foreign keys: exactly the declared ones.
    const data::Rows fks =
        c.Query(QStringLiteral("SELECT CONSTRAINT_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, DELETE_RULE "
                               "FROM information_schema.REFERENTIAL_CONSTRAINTS "
                               "WHERE CONSTRAINT_SCHEMA = %1 AND TABLE_NAME = %2")
                    .arg(c.Quote(schema), c.Quote(t)));
    // The count reveals constraints that were not declared, and the loop below finds declared ones
    // that are missing. Both are needed for an exact match.
    if (fks.Data.size() != tabela.ChavesEstrangeiras.size())
        d << QStringLiteral("%1: %2 chaves estrangeiras, declaradas %3")
                 .arg(t)
                 .arg(fks.Data.size())
                 .arg(tabela.ChavesEstrangeiras.size());
    for (const TChaveEstrangeira *fk : tabela.ChavesEstrangeiras) {
        const QString onde = t + QLatin1Char('.') + fk->Nome + QStringLiteral(": ");
        // Stays -1 when no row carries the declared name; the rules and columns can then not be
        // looked up.
        int linha = -1;
        for (int i = 0; i < fks.Data.size(); ++i)
            if (fks.Value(i, QStringLiteral("CONSTRAINT_NAME")).toString() == fk->Nome)
                linha = i;
        if (linha < 0) {
            d << onde + QStringLiteral("ausente");
            continue;
        }
        if (fks.Value(linha, QStringLiteral("REFERENCED_TABLE_NAME")).toString() != fk->TabelaMestre)
            d << onde + QStringLiteral("referencia ") +
                     fks.Value(linha, QStringLiteral("REFERENCED_TABLE_NAME")).toString();
        if (fks.Value(linha, QStringLiteral("UPDATE_RULE")).toString() != Acao(fk->OnUpdate))
            d << onde + QStringLiteral("ON UPDATE ") + fks.Value(linha, QStringLiteral("UPDATE_RULE")).toString();
        if (fks.Value(linha, QStringLiteral("DELETE_RULE")).toString() != Acao(fk->OnDelete))
            d << onde + QStringLiteral("ON DELETE ") + fks.Value(linha, QStringLiteral("DELETE_RULE")).toString();
        const data::Rows pares = c.Query(
            QStringLiteral("SELECT COLUMN_NAME, REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                           "WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = %2 AND CONSTRAINT_NAME = %3 "
                           "ORDER BY ORDINAL_POSITION")
                .arg(c.Quote(schema), c.Quote(t), c.Quote(fk->Nome)));
        // Each pair becomes "detail>master", for example "idCliente>id". Joining both names in one
        // text checks which column refers to which, and the list order checks their sequence in
        // the key.
        QStringList lidos, declarados;
        for (const QVariantList &r : pares.Data)
            lidos << r.value(0).toString() + QLatin1Char('>') + r.value(1).toString();
        for (const TPar *p : fk->Pares)
            declarados << p->CampoDetalhe + QLatin1Char('>') + p->CampoMestre;
        if (lidos != declarados)
            d << onde + QStringLiteral("colunas ") + lidos.join(QLatin1Char(','));
    }
    return d;
}

OutraEstacao::OutraEstacao(std::unique_ptr<data::Connection> conexao, const QString &serial)
    : m_conexao(std::move(conexao)), m_atualizador(std::make_unique<TAtualizador>())
{
    auto &serialMaquina = AmbienteAtualizacao().SerialMaquina;
    const auto desta = serialMaquina;
    // The serial provider is shared by the process, so it is replaced only while the lock is
    // taken. After that the test itself goes on under its own serial and counts as a different
    // workstation.
    serialMaquina = [serial] { return serial; };
    m_atualizador->Conector = m_conexao.get();
    const bool tomou = m_atualizador->BloquearConexoes();
    serialMaquina = desta;
    EXPECT_TRUE(tomou) << serial.toStdString();
}

// Defined here because the header only forward-declares the types held by the unique_ptrs, and
// deleting them needs the full types. The updater is declared last and so destroyed first, while
// the connection it points to still exists.
OutraEstacao::~OutraEstacao() = default;

void OutraEstacao::Morrer()
{
    const qulonglong sessao = m_atualizador->SessaoGuarda();
    // A failed ASSERT leaves only this method, not the calling test. Without a session number
    // there would be nothing to kill or wait for.
    ASSERT_NE(sessao, 0u);
    // The KILL commands need a third connection, since the two sessions being ended cannot be
    // relied on to finish the job.
    auto s = testsupport::TestDatabase::ConnectServer();
    for (const qulonglong id : {sessao, qulonglong(m_conexao->ThreadId())})
        s->Exec(QStringLiteral("KILL %1").arg(id));
    // KILL returns before the session is gone.
    for (int i = 0; i < 500; ++i) {
        // Polls for the guard session up to 500 times with 10 ms pauses, about five seconds plus
        // the query time, so the caller continues only once that session has left the process
        // list.
        if (s->Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(sessao))
                .toInt() == 0)
            return;
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the killed session is still there";
}

} // namespace schematest
