/*
 * Queries a web service for a captcha, a CNPJ or a CPF and keeps the text fields of the answer in
 * m_dados. Pedir builds the address, waits on ClienteHttp and returns the body, or throws
 * EPaginaReceita when the transfer fails or the status is outside 200 to 299. Ler then parses the
 * CNPJ and CPF answers, while the captcha bytes go back untouched. A false result means a readable
 * answer without "ok" true.
 */
#include "PaginaReceita.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace br
{

QByteArray PaginaReceitaHttp::Pedir(const QString &caminho, const QList<QPair<QString, QString>> &consulta)
{
    QString base = m_base;
    // Callers pass paths that begin with a slash, so the base must not end in one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + caminho);
    QUrlQuery q;
    q.setQueryItems(consulta);
    url.setQuery(q);
    const RespostaHttp r = m_http.Get(url);
    switch (r.Resultado) {
    case ResultadoHttp::Respondeu:
        break;
    case ResultadoHttp::Cancelado:
        throw EPaginaReceita(QStringLiteral("Consulta cancelada"));
    case ResultadoHttp::SemConexao:
        throw EPaginaReceita(QStringLiteral("Sem internet"));
    case ResultadoHttp::TempoEsgotado:
        throw EPaginaReceita(QStringLiteral("A página da Receita não respondeu a tempo."));
    case ResultadoHttp::Falhou:
        throw EPaginaReceita(r.Erro);
    }
    if (r.Status < 200 || r.Status > 299)
        throw EPaginaReceita(QStringLiteral("A página da Receita respondeu %1.").arg(r.Status));
    return r.Corpo;
}

QByteArray PaginaReceitaHttp::Captcha()
{
    return Pedir(QStringLiteral("/captcha"), {});
}

bool PaginaReceitaHttp::Ler(const QByteArray &corpo, bool removerEspacosDuplos)
{
    // Emptied before parsing, so an answer that is unreadable or refused leaves no fields of an
    // earlier query behind.
    m_dados.clear();
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    if (!doc.isObject())
        throw EPaginaReceita(QStringLiteral("A página da Receita não pôde ser lida."));
    const QJsonObject o = doc.object();
    // Tested before "ok", so an answer with both keys throws; the key's text becomes the
    // exception's message.
    if (o.contains(QLatin1String("erro")))
        throw EPaginaReceita(o.value(QLatin1String("erro")).toString());
    if (!o.value(QLatin1String("ok")).toBool())
        return false;
    static const QRegularExpression espacos(QStringLiteral(" {2,}"));
    for (auto i = o.begin(); i != o.end(); ++i) {
        // Numbers, booleans and nested values are skipped, so "ok" itself does not land in m_dados
        // when it is a boolean.
        if (!i.value().isString())
            continue;
        QString v = i.value().toString().trimmed();
        // Runs of two or more spaces shrink to one; the ends were trimmed already, whatever the
        // flag says.
        if (removerEspacosDuplos)
            v.replace(espacos, QStringLiteral(" "));
        m_dados.insert(i.key(), v);
    }
    return true;
}

bool PaginaReceitaHttp::ConsultaCnpj(const QString &cnpj, const QString &captcha, bool removerEspacosDuplos)
{
    return Ler(Pedir(QStringLiteral("/cnpj"), {{QStringLiteral("cnpj"), cnpj}, {QStringLiteral("captcha"), captcha}}),
               removerEspacosDuplos);
}

bool PaginaReceitaHttp::ConsultaCpf(const QString &cpf, const QString &dataNascimento, const QString &captcha)
{
    // The final false keeps runs of spaces inside the values as the service sent them.
    return Ler(Pedir(QStringLiteral("/cpf"), {{QStringLiteral("cpf"), cpf},
                                              {QStringLiteral("nascimento"), dataNascimento},
                                              {QStringLiteral("captcha"), captcha}}),
               false);
}

} // namespace br
