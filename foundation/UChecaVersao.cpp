/*
 * Checks, before the program works with its database, that the server is recent enough, that the
 * account may change the schema and that program and database versions agree. The two server
 * checks open a second connection through SegundaConexao; ChecaVersaoSistema reopens the program's
 * own connection and leaves it closed, so the caller must connect again. Its answer is a code
 * telling whether to go on, upgrade, wait for another machine or stop. The version helpers work on
 * lists of numbers, and GerarCodigoAcesso separately derives a numeric code from a date.
 */
#include "UChecaVersao.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UMensagem.h"

#include "Connection.h"
#include "Query.h"

#include <QCoreApplication>

namespace
{

// Both server checks use a connection of their own, so the program's
// connection and its handlers stay untouched.
std::unique_ptr<data::Connection> SegundaConexao(const data::Connection &c)
{
    auto s = std::make_unique<data::Connection>();
    s->SetParam(QStringLiteral("Server"), c.Param(QStringLiteral("Server")));
    s->SetParam(QStringLiteral("Port"), c.Param(QStringLiteral("Port")));
    s->SetParam(QStringLiteral("User_Name"), c.Param(QStringLiteral("User_Name")));
    s->SetParam(QStringLiteral("Password"), c.Param(QStringLiteral("Password")));
    // information_schema exists on every MySQL server, so this connects even when the program's
    // own database has not been created.
    s->SetParam(QStringLiteral("Database"), QStringLiteral("information_schema"));
    s->SetAutoReconnect(false);
    s->Connect();
    return s;
}

// A table or database that does not exist: the schema was never created.
bool SemEsquema(const std::exception &e)
{
    // An exception of another type gives a null pointer, and so false.
    const auto *db = dynamic_cast<const data::DbError *>(&e);
    return db && (db->Code() == data::errors::NoSuchTable || db->Code() == data::errors::UnknownDatabase);
}

} // namespace

QList<int> NumerosVersao(const QString &Texto)
{
    QList<int> partes;
    QString atual;
    for (QChar c : Texto.trimmed()) {
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9.
        if (c.isDigit() && c.unicode() <= '9') {
            atual += c;
        } else if (c == QLatin1Char('.') && !atual.isEmpty()) {
            partes << atual.toInt();
            atual.clear();
        } else {
            // The first other character ends the reading, and so does a dot with no digits before
            // it: "5.7.33-log" gives 5, 7, 33, "8..1" gives 8, and a text starting with a letter
            // gives an empty list.
            break;
        }
    }
    if (!atual.isEmpty())
        partes << atual.toInt();
    return partes;
}

