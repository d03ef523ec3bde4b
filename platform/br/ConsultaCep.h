// The postal-code service: the addresses of one CEP, each with the IBGE code
// of its city. The service answers a GET of "/ws/" + the eight digits +
// "/json/" with one address object, or a list of them, keyed "ibge",
// "localidade", "uf", "logradouro" and "bairro"; "erro" true means no address.
// The account is sent as HTTP basic authorisation when one is set.
#pragma once

#include "ClienteHttp.h"

#include <QList>
#include <QString>

namespace br
{

struct EnderecoCep {
    QString CodigoIBGE, Municipio, UF, Logradouro, Bairro;
};

struct ResultadoCep {
    bool Ok = false; // the service answered (possibly with no address)
    QList<EnderecoCep> Enderecos;
    ResultadoHttp Transferencia = ResultadoHttp::Falhou;
    QString Mensagem; // why it failed
};

class ConsultaCep
{
public:
    explicit ConsultaCep(ClienteHttp &http) : m_http(http) {}

    void SetEndereco(const QString &base) { m_base = base; }
    void SetConta(const QString &usuario, const QString &senha)
    {
        m_usuario = usuario;
        m_senha = senha;
    }

    ResultadoCep BuscarPorCEP(const QString &cep);

private:
    ClienteHttp &m_http;
    QString m_base, m_usuario, m_senha;
};

} // namespace br
