// The tax authority's registration pages, which ask for a picture code typed
// by the operator. The pages are reached through a backend at a configured
// address: "captcha" answers the picture (PNG); "cnpj" and "cpf" answer a
// JSON object with the registration's fields named as below, "ok" false when
// the page refused the query, or "erro" with the page's complaint.
#pragma once

#include "ClienteHttp.h"

#include <QHash>
#include <QString>
#include <stdexcept>

namespace br
{

// Raised when the page cannot be read or says what went wrong.
class EPaginaReceita : public std::runtime_error
{
public:
    explicit EPaginaReceita(const QString &m) : std::runtime_error(m.toStdString()) {}
};

class PaginaReceita
{
public:
    virtual ~PaginaReceita() = default;
    // The picture code to be typed.
    virtual QByteArray Captcha() = 0;
    // True with Dados() filled when the page answered the registration.
    // CNPJ fields: RazaoSocial, Fantasia, EmpresaTipo, Porte, Situacao, UF,
    // Cidade, Bairro, Endereco, Numero, Complemento, CEP, Telefone,
    // EndEletronico, Abertura (dd/MM/yyyy).
    virtual bool ConsultaCnpj(const QString &cnpj, const QString &captcha, bool removerEspacosDuplos) = 0;
    // CPF fields: Nome, Situacao, Emissao, CodCtrlControle,
    // DigitoVerificador, DataInscricao, DataNascimento.
    virtual bool ConsultaCpf(const QString &cpf, const QString &dataNascimento, const QString &captcha) = 0;
    const QHash<QString, QString> &Dados() const { return m_dados; }

protected:
    QHash<QString, QString> m_dados;
};

class PaginaReceitaHttp : public PaginaReceita
{
public:
    PaginaReceitaHttp(ClienteHttp &http, const QString &base) : m_http(http), m_base(base) {}
    QByteArray Captcha() override;
    bool ConsultaCnpj(const QString &cnpj, const QString &captcha, bool removerEspacosDuplos) override;
    bool ConsultaCpf(const QString &cpf, const QString &dataNascimento, const QString &captcha) override;

private:
    QByteArray Pedir(const QString &caminho, const QList<QPair<QString, QString>> &consulta);
    bool Ler(const QByteArray &corpo, bool removerEspacosDuplos);
    ClienteHttp &m_http;
    QString m_base;
};

} // namespace br
