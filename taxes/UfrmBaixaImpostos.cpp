#include "UfrmBaixaImpostos.h"

#include "Connection.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QPlainTextEdit>

TfrmBaixaImpostos::TfrmBaixaImpostos(QWidget *parent) : TEstacaoGuia(parent)
{
    setWindowTitle(QStringLiteral("Baixa de Impostos/Guias"));
    edtDtPagamento = new TDateEditEx(this);
    edtDtPagamento->setObjectName(QStringLiteral("edtDtPagamento"));
    Campos->addRow(QStringLiteral("Dt. Pagamento"), edtDtPagamento);
    auto valor = [&](const QString &nome, const QString &rotulo, bool leitura = false) {
        auto *e = new TEditEx(this);
        e->setObjectName(nome);
        e->setReadOnly(leitura);
        Campos->addRow(rotulo, e);
        return e;
    };
    edtMulta = valor(QStringLiteral("edtMulta"), QStringLiteral("Multa"));
    edtJuros = valor(QStringLiteral("edtJuros"), QStringLiteral("Juros"));
    edtEncargos = valor(QStringLiteral("edtEncargos"), QStringLiteral("Encargos"));
    edtPago = valor(QStringLiteral("edtPago"), QStringLiteral("Valor Pago"));
    mmObs = new QPlainTextEdit(this);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setReadOnly(true);
    mmObs->setMaximumHeight(70);
    Campos->addRow(QStringLiteral("Observações"), mmObs);
    edtOperadorBaixa = valor(QStringLiteral("edtOperadorBaixa"), QStringLiteral("Baixada por"), true);
    edtDtBaixa = valor(QStringLiteral("edtDtBaixa"), QStringLiteral("Dt. Baixa"), true);
    SoImpostos << edtEncargos << mmObs;
    SetClique(BtnOk, [this](QObject *) { BtnOkClick(); });
}

void TfrmBaixaImpostos::Esvaziar()
{
    TEstacaoGuia::Esvaziar();
    bImpostoBaixado = false;
    edtDtPagamento->SetDate(QDate());
    for (TEditEx *e : {edtMulta, edtJuros, edtEncargos, edtPago, edtOperadorBaixa, edtDtBaixa}) {
        e->clear();
        e->setReadOnly(e == edtOperadorBaixa || e == edtDtBaixa);
    }
    edtDtPagamento->setEnabled(true);
    mmObs->clear();
}

QString TfrmBaixaImpostos::TextoBaixa() const
{
    return QStringLiteral("Pagamento em %1, valor pago %2, baixado por %3 em %4.")
        .arg(Guia.value(QStringLiteral("dtPagamento")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
             QString::number(Guia.value(QStringLiteral("vPago")).toDouble(), 'f', 2).replace('.', ','),
             Guia.value(QStringLiteral("OperadorBaixa")).toString(),
             Guia.value(QStringLiteral("dtBaixa")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

void TfrmBaixaImpostos::GuiaCarregada()
{
    const auto valor = [this](const char *campo) {
        return QString::number(Guia.value(QLatin1String(campo)).toDouble(), 'f', 2).replace('.', ',');
    };
    edtDtPagamento->SetDate(Guia.value(QStringLiteral("dtPagamento")).toDate());
    edtMulta->setText(valor("vMulta"));
    edtJuros->setText(valor("vJuros"));
    edtEncargos->setText(valor("vEncargos"));
    edtPago->setText(valor("vPago"));
    mmObs->setPlainText(Guia.value(QStringLiteral("obs")).toString());
    edtOperadorBaixa->setText(Guia.value(QStringLiteral("OperadorBaixa")).toString());
    edtDtBaixa->setText(
        Guia.value(QStringLiteral("dtBaixa")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    bImpostoBaixado = Guia.value(QStringLiteral("dtPagamento")).isValid();
    if (bImpostoBaixado) {
        // The first write-off stands: it is shown and cannot be overwritten here.
        ExibirMensagem((EhImposto() ? QStringLiteral("Imposto já baixado.") : QStringLiteral("Guia já baixada.")) +
                           QLatin1Char('\r') + TextoBaixa(),
                       windowTitle(), ui::MbIconInformation);
        for (TEditEx *e : {edtMulta, edtJuros, edtEncargos, edtPago})
            e->setReadOnly(true);
        edtDtPagamento->setEnabled(false);
        edtImpostos->setFocus();
        return;
    }
    edtDtPagamento->setFocus();
}

void TfrmBaixaImpostos::BtnOkClick()
{
    Proteger([this] {
        if (fTipoProtocolo == 0) {
            edtImpostos->setFocus();
            return;
        }
        const QString legenda = windowTitle();
        if (bImpostoBaixado) {
            ExibirMensagem((EhImposto() ? QStringLiteral("Imposto já baixado.") : QStringLiteral("Guia já baixada.")) +
                               QLatin1Char('\r') + TextoBaixa(),
                           legenda, ui::MbIconInformation);
            return;
        }
        const QDate pagamento = edtDtPagamento->Date();
        if (!pagamento.isValid()) {
            ExibirMensagem(QStringLiteral("Informe a data do pagamento."), legenda, ui::MbIconError);
            edtDtPagamento->setFocus();
            return;
        }
        bool ok[4];
        const QString pago = ValorSql(edtPago->text(), &ok[0]), multa = ValorSql(edtMulta->text(), &ok[1]),
                      juros = ValorSql(edtJuros->text(), &ok[2]), encargos = ValorSql(edtEncargos->text(), &ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) {
            ExibirMensagem(QStringLiteral("Informe os valores com números, como 1.234,56."), legenda, ui::MbIconError);
            return;
        }
        if (Guia.value(QStringLiteral("valor")).toDouble() > 0 && pago.toDouble() == 0) {
            ExibirMensagem(QStringLiteral("Informe o valor pago."), legenda, ui::MbIconError);
            edtPago->setFocus();
            return;
        }
        data::Connection &c = *DM1->FDConnection;
        quint64 gravadas = 0;
        // Two stations writing off the same guide write its row: on a cluster
        // the second is undone at commit and, tried again, finds it paid.
        data::RepetirEmConflito(c, [&] {
            try {
                // Only a guide still unpaid: a second station that wrote it off
                // meanwhile keeps its write-off.
                gravadas =
                    c.Exec(QStringLiteral("UPDATE %1 SET dtPagamento = '%2', vPago = %3, vMulta = %4, vJuros = %5%6, "
                                          "idOperadorBaixa = %7, dtBaixa = NOW() WHERE %8 = %9 AND dtPagamento IS NULL")
                               .arg(Tabela(), pagamento.toString(Qt::ISODate), pago, multa, juros,
                                    EhImposto() ? QStringLiteral(", vEncargos = ") + encargos : QString())
                               .arg(IdOperadorLogado.toInt())
                               .arg(Chave())
                               .arg(fId));
                c.Commit();
            } catch (...) {
                c.Rollback();
                throw;
            }
        });
        if (gravadas == 0) {
            edtImpostos->setText(edtImpostos->text());
            CarregarCodigo();
            return;
        }
        Esvaziar();
        edtImpostos->clear();
        edtImpostos->setFocus();
    });
}
