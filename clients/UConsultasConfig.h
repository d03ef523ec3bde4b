// Where the registry and postal look-ups find their services: office-wide
// settings of group "CONSULTAS". The postal service's account is stored
// enciphered; a value stored in clear is still read.
#pragma once

#include <QString>

namespace data
{
class Connection;
}
namespace br
{
class ClienteHttp;
}
class QWidget;

struct TConsultasConfig {
    QString ApiCnpj;    // base address of the company-registration JSON API
    QString Receita;    // the backend of the tax authority's pages
    QString Cep;        // the postal-code service
    QString CepUsuario; // its account
    QString CepSenha;
    int TempoLimite = 30; // seconds a whole look-up may take

    static TConsultasConfig Ler(data::Connection &c);
    // Writes the account enciphered (and the rest in clear); commits.
    static void GravarContaCep(data::Connection &c, const QString &usuario, const QString &senha);
};

// While a request of `http` waits, a window-modal "Consultando..." box with a
// cancel button sits over `dono`: the window keeps painting and the operator
// can give up the wait.
void MostrarEsperaDaConsulta(br::ClienteHttp &http, QWidget *dono);
