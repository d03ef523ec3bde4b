/*
 * Defines the record that the record-object tests work on and creates the MySQL objects behind it.
 * The constructor builds the fields and publishes them by name, and CalcFields derives the one
 * calculated value. Both schema functions also install getId, which takes keys from getid_fila
 * first. A test creates a schema, then calls QueueKeys to fix the next keys, and can read the
 * resulting order with Ids.
 */
#include "RecordProbe.h"

#include "DataSet.h"

namespace
{
// The initialiser performs the registration during the program's static set-up, so no test has to
// call it.
const bool registered = TDtoClasses::Register<TProbeDto>();

// The key with the lowest ordem is returned and deleted, so each queued key is handed out once.
// With 7 and 5 queued, the calls give 7, then 5, then the auto_increment value of _tabela. The
// queue ignores _tabela: a call for another table uses up a key too.
void CreateGetId(data::Connection &c)
{
    c.Exec("CREATE TABLE IF NOT EXISTS getid_fila (ordem INT AUTO_INCREMENT PRIMARY KEY, id BIGINT NOT NULL)");
    // CREATE FUNCTION fails if the function exists, so an earlier one is dropped first; the queue
    // table and its rows are kept.
    c.Exec("DROP FUNCTION IF EXISTS getId");
    c.Exec("CREATE FUNCTION getId(_tabela varchar(100)) RETURNS bigint(20) DETERMINISTIC\n"
           "BEGIN\n"
           "  DECLARE _id bigint;\n"
           "  SET _id = (SELECT id FROM getid_fila ORDER BY ordem LIMIT 1);\n"
           "  IF _id IS NOT NULL THEN\n"
           "    DELETE FROM getid_fila ORDER BY ordem LIMIT 1;\n"
           "    RETURN _id;\n"
           "  END IF;\n"
           "  SET _id = (SELECT auto_increment FROM information_schema.TABLES\n"
           "             WHERE TABLE_SCHEMA = SCHEMA() AND TABLE_NAME = _tabela);\n"
           "  RETURN _id;\n"
           "END");
}
} // namespace

TProbeDto::TProbeDto()
{
    Id = new TIntegerField(this, "id", "Código", 0, TKeyField::AutoInc);
    Nome = new TStringField(this, "nome", "Nome", 40, QString(), TKeyField::Normal);
    Qtd = new TIntegerField(this, "qtd", "Quantidade", 0, TKeyField::Normal);
    Total = new TCustomField<qint64>(this, "total", "Total", 0, TKeyField::Normal);
    Valor = new TCurrencyField(this, "valor", "Valor", 2, Currency(0), TKeyField::Normal);
    Ativo = new TBooleanField(this, "ativo", "Ativo", false, TKeyField::Normal);
    Dia = new TDateField(this, "dia", "Dia", QDate(), TKeyField::Normal);
    Hora = new TCustomField<QTime>(this, "hora", "Hora", QTime(0, 0), TKeyField::Normal);
    Momento = new TCustomField<QDateTime>(this, "momento", "Momento", QDateTime(), TKeyField::Normal);
    Cor = new TCustomField<probe::TCor>(this, "cor", "Cor", probe::TCor::Azul, TKeyField::Normal);
    // Grupo and Rotulo have no column in probe: the first comes from grupos, the second from
    // CalcFields.
    Grupo = new TStringField(this, "grupo", "Grupo", 30, QString(), TKeyField::ForeignField);
    Rotulo = new TStringField(this, "rotulo", "Rótulo", 30, QString(), TKeyField::Calculated);
    Publish({{"Id", Id},
             {"Nome", Nome},
             {"Qtd", Qtd},
             {"Total", Total},
             {"Valor", Valor},
             {"Ativo", Ativo},
             {"Dia", Dia},
             {"Hora", Hora},
             {"Momento", Momento},
             {"Cor", Cor},
             {"Grupo", Grupo},
             {"Rotulo", Rotulo}});
}

// Works on the passed data set, not on this record's own fields, so both columns must exist there.
// A nome of "Ana" gives a rotulo of "ANA".
void TProbeDto::CalcFields(data::DataSet *DataSet) const
{
    DataSet->FieldByName("rotulo")->SetValue(DataSet->FieldByName("nome")->AsString().toUpper());
}

// Plain CREATE TABLE statements: a second call on the same database fails.
void CreateProbeSchema(data::Connection &c)
{
    c.Exec("CREATE TABLE probe (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(40), qtd INT, total BIGINT,"
           " valor DECIMAL(18,4), ativo CHAR(1), dia DATE, hora TIME, momento DATETIME, cor INT,"
           " idGrupo INT) ENGINE=InnoDB");
    c.Exec("CREATE TABLE grupos (idGrupo INT PRIMARY KEY, grupo VARCHAR(30)) ENGINE=InnoDB");
    CreateGetId(c);
    c.Commit();
}

void CreateConfigFormSchema(data::Connection &c)
{
    c.Exec("CREATE TABLE config_form (idConfigForm INT UNSIGNED AUTO_INCREMENT PRIMARY KEY, modulo VARCHAR(6),"
           " idOperador INT, form VARCHAR(100), objeto VARCHAR(100), config TEXT) ENGINE=InnoDB");
    c.Exec("CREATE TABLE acesso_operadores (idOperador INT UNSIGNED PRIMARY KEY, nomeExibicao VARCHAR(60))"
           " ENGINE=InnoDB");
    CreateGetId(c);
    c.Commit();
}

// Keys come out in list order, whatever their values. Nothing is committed here, so with
// autocommit off another connection sees them only after the caller commits.
void QueueKeys(data::Connection &c, const QList<int> &keys)
{
    for (int k : keys)
        c.Exec(QStringLiteral("INSERT INTO getid_fila (id) VALUES (%1)").arg(k));
}

QList<int> Ids(const TObjLstDto<TProbeDto> &list)
{
    QList<int> ids;
    for (const TProbeDto *r : list)
        ids << r->Id->Value();
    return ids;
}
