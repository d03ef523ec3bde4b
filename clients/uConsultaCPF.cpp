/*
 * Runs a modal dialog over the configured page and copies what it read into the caller's result.
 * SetCPF() must come before GetDados(), which blocks until the dialog closes; HasError becomes
 * false only when the dialog is accepted.
 */
#include "uConsultaCPF.h"

#include "ClienteHttp.h"
#include "PaginaReceita.h"
#include "UConsultasConfig.h"
#include "uConsultaCnpj.h"
#include "uFrmConsultaCPF.h"

TConsultaCPF::TConsultaCPF(QObject *AOwner, data::Connection *aConector)
    : QObject(AOwner), FConector(aConector), FHttp(new br::ClienteHttp(this))
{
}

void TConsultaCPF::SetCPF(const QString &aValor)
{
    FCPF = SemFormatacaoDocumento(aValor);
}

void TConsultaCPF::GetDados(TRetornoConsultaCPF &aResultado)
{
    aResultado.Clear();
    const TConsultasConfig cfg = TConsultasConfig::Ler(*FConector);
    if (cfg.Receita.isEmpty()) {
        aResultado.Mensage = QStringLiteral("Não foi possível realizar a consulta do CPF");
        return;
    }
    FHttp->SetTempoLimite(cfg.TempoLimite * 1000);
    // Declared before the dialog that uses it, so it is destroyed after it.
    br::PaginaReceitaHttp pagina(*FHttp, cfg.Receita);
    TfrmConsultaCPF dlg(pagina, qobject_cast<QWidget *>(parent())); // centred on the calling form
    dlg.SetCPF(FCPF);
    if (dlg.exec() == QDialog::Accepted) {
        aResultado.HasError = false;
        aResultado.Value = dlg.Dados();
    } else {
        aResultado.Mensage = QStringLiteral("Consulta cancelada");
    }
}
