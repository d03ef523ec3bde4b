/*
 * Brings a MySQL database up to the structure described by the table, index and foreign key
 * objects it is handed, adding what is absent and leaving what exists alone. CriarDB must come
 * first, because it sets the schema name and the queries behind the three snapshots of
 * information_schema; an existing database is backed up there before anything changes. The
 * creation methods look an item up in a snapshot, build a command with a :schema placeholder, and
 * pass the substituted text to Rodar. Rodar counts the statements, and that count tells when a
 * snapshot is out of date. A failing creation step or extra is logged with its SQL and raised
 * again as a runtime_error carrying the method's name.
 */
#include "USGDB.h"

#include "Connection.h"
#include "ProgramFolder.h"
#include "Transaction.h"
#include "UBackupRestore.h"
#include "UConfig.h"
#include "UGetSerial.h"
#include "UMensagem.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace
{

const QString CRLF = QStringLiteral("\r\n");

// A backtick inside the name is doubled so that it cannot end the identifier: a`b becomes `a``b`.
// The copy is needed because replace works in place.
QString EntreCrases(const QString &nome)
{
    return QLatin1Char('`') + QString(nome).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

QString Texto(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// toStdString writes UTF-8 and Texto reads UTF-8, so accented messages survive being caught and
// thrown again with another prefix at each level.
[[noreturn]] void Lancar(const QString &texto)
{
    throw std::runtime_error(texto.toStdString());
}

QString ListaCrases(const QStringList &nomes)
{
    QStringList r;
    for (const QString &n : nomes)
        r << EntreCrases(n);
    return r.join(QStringLiteral(", "));
}

// Errors that an extra's script may meet when its work is already done.
bool ErroIgnoravel(const data::DbError &e)
{
    // Only these codes mean that the wanted state is already there: the column exists, or the key
    // or field to drop is gone. The rename error is wider than that, so its message must also
    // carry errno 152 before it is passed over.
    switch (e.Code()) {
    case data::errors::ErrorOnRename: // dropping a foreign key that does not exist
        return e.Message().contains(QStringLiteral("errno: 152"));
    case data::errors::DupFieldName:
    case data::errors::CantDropFieldOrKey:
        return true;
    default:
        return false;
    }
}

// The dump before an upgrade, when the local configuration asks for automatic
// backups. Without the tools the backup engine has said so and switched
// automatic backups off; then the upgrade goes on. A dump that fails otherwise
// is put to the operator: nothing has been changed yet, and upgrading without
// it is their call (refusing for good would keep every start from passing).
void BackupAutomatico(const TPedidoBackup &p)
{
    // A missing configuration object counts as automatic backups being off.
    if (!ConfigIni || !ConfigIni->BackupAutomatico())
        return;
    TBackup b;
    b.HostName = p.Host;
    b.Porta = p.Porta;
    b.Usuario = p.Usuario;
    b.Senha = p.Senha;
    b.DataBase = p.Schema;
    b.Local = p.Arquivo;
    // The setting is read a second time because Execute may have switched it off. Off now means
    // the tools are absent, and the upgrade goes on without asking; still on means a real failure,
    // which goes to the operator.
    if (b.Execute(true) || !ConfigIni->BackupAutomatico())
        return;
    const QString falha =
        QStringLiteral("Não foi possível fazer o backup do banco de dados antes de atualizá-lo.\r") + b.Mensage;
    const ui::PromptButton resposta =
        ExibirMensagem(falha + QStringLiteral("\r\rDeseja atualizar o banco de dados mesmo sem o backup?"),
                       QStringLiteral("Atualização do banco de dados"), ui::MbYesNo | ui::MbIconQuestion, false);
    // Any answer but Yes raises the failure, which passes through CriaBackup and CriarDB and so
    // ends the run before a structural statement is sent.
    if (resposta != ui::IdYes)
        Lancar(falha);
    // The operator has already decided, so a log that cannot be written must not stop the upgrade.
    try {
        GravarLog(QStringLiteral("Banco %1 atualizado sem backup, a pedido do operador: %2").arg(p.Schema, b.Mensage));
    } catch (const std::exception &) {
    }
}

} // namespace

// The session opens on information_schema, not on the target, which may not exist yet. This is why
// the snapshot queries can name COLUMNS or STATISTICS bare, while statements for the target carry
// its schema name.
TMysql::TMysql(const QString &hostName, const QString &user, const QString &password, int port, TOpcoesSGDB opcoes)
    : FConexao(std::make_unique<data::Connection>()), FOpcoes(std::move(opcoes))
{
    try {
        FConexao->SetParam(QStringLiteral("Database"), QStringLiteral("information_schema"));
        FConexao->SetParam(QStringLiteral("Server"), hostName);
        FConexao->SetParam(QStringLiteral("Port"), QString::number(port));
        FConexao->SetParam(QStringLiteral("User_Name"), user);
        FConexao->SetParam(QStringLiteral("Password"), password);
        FConexao->Connect();
    } catch (const std::exception &e) {
        Lancar(QStringLiteral("TMysql.Create:\r") + Texto(e));
    }
}

// If the constructor throws, this does not run; the unique_ptr alone then releases the connection.
TMysql::~TMysql()
{
    Finish();
}

// The schema name is later pasted unescaped between backticks and into :schema, so CriarDB applies
// this test before it stores the name. An empty name fails because the pattern asks for at least
// one character.
bool TMysql::NomeSchemaValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(nome).hasMatch();
}

// Gives the bare type; the length of VARCHAR and the precision of DECIMAL are added by
// GetSqlCampo. INT(4) is still a full four-byte INT in MySQL, the 4 being a display width only. A
// value outside the enumeration gives an empty text.
QString TMysql::TipoSql(TTipo tipo)
{
    switch (tipo) {
    case TTipo::tpInteger:
        return QStringLiteral("INT");
    case TTipo::tpString:
        return QStringLiteral("VARCHAR");
    case TTipo::tpBigInt:
        return QStringLiteral("BIGINT");
    case TTipo::tpFloat:
        return QStringLiteral("FLOAT");
    case TTipo::tpDecimal:
        return QStringLiteral("DECIMAL");
    case TTipo::tpBool:
        return QStringLiteral("BOOLEAN");
    case TTipo::tpDate:
        return QStringLiteral("DATE");
    case TTipo::tpTime:
        return QStringLiteral("TIME");
    case TTipo::tpText:
        return QStringLiteral("TEXT");
    case TTipo::tpMediumText:
        return QStringLiteral("MEDIUMTEXT");
    case TTipo::tpSmallInt:
        return QStringLiteral("INT(4)");
    case TTipo::tpTinyInt:
        return QStringLiteral("TINYINT");
    case TTipo::tpDateTime:
        return QStringLiteral("DATETIME");
    case TTipo::tpTimeStampUp:
        return QStringLiteral("TIMESTAMP");
    case TTipo::tpLogBlob:
        return QStringLiteral("LONGBLOB");
    }
    return {};
}

// SetDefault is sent as Restrict, since InnoDB refuses SET DEFAULT. PodeDispensarVerificacao
// compares the returned text with "Restrict", so a change of spelling here has to be made there
// too.
QString TMysql::AcaoSql(TOption opcao)
{
    switch (opcao) {
    case TOption::NoAction:
        return QStringLiteral("No Action");
    case TOption::Cascade:
        return QStringLiteral("Cascade");
    case TOption::SetNull:
        return QStringLiteral("Set Null");
    case TOption::Restrict:
    case TOption::SetDefault:
        return QStringLiteral("Restrict");
    }
    return {};
}

// The clauses follow the order MySQL's grammar needs, with UNSIGNED straight after the type. A
// DECIMAL field valor of size 10 with 2 decimals, not null, gives `valor` DECIMAL(10, 2) NOT NULL
// and a closing comma. Callers depend on that comma: CriarTabela either puts the primary key after
// it or cuts it off.
QString TMysql::GetSqlCampo(const TCampo &Campo) const
{
    QString s = EntreCrases(Campo.Nome) + QLatin1Char(' ') + TipoSql(Campo.Tipo);
    if (Campo.Tipo == TTipo::tpString)
        s += QStringLiteral("(%1)").arg(Campo.Tamanho);
    else if (Campo.Tipo == TTipo::tpDecimal)
        s += QStringLiteral("(%1, %2)").arg(Campo.Tamanho).arg(int(Campo.Decimais));
    if (Campo.SemSinal)
        s += QStringLiteral(" UNSIGNED");
    if (Campo.Obrigatoriedade == TObrigatoriedade::NaoNulo)
        s += QStringLiteral(" NOT NULL");
    else if (Campo.Obrigatoriedade == TObrigatoriedade::AutoInc)
        s += QStringLiteral(" NOT NULL AUTO_INCREMENT");
    // The automatic timestamp brings its own default, so a ValorPadrao set on such a field is
    // ignored; a second DEFAULT clause would be a syntax error.
    if (Campo.Tipo == TTipo::tpTimeStampUp)
        s += QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP");
    else if (!Campo.ValorPadrao.isEmpty())
        s += QStringLiteral(" DEFAULT ") + FConexao->Quote(Campo.ValorPadrao);
    if (!Campo.Comentario.isEmpty())
        s += QStringLiteral(" COMMENT ") + FConexao->Quote(Campo.Comentario);
    return s + QLatin1Char(',');
}

QStringList TMysql::GetSqlCampos(const TTabela &Tabela) const
{
    QStringList linhas;
    for (const TCampo *c : Tabela.Campos)
        linhas << GetSqlCampo(*c);
    return linhas;
}

// The key columns come in the order of Campos, which decides the column order of a composite key.
// At least one field must be marked, because PRIMARY KEY () is rejected by the server.
QString TMysql::GetSqlChavePrimaria(const TTabela &Tabela) const
{
    QStringList chave;
    for (const TCampo *c : Tabela.Campos)
        if (c->ChavePrimaria)
            chave << c->Nome;
    return QStringLiteral("PRIMARY KEY (") + ListaCrases(chave) + QLatin1Char(')');
}

// The replacement covers the whole text regardless of case, so a :schema inside a literal or a
// comment of a script is replaced as well.
QString TMysql::Substituir(const QString &sql) const
{
    return QString(sql).replace(QStringLiteral(":schema"), FSchema, Qt::CaseInsensitive);
}

void TMysql::Status(const QString &texto) const
{
    AtualizaStatus(texto);
    if (FOpcoes.Status)
        FOpcoes.Status(texto);
}

// ---- snapshots of information_schema ---------------------------------------

void TMysql::Carregar(Snapshot &s)
{
    // Entries are held in lower case as table;item, for example clientes;nome, and lookups must
    // build them the same way. Without a query, before CriarDB, the snapshot is loaded as empty.
    // Tabelas holds only tables that returned a row: in FColunas that tells whether a table
    // exists, but in FChaves it covers just the tables with foreign keys.
    s.Chaves.clear();
    s.Tabelas.clear();
    if (!s.Sql.isEmpty()) {
        const data::Rows rows = FConexao->Query(s.Sql);
        for (const QVariantList &r : rows.Data) {
            const QString tabela = r.value(0).toString().toLower();
            s.Tabelas.insert(tabela);
            s.Chaves.insert(tabela + QLatin1Char(';') + r.value(1).toString().toLower());
        }
    }
    s.Carregado = true;
    s.Pendente = false;
    s.LidoNaExecucao = FExecucoes;
}

// Nothing is queried here; the read waits until Atual needs the data or Rodar is about to change
// the database. Several refreshes in a row therefore cost one query at most.
void TMysql::Refresh(Snapshot &s)
{
    // Nothing has run since the last read: the snapshot is still the database.
    if (s.Carregado && s.LidoNaExecucao == FExecucoes)
        return;
    s.Pendente = true;
}

// Without a refresh, the snapshot returned stays as first read and does not show what this run has
// created since.
TMysql::Snapshot &TMysql::Atual(Snapshot &s)
{
    if (s.Pendente || !s.Carregado)
        Carregar(s);
    return s;
}

void TMysql::CarregarPendentes()
{
    // A refreshed snapshot describes the database as it was at the refresh.
    for (Snapshot *s : {&FColunas, &FChaves, &FIndices})
        if (s->Pendente)
            Carregar(*s);
}

// Until this is called after CriarTabela, new tables and fields still look absent in FColunas, and
// asking for the same ones again would send the same statement again.
void TMysql::RefreshTabelasCampos()
{
    Refresh(FColunas);
}

void TMysql::RefreshFK()
{
    Refresh(FChaves);
}

void TMysql::RefreshIndices()
{
    Refresh(FIndices);
}

// ---- statements --------------------------------------------------------------

void TMysql::Rodar(const QString &sql)
{
    // Pending snapshots are read before the count goes up, so they show the state before this
    // statement. With the count at 5, such a snapshot is stamped 5 and the count becomes 6; the
    // next refresh sees 5 against 6 and marks it for rereading. Reversing the two lines would
    // stamp it 6 and hide the change.
    CarregarPendentes();
    // Counted before execution, so a statement that fails also makes the snapshots count as
    // outdated. Executado, by contrast, hears only of statements that succeeded.
    ++FExecucoes;
    FConexao->Exec(sql);
    if (FOpcoes.Executado)
        FOpcoes.Executado(sql);
}

void TMysql::GravarLogFalha(const QString &arquivo, const QString &erro, const QString &sql) const
{
    try {
        // Overwritten each time: the file holds the latest failure only.
        GravarLog(QStringLiteral("Erro: ") + erro + QStringLiteral("\rSQL: \r") + sql, false, arquivo, 1);
    } catch (...) {
        // No log folder: the run's own error still reaches the operator.
    }
}

// Does not return: once the log attempt is over, Lancar throws. The log routine swallows its own
// errors, so the database error is the one raised.
void TMysql::Falha(const char *arquivoLog, const QString &prefixo, const QString &erro, const QString &sql) const
{
    GravarLogFalha(QString::fromLatin1(arquivoLog), erro, sql);
    Lancar(prefixo + erro);
}

// Takes the command with its placeholder still in it and strips that, so the stored text names no
// schema. The insert goes straight to the connection instead of through Rodar: it changes no
// structure, so it neither ages the snapshots nor reaches Executado. A failure here does not undo
// or fail the statement being recorded.
void TMysql::GravarSqlSync(const QString &schema, const QString &sql)
{
    // Commands that set @exec_trigger are left out of the record, and after one failed insert
    // nothing more is recorded by this object.
    if (fTabelaError || sql.contains(QStringLiteral("SET @exec_trigger")))
        return;
    QString texto = sql;
    texto.remove(QStringLiteral("`:schema`."), Qt::CaseInsensitive);
    texto.remove(QStringLiteral(":schema."), Qt::CaseInsensitive);
    // The quoting routine escapes backslashes, so the stored text is the statement itself.
    const QStringList linhas = {QStringLiteral("INSERT INTO `") + FSchema + QStringLiteral("`.`sql_sync`("),
                                QStringLiteral("  `ordem`,"),
                                QStringLiteral("  `tabela`,"),
                                QStringLiteral("  `transacao`,"),
                                QStringLiteral("  `versao`,"),
                                QStringLiteral("  `sql`"),
                                QStringLiteral("  ) VALUES ("),
                                QStringLiteral("  0,"),
                                QStringLiteral("  ") + FConexao->Quote(schema) + QLatin1Char(','),
                                QStringLiteral("  4,"),
                                QStringLiteral("  ") + QString::number(fVersaoBD) + QLatin1Char(','),
                                QStringLiteral("  ") + FConexao->Quote(texto) + QLatin1Char(')')};
    try {
        FConexao->Exec(linhas.join(CRLF));
    } catch (...) {
        fTabelaError = true; // no table to record in: stop trying for this run
    }
}

void TMysql::CriarDB(const QString &Nome)
{
    try {
        if (!NomeSchemaValido(Nome))
            Lancar(QStringLiteral("O nome do banco de dados \"%1\" não é válido: use apenas letras sem acento, "
                                  "números e sublinhado.")
                       .arg(Nome));
        // The name is used as configured everywhere: on Linux names are case-sensitive.
        FSchema = Nome;
        const QString schema = FConexao->Quote(FSchema);
        FColunas.Sql = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM `COLUMNS` WHERE TABLE_SCHEMA= ") + schema;
        FChaves.Sql = QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME FROM REFERENTIAL_CONSTRAINTS "
                                     "WHERE CONSTRAINT_SCHEMA= ") +
                      schema;
        FIndices.Sql =
            QStringLiteral("SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM STATISTICS WHERE TABLE_SCHEMA= ") + schema;
        // Snapshots of a schema opened earlier are dropped here. Clearing Pendente also keeps the
        // CREATE DATABASE below from loading them first.
        for (Snapshot *s : {&FColunas, &FChaves, &FIndices}) {
            s->Carregado = false;
            s->Pendente = false;
        }
        const QVariant qtde =
            FConexao->Scalar(QStringLiteral("SELECT COUNT(*) AS qtde FROM SCHEMATA WHERE SCHEMA_NAME= ") + schema);
        // A database just created has nothing to save, so only an existing one goes through
        // CriaBackup.
        if (qtde.toLongLong() <= 0) {
            Status(QStringLiteral("Criando Banco de dados: ") + FSchema);
            Rodar(QStringLiteral("CREATE DATABASE `") + FSchema +
                  QStringLiteral("` /*!40100 DEFAULT CHARACTER SET latin1 */"));
        } else {
            // An exception from the backup leaves CriarDB as well, so the caller does not reach
            // the creation methods on a database whose backup was refused.
            CriaBackup();
        }
    } catch (const std::exception &e) {
        Lancar(QStringLiteral("TMysql.CriarDB\r") + Texto(e));
    }
}

