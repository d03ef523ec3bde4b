// Where the registry and postal look-ups find their services: office-wide
// settings of group "CONSULTAS". The postal service's account is stored
// enciphered; a value stored in clear is still read.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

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

// While a request of `http` waits, a "Consultando..." box with a cancel
// button sits over `dono`, the rest of the program refusing the pointer as
// under a modal box: the window keeps painting and the operator can give up
// the wait (the button, or Esc). Nothing typed meanwhile is lost
// to the box: the keys are kept, as a blocked window keeps what is typed
// ahead, and handed to the form's focused control once the look-up's handler
// (this object's owner) is done.
class TEsperaDaConsulta : public QObject
{
public:
    TEsperaDaConsulta(br::ClienteHttp &http, QWidget *dono);
    ~TEsperaDaConsulta() override;
    TEsperaDaConsulta(const TEsperaDaConsulta &) = delete;
    TEsperaDaConsulta &operator=(const TEsperaDaConsulta &) = delete;

    // The control that had the focus when keys were typed during a wait
    // (the one they are for); null when nothing was typed.
    QWidget *Digitado() const;

protected:
    bool eventFilter(QObject *aObjeto, QEvent *aEvento) override;

private:
    bool NaCaixa(QObject *aObjeto) const;

    QPointer<br::ClienteHttp> FHttp;
    QPointer<QWidget> FDono, FAlvo, FCaixa;
    std::vector<std::unique_ptr<QKeyEvent>> FTeclas;
    bool FEsperando = false;
};
