/*
 * Builds the account mails as text and sends one at a time over SMTP with libcurl. TituloCorreio
 * and CorpoCorreio turn a mail type and its values into strings; EnviarCorreio checks the
 * configuration and the recipient, assembles the whole message in memory and lets libcurl pull it
 * through the read callback. Nothing is queued or retried: the caller waits for the outcome.
 */
#include "Correio.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <cstring>
#include <curl/curl.h>

namespace acesso
{

bool TConfigCorreio::Completo() const
{
    // Blanks alone count as missing in the trimmed fields. The password is tested untrimmed, since
    // spaces may belong to it.
    return !NomeRemetente.trimmed().isEmpty() && !EmailRemetente.trimmed().isEmpty() && !Usuario.trimmed().isEmpty() &&
           !Senha.isEmpty() && !Servidor.trimmed().isEmpty() && Porta > 0;
}

QString TituloCorreio(TTipoCorreio tipo)
{
    switch (tipo) {
    case TTipoCorreio::InclusaoUsuario:
        return QStringLiteral("Inclusão de usuário");
    case TTipoCorreio::AlteracaoUsuario:
        return QStringLiteral("Alteração de usuário");
    case TTipoCorreio::LembreteSenha:
        return QStringLiteral("Lembrete de senha");
    case TTipoCorreio::AlteracaoSenha:
        return QStringLiteral("Alteração de senha");
    }
    return {};
}

QString CorpoCorreio(TTipoCorreio tipo, const TDadosCorreio &d)
{
    const QString titulo =
        tipo == TTipoCorreio::LembreteSenha ? QStringLiteral("Esquecia a senha") : TituloCorreio(tipo);
    QString senha = d.Senha;
    // An empty password means that the mail carries none and says so. Any other is announced as
    // temporary, so callers must not pass one the operator chose.
    if (senha.isEmpty())
        senha = QStringLiteral("(não enviada)");
    else
        senha += QStringLiteral("  (temporária: troque-a no próximo acesso)");
    QStringList linhas{titulo,
                       QString(),
                       QStringLiteral("Nome...: ") + d.Nome,
                       QStringLiteral("Login..: ") + d.Login,
                       QStringLiteral("Senha..: ") + senha,
                       QStringLiteral("Email..: ") + d.Email,
                       QStringLiteral("Perfil.: ") + d.Perfil,
                       QString()};
    return linhas.join(QStringLiteral("\r\n"));
}

namespace
{

struct Leitura {
    QByteArray dados;
    qsizetype pos = 0;
};

// libcurl calls this repeatedly with room for tamanho * n bytes. A 1000-byte message read through
// a 400-byte buffer goes out as 400, 400 and 200 bytes; the next call returns 0, which ends the
// upload.
size_t Ler(char *buffer, size_t tamanho, size_t n, void *userp)
{
    auto *l = static_cast<Leitura *>(userp);
    const size_t resta = size_t(l->dados.size() - l->pos);
    const size_t k = std::min(resta, tamanho * n);
    std::memcpy(buffer, l->dados.constData() + l->pos, k);
    l->pos += qsizetype(k);
    return k;
}

// Header values outside ASCII go as RFC 2047 encoded words.
QByteArray Cabecalho(const QString &texto)
{
    const QByteArray u = texto.toUtf8();
    // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
    // cast. "Não" becomes =?UTF-8?B?TsOjbw==?=, while "Nao" stays as it is.
    for (char c : u)
        if (static_cast<unsigned char>(c) >= 0x80)
            return "=?UTF-8?B?" + u.toBase64() + "?=";
    return u;
}

// Removes line breaks from values bound for a header or an address, where they would start a new
// header line.
QString Limpo(const QString &s)
{
    QString r = s;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r.trimmed();
}

} // namespace

bool EnviarCorreio(const TConfigCorreio &cfg, const QString &para, const QString &assunto, const QString &corpo,
                   QString *erro)
{
    auto falha = [&](const QString &m) {
        if (erro)
            *erro = m;
        return false;
    };
    if (!cfg.Completo())
        return falha(QStringLiteral("As configurações de e-mail estão incompletas."));
    const QString destino = Limpo(para);
    if (destino.isEmpty() || !destino.contains(QLatin1Char('@')))
        return falha(QStringLiteral("O usuário não tem e-mail cadastrado."));

    // The local static runs the global initialisation once per process; a failure is remembered
    // and refuses later mails too.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado)
        return falha(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
    CURL *curl = curl_easy_init();
    if (!curl)
        return falha(QStringLiteral("Não foi possível iniciar o envio de e-mail."));

    QString servidor = cfg.Servidor.trimmed();
    // A bare host takes its scheme from the port: 465 expects TLS from the first byte, other ports
    // begin as plain SMTP. The port is appended in either case.
    if (!servidor.contains(QLatin1String("://")))
        servidor = (cfg.Porta == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + servidor;
    const QByteArray url = (servidor + QLatin1Char(':') + QString::number(cfg.Porta)).toUtf8();
    const QByteArray usuario = cfg.Usuario.toUtf8(), senha = cfg.Senha.toUtf8();
    const QByteArray de = "<" + Limpo(cfg.EmailRemetente).toUtf8() + ">";
    const QByteArray ate = "<" + destino.toUtf8() + ">";

    // Line ends in the body are reduced to LF before they become CRLF; replacing LF directly would
    // turn an existing CRLF into CR CR LF.
    Leitura l;
    l.dados =
        "Date: " +
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toUtf8() +
        "\r\nTo: " + ate + "\r\nFrom: " + Cabecalho(Limpo(cfg.NomeRemetente)) + " " + de + "\r\nMessage-ID: <" +
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@escritorio>" +
        "\r\nSubject: " + Cabecalho(Limpo(assunto)) +
        "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit"
        "\r\n\r\n" +
        QString(corpo)
            .replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"))
            .toUtf8() +
        "\r\n";

    // libcurl does not copy the recipient list or l, so both must live until curl_easy_perform
    // returns.
    curl_slist *rcpt = curl_slist_append(nullptr, ate.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Ler);
    curl_easy_setopt(curl, CURLOPT_READDATA, &l);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The caller is blocked meanwhile, hence the limits of 20 seconds to connect and 60 in all.
    // NOSIGNAL keeps libcurl's timeouts from relying on signals.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode r = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (r != CURLE_OK)
        return falha(QStringLiteral("Falha ao enviar o e-mail: ") + QString::fromUtf8(curl_easy_strerror(r)));
    return true;
}

} // namespace acesso