QString TMysql::ArquivoBackup() const
{
    const QString versao =
        FOpcoes.VersaoPrograma.isEmpty() ? GetVersaoArquivo(os::ProgramFile()) : FOpcoes.VersaoPrograma;
    const QString build = versao.section(QLatin1Char('.'), 3);
    return os::ProgramFolder() + QStringLiteral("Backup/") + FSchema + QStringLiteral("_v") + build +
           QStringLiteral(".sql");
}

void TMysql::CriaBackup()
{
    try {
        const QString arquivo = ArquivoBackup();
        if (QFileInfo::exists(arquivo))
            return; // one backup per build and schema
        TPedidoBackup p;
        p.Schema = FSchema;
        p.Arquivo = arquivo;
        // Server and account are read back from the connection, so the dump addresses the same
        // server as the upgrade.
        p.Host = FConexao->Param(QStringLiteral("Server"));
        p.Porta = FConexao->Param(QStringLiteral("Port")).toInt();
        p.Usuario = FConexao->Param(QStringLiteral("User_Name"));
        p.Senha = FConexao->Param(QStringLiteral("Password"));
        // A Backup callback replaces the automatic backup entirely, including its check of the
        // configuration and its question to the operator.
        if (FOpcoes.Backup)
            FOpcoes.Backup(p);
        else
            BackupAutomatico(p);
    } catch (const std::exception &e) {
        Lancar(QStringLiteral("TMysql.CriaBackup:\r") + Texto(e));
    }
}

