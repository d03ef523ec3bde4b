/*
 * Reads an SQL dump, accepts just the statements such a backup contains and hands their text to a
 * callback. TFonte supplies bytes, TLeitura cuts them into tokens while keeping the raw text, and
 * at each delimiter Terminar asks TAnalise to judge the tokens. TAnalise remembers the database
 * and the user variables between statements. A refusal is thrown as TRecusa and becomes the error
 * text in TLeitorDump::Ler. Statements run as they are read, so a refusal late in the file comes
 * after earlier ones have run; with an empty callback the file is judged without running anything.
 */
#include "ULeitorDump.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <utility>

namespace
{

// Quoted tokens keep at most 4096 bytes of content. Tokens serve for judging; what is executed is
// the raw text, never a statement rebuilt from them.
struct TToken {
    enum Tipo { Palavra, Nome, Texto, Numero, Variavel, Sinal };
    Tipo tipo;
    QByteArray v; // upper case for words and variables; the content of names and texts
};
using Tokens = QList<TToken>;

// Why a file is refused, with the line of the statement where it was found.
struct TRecusa {
    int linha;
    QString motivo;
};

// MariaDB's dump tool writes this as the first line. Read normally it would be an executable
// comment whose backslash is refused as a client command, so TLeitura::Ler skips the line.
const QByteArray kSandbox = "/*M!999999\\- enable the sandbox mode */";

bool EhNome(const TToken &t)
{
    return t.tipo == TToken::Palavra || t.tipo == TToken::Nome;
}

bool EhSinal(const Tokens &t, qsizetype i, char c)
{
    // An index past the end gives false, and Palavra gives an empty word, so the parsers can look
    // ahead without testing the size each time.
    return i < t.size() && t[i].tipo == TToken::Sinal && t[i].v.size() == 1 && t[i].v[0] == c;
}

QByteArray Palavra(const Tokens &t, qsizetype i)
{
    // Quoted names are not words: `select` in back quotes yields an empty result here and cannot
    // be taken for the keyword.
    return i < t.size() && t[i].tipo == TToken::Palavra ? t[i].v : QByteArray();
}

// `a.b`: a name of another schema's object (or a column of an alias).
bool Qualificado(const Tokens &t, qsizetype i)
{
    // The part after the dot may start with a digit, and the reader then delivers it as a number:
    // in loja.2024x the last token is a Numero.
    return i + 2 < t.size() && EhNome(t[i]) && EhSinal(t, i + 1, '.') &&
           (EhNome(t[i + 2]) || t[i + 2].tipo == TToken::Numero);
}

bool Conjunto(const QByteArray &valor)
{
    // The prefix covers character sets and their collations alike, so utf8mb4 and
    // utf8mb4_general_ci both pass. In sets such as gbk or sjis a multi-byte character may contain
    // the backslash byte, and the server would then find the end of a text elsewhere than this
    // reader does.
    const QByteArray v = valor.toLower();
    return v.startsWith("utf8") || v.startsWith("latin1") || v.startsWith("ascii") || v == "binary" || v == "default" ||
           v == "null";
}

// The modes a dump sets; any other (ANSI_QUOTES, NO_BACKSLASH_ESCAPES, ORACLE …)
// would make the server read quotes differently from this reader.
bool ModosSql(const QByteArray &valor)
{
    static const QSet<QByteArray> aceitos = {"",
                                             "STRICT_TRANS_TABLES",
                                             "STRICT_ALL_TABLES",
                                             "ERROR_FOR_DIVISION_BY_ZERO",
                                             "NO_AUTO_CREATE_USER",
                                             "NO_ENGINE_SUBSTITUTION",
                                             "NO_AUTO_VALUE_ON_ZERO",
                                             "NO_ZERO_DATE",
                                             "NO_ZERO_IN_DATE",
                                             "ONLY_FULL_GROUP_BY",
                                             "TRADITIONAL",
                                             "IGNORE_SPACE",
                                             "NO_UNSIGNED_SUBTRACTION",
                                             "NO_DIR_IN_CREATE",
                                             "HIGH_NOT_PRECEDENCE",
                                             "NO_FIELD_OPTIONS",
                                             "NO_KEY_OPTIONS",
                                             "NO_TABLE_OPTIONS",
                                             "PAD_CHAR_TO_FULL_LENGTH",
                                             "REAL_AS_FLOAT",
                                             "PIPES_AS_CONCAT",
                                             "SIMULTANEOUS_ASSIGNMENT",
                                             "TIME_ROUND_FRACTIONAL"};
    // One unknown mode refuses the whole list: STRICT_TRANS_TABLES,NO_ZERO_DATE passes,
    // STRICT_TRANS_TABLES,ANSI_QUOTES does not.
    for (const QByteArray &m : valor.toUpper().split(','))
        if (!aceitos.contains(m.trimmed()))
            return false;
    return true;
}

// Judges one statement at a time, remembering what the dump did before.
class TAnalise
{
public:
    // Pular accepts a statement without sending it: USE and CREATE DATABASE are checked, but the
    // rows go to whatever database the callback works in.
    enum Acao { Executar, Pular };

    explicit TAnalise(const QSet<QByteArray> &bancos) : m_bancos(bancos) {}

