// Routines every form uses around the datasets: the key-value settings of
// table configuracoes, one-statement runs, saving with the required-field
// check and the translation of the server's errors, deleting with
// confirmation, the filter slot of the nine-line query texts, SQL date
// literals and the hand-out of new keys through the stored function getId.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <exception>

namespace data
{
class Connection;
class DataSet;
class Query;
} // namespace data

// Settings. Group and key are kept upper-cased, the key cut to 50 characters.
// Errors are raised as "Erro GetConfig.\r" / "Erro SetConfig.\r" + message.
QVariant GetConfig(const QString &Grupo, const QString &Chave, const QVariant &Padrao, data::Connection &Conexao);
// Writes the value (inserting the row when missing); commits when Commit is set.
void SetConfig(const QString &Grupo, const QString &Chave, const QVariant &Valor, data::Connection &Conexao,
               bool Commit = false);

// Runs one statement; commits when asked. A connection that was closed is
// opened for the statement and closed again; its write is committed first,
// since nothing else of the caller can be pending on it.
bool ExecutarSQL(data::Connection &Conexao, const QString &SQL, bool Commit = false);

// Posts a record being inserted or edited after checking its required fields;
// true when posted or when there was nothing to post. Shows the message and
// answers false when a field is empty or the server refuses the record; the
// query's connection is rolled back before the message (or the raised
// error), so nothing of the save waits on the operator. A conflict with
// another workstation (data::errors::Conflict) is raised as it came: the
// caller's whole action is undone and says so once.
bool sttSalvar(data::DataSet &Query);
// Shows the translated save error, chosen by the server's error code (the
// English text varies between servers and versions): a key that already
// exists (1062 and kin) or a date the server cannot store (1292 and kin).
// Anything else raises "Erro em sttSalvar.\r" + message.
void TratarErroGravacao(const QString &Mensagem, unsigned Codigo = 0);

// Deletes the current record, asking first when Confirmar is set, and reads the
// query again. True only when the record was deleted.
bool ApagarRegistro(data::DataSet &Query, bool Confirmar = true);

// The filter slot (line 5) of a nine-line query text.
void SQLAddWhere(data::Query &Query, const QString &Condicao, bool Reabrir = true);
// The text with the condition in its filter slot, in place of whatever filter
// it held: the same query over other rows, the query itself unchanged.
QStringList SQLComFiltro(QStringList Linhas, const QString &Condicao);
// The rows matching the condition (a record's key) read into the query beside
// those it holds, whatever filter it carries: a record another workstation
// took out of that filter is still found. False only when no stored row matches.
bool LerComFiltro(data::Query &Query, const QString &Condicao);
// Closes the query, blanks its filter slot and reopens it when asked. An edit
// the query holds is refused as itself (data::EditingDataSetError); other
// errors come back as "SQLRemoveWhere\r" + their text.
void SQLRemoveWhere(data::Query &Query, bool Reabrir);
void SQLRemoveWhere(data::Query &Query);

// 'yyyy-MM-dd', or 'yyyy-MM-dd hh:nn:ss' when a time other than zero is given.
QString DataSQL(const QDate &Data, const QTime &Hora = QTime());

// Keys.
QString GetNomeTabela(const data::Query &Query);
QString GetCampoAutoInc(const data::DataSet &Query);
qint64 GetProximoId(data::Query &Query);
void SetIdAutoInc(data::Query &Query);

// The text of an error of the data layer or of the server.
QString MensagemErro(const std::exception &e);