void TMysql::CriarTabela(const TTabela &Tabela)
{
    // Declared outside the try so the handler can log the statement; it stays empty when the
    // failure comes before the text is built.
    QString sql;
    try {
        const Snapshot &colunas = Atual(FColunas);
        const QString tabela = Tabela.Nome.toLower();
        QStringList linhas;
        if (!colunas.Tabelas.contains(tabela)) {
            linhas << QStringLiteral("CREATE TABLE `:schema`.") + EntreCrases(Tabela.Nome) + QStringLiteral(" (");
            linhas << GetSqlCampos(Tabela);
            linhas << GetSqlChavePrimaria(Tabela);
            linhas << QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8;");
            Status(QStringLiteral("Criando tabela: ") + Tabela.Nome);
        } else {
            linhas << QStringLiteral("ALTER TABLE `:schema`.") + EntreCrases(Tabela.Nome);
            bool novaChave = false;
            for (const TCampo *c : Tabela.Campos) {
                // Fields are compared by name only. A field that exists with another type, size or
                // default is left as it is.
                if (colunas.Chaves.contains(tabela + QLatin1Char(';') + c->Nome.toLower()))
                    continue;
                linhas << QStringLiteral("  ADD ") + GetSqlCampo(*c);
                novaChave = novaChave || c->ChavePrimaria;
            }
            // The clause names all the key fields of the table, old and new. Its trailing blank
            // stands where a field line has its comma, so the chop below removes one harmless
            // character in either case.
            if (novaChave)
                linhas << QStringLiteral(" ADD ") + GetSqlChavePrimaria(Tabela) + QLatin1Char(' ');
            // Only the ALTER TABLE heading is there, so no field is missing and nothing is sent.
            if (linhas.size() == 1)
                return;
            Status(QStringLiteral("Criando campos da tabela: ") + Tabela.Nome);
            // The last line ends in a comma or a blank, and the semicolon takes its place. With
            // one new field, "ADD `obs` TEXT," becomes "ADD `obs` TEXT;".
            linhas.last().chop(1);
            linhas.last() += QLatin1Char(';');
        }
        const QString comando = linhas.join(CRLF);
        sql = Substituir(comando);
        Rodar(sql);
        // FColunas does not show this table until it is refreshed, so PodeDispensarVerificacao
        // looks here as well. Altered tables are entered too, which does no harm as they also
        // exist.
        FCriadas.insert(tabela);
        if (fSincronizar)
            GravarSqlSync(FSchema, comando);
    } catch (const std::exception &e) {
        Falha("SQL_CriarTabela.txt", QStringLiteral("TMysql.CriarTabela\r"), Texto(e), sql);
    }
}

