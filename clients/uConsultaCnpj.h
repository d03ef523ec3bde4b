// Company look-up by CNPJ: the public JSON API first; when it is unavailable
// or refuses, the tax authority's page with a picture code typed by the
// operator; then the city code of the address from table `cidades`. Never
// writes to the database.
#pragma once

#include "URetorno.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include "Currency.h"

namespace data
{
class Connection;
}
namespace br
{
class ClienteHttp;
}

struct TDadosCnpj {
    QString Status, Situacao;
    QDate DataSituacao;
    QString Tipo, Porte;
    Currency CapitalSocial;
    QString Cnpj, RazaoSocial, NomeFantasia, CodPais, Pais, CodCidade, Uf, Municipio, Bairro, Logradouro, Numero,
        Complemento, Cep, Telefone, Email;
    QDate Abertura;
    QString NaturezaJuridica, MotivoSituacao, SituacaoEspecial;
    QDate DataSituacaoEspecial;
    // Fields the answer did not bring (key missing or not a text): the rest
    // still came, and a caller keeps what it had for these.
    QStringList NaoRecebidos;

    void Reset();
    bool Recebido(const QString &campo) const { return !NaoRecebidos.contains(campo); }
};

enum class TStatusConsulta { SemDados = 0, ConsultaAcbr = 1, OK = 2 };

using TRetornoConsultaCnpj = TReturnCustomStatus<TDadosCnpj, TStatusConsulta>;

// What ended a look-up without data, for the caller's choice of message.
enum class TFalhaConsulta { Nenhuma, SemInternet, TempoEsgotado, Cancelada, Outra };

class TConsultaCNPJ : public QObject
{
    Q_OBJECT
public:
    TConsultaCNPJ(QObject *AOwner, data::Connection *aConector);
    ~TConsultaCNPJ() override;

    QString CNPJ() const { return FCNPJ; }
    // Keeps the digits (and letters) only: dots, slash, dash and blanks go.
    void SetCNPJ(const QString &aValor);

    void GetDados(TRetornoConsultaCnpj &aResultado);

    // The transfer in use, for a waiting box that offers cancel.
    br::ClienteHttp &Http() { return *FHttp; }
    TFalhaConsulta Falha() const { return FFalha; }

private:
    void ConsultaApi(TRetornoConsultaCnpj &r);
    void ConsultaPagina(TRetornoConsultaCnpj &r);
    void BuscarCidade(TRetornoConsultaCnpj &r);

    data::Connection *FConector;
    br::ClienteHttp *FHttp;
    QString FCNPJ;
    TFalhaConsulta FFalha = TFalhaConsulta::Nenhuma;
};

// The digits of a formatted document number (blanks, ".", "/", "-" removed).
QString SemFormatacaoDocumento(const QString &aTexto);
