#include "UFuncoesBD.h"
#include "UMensagem.h"

#include "Connection.h"
#include "Query.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <stdexcept>

namespace
{

std::runtime_error Erro(const QString &texto)
{
    return std::runtime_error(texto.toStdString());
}

// The routine's own prefix on an error; a server error keeps its code, so
// callers still tell a missing table from a lost connection. A conflict with
// another workstation keeps its own text alone.
[[noreturn]] void Relancar(const QString &prefixo, const std::exception &e)
{
    if (auto db = dynamic_cast<const data::DbError *>(&e))
        throw data::DbError(db->Code(), data::errors::Conflict(db->Code()) ? db->Message() : prefixo + db->Message());
    throw Erro(prefixo + MensagemErro(e));
}

// The three-line text of GetConfig and SetConfig.
void AbrirConfig(data::Query &q, data::Connection &c, const QString &grupo, const QString &chave)
{
    q.SetConnection(&c);
    q.SetSQL({QStringLiteral("SELECT * FROM configuracoes"), QStringLiteral("WHERE grupo= ") + c.Quote(grupo),
              QStringLiteral("  AND chave= ") + c.Quote(chave)});
    q.Open();
}

struct TTraducao {
    const char *Ingles; // a pattern over the whole text
    const char *Portugues;
};

// The data layer's internal texts, which reach the operator only when a form
// let one through.
constexpr TTraducao Traducoes[] = {
    {"Cannot perform this operation on a closed dataset", "A tabela não está aberta; a operação não pôde ser feita."},
    {"Cannot perform this operation on an open dataset", "A tabela já está aberta; a operação não pôde ser feita."},
    {"Cannot perform this operation on an empty dataset", "A tabela não possui registros."},
    {"Dataset not in edit or insert mode", "O registro não está em edição."},
    {"Cannot modify a read-only dataset", "A tabela é somente para leitura."},
    {"Field '([^']*)' cannot be modified", "O campo \\1 não pode ser alterado."},
    {"Field '([^']*)' not found", "O campo \\1 não existe."},
    {"Field '([^']*)' must have a value", "O campo \\1 está vazio!"},
    {"Parameter '([^']*)' not found", "O parâmetro \\1 não existe."},
    {"Duplicate field name '([^']*)'", "O campo \\1 está repetido."},
    {"Locate needs one value per field", "A busca precisa de um valor por campo."},
    {"Record not found", "Registro não encontrado."},
    {"Connection is not defined", "A conexão não foi definida."},
    {"Missing data provider or data packet", "A tabela não tem origem de dados."},
    {"Division by zero", "Divisão por zero."},
};

} // namespace

QString MensagemErro(const std::exception &e)
{
    if (auto db = dynamic_cast<const data::DbError *>(&e))
        return db->Message();
    QString texto = QString::fromUtf8(e.what());
    if (auto de = dynamic_cast<const data::DataError *>(&e))
        texto = de->Message();
    for (const TTraducao &t : Traducoes) {
        // "zqPessoas: Cannot ..." loses the dataset's name with the English text.
        static const QString nome = QStringLiteral("(?:\\b\\w+: )?");
        texto.replace(QRegularExpression(nome + QString::fromUtf8(t.Ingles)), QString::fromUtf8(t.Portugues));
    }
    return texto;
}

QVariant GetConfig(const QString &Grupo, const QString &Chave, const QVariant &Padrao, data::Connection &Conexao)
{
    try {
        data::Query q;
        AbrirConfig(q, Conexao, Grupo.toUpper(), Chave.toUpper().left(50));
        if (q.IsEmpty())
            return Padrao;
        data::Field *valor = q.FieldByName(QStringLiteral("valor"));
        if (valor->IsNull() || valor->AsString().isEmpty())
            return Padrao;
        return valor->Value();
    } catch (const std::exception &e) {
        Relancar(QStringLiteral("Erro GetConfig.\r"), e);
    }
}