// Lists the rows that would break a unique key, each group by the first column of the primary key.
// If rows 3 and 7 share one value and 12 and 15 another, the result is "3, 7; 12, 15"; without a
// primary key the group sizes are given, "2; 2". An empty result tells CriarIndice that the key
// can be added.
QString TMysql::Repetidos(const TIndice &Indice)
{
    const QString tabela = QLatin1Char('`') + FSchema + QStringLiteral("`.") + EntreCrases(Indice.Tabela);
    const QVariant chave =
        FConexao->Scalar(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE "
                                        "TABLE_SCHEMA = %1 AND TABLE_NAME = %2 AND CONSTRAINT_NAME = 'PRIMARY' "
                                        "ORDER BY ORDINAL_POSITION LIMIT 1")
                             .arg(FConexao->Quote(FSchema), FConexao->Quote(Indice.Tabela)));
    const QString ids = chave.isValid() ? QStringLiteral("GROUP_CONCAT(") + EntreCrases(chave.toString()) +
                                              QStringLiteral(" ORDER BY ") + EntreCrases(chave.toString()) +
                                              QStringLiteral(" SEPARATOR ', ')")
                                        : QStringLiteral("COUNT(*)");
    // NULLs never repeat a unique key.
    QStringList preenchidos;
    for (const QString &c : Indice.Campos)
        preenchidos << EntreCrases(c) + QStringLiteral(" IS NOT NULL");
    const data::Rows r =
        FConexao->Query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4 HAVING COUNT(*) > 1")
                            .arg(ids, tabela, preenchidos.join(QStringLiteral(" AND ")), ListaCrases(Indice.Campos)));
    QStringList grupos;
    for (const QVariantList &l : r.Data)
        grupos << l.value(0).toString();
    return grupos.join(QStringLiteral("; "));
}

