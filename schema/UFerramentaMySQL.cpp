/*
 * Runs a MySQL command-line tool to its end and turns the outcome into a flag and a readable
 * message. The password goes into a temporary option file, the tool is started with that file as
 * its first argument, and the call blocks until it exits. On failure the error channel is
 * filtered, then replaced by the connection layer's own wording when it carries a
 * server-unreachable or connection-lost code. The other functions prepare a connection and shorten
 * long error texts.
 */
#include "UFerramentaMySQL.h"

#include "Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace
{

// Option-file value in double quotes, with the escapes the client library reads back.
QString ValorOpcao(const QString &valor)
{
    QString s;
    for (const QChar c : valor) {
        if (c == u'\\')
            s += QStringLiteral("\\\\");
        else if (c == u'"')
            s += QStringLiteral("\\\"");
        else if (c == u'\n')
            s += QStringLiteral("\\n");
        else if (c == u'\r')
            s += QStringLiteral("\\r");
        else if (c == u'\t')
            s += QStringLiteral("\\t");
        else
            s += c;
    }
    return u'"' + s + u'"';
}

QString LinhasDeErro(const QByteArray &saida)
{
    // With -v the dump tool also writes its progress ("-- ...") to the error channel.
    QStringList erros;
    // Progress lines are dropped here so that they are not shown as the failure reason.
    for (const QString &linha : QString::fromUtf8(saida).split(u'\n')) {
        const QString l = linha.trimmed();
        if (!l.isEmpty() && !l.startsWith(QStringLiteral("--")))
            erros << l;
    }
    return erros.join(u'\n');
}

// A tool that found no server, or lost it, says so in the client library's
// English ("mysqldump: Got error: 2002: ...", "ERROR 2013 (HY000) at line 12:
// ..."): the operator reads it as the program's own connection says it.
QString ServidorInacessivel(const QString &erro, const QString &servidor, const QString &porta)
{
    // Group 1 takes the code after the word error ("ERROR 2013" gives 2013), group 2 a code in
    // parentheses such as "(2002)"; the empty one tells which form matched.
    static const QRegularExpression codigo(QStringLiteral("\\berror:? (\\d{4})\\b|\\((\\d{4})\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = codigo.match(erro);
    if (!m.hasMatch())
        return {};
    const unsigned c = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUInt();
    if (!data::Connection::IsConnectionLost(c) && !data::errors::ServerUnreachable(c))
        return {};
    return data::Connection::ServerStateMessage(c, servidor, porta);
}

// An option the tool was given ("--host="), to name the server in the message.
QString Opcao(const QStringList &argumentos, const QString &nome)
{
    // Recognises just the joined form: "--port=3307" gives 3307, while "--port" and "3307" as two
    // arguments give an empty result.
    for (const QString &a : argumentos)
        if (a.startsWith(nome))
            return a.mid(nome.size());
    return {};
}

} // namespace

void ConfigurarConexaoServidor(data::Connection &c, const QString &host, int porta, const QString &usuario,
                               const QString &senha)
{
    c.SetParam(QStringLiteral("Server"), host);
    c.SetParam(QStringLiteral("Port"), QString::number(porta));
    c.SetParam(QStringLiteral("User_Name"), usuario);
    c.SetParam(QStringLiteral("Password"), senha);
    c.SetAutoReconnect(false);
}

QString ResumirErro(const QString &erro)
{
    constexpr int kLinhas = 3;
    constexpr int kColunas = 240;
    const QStringList linhas = erro.split(u'\n', Qt::SkipEmptyParts);
    QStringList r;
    // Five lines of 300 characters become three lines of 240, each ending in an ellipsis, plus a
    // last line with an ellipsis for the two dropped.
    for (const QString &l : linhas.mid(0, kLinhas))
        r << (l.size() > kColunas ? l.left(kColunas) + QStringLiteral("…") : l);
    if (linhas.size() > kLinhas)
        r << QStringLiteral("…");
    return r.join(u'\n');
}

TResultadoFerramenta ExecutarFerramentaMySQL(const TExecucaoFerramenta &e)
{
    TResultadoFerramenta r;
    QTemporaryFile opcoes(QDir::tempPath() + QStringLiteral("/mysqlopt-XXXXXX.cnf"));
    if (!opcoes.open()) {
        r.Erro = QStringLiteral("Não foi possível criar o arquivo de opções do MySQL: ") + opcoes.errorString();
        return r;
    }
    // Permissions are narrowed before the password is written.
    opcoes.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    opcoes.write((QStringLiteral("[client]\npassword=") + ValorOpcao(e.Senha) + u'\n').toUtf8());
    // The tool opens the file by name, so the buffered bytes must reach it before the process
    // starts.
    opcoes.flush();

    QProcess p;
    p.setProgram(e.Programa);
    // MySQL tools accept --defaults-extra-file only as the first argument.
    p.setArguments(QStringList{QStringLiteral("--defaults-extra-file=") + opcoes.fileName()} + e.Argumentos);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("MYSQL_PWD"));
    p.setProcessEnvironment(env);
    if (!e.PastaTrabalho.isEmpty())
        p.setWorkingDirectory(e.PastaTrabalho);
    // Standard output is discarded, so a caller that wants a dump must have the tool write it to a
    // file through its arguments.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) {
        r.Erro = QStringLiteral("Não foi possível executar ") + e.Programa + QStringLiteral(": ") + p.errorString();
        return r;
    }
    // No time limit, since a dump may run for long; returning earlier would also remove the option
    // file, which lives as long as this function.
    p.waitForFinished(-1);
    // A crashed process has no meaningful exit code, so both conditions are needed.
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.Ok) {
        r.Erro = LinhasDeErro(p.readAllStandardError());
        if (r.Erro.isEmpty())
            r.Erro = e.Programa + QStringLiteral(" terminou com o código ") + QString::number(p.exitCode());
        const QString servidor = ServidorInacessivel(r.Erro, Opcao(e.Argumentos, QStringLiteral("--host=")),
                                                     Opcao(e.Argumentos, QStringLiteral("--port=")));
        if (!servidor.isEmpty())
            r.Erro = servidor;
    }
    return r;
}