void SetConfig(const QString &Grupo, const QString &Chave, const QVariant &Valor, data::Connection &Conexao,
               bool Commit)
{
    try {
        const QString grupo = Grupo.toUpper();
        const QString chave = Chave.toUpper().left(50);
        data::Query q;
        AbrirConfig(q, Conexao, grupo, chave);
        q.Edit(); // an empty result becomes an insert
        q.FieldByName(QStringLiteral("grupo"))->SetAsString(grupo);
        q.FieldByName(QStringLiteral("chave"))->SetAsString(chave);
        // The column takes no NULL: a null value is stored as the empty text,
        // which GetConfig reads as "use the default".
        data::Field *valor = q.FieldByName(QStringLiteral("valor"));
        if (Valor.isValid() && !Valor.isNull())
            valor->SetValue(Valor.metaType().id() == QMetaType::Bool ? QVariant(Valor.toBool() ? "True" : "False")
                                                                     : Valor);
        else
            valor->SetAsString(QString());
        q.Post();
        if (Commit)
            Conexao.Commit();
    } catch (const std::exception &e) {
        Relancar(QStringLiteral("Erro SetConfig.\r"), e);
    }
}

bool ExecutarSQL(data::Connection &Conexao, const QString &SQL, bool Commit)
{
    const bool conectada = Conexao.Connected();
    if (!conectada)
        Conexao.Connect();
    const auto fechar = qScopeGuard([&] {
        if (!conectada)
            Conexao.Disconnect();
    });
    // The statement runs as written: no parameter markers are read in it.
    Conexao.Exec(SQL);
    if (Commit || !conectada)
        Conexao.Commit();
    return true;
}

namespace
{

// A refused save leaves nothing of its transaction on the server while the
// operator reads why: the rows it wrote and the locks it took would wait on
// the message, holding other workstations. Every caller undoes the whole
// save on a refusal anyway; this only does it before telling.
void DesfazerGravacao(data::DataSet &Query)
{
    auto *q = qobject_cast<data::Query *>(&Query);
    data::Connection *c = q ? q->GetConnection() : nullptr;
    if (!c || !c->Connected())
        return;
    try {
        c->Rollback();
    } catch (const std::exception &) {
        // The session is gone, and the server dropped the transaction with it.
    }
}

} // namespace

bool sttSalvar(data::DataSet &Query)
{
    if (!Query.Editing())
        return true;
    try {
        for (const auto &f : Query.Fields()) {
            if (f->Kind() == data::FieldKind::Data && f->Required() && f->IsNull() && !f->AutoGenerateValue() &&
                !(f->AutoIncrement() && f->ServerGenerates())) {
                DesfazerGravacao(Query);
                ExibirMensagem(QStringLiteral("O campo ") + f->DisplayLabel() + QStringLiteral(" está vazio!"),
                               QStringLiteral("Ação cancelada"), ui::MbIconError);
                return false;
            }
        }
        Query.Post();
        return true;
    } catch (const data::AbortError &) {
        DesfazerGravacao(Query);
        return false;
    } catch (const data::DbError &e) {
        // Another workstation's save undid this one: the caller rolls back and says so.
        if (data::errors::Conflict(e.Code()))
            throw;
        DesfazerGravacao(Query);
        TratarErroGravacao(e.Message(), e.Code());
        return false;
    } catch (const std::exception &e) {
        DesfazerGravacao(Query);
        TratarErroGravacao(MensagemErro(e));
        return false;
    }
}