void TMysql::CriarIndice(const TIndice &Indice)
{
    QString sql;
    try {
        if (Atual(FIndices).Chaves.contains(Indice.Tabela.toLower() + QLatin1Char(';') + Indice.Nome.toLower()))
            return;
        // Rows an earlier version could store never stop the upgrade: the key
        // waits, every row is kept, and the operator is told which repeat.
        if (Indice.IndexKind == TIndexKind::ikUnique) {
            const QString repetidos = Repetidos(Indice);
            if (!repetidos.isEmpty()) {
                Status(QStringLiteral("Chave única adiada: ") + Indice.Nome);
                if (FOpcoes.UnicaAdiada)
                    FOpcoes.UnicaAdiada(Indice.Nome,
                                        QStringLiteral("Tabela %1 (%2): registros repetidos %3.")
                                            .arg(Indice.Tabela, Indice.Campos.join(QStringLiteral(", ")), repetidos));
                // Nothing was created or recorded, so the index stays absent from the database and
                // a later run tries it again once the repeated rows are gone.
                return;
            }
        }
        const QStringList linhas = {QStringLiteral("ALTER TABLE `:schema`.") + Indice.Tabela,
                                    (Indice.IndexKind == TIndexKind::ikUnique ? QStringLiteral("  ADD UNIQUE ")
                                                                              : QStringLiteral("  ADD INDEX ")) +
                                        EntreCrases(Indice.Nome) + QStringLiteral(" (") + ListaCrases(Indice.Campos) +
                                        QLatin1Char(')')};
        const QString comando = linhas.join(CRLF);
        sql = Substituir(comando);
        Status(QStringLiteral("Criando Índices: ") + Indice.Nome);
        Rodar(sql);
        if (fSincronizar)
            GravarSqlSync(FSchema, comando);
    } catch (const std::exception &e) {
        Falha("SQL_CriarIndice.txt", QStringLiteral("TMySQL.CriarIndice\r"), Texto(e), sql);
    }
}

