// Person look-up by CPF on the tax authority's page, which asks for the birth
// date and a picture code typed by the operator in the dialog. Never writes
// to the database.
#pragma once

#include "URetorno.h"

#include <QObject>

namespace data
{
class Connection;
}
namespace br
{
class ClienteHttp;
}

struct TDadosCPF {
    QString RazaoSocial, Situacao, Emissao, CodControle, DigitoVerif, DataInscricao, DataNasc;
};

using TRetornoConsultaCPF = TReturnCustom<TDadosCPF>;

class TConsultaCPF : public QObject
{
    Q_OBJECT
public:
    // The connection gives the settings (where the page's backend is).
    TConsultaCPF(QObject *AOwner, data::Connection *aConector);

    QString CPF() const { return FCPF; }
    void SetCPF(const QString &aValor);

    void GetDados(TRetornoConsultaCPF &aResultado);
    br::ClienteHttp &Http() { return *FHttp; }

private:
    data::Connection *FConector;
    br::ClienteHttp *FHttp;
    QString FCPF;
};