namespace
{

// The server's codes for a key that already exists.
bool ChaveDuplicada(unsigned codigo)
{
    using namespace data::errors;
    return codigo == DupEntry || codigo == DupEntryWithKeyName || codigo == DupKey;
}

// The server's codes for a date or time value it cannot store.
bool DataInvalida(unsigned codigo)
{
    using namespace data::errors;
    return codigo == TruncatedWrongValue || codigo == IllegalValueForType || codigo == WrongValueForType ||
           codigo == WrongValue;
}

// "'2024-02-31' não é uma data válida.", with the column when the server
// names it ("for column `db`.`t`.`dtCad`", or 'dtCad' on older servers).
QString TextoDataInvalida(const QString &mensagem)
{
    static const QRegularExpression valor(QStringLiteral("'([^']*)'"));
    static const QRegularExpression coluna(QStringLiteral("for column (\\S+)"));
    const QRegularExpressionMatch v = valor.match(mensagem);
    QString texto =
        (v.hasMatch() ? v.captured(0) : QStringLiteral("O valor")) + QStringLiteral(" não é uma data válida.");
    const QRegularExpressionMatch c = coluna.match(mensagem);
    if (c.hasMatch()) {
        QString nome = c.captured(1).split(QLatin1Char('.')).last();
        nome.remove(QLatin1Char('`')).remove(QLatin1Char('\''));
        texto = QStringLiteral("Campo ") + nome + QStringLiteral(": ") + texto;
    }
    return texto;
}

} // namespace

void TratarErroGravacao(const QString &Mensagem, unsigned Codigo)
{
    if (ChaveDuplicada(Codigo)) {
        ExibirMensagem(QStringLiteral("Já existe um registro com esse código."), QStringLiteral("Registro"),
                       ui::MbIconError);
        return;
    }
    if (DataInvalida(Codigo)) {
        ExibirMensagem(TextoDataInvalida(Mensagem), QStringLiteral("Registro"), ui::MbIconError);
        return;
    }
    throw Erro(QStringLiteral("Erro em sttSalvar.\r") + Mensagem);
}

bool ApagarRegistro(data::DataSet &Query, bool Confirmar)
{
    try {
        if (!Query.Active() || Query.IsEmpty()) {
            ExibirMensagem(QStringLiteral("A tabela não possui registros."), QStringLiteral("Aviso"),
                           ui::MbIconInformation);
            return false;
        }
        if (Confirmar &&
            ExibirMensagem(QStringLiteral("Deseja apagar o registro atual?"), QStringLiteral("Apagar registro"),
                           ui::MbIconQuestion | ui::MbYesNo) != ui::IdYes)
            return false;
        Query.Delete();
    } catch (const data::AbortError &) {
        return false;
    } catch (const data::DbError &e) {
        // Another record refers to this one.
        if (e.Code() == data::errors::RowIsReferenced)
            ExibirMensagem(
                QStringLiteral("Este registro não pode ser apagado porque está sendo usado em outros cadastros."),
                QStringLiteral("Apagar registro"), ui::MbIconError);
        else
            ExibirMensagem(QStringLiteral("Não foi possível apagar o registro.\r") + e.Message(),
                           QStringLiteral("Apagar registro"), ui::MbIconError);
        return false;
    } catch (const std::exception &e) {
        ExibirMensagem(QStringLiteral("Não foi possível apagar o registro.\r") + MensagemErro(e),
                       QStringLiteral("Apagar registro"), ui::MbIconError);
        return false;
    }
    // The record is gone; reading the query again is a courtesy to the grid.
    try {
        Query.Refresh();
    } catch (const std::exception &) {
    }
    return true;
}

void SQLAddWhere(data::Query &Query, const QString &Condicao, bool Reabrir)
{
    // An open query that cannot read the filter keeps the rows it showed:
    // read again with the old text they could be lost too (the server away).
    if (Reabrir && Query.Active()) {
        Query.ReopenWith(SQLComFiltro(Query.SQL(), Condicao));
        return;
    }
    const QStringList guardado = Query.SQL();
    // On failure the query goes back to what it showed, and the caller learns why the filter failed.
    auto voltar = qScopeGuard([&] {
        try {
            Query.SetSQL(guardado);
            if (Reabrir)
                Query.Open();
        } catch (const std::exception &) {
            // The filter's own error is the one to report.
        }
    });
    Query.SetSQL(SQLComFiltro(guardado, Condicao));
    if (Reabrir)
        Query.Open();
    voltar.dismiss();
}