void TMysql::CriarChaveEstrangeira(const TChaveEstrangeira &ChaveEstrangeira)
{
    const TChaveEstrangeira &fk = ChaveEstrangeira;
    QString sql;
    try {
        if (Atual(FChaves).Chaves.contains(fk.TabelaDetalhe.toLower() + QLatin1Char(';') + fk.Nome.toLower()))
            return;
        QStringList detalhe, mestre;
        // The two lists must stay in step, because MySQL pairs the columns by position: the first
        // detail column refers to the first master column.
        for (const TPar *p : fk.Pares) {
            detalhe << p->CampoDetalhe;
            mestre << p->CampoMestre;
        }
        const QStringList linhas = {QStringLiteral("ALTER TABLE `:schema`.") + fk.TabelaDetalhe,
                                    QStringLiteral("  ADD CONSTRAINT ") + EntreCrases(fk.Nome),
                                    QStringLiteral("    FOREIGN KEY ") + EntreCrases(fk.Nome) + QStringLiteral(" (") +
                                        ListaCrases(detalhe) + QLatin1Char(')'),
                                    QStringLiteral("    REFERENCES ") + EntreCrases(fk.TabelaMestre) +
                                        QStringLiteral(" (") + ListaCrases(mestre) + QLatin1Char(')'),
                                    QStringLiteral("    ON DELETE ") + AcaoSql(fk.OnDelete),
                                    QStringLiteral("    ON UPDATE ") + AcaoSql(fk.OnUpdate)};
        const QString comando = linhas.join(CRLF);
        sql = Substituir(comando);
        Status(QStringLiteral("Criando chave extrangeira: ") + fk.Nome);
        if (PodeDispensarVerificacao(fk)) {
            // The setting belongs to the session, and this connection goes on to run the later
            // statements, so it has to be restored on every way out. It goes straight to the
            // connection because it changes nothing a snapshot holds.
            FConexao->Exec(QStringLiteral("SET foreign_key_checks = 0"));
            // The checks come back whatever happens; on a failure, its own error is the one reported.
            auto verificar = qScopeGuard([&] {
                try {
                    FConexao->Exec(QStringLiteral("SET foreign_key_checks = 1"));
                } catch (const std::exception &) {
                }
            });
            Rodar(sql);
            // On success the guard is released first and the checks are restored openly, so that
            // an error in restoring them is reported rather than swallowed.
            verificar.dismiss();
            FConexao->Exec(QStringLiteral("SET foreign_key_checks = 1"));
        } else {
            Rodar(sql);
        }
        if (fSincronizar)
            GravarSqlSync(FSchema, comando);
    } catch (const std::exception &e) {
        Falha("SQL_CriarChaveEstrangeira.txt", QStringLiteral("TMySQL.CriarChaveEstrangeira\r"), Texto(e), sql);
    }
}