int CompararNumerosVersao(const QList<int> &a, const QList<int> &b)
{
    // Missing parts count as 0, so 5.5 equals 5.5.0.0. Parts compare as numbers, so 5.10 is above
    // 5.9.
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool ChecaVersaoMySQL(data::Connection &Conexao)
{
    auto c = SegundaConexao(Conexao);
    const data::Rows r = c->Query(QStringLiteral("SELECT VERSION() AS VersaoMySQL"));
    c->Disconnect();
    const QList<int> versao = r.IsEmpty() ? QList<int>() : NumerosVersao(r.Data[0][0].toString());
    if (versao.isEmpty()) {
        ExibirMensagem(QStringLiteral("Não foi possível recuperar a versão do MySQL."), QStringLiteral("MySQL"),
                       ui::MbIconError);
        return false;
    }
    // 5.5.62 passes on its third part, 62 against 0; 5.1.73 fails on its second, 1 against 5.
    if (CompararNumerosVersao(versao, {5, 5, 0, 0}) >= 0)
        return true;
    ExibirMensagem(
        QStringLiteral("A versão atual do mysql é inferior a 5.5, por favor instale a versão 5.5 ou superior."),
        QStringLiteral("Versão"), ui::MbIconError);
    return false;
}

// One line must carry the full set by itself, or all privileges; rights spread over several lines
// are not added up.
bool GrantPermiteAtualizar(const QString &Linha)
{
    const QString g = Linha.toUpper();
    if (g.contains(QLatin1String("GRANT ALL PRIVILEGES")))
        return true;
    static const char *const necessarios[] = {
        "ALTER",       "ALTER ROUTINE", "CREATE", "CREATE ROUTINE", "CREATE TEMPORARY TABLES",
        "CREATE VIEW", "DELETE",        "DROP",   "EXECUTE",        "INDEX",
        "INSERT",      "LOCK TABLES",   "SELECT", "SHOW VIEW",      "TRIGGER",
        "UPDATE"};
    for (const char *p : necessarios)
        if (!g.contains(QLatin1String(p)))
            return false;
    return true;
}

bool ChecaPermissoesMySQL(data::Connection &Conexao)
{
    auto c = SegundaConexao(Conexao);
    // The account as the server authenticated it: a user defined with a host
    // ('nome'@'localhost') is found whatever host part it has.
    const data::Rows r = c->Query(QStringLiteral("SHOW GRANTS FOR CURRENT_USER()"));
    c->Disconnect();
    if (r.IsEmpty()) {
        ExibirMensagem(QStringLiteral("Não foi possível recuperar a permissão do usuário do MySQL."),
                       QStringLiteral("MySQL"), ui::MbIconError);
        return false;
    }
    // The server answers with a row per grant, and one sufficient row is enough. When none is, the
    // false below comes without a message, unlike the empty answer above.
    for (const QVariantList &linha : r.Data)
        if (!linha.isEmpty() && GrantPermiteAtualizar(linha[0].toString()))
            return true;
    return false;
}

int ChecaVersaoSistema(const QString &CodigoModulo, data::Connection &Conexao, int VersaoBDSistema,
                       const QString &VersaoPrograma)
{
    bool secundario = false;
    int versaoBD = 0;
    // Captures by reference, so it sees the values read later. A secondary server whose database
    // is at 10 when 12 is needed waits; at 12, or on the main server, the answer is to upgrade.
    auto atualizar = [&] { return secundario && versaoBD < VersaoBDSistema ? VersaoAguardar : VersaoAtualizar; };
    int resposta = VersaoErro;
    try {
        // Reconnecting makes the after-connect handlers run again, and they may close the
        // connection.
        Conexao.Disconnect();
        Conexao.Connect();
        // The after-connect handlers closed it: another machine holds the lock
        // and the handler has already said so.
        if (!Conexao.Connected())
            return VersaoErro;
        try {
            const int qtdServ = GetConfig(QStringLiteral("MYSQL"), QStringLiteral("QTDESERV"), 1, Conexao).toInt();
            const int idServ = GetConfig(QStringLiteral("MYSQL"), QStringLiteral("IDSERV"), 1, Conexao).toInt();
            // Secondary needs both an id other than 1 and more than one server: id 2 of 3 is
            // secondary, id 2 with a count of 1 is not.
            secundario = idServ != 1 && qtdServ > 1;
            versaoBD = GetConfig(QStringLiteral("MYSQL"), QStringLiteral("VERSAO_BD"), 0, Conexao).toInt();
        } catch (const std::exception &e) {
            // Only a missing table or database means a schema to create; any other error goes to
            // the outer catch and ends as VersaoErro.
            if (!SemEsquema(e))
                throw;
            // No settings table yet: the schema must be created.
            Conexao.Disconnect();
            return VersaoAtualizar;
        }
        const QString gravada = GetConfig(CodigoModulo, QStringLiteral("VersaoAtual"), QString(), Conexao).toString();
        const QString programa =
            VersaoPrograma.isEmpty() ? GetVersaoArquivo(QCoreApplication::applicationFilePath()) : VersaoPrograma;
        // No recorded version is treated like an older one.
        if (gravada.trimmed().isEmpty()) {
            resposta = atualizar();
        } else {
            // 0 means equal and 1 a newer program; what remains is a database newer than the
            // program, which is warned about and left to the caller to decide.
            const int cmp = CompararVersoes(programa, gravada);
            if (cmp == 0) {
                resposta = VersaoIgual;
            } else if (cmp == 1) {
                resposta = atualizar();
            } else {
                ExibirMensagem(QStringLiteral("A Versão atual do Sistema(") + programa + QStringLiteral(")") +
                                   QStringLiteral("\r") + QStringLiteral("é diferente da Versão do Banco de Dados(") +
                                   gravada + QStringLiteral(").") + QStringLiteral("\r") +
                                   QStringLiteral("O Uso poderá provocar instabilidade em algumas partes do sistema."),
                               QStringLiteral("Versão"), ui::MbIconWarning);
                resposta = VersaoBancoMaisNova;
            }
        }
    } catch (const std::exception &e) {
        // A failed check is not a reason to upgrade: say what went wrong.
        ExibirMensagem(QStringLiteral("Não foi possível verificar a versão do banco de dados.\r") + MensagemErro(e),
                       QStringLiteral("Versão"), ui::MbIconError);
        resposta = VersaoErro;
    }
    Conexao.Disconnect();
    return resposta;
}

QString GerarCodigoAcesso(const QDate &Data)
{
    // An invalid date stands for today.
    const QDate dia = Data.isValid() ? Data : QDate::currentDate();
    // The day's date through the program's keyed substitution (access-code
    // alphabet, keyed by the day of the month), each character read as a digit.
    const QString alfabeto = AlfabetoCripto(4);
    const QString cifrado = SubstituirCripto(dia.toString(QStringLiteral("ddMMyyyy")), dia.day(), 4);
    qint64 codigo = 0;
    // Each character gives the last digit of its position in the alphabet, and one not found
    // counts as 0. Positions 3, 12 and 0 build 3, 32, 320. Leading zeros are lost, so the code's
    // length varies.
    for (QChar c : cifrado)
        codigo = codigo * 10 + std::max<qsizetype>(0, alfabeto.indexOf(c)) % 10;
    return QString::number(codigo);
}
