#include "UConsultasConfig.h"

#include "ClienteHttp.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"

#include <QApplication>
#include <QProgressDialog>

namespace
{

const QString kGrupo = QStringLiteral("CONSULTAS");
constexpr int kVarianteConta = 2; // the alphabet of passwords

QString Texto(data::Connection &c, const char *chave, const QString &padrao = QString())
{
    return GetConfig(kGrupo, QString::fromLatin1(chave), padrao, c).toString().trimmed();
}

} // namespace

TConsultasConfig TConsultasConfig::Ler(data::Connection &c)
{
    TConsultasConfig r;
    r.ApiCnpj = Texto(c, "ApiCnpjEndereco", QStringLiteral("https://receitaws.com.br"));
    r.Receita = Texto(c, "ReceitaEndereco");
    r.Cep = Texto(c, "CepEndereco", QStringLiteral("https://viacep.com.br"));
    r.CepUsuario = DescriptografarTabela(Texto(c, "CepUsuario"), ChaveCripto, kVarianteConta);
    r.CepSenha = DescriptografarTabela(Texto(c, "CepSenha"), ChaveCripto, kVarianteConta);
    const int segundos = Texto(c, "TempoLimite").toInt();
    if (segundos > 0)
        r.TempoLimite = segundos;
    return r;
}

void TConsultasConfig::GravarContaCep(data::Connection &c, const QString &usuario, const QString &senha)
{
    SetConfig(kGrupo, QStringLiteral("CepUsuario"), Criptografar(usuario, ChaveCripto, kVarianteConta), c);
    SetConfig(kGrupo, QStringLiteral("CepSenha"), Criptografar(senha, ChaveCripto, kVarianteConta), c, true);
}

void MostrarEsperaDaConsulta(br::ClienteHttp &http, QWidget *dono)
{
    auto *espera = new QProgressDialog(QStringLiteral("Consultando..."), QStringLiteral("Cancelar"), 0, 0, dono);
    espera->setObjectName(QStringLiteral("dlgEsperaConsulta"));
    espera->setWindowModality(Qt::WindowModal);
    espera->setMinimumDuration(0);
    espera->setAutoReset(false);
    espera->setAutoClose(false);
    espera->reset();
    QObject::connect(espera, &QProgressDialog::canceled, &http, &br::ClienteHttp::Cancelar);
    QObject::connect(&http, &QObject::destroyed, espera, &QObject::deleteLater);
    QObject::connect(&http, &br::ClienteHttp::Iniciou, espera, [espera] {
        espera->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    QObject::connect(&http, &br::ClienteHttp::Terminou, espera, [espera] {
        QApplication::restoreOverrideCursor();
        espera->hide();
    });
}