// With the checks on, the server adds a foreign key by copying the whole table.
// A table without rows has nothing to check, and the server still refuses a
// key on missing or mismatched columns; only a missing referenced table would
// pass unchecked, so that case keeps the checks. The server's in-place path
// also records RESTRICT as NO ACTION, so such keys keep the checks too.
bool TMysql::PodeDispensarVerificacao(const TChaveEstrangeira &fk)
{
    // Comparing the SQL text rather than the option catches SetDefault too, since AcaoSql turns it
    // into Restrict.
    for (TOption o : {fk.OnDelete, fk.OnUpdate})
        if (AcaoSql(o) == QLatin1String("Restrict"))
            return false;
    // The referenced table may have been created in this run, when only FCriadas knows it, or have
    // been there before, when FColunas does.
    const QString mestre = fk.TabelaMestre.toLower();
    if (!FCriadas.contains(mestre) && !Atual(FColunas).Tabelas.contains(mestre))
        return false;
    try {
        // EXISTS stops at the first row, so a large table costs little: 0 means empty and the
        // checks can be left out, 1 means there are rows to verify.
        return FConexao
                   ->Scalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM `") + FSchema + QStringLiteral("`.") +
                            EntreCrases(fk.TabelaDetalhe) + QLatin1Char(')'))
                   .toInt() == 0;
    } catch (const data::DbError &) {
        return false; // the statement itself will say what is wrong
    }
}