QStringList SQLComFiltro(QStringList Linhas, const QString &Condicao)
{
    while (Linhas.size() < 9)
        Linhas << QString();
    Linhas[5] = (Linhas[4].trimmed().isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + Condicao;
    return Linhas;
}

bool LerComFiltro(data::Query &Query, const QString &Condicao)
{
    return Query.AddRows(SQLComFiltro(Query.SQL(), Condicao).join(QLatin1Char('\n'))) > 0;
}

void SQLRemoveWhere(data::Query &Query, bool Reabrir)
{
    try {
        Query.Close();
        // An empty slot stays as it is: setting it again parses the whole text anew.
        if (Query.SQL().size() > 5 && !Query.SQL().at(5).isEmpty())
            Query.SetSQLLine(5, QString());
        if (Reabrir)
            Query.Open();
    } catch (const data::ClosedDataSetError &e) {
        throw data::ClosedDataSetError(QStringLiteral("SQLRemoveWhere\r") + e.Message());
    } catch (const data::EditingDataSetError &) {
        // The refusal keeps its kind, for the caller to tell it, and its text,
        // which tells the operator what to do.
        throw;
    } catch (const data::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        throw Erro(QStringLiteral("SQLRemoveWhere\r") + MensagemErro(e));
    }
}

void SQLRemoveWhere(data::Query &Query)
{
    SQLRemoveWhere(Query, false);
}

QString DataSQL(const QDate &Data, const QTime &Hora)
{
    if (!Hora.isValid() || Hora == QTime(0, 0))
        return QLatin1Char('\'') + Data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    return QLatin1Char('\'') + Data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           Hora.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

QString GetNomeTabela(const data::Query &Query)
{
    // "FROM" followed by any white space (blanks or tabs) and the table's name.
    static const QRegularExpression from(QStringLiteral("^\\s*from\\s+`?([^\\s`]+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &linha : Query.SQL()) {
        const auto m = from.match(linha);
        if (m.hasMatch())
            return m.captured(1).section(QLatin1Char('.'), -1).toLower();
    }
    return Query.UpdatingTable().toLower();
}

QString GetCampoAutoInc(const data::DataSet &Query)
{
    for (const auto &f : Query.Fields())
        if ((f->AutoIncrement() && !f->ServerGenerates() && f->InKey()) || f->AutoGenerateValue())
            return f->FieldName();
    return {};
}

qint64 GetProximoId(data::Query &Query)
{
    data::Query q;
    q.SetConnection(Query.GetConnection());
    data::Connection *c = Query.GetConnection();
    if (!c)
        throw Erro(QStringLiteral("%1: Connection is not defined").arg(Query.Name()));
    q.SetSQL({QStringLiteral("SELECT getId(") + c->Quote(GetNomeTabela(Query)) + QStringLiteral(") AS id")});
    q.Open();
    return q.FieldByName(QStringLiteral("id"))->AsLargeInt();
}

void SetIdAutoInc(data::Query &Query)
{
    try {
        const QString campo = GetCampoAutoInc(Query);
        if (Query.State() != data::DataSetState::Insert)
            return;
        data::Field *f = Query.FieldByName(campo);
        if (f->IsNull() || f->AsLargeInt() < 0)
            f->SetAsLargeInt(GetProximoId(Query));
    } catch (const data::DbError &e) {
        // A lost session took the transaction with it: a post on the new one
        // would keep only this record, so the post fails; so does one whose
        // reconnection found no server (or a cluster node not ready yet), and
        // a transaction another workstation's save undid.
        if (data::Connection::IsConnectionLost(e.Code()) || data::errors::ServerUnreachable(e.Code()) ||
            data::errors::Conflict(e.Code()))
            throw;
        ExibirMensagem(QStringLiteral("Provavelmente falta um campo autoInc\r") + MensagemErro(e), Query.Name(),
                       ui::MbIconError);
    } catch (const std::exception &e) {
        ExibirMensagem(QStringLiteral("Provavelmente falta um campo autoInc\r") + MensagemErro(e), Query.Name(),
                       ui::MbIconError);
    }
}