    // Throws TRecusa's reason as text (empty: accepted).
    QString Julgar(const Tokens &t, Acao &acao);
    // The table the statement just judged creates with another engine than
    // InnoDB (empty: none); asked once.
    QByteArray TomarConversao() { return std::exchange(m_converter, {}); }

private:
    QString Set(const Tokens &t);
    QString ValorSessao(const QByteArray &variavel, const TToken &valor);
    QString Drop(const Tokens &t);
    QString Insert(const Tokens &t);
    QString Create(const Tokens &t, Acao &acao);
    QString CriarTabela(const Tokens &t, qsizetype i);
    QString CriarRotina(const Tokens &t, qsizetype i);
    QString Banco(const QByteArray &nome);
    // The index after an unqualified name at i, or -1.
    static qsizetype NomeSimples(const Tokens &t, qsizetype i);
    QString NomeRecusado(const Tokens &t, qsizetype i) const;

    // Held by reference, so the set must outlive the analysis. Its names are in upper case, and
    // lookups must use upper case too.
    const QSet<QByteArray> &m_bancos;
    QByteArray m_banco;   // the database the dump says it is of
    bool m_usou = false;  // its USE was seen
    bool m_dados = false; // a statement other than a session setting was accepted
    // User variables: "@@" when taken from the session, else the literal they hold.
    QHash<QByteArray, QByteArray> m_variaveis;
    QByteArray m_converter;
};

const QString kNaoPermitido = QStringLiteral("comando que um backup deste sistema não contém");
const QString kOutroBanco = QStringLiteral("o comando nomeia outro banco de dados");

qsizetype TAnalise::NomeSimples(const Tokens &t, qsizetype i)
{
    // A following dot means the name is qualified, so it is rejected even though its first part is
    // a valid name.
    if (i >= t.size() || !EhNome(t[i]) || EhSinal(t, i + 1, '.'))
        return -1;
    return i + 1;
}

QString TAnalise::NomeRecusado(const Tokens &t, qsizetype i) const
{
    return Qualificado(t, i) ? kOutroBanco : kNaoPermitido;
}

QString TAnalise::Julgar(const Tokens &t, Acao &acao)
{
    acao = Executar;
    const QByteArray p = Palavra(t, 0);
    QString erro;
    // Returns before m_dados is set, because a dump writes its session settings ahead of CREATE
    // DATABASE and USE, and those two are refused once m_dados is true.
    if (p == "SET")
        return Set(t);
    if (p == "USE") {
        if (t.size() != 2 || !EhNome(t[1]))
            return kOutroBanco;
        acao = Pular;
        // A single USE is accepted, and just before the first executed statement; a later one
        // would mean that the following rows belong elsewhere.
        if (m_dados || m_usou)
            return QStringLiteral("o comando escolhe outro banco de dados");
        m_usou = true;
        // Words arrive in upper case while quoted names keep their case, so the name is raised
        // here to compare equal with the one from CREATE DATABASE.
        return Banco(t[1].tipo == TToken::Nome ? t[1].v.toUpper() : t[1].v);
    }
    if (p == "CREATE")
        erro = Create(t, acao);
    else if (p == "DROP")
        erro = Drop(t);
    else if (p == "INSERT" || p == "REPLACE")
        erro = Insert(t);
    else if (p == "LOCK") {
        if (Palavra(t, 1) != "TABLES")
            return kNaoPermitido;
        // Each turn reads a name, then its lock words, then the comma. The i++ inside the last
        // test steps over that comma, so the next turn starts at the next name.
        for (qsizetype i = 2; i < t.size();) {
            i = NomeSimples(t, i);
            if (i < 0)
                return Qualificado(t, 2) ? kOutroBanco : kNaoPermitido;
            while (i < t.size() && QByteArrayList{"READ", "WRITE", "LOCAL", "LOW_PRIORITY"}.contains(Palavra(t, i)))
                ++i;
            if (i < t.size() && !EhSinal(t, i++, ','))
                return kNaoPermitido;
        }
    } else if (p == "UNLOCK") {
        if (t.size() != 2 || Palavra(t, 1) != "TABLES")
            return kNaoPermitido;
    } else if (p == "ALTER") {
        const QByteArray chaves = Palavra(t, 3);
        if (Palavra(t, 1) != "TABLE" || NomeSimples(t, 2) != 3 || t.size() != 5 ||
            (chaves != "DISABLE" && chaves != "ENABLE") || Palavra(t, 4) != "KEYS")
            return Qualificado(t, 2) ? kOutroBanco : kNaoPermitido;
    } else if (p == "COMMIT") {
        if (t.size() != 1)
            return kNaoPermitido;
    } else
        return kNaoPermitido;
    if (erro.isEmpty() && acao == Executar)
        m_dados = true;
    return erro;
}

QString TAnalise::Banco(const QByteArray &nome)
{
    // The first name seen is kept; a later call must bring the same one, so CREATE DATABASE
    // followed by USE of that database passes.
    if (!m_banco.isEmpty() && m_banco != nome)
        return QStringLiteral("o arquivo traz o backup de mais de um banco de dados");
    m_banco = nome;
    return QString();
}

QString TAnalise::Set(const Tokens &t)
{
    static const QByteArrayList proibidas = {"GLOBAL", "PERSIST",   "PERSIST_ONLY", "PASSWORD",
                                             "ROLE",   "STATEMENT", "SELECT"};
    // The whole statement is swept before any assignment is parsed. Refusing parentheses rules out
    // function calls and subqueries as values, and a lone semicolon can turn up as a token while
    // the delimiter is a double one.
    for (const TToken &k : t) {
        if ((k.tipo == TToken::Palavra && proibidas.contains(k.v)) ||
            (k.tipo == TToken::Variavel && k.v.startsWith("@@GLOBAL.")) ||
            (k.tipo == TToken::Sinal && (k.v == "(" || k.v == ";")))
            return QStringLiteral("ajuste que não é da sessão");
    }
    // This form has no name = value pairs, so the loop below would refuse it.
    if (Palavra(t, 1) == "TRANSACTION")
        return QString();
    // One assignment at a time, split at the commas.
    qsizetype i = 1;
    while (i < t.size()) {
        qsizetype fim = i;
        while (fim < t.size() && !EhSinal(t, fim, ','))
            ++fim;
        // SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' gives two pieces: the
        // first stores the mark "@@" under @OLD_SQL_MODE, the second is checked by ValorSessao.
        const Tokens a = t.mid(i, fim - i);
        i = fim + 1;
        const QByteArray p = Palavra(a, 0);
        if (p == "NAMES" || p == "CHARSET" || (p == "CHARACTER" && Palavra(a, 1) == "SET")) {
            const qsizetype v = p == "CHARACTER" ? 2 : 1;
            if (a.size() <= v || !Conjunto(a[v].v))
                return QStringLiteral("conjunto de caracteres não aceito");
            // The one thing allowed after the set is COLLATE with a name, which makes exactly two
            // more tokens.
            if (a.size() > v + 1 && (a.size() != v + 3 || Palavra(a, v + 1) != "COLLATE" || !Conjunto(a[v + 2].v)))
                return QStringLiteral("conjunto de caracteres não aceito");
            continue;
        }
        qsizetype k = (p == "SESSION" || p == "LOCAL") ? 1 : 0;
        if (k >= a.size() || (a[k].tipo != TToken::Palavra && a[k].tipo != TToken::Variavel))
            return kNaoPermitido;
        QByteArray alvo = a[k].v;
        ++k;
        // Both = and := assign; the latter arrives as two signs.
        if (EhSinal(a, k, ':'))
            ++k;
        if (!EhSinal(a, k, '='))
            return kNaoPermitido;
        ++k;
        if (EhSinal(a, k, '-') || EhSinal(a, k, '+'))
            ++k;
        // Exactly one token must remain after the optional sign, so an expression such as 1+1 is
        // refused.
        if (k + 1 != a.size() || a[k].tipo == TToken::Sinal)
            return kNaoPermitido;
        const TToken &valor = a[k];
        // Reduces the spellings of a session variable to one: @@SESSION.SQL_MODE becomes SQL_MODE,
        // the form ValorSessao compares with. Without this the prefixed form would pass unchecked.
        if (alvo.startsWith("@@")) {
            alvo = alvo.mid(2);
            for (const char *prefixo : {"SESSION.", "LOCAL."})
                if (alvo.startsWith(prefixo))
                    alvo = alvo.mid(qstrlen(prefixo));
        } else if (alvo.startsWith('@')) {
            // A copy of a user variable takes over what the source holds, so a literal stays
            // traceable through several assignments until it reaches a session setting.
            if (valor.tipo == TToken::Variavel)
                m_variaveis[alvo] = valor.v.startsWith("@@") ? QByteArray("@@") : m_variaveis.value(valor.v);
            else
                m_variaveis[alvo] = valor.v;
            continue;
        }
        const QString erro = ValorSessao(alvo, valor);
        if (!erro.isEmpty())
            return erro;
    }
    return QString();
}

QString TAnalise::ValorSessao(const QByteArray &variavel, const TToken &valor)
{
    static const QByteArrayList conjuntos = {"CHARACTER_SET_CLIENT",   "CHARACTER_SET_CONNECTION",
                                             "CHARACTER_SET_RESULTS",  "COLLATION_CONNECTION",
                                             "CHARACTER_SET_DATABASE", "COLLATION_DATABASE"};
    const bool modo = variavel == "SQL_MODE";
    // Just the SQL mode and the character sets change how the server reads quotes and bytes, so
    // other session variables pass with whatever value they have.
    if (!modo && !conjuntos.contains(variavel))
        return QString();
    QByteArray v = valor.v;
    if (valor.tipo == TToken::Variavel) {
        // A value that came from the session itself was not chosen by the file. This is what lets
        // the closing SQL_MODE=@OLD_SQL_MODE through after the old mode was saved at the top.
        if (v.startsWith("@@"))
            return QString();
        v = m_variaveis.value(v);
        if (v == "@@")
            return QString();
    }
    if (modo ? (v != "DEFAULT" && !ModosSql(v)) : !Conjunto(v))
        return QStringLiteral("ajuste de sessão não aceito (%1)").arg(QString::fromUtf8(variavel.toLower()));
    return QString();
}

QString TAnalise::Drop(const Tokens &t)
{
    const QByteArray tipo = Palavra(t, 1);
    if (tipo == "DATABASE" || tipo == "SCHEMA")
        return kOutroBanco;
    if (!QByteArrayList{"TABLE", "FUNCTION", "PROCEDURE", "TRIGGER"}.contains(tipo))
        return kNaoPermitido;
    qsizetype i = 2;
    if (Palavra(t, i) == "IF" && Palavra(t, i + 1) == "EXISTS")
        i += 2;
    // Every name of the list must be unqualified, and after a name there may be a comma or the
    // end, so trailing words are refused.
    for (;;) {
        const qsizetype j = NomeSimples(t, i);
        if (j < 0)
            return NomeRecusado(t, i);
        if (j == t.size())
            return QString();
        if (!EhSinal(t, j, ','))
            return kNaoPermitido;
        i = j + 1;
    }
}

// Rows as the dump writes them: literal values only, no call, no query.
QString TAnalise::Insert(const Tokens &t)
{
    qsizetype i = 1;
    while (QByteArrayList{"IGNORE", "LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY"}.contains(Palavra(t, i)))
        ++i;
    if (Palavra(t, i) != "INTO")
        return kNaoPermitido;
    const qsizetype j = NomeSimples(t, ++i);
    if (j < 0)
        return NomeRecusado(t, i);
    i = j;
    if (EhSinal(t, i, '(')) {
        // The optional column list may hold names and commas, nothing else; the step after the
        // loop moves past the closing parenthesis.
        for (++i; i < t.size() && !EhSinal(t, i, ')'); ++i)
            if (!EhNome(t[i]) && !EhSinal(t, i, ','))
                return kNaoPermitido;
        ++i;
    }
    if (Palavra(t, i) != "VALUES" && Palavra(t, i) != "VALUE")
        return kNaoPermitido;
    // X, B and N stand before a quoted text, as in x'4D'. Hexadecimal such as 0x4D needs no entry
    // because it starts with a digit and is read as a number.
    static const QByteArrayList literais = {"NULL", "DEFAULT", "TRUE", "FALSE", "X", "B", "N"};
    for (++i; i < t.size(); ++i) {
        const TToken &k = t[i];
        switch (k.tipo) {
        case TToken::Texto:
        case TToken::Numero:
            break;
        case TToken::Palavra:
            // A word before a parenthesis is a call, so NOW() is refused, while _binary 'abc'
            // passes because a leading underscore marks a character set. SELECT and ON DUPLICATE
            // KEY fail here too, being words outside the list.
            if (EhSinal(t, i + 1, '(') || !(literais.contains(k.v) || k.v.startsWith('_')))
                return QStringLiteral("valor que não é um dado (%1)").arg(QString::fromUtf8(k.v.left(40)));
            break;
        case TToken::Sinal:
            if (!QByteArrayList{"(", ")", ",", "-", "+", "."}.contains(k.v))
                return kNaoPermitido;
            break;
        // Quoted names and variables are refused, since as values they would refer to something
        // other than the literal data.
        default:
            return kNaoPermitido;
        }
    }
    return QString();
}

QString TAnalise::Create(const Tokens &t, Acao &acao)
{
    qsizetype i = 1;
    if (Palavra(t, i) == "OR" && Palavra(t, i + 1) == "REPLACE")
        i += 2;
    if (Palavra(t, i) == "DEFINER") {
        // The increment inside the test moves from DEFINER to the equals sign.
        if (!EhSinal(t, ++i, '='))
            return kNaoPermitido;
        ++i;
        if (Palavra(t, i) == "CURRENT_USER") {
            ++i;
            if (EhSinal(t, i, '(') && EhSinal(t, i + 1, ')'))
                i += 2;
        } else {
            if (i >= t.size() || (!EhNome(t[i]) && t[i].tipo != TToken::Texto))
                return kNaoPermitido;
            ++i;
            // The host is read as a variable token: `root`@`localhost` arrives as the name root
            // followed by @LOCALHOST. It is optional.
            if (i < t.size() && t[i].tipo == TToken::Variavel)
                ++i;
        }
    }
    if (Palavra(t, i) == "SQL" && Palavra(t, i + 1) == "SECURITY")
        i += 3;
    if (Palavra(t, i) == "AGGREGATE")
        ++i;
    const QByteArray tipo = Palavra(t, i);
    // The i == 1 test admits CREATE TABLE without any clause in between, so OR REPLACE is accepted
    // for routines and triggers but not for tables.
    if (tipo == "TABLE" && i == 1)
        return CriarTabela(t, i + 1);
    if (tipo == "FUNCTION" || tipo == "PROCEDURE" || tipo == "TRIGGER")
        return CriarRotina(t, i);
    if ((tipo == "DATABASE" || tipo == "SCHEMA") && i == 1) {
        i = 2;
        if (Palavra(t, i) == "IF" && Palavra(t, i + 1) == "NOT" && Palavra(t, i + 2) == "EXISTS")
            i += 3;
        if (NomeSimples(t, i) < 0)
            return kOutroBanco;
        acao = Pular;
        // Must come before any executed statement and before any other database name. The options
        // after the name are not examined because the statement is not sent.
        if (m_dados || !m_banco.isEmpty())
            return QStringLiteral("o arquivo traz o backup de mais de um banco de dados");
        return Banco(t[i].tipo == TToken::Nome ? t[i].v.toUpper() : t[i].v);
    }
    return kNaoPermitido;
}

QString TAnalise::CriarTabela(const Tokens &t, qsizetype i)
{
    static const QByteArrayList proibidas = {"SELECT",    "DIRECTORY", "CONNECTION",
                                             "LOAD_FILE", "UNION",     "INSERT_METHOD"};
    static const QByteArrayList motores = {"INNODB", "MYISAM", "ARIA", "MEMORY", "HEAP"};
    if (Palavra(t, i) == "IF" && Palavra(t, i + 1) == "NOT" && Palavra(t, i + 2) == "EXISTS")
        i += 3;
    const qsizetype j = NomeSimples(t, i);
    if (j < 0)
        return NomeRecusado(t, i);
    // The column list must follow the name directly, which excludes CREATE TABLE ... LIKE and
    // CREATE TABLE ... SELECT without a list.
    if (!EhSinal(t, j, '('))
        return kNaoPermitido;
    // Scans to the end of the statement, so a REFERENCES to another schema and the table options
    // are covered too. Back-quoted columns named like a forbidden word are unaffected, because
    // Palavra ignores quoted names.
    for (qsizetype k = j; k < t.size(); ++k) {
        if (Qualificado(t, k))
            return kOutroBanco;
        const QByteArray p = Palavra(t, k);
        if (proibidas.contains(p) || EhSinal(t, k, ';'))
            return kNaoPermitido;
        if (p == "ENGINE" || p == "TYPE") {
            // The equals sign is optional in table options, so the engine name is one or two
            // tokens further on.
            const qsizetype m = EhSinal(t, k + 1, '=') ? k + 2 : k + 1;
            if (m >= t.size() || !motores.contains(t[m].v.toUpper()))
                return QStringLiteral("tabela de um tipo que o sistema não usa");
            // Only InnoDB rows are transactional (and replicated by a
            // cluster): the table is made InnoDB before its rows arrive. A
            // name written without quotes was read in upper case: refused.
            if (t[m].v.toUpper() != "INNODB") {
                if (t[j - 1].tipo != TToken::Nome)
                    return QStringLiteral("tabela de um tipo que o sistema não usa");
                // NomeSimples returned the index after the name, so j - 1 is the name itself, with
                // its case kept. Terminar picks it up through TomarConversao.
                m_converter = t[j - 1].v;
            }
        }
    }
    return QString();
}

// A routine or trigger of the schema: it is made in the database restored
// into, and its body may read the server's catalogue but name no other
// database nor build statements at run time.
QString TAnalise::CriarRotina(const Tokens &t, qsizetype i)
{
    static const QByteArrayList proibidas = {"PREPARE",   "EXECUTE", "DEALLOCATE", "OUTFILE",   "DUMPFILE",
                                             "LOAD_FILE", "GRANT",   "REVOKE",     "GLOBAL",    "PERSIST",
                                             "SHUTDOWN",  "KILL",    "INSTALL",    "UNINSTALL", "FLUSH"};
    static const QByteArrayList objetos = {"DATABASE", "SCHEMA", "USER", "SERVER", "ROLE", "EVENT"};
    const bool gatilho = Palavra(t, i) == "TRIGGER";
    ++i;
    if (Palavra(t, i) == "IF" && Palavra(t, i + 1) == "NOT" && Palavra(t, i + 2) == "EXISTS")
        i += 3;
    const qsizetype corpo = NomeSimples(t, i);
    if (corpo < 0)
        return NomeRecusado(t, i);
    // A trigger names its table after ON, and that name must be unqualified as well. Without an ON
    // the search stops at the end of the tokens and the statement is refused.
    if (gatilho) {
        qsizetype on = corpo;
        while (on < t.size() && Palavra(t, on) != "ON")
            ++on;
        if (NomeSimples(t, on + 1) < 0)
            return NomeRecusado(t, on + 1);
    }
    for (qsizetype k = corpo; k < t.size(); ++k) {
        const TToken &tk = t[k];
        const QByteArray p = Palavra(t, k);
        // CREATE, DROP, ALTER and RENAME are judged by the next word: DROP DATABASE is refused,
        // while CREATE TEMPORARY TABLE is allowed in a body.
        if (proibidas.contains(p) ||
            (QByteArrayList{"CREATE", "DROP", "ALTER", "RENAME"}.contains(p) && objetos.contains(Palavra(t, k + 1))) ||
            (p == "LOAD" && (Palavra(t, k + 1) == "DATA" || Palavra(t, k + 1) == "XML")) ||
            (tk.tipo == TToken::Variavel && tk.v.startsWith("@@GLOBAL.")))
            return QStringLiteral("rotina com um comando que o sistema não usa (%1)")
                .arg(QString::fromUtf8(tk.v.left(40)));
        // A dotted name is refused only if its first part is a listed database, because NEW.valor
        // or an alias with its column looks just the same.
        if (Qualificado(t, k) && m_bancos.contains(tk.v.toUpper()))
            return kOutroBanco;
    }
    return QString();
}

// The file read byte by byte, a megabyte at a time.
class TFonte
{
public:
    explicit TFonte(QFile &f) : m_f(f) {}
    // Tells whether the byte k places ahead exists, reading more of the file when needed. It may
    // move the buffer's content, so positions in it must not be kept across calls.
    bool Tem(qsizetype k)
    {
        while (m_pos + k >= m_buf.size() && !m_f.atEnd()) {
            // Consumed bytes are removed once they exceed a megabyte, which keeps memory bounded
            // without shifting the buffer at every refill.
            if (m_pos > (1 << 20)) {
                m_buf.remove(0, m_pos);
                m_pos = 0;
            }
            const QByteArray mais = m_f.read(1 << 20);
            if (mais.isEmpty())
                break;
            m_buf += mais;
        }
        return m_pos + k < m_buf.size();
    }
    // The end of the file and a real zero byte look alike here; Tem tells them apart.
    char At(qsizetype k) { return Tem(k) ? m_buf[m_pos + k] : '\0'; }
    bool Comeca(const QByteArray &s) { return Tem(s.size() - 1) && QByteArrayView(m_buf).sliced(m_pos, s.size()) == s; }
    bool ComecaSemCaixa(const QByteArray &s) { return Tem(s.size() - 1) && m_buf.mid(m_pos, s.size()).toUpper() == s; }
    // Takes without checking, so the caller must already know that a byte is there, through Tem or
    // a non-zero At.
    char Tomar() { return m_buf[m_pos++]; }

private:
    QFile &m_f;
    QByteArray m_buf;
    qsizetype m_pos = 0;
};

bool CaractereDeNome(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to names, so an accented UTF-8 name stays in one token. Digits
    // count too, and numbers are gathered by the same test.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           u >= 0x80;
}

bool Branco(char c)
{
    // The line feed is left out because TLeitura::Ler handles it apart, to count lines.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The reading itself: tokens of the statement in progress and the raw text
// that goes to the server.
class TLeitura
{
public:
    TLeitura(TFonte &f, TAnalise &a, const std::function<void(const QByteArray &)> &executar)
        : m_f(f), m_analise(a), m_executar(executar)
    {
    }
    // Throws TRecusa; false when the file ended in the middle of a statement.
    bool Ler();
    bool Concluido() const { return m_concluido; }
    bool Cabecalho() const { return m_cabecalho; }
    int Comandos() const { return m_comandos; }
    const QStringList &Convertidas() const { return m_convertidas; }

private:
    [[noreturn]] void Recusar(const QString &motivo) const
    {
        // Names the line where the statement began, or the current line when no token has been
        // read yet.
        throw TRecusa{m_tokens.isEmpty() ? m_linha : m_linhaComando, motivo};
    }
    void Token(TToken::Tipo tipo, const QByteArray &valor);
    bool Delimitador();
    void Comentario();
    bool TextoEntre(char aspas, QByteArray &conteudo);
    void Terminar();

    TFonte &m_f;
    TAnalise &m_analise;
    const std::function<void(const QByteArray &)> &m_executar;
    QByteArray m_delimitador = ";";
    QStringList m_convertidas;
    // Text for the server: comments are left out, executable ones kept with their marks and
    // version.
    QByteArray m_sql;
    Tokens m_tokens;
    int m_linha = 1;
    int m_linhaComando = 1;
    bool m_inicioLinha = true;
    bool m_executavel = false; // inside /*! … */
    bool m_cabecalho = false;
    // True while the dump's closing line is the last thing seen; any later token or comment line
    // between statements clears it.
    bool m_concluido = false;
    int m_comandos = 0;
};

void TLeitura::Token(TToken::Tipo tipo, const QByteArray &valor)
{
    if (m_tokens.isEmpty())
        m_linhaComando = m_linha;
    m_concluido = false;
    m_tokens.append(TToken{tipo, valor});
}

// A DELIMITER line between statements: only the two a dump writes.
bool TLeitura::Delimitador()
{
    qsizetype k = 0;
    while (Branco(m_f.At(k)))
        ++k;
    // Clearing bit 0x20 folds the case: 'd' is 0x64 and becomes 0x44, 'D'. Bytes are only peeked
    // at up to here, so returning false leaves the line intact for normal reading.
    for (qsizetype j = 0; j < 9; ++j)
        if ((m_f.At(k + j) & ~0x20) != "DELIMITER"[j])
            return false;
    if (!Branco(m_f.At(k + 9)))
        return false;
    QByteArray linha;
    while (m_f.Tem(0) && m_f.At(0) != '\n')
        linha += m_f.Tomar();
    const QByteArray novo = linha.mid(k + 9).trimmed();
    if (novo != ";" && novo != ";;")
        Recusar(QStringLiteral("DELIMITER que um backup deste sistema não usa"));
    // DELIMITER is a command of the mysql client that the server does not know, so it changes this
    // state and its text is never sent.
    m_delimitador = novo;
    m_sql.clear();
    return true;
}

// A comment line: between statements it may be the dump's header or its
// closing line; inside a statement it is dropped.
void TLeitura::Comentario()
{
    if (m_executavel)
        Recusar(QStringLiteral("comentário dentro de um comentário executável"));
    QByteArray linha;
    // Stops before the line feed, which Ler then consumes and counts.
    while (m_f.Tem(0) && m_f.At(0) != '\n')
        linha += m_f.Tomar();
    if (!m_tokens.isEmpty())
        return;
    if (linha.startsWith("-- MySQL dump") || linha.startsWith("-- MariaDB dump"))
        m_cabecalho = true;
    m_concluido = linha.startsWith("-- Dump completed");
}

// Reads a quoted text or name after its opening quote; false at the end of the file.
bool TLeitura::TextoEntre(char aspas, QByteArray &conteudo)
{
    m_sql += m_f.Tomar();
    // The next byte into the statement; false at the end of the file.
    const auto tomar = [this](char &c) {
        if (!m_f.Tem(0))
            return false;
        c = m_f.Tomar();
        m_sql += c;
        if (c == '\n')
            ++m_linha;
        return true;
    };
    for (;;) {
        char c;
        if (!tomar(c))
            return false;
        // Inside back quotes a backslash is an ordinary character. Elsewhere the next byte is
        // taken whatever it is, so \' does not end the text. The escape is not decoded: \n is
        // stored as n.
        if (c == '\\' && aspas != '`') {
            char e;
            if (!tomar(e))
                return false;
            if (conteudo.size() < 4096)
                conteudo += e;
            continue;
        }
        if (c == aspas) {
            // A doubled quote stands for one: 'it''s' has the content it's.
            if (m_f.At(0) != aspas)
                return true;
            m_sql += m_f.Tomar();
        }
        // The cap keeps a large text or blob from being held twice in full; the raw statement
        // still receives every byte.
        if (conteudo.size() < 4096)
            conteudo += c;
    }
}

void TLeitura::Terminar()
{
    if (m_executavel)
        Recusar(QStringLiteral("comentário executável sem fim"));
    // A delimiter with nothing before it but blanks or comments is ignored. The header must have
    // been seen before the first real statement.
    if (!m_tokens.isEmpty()) {
        if (!m_cabecalho)
            Recusar(QStringLiteral("o arquivo não começa pelo cabeçalho de um backup"));
        TAnalise::Acao acao;
        const QString erro = m_analise.Julgar(m_tokens, acao);
        if (!erro.isEmpty()) {
            // Cut by bytes first, to avoid converting a huge statement, then to 70 characters with
            // the white space collapsed.
            const QString trecho = QString::fromUtf8(m_sql.left(200)).simplified().left(70);
            Recusar(erro + QStringLiteral(": \"") + trecho + u'"');
        }
        const QByteArray converter = m_analise.TomarConversao();
        if (acao == TAnalise::Executar) {
            ++m_comandos;
            if (m_executar)
                m_executar(m_sql.trimmed());
            if (!converter.isEmpty()) {
                // Runs right after the CREATE TABLE, while the table is still empty. A back quote
                // in the name is doubled, so a`b is written `a``b`. This extra statement is not
                // counted in m_comandos.
                if (m_executar)
                    m_executar("ALTER TABLE `" + QByteArray(converter).replace('`', "``") + "` ENGINE=InnoDB");
                m_convertidas << QString::fromUtf8(converter);
            }
        }
    }
    m_tokens.clear();
    m_sql.clear();
}

bool TLeitura::Ler()
{
    if (m_f.Comeca(kSandbox)) {
        while (m_f.Tem(0) && m_f.At(0) != '\n')
            m_f.Tomar();
    }
    while (m_f.Tem(0)) {
        // Tried just at the start of a line with no statement open, so the word delimiter within a
        // statement is read as an ordinary token.
        if (m_inicioLinha && m_tokens.isEmpty() && !m_executavel && Delimitador())
            continue;
        m_inicioLinha = false;
        const char c = m_f.At(0);
        if (c == '\n') {
            ++m_linha;
            m_inicioLinha = true;
            m_sql += m_f.Tomar();
        } else if (Branco(c)) {
            m_sql += m_f.Tomar();
        } else if (c == '\0') {
            Recusar(QStringLiteral("o arquivo contém dados binários fora de um texto"));
        } else if (m_f.Comeca(m_delimitador)) {
            for (qsizetype i = 0; i < m_delimitador.size(); ++i)
                m_f.Tomar();
            Terminar();
        } else if (c == '#' || (c == '-' && m_f.At(1) == '-' &&
                                (!m_f.Tem(2) || Branco(m_f.At(2)) || static_cast<unsigned char>(m_f.At(2)) < 32))) {
            Comentario();
        } else if (c == '/' && m_f.At(1) == '*') {
            const bool executavel = m_f.At(2) == '!' || ((m_f.At(2) == 'M' || m_f.At(2) == 'm') && m_f.At(3) == '!');
            if (m_executavel)
                Recusar(QStringLiteral("comentário dentro de um comentário executável"));
            if (executavel) {
                if (m_tokens.isEmpty())
                    m_linhaComando = m_linha;
                m_executavel = true;
                const int marca = m_f.At(2) == '!' ? 3 : 4;
                for (int i = 0; i < marca; ++i)
                    m_sql += m_f.Tomar();
                // The server takes five or six digits as the version, and fewer as text.
                int digitos = 0;
                while (digitos < 7 && m_f.At(digitos) >= '0' && m_f.At(digitos) <= '9')
                    ++digitos;
                for (int i = 0; digitos >= 5 && i < qMin(digitos, 6); ++i)
                    m_sql += m_f.Tomar();
                continue;
            }
            m_f.Tomar();
            m_f.Tomar();
            while (!(m_f.At(0) == '*' && m_f.At(1) == '/')) {
                if (!m_f.Tem(0))
                    return false;
                if (m_f.Tomar() == '\n')
                    ++m_linha;
            }
            m_f.Tomar();
            m_f.Tomar();
            m_sql += ' ';
        } else if (c == '*' && m_f.At(1) == '/' && m_executavel) {
            m_executavel = false;
            m_sql += m_f.Tomar();
            m_sql += m_f.Tomar();
        } else if (c == '\'' || c == '"' || c == '`') {
            // The text may span lines and advance m_linha, so the line where it began is saved for
            // a statement that starts with it.
            const int linha = m_linha;
            QByteArray conteudo;
            if (!TextoEntre(c, conteudo))
                return false;
            if (m_tokens.isEmpty())
                m_linhaComando = linha;
            m_concluido = false;
            m_tokens.append(TToken{c == '`' ? TToken::Nome : TToken::Texto, conteudo});
        } else if (c == '@') {
            QByteArray v(1, m_f.Tomar());
            m_sql += '@';
            if (m_f.At(0) == '\'' || m_f.At(0) == '"' || m_f.At(0) == '`') {
                QByteArray nome;
                if (!TextoEntre(m_f.At(0), nome))
                    return false;
                // Quoted and bare spellings meet in upper case, so @`old` and @old are the same
                // variable to TAnalise.
                v += nome.toUpper();
            } else {
                while (m_f.Tem(0) && (CaractereDeNome(m_f.At(0)) || m_f.At(0) == '@' || m_f.At(0) == '.')) {
                    v += m_f.At(0);
                    m_sql += m_f.Tomar();
                }
            }
            Token(TToken::Variavel, v.toUpper());
        } else if (c == '\\') {
            // Outside a text a backslash starts a command of the mysql client, which has no place
            // in SQL sent to the server.
            Recusar(QStringLiteral("comando do cliente mysql (\\%1)").arg(QChar::fromLatin1(m_f.At(1))));
        } else if (CaractereDeNome(c)) {
            QByteArray v;
            while (m_f.Tem(0) && CaractereDeNome(m_f.At(0))) {
                v += m_f.At(0);
                m_sql += m_f.Tomar();
            }
            const bool numero = v[0] >= '0' && v[0] <= '9';
            // The dot joins the number only when a digit follows: 12.50 is one token. An exponent
            // such as 1e5 needs no extra care, since letters are already gathered above.
            if (numero && m_f.At(0) == '.' && m_f.At(1) >= '0' && m_f.At(1) <= '9') {
                v += m_f.At(0);
                m_sql += m_f.Tomar();
                while (m_f.Tem(0) && CaractereDeNome(m_f.At(0))) {
                    v += m_f.At(0);
                    m_sql += m_f.Tomar();
                }
            }
            Token(numero ? TToken::Numero : TToken::Palavra, v.toUpper());
        } else {
            m_sql += m_f.Tomar();
            Token(TToken::Sinal, QByteArray(1, c));
        }
    }
    // A last statement without its delimiter, or an executable comment left open, was never judged
    // or run, so the file counts as cut.
    return m_tokens.isEmpty() && !m_executavel;
}

} // namespace

TLeitorDump::TLeitorDump(const QStringList &bancos)
{
    // information_schema is left out because routine bodies may read the catalogue. Names are
    // stored in upper case for the lookup in CriarRotina.
    for (const QString &b : bancos)
        if (b.compare(QStringLiteral("information_schema"), Qt::CaseInsensitive) != 0)
            m_bancos.insert(b.toUpper().toUtf8());
    // The server's own schemas are added whether or not the caller's list has them.
    for (const char *b : {"MYSQL", "PERFORMANCE_SCHEMA", "SYS"})
        m_bancos.insert(b);
}

bool TLeitorDump::Ler(const QString &arquivo, const std::function<void(const QByteArray &sql)> &executar)
{
    // Results of an earlier run are cleared first, so the object can be used again.
    Erro.clear();
    Incompleto = false;
    Comandos = 0;
    Convertidas.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    TFonte fonte(f);
    TAnalise analise(m_bancos);
    // Declared outside the try so that the handler can still ask it how many statements were
    // accepted. It holds references to fonte, analise and executar.
    TLeitura leitura(fonte, analise, executar);
    try {
        const bool inteiro = leitura.Ler();
        Comandos = leitura.Comandos();
        Convertidas = leitura.Convertidas();
        if (!leitura.Cabecalho()) {
            Erro = QStringLiteral("O arquivo não é um backup deste sistema.");
            return false;
        }
        // Two kinds of cut: inteiro is false when the file stops inside a statement, while a
        // missing closing line reveals one that stops between statements.
        if (!inteiro || !leitura.Concluido()) {
            Incompleto = true;
            Erro = QStringLiteral("O arquivo de backup está incompleto (o backup foi interrompido).");
            return false;
        }
        return true;
    } catch (const TRecusa &r) {
        Comandos = leitura.Comandos();
        Erro = QStringLiteral("O arquivo não é um backup deste sistema.\rLinha %1: %2").arg(r.linha).arg(r.motivo);
        return false;
    }
}