void TMysql::ExecutaExtras(const TExtras &Extras)
{
    QString sql = Substituir(Extras.SQLConsulta.join(CRLF));
    try {
        const data::Rows rows = FConexao->Query(sql);
        // The column is looked up before the rows are, so a wrong CampoRetConsulta raises an error
        // even when the query returns nothing.
        const int coluna = rows.ColumnIndex(Extras.CampoRetConsulta);
        if (coluna < 0)
            Lancar(QStringLiteral("Campo '%1' não encontrado").arg(Extras.CampoRetConsulta));
        // No rows count as an empty text. An extra that expects an empty Igualdade therefore runs
        // when its query finds nothing, and any other is skipped.
        const QString valor = rows.IsEmpty() ? QString() : rows.Data.first().value(coluna).toString();
        if (valor != Extras.Igualdade)
            return;
        data::Transaction transacao(FConexao.get());
        const QList<QStringList *> &scripts = Extras.Scripts();
        const int n = int(scripts.size());
        // Pads the step number to the width of the total: step 3 of 12 shows as 03 de 12.
        const int largura = int(QString::number(n).size());
        for (int i = 0; i < n; ++i) {
            const QString comando = scripts[i]->join(CRLF);
            // The shared variable is set again for each script, so a failure logs the script that
            // caused it and not the condition query.
            sql = Substituir(comando);
            Status(QStringLiteral("Manutenção extra %1 de %2(%3)")
                       .arg(i + 1, largura, 10, QLatin1Char('0'))
                       .arg(n)
                       .arg(Extras.Nome));
            if (sql.trimmed().isEmpty())
                continue; // a blank line of a script file is no statement
            try {
                Rodar(sql);
            } catch (const data::DbError &e) {
                // An ignored statement is also left out of sql_sync, because the continue jumps
                // over the recording below.
                if (ErroIgnoravel(e))
                    continue;
                throw;
            }
            if (fSincronizar && Extras.Sincronizar)
                GravarSqlSync(FSchema, comando);
        }
        // Data that the scripts wrote is kept as one piece with the extra.
        transacao.Commit();
    } catch (const std::exception &e) {
        Falha("SQL_ExecutaExtras.txt", QStringLiteral("TMysql.ExecutaExtras:\r"), Texto(e), sql);
    }
}

// Can be called before destruction: a second call finds the connection closed and returns. Errors
// of the commit are swallowed because the destructor comes through here, and the disconnection
// must still follow.
void TMysql::Finish()
{
    if (!FConexao || !FConexao->Connected())
        return;
    try {
        FConexao->Commit();
    } catch (...) {
    }
    FConexao->Disconnect();
}
