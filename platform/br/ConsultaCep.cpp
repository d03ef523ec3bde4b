/*
 * Turns a CEP into a list of addresses with one GET through a borrowed ClienteHttp. Each step that
 * fails returns early with its message: the digit count, the transfer, the status, the JSON. Ok is
 * set only once the JSON has parsed, so Ok with an empty list means that no address was found.
 */
#include "ConsultaCep.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace br
{

namespace
{

EnderecoCep Endereco(const QJsonObject &o)
{
    // Going through QVariant lets a code sent as a JSON number read like one sent as text; a
    // missing key gives an empty text.
    auto texto = [&o](const char *chave) { return o.value(QLatin1String(chave)).toVariant().toString().trimmed(); };
    return {texto("ibge"), texto("localidade"), texto("uf"), texto("logradouro"), texto("bairro")};
}

} // namespace

ResultadoCep ConsultaCep::BuscarPorCEP(const QString &cep)
{
    ResultadoCep r;
    QString digitos;
    for (QChar c : cep)
        if (c.isDigit())
            digitos += c;
    // No request is made here, so Transferencia keeps its default, Falhou.
    if (digitos.size() != 8) {
        r.Mensagem = QStringLiteral("CEP inválido.");
        return r;
    }
    CabecalhosHttp conta;
    if (!m_usuario.isEmpty())
        conta.append({"Authorization", "Basic " + (m_usuario + QLatin1Char(':') + m_senha).toUtf8().toBase64()});
    QString base = m_base;
    // Trailing slashes go, so that the joined path does not start with two.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const RespostaHttp h = m_http.Get(QUrl(base + QStringLiteral("/ws/") + digitos + QStringLiteral("/json/")),
                                      {{"Accept", "application/json"}}, conta);
    r.Transferencia = h.Resultado;
    if (h.Resultado != ResultadoHttp::Respondeu) {
        r.Mensagem = h.Erro;
        return r;
    }
    if (h.Status < 200 || h.Status > 299) {
        r.Mensagem = QStringLiteral("O serviço de CEP respondeu %1.").arg(h.Status);
        return r;
    }
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(h.Corpo, &erro);
    if (erro.error != QJsonParseError::NoError || doc.isNull()) {
        r.Mensagem = QStringLiteral("Resposta inválida do serviço de CEP.");
        return r;
    }
    r.Ok = true;
    if (doc.isObject()) {
        if (!doc.object().value(QLatin1String("erro")).toBool())
            r.Enderecos.append(Endereco(doc.object()));
    } else {
        for (const QJsonValue &v : doc.array())
            if (v.isObject())
                r.Enderecos.append(Endereco(v.toObject()));
    }
    return r;
}

} // namespace br
