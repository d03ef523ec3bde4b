/*
 * Records the payment of a tax or guide and guards it against a second station doing the same.
 * GuiaCarregada fills the edits from Guia and keeps a copy of their text, which TrabalhoPendente
 * later compares with what is shown. BtnOkClick checks the typed values, confirms through
 * AindaComoLida that the row is unchanged, asks before a correction and then updates. BaixaLida
 * supplies the same condition to the check and to the update, so a row changed in between is not
 * overwritten but loaded again.
 */
#include "UfrmBaixaImpostos.h"

#include "Connection.h"
#include "Currency.h"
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
    // Opened as after a write-off: the payment date is the guide's, never a
    // day the edit proposes before any guide is read.
    Esvaziar();
}

void TfrmBaixaImpostos::Esvaziar()
{
    TEstacaoGuia::Esvaziar();
    bImpostoBaixado = false;
    edtDtPagamento->SetDate(QDate());
    for (TEditEx *e : {edtMulta, edtJuros, edtEncargos, edtPago, edtOperadorBaixa, edtDtBaixa}) {
        e->clear();
        // Only the operator and the write-off date are locked; both are set by the update itself,
        // not typed.
        e->setReadOnly(e == edtOperadorBaixa || e == edtDtBaixa);
    }
    edtDtPagamento->setEnabled(true);
    mmObs->clear();
}

QString TfrmBaixaImpostos::TextoBaixa() const
{
    // One arg call fills all four places together, so a "%" followed by a digit in the operator's
    // name is not taken for another place.
    return QStringLiteral("Pagamento em %1, valor pago %2, baixado por %3 em %4.")
        .arg(Guia.value(QStringLiteral("dtPagamento")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
             QString::number(Guia.value(QStringLiteral("vPago")).toDouble(), 'f', 2).replace('.', ','),
             Guia.value(QStringLiteral("OperadorBaixa")).toString(),
             Guia.value(QStringLiteral("dtBaixa")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

void TfrmBaixaImpostos::GuiaCarregada()
{
    const auto valor = [this](const char *campo) {
        // Two decimals with a comma and no thousands separator: 1234.5 is shown as "1234,50", and
        // a null amount as "0,00".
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
    // The payment date alone tells whether a write-off exists; BtnOkClick uses this flag to ask
    // before changing it.
    bImpostoBaixado = Guia.value(QStringLiteral("dtPagamento")).isValid();
    // Taken after the last edit is filled, so the station's own formatting does not count as
    // something typed.
    FCarregados = Digitados();
    if (bImpostoBaixado)
        // Shown with the write-off on record; a correction is asked for at "Ok".
        ExibirMensagem((EhImposto() ? QStringLiteral("Imposto já baixado.") : QStringLiteral("Guia já baixada.")) +
                           QLatin1Char('\r') + TextoBaixa(),
                       windowTitle(), ui::MbIconInformation);
    edtDtPagamento->setFocus();
}

QStringList TfrmBaixaImpostos::Digitados() const
{
    return {edtDtPagamento->text(), edtMulta->text(), edtJuros->text(),
            edtEncargos->text(),    edtPago->text(),  mmObs->toPlainText()};
}

bool TfrmBaixaImpostos::TrabalhoPendente() const
{
    // Texts are compared, not amounts: "10" in place of a loaded "10,00" counts as pending work.
    // With no record loaded there is nothing to lose.
    return fTipoProtocolo != 0 && Digitados() != FCarregados;
}

QString TfrmBaixaImpostos::BaixaLida() const
{
    // The write-off as this station loaded it: an update that no longer finds
    // it was overtaken by another station.
    data::Connection &c = *DM1->FDConnection;
    // Writes one column's loaded value as an SQL literal, dates in the ISO order the database
    // reads, and a missing value as NULL without quotes.
    const auto igual = [&](const char *campo) {
        const QVariant v = Guia.value(QLatin1String(campo));
        const QString valor = !v.isValid() || v.isNull()
                                  ? QStringLiteral("NULL")
                                  : c.Quote(v.metaType().id() == QMetaType::QDateTime
                                                ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                            : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                                    : v.toString());
        // The null-safe comparison is needed because a guide not yet written off has null columns:
        // "dtPagamento <=> NULL" is true for it, while "=" would give NULL and match no row.
        return QLatin1String(campo) + QStringLiteral(" <=> ") + valor;
    };
    QStringList condicoes;
    for (const char *campo : {"dtPagamento", "vPago", "vMulta", "vJuros", "idOperadorBaixa", "dtBaixa"})
        condicoes << igual(campo);
    // For a guide that is not a tax vEncargos is left out here, as it is in the amounts read and
    // in the update.
    if (EhImposto())
        condicoes << igual("vEncargos");
    return condicoes.join(QStringLiteral(" AND "));
}

bool TfrmBaixaImpostos::AindaComoLida()
{
    // Any count other than 1 means the row is gone or one of its write-off columns changed since
    // it was loaded.
    return DM1->FDConnection
               ->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4")
                            .arg(Tabela(), Chave())
                            .arg(fId)
                            .arg(BaixaLida()))
               .toInt() == 1;
}

void TfrmBaixaImpostos::Recarregar()
{
    edtImpostos->setText(edtImpostos->text());
    CarregarCodigo();
}

void TfrmBaixaImpostos::BtnOkClick()
{
    Proteger([this] {
        // Without a loaded record "Ok" just returns to the code edit.
        if (fTipoProtocolo == 0) {
            edtImpostos->setFocus();
            return;
        }
        const QString legenda = windowTitle();
        const QDate pagamento = edtDtPagamento->Date();
        // The date is required because GuiaCarregada recognises a write-off by it; a row saved
        // without one would still look unpaid.
        if (!pagamento.isValid()) {
            ExibirMensagem(QStringLiteral("Informe a data do pagamento."), legenda, ui::MbIconError);
            edtDtPagamento->setFocus();
            return;
        }
        // Each amount read as Brazilians type it; one that cannot be read
        // for sure, or a negative payment, is refused where it was typed.
        QVariantMap valores;
        // Ties each edit to its column and label, so the loop can store the amount under the
        // placeholder's name and focus the edit at fault.
        struct Valor {
            TEditEx *Edit;
            const char *Coluna, *Rotulo;
        };
        for (const Valor &v : {Valor{edtMulta, "vMulta", "Multa"}, Valor{edtJuros, "vJuros", "Juros"},
                               Valor{edtEncargos, "vEncargos", "Encargos"}, Valor{edtPago, "vPago", "Valor Pago"}}) {
            if (v.Edit == edtEncargos && !EhImposto())
                continue;
            const QString texto = v.Edit->text().trimmed();
            // An empty edit counts as zero, while text that cannot be parsed gives an empty
            // optional, which is tested before the value is compared.
            const std::optional<Currency> lido = texto.isEmpty() ? Currency() : Currency::Parse(texto, 2);
            const QString rotulo = QString::fromUtf8(v.Rotulo);
            if (!lido || *lido < Currency()) {
                ExibirMensagem(lido ? QStringLiteral("O valor de \"%1\" não pode ser negativo.").arg(rotulo)
                                    : MensagemValorDigitado(rotulo),
                               legenda, ui::MbIconError);
                v.Edit->setFocus();
                v.Edit->selectAll();
                return;
            }
            valores.insert(QString::fromLatin1(v.Coluna), QVariant::fromValue(*lido));
        }
        // Zero is refused as the paid amount only when the guide itself has a value above zero; a
        // guide of 0,00 can be written off with 0,00.
        if (Guia.value(QStringLiteral("valor")).toDouble() > 0 &&
            valores.value(QStringLiteral("vPago")).value<Currency>() == Currency()) {
            ExibirMensagem(QStringLiteral("Informe o valor pago."), legenda, ui::MbIconError);
            edtPago->setFocus();
            return;
        }
        // Another station may have written the guide off since it was read:
        // its values are shown before anything is asked or written.
        if (!AindaComoLida()) {
            Recarregar();
            return;
        }
        // Any answer but yes leaves the form as it is, with the typed values still in the edits.
        if (bImpostoBaixado &&
            ExibirMensagem(EhImposto() ? QStringLiteral("Este imposto já está baixado, deseja alterar as informações?")
                                       : QStringLiteral("Esta guia já está baixada, deseja alterar as informações?"),
                           legenda, ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
        // The keys match the named placeholders of the update below; the amounts are already in
        // the map.
        valores.insert(QStringLiteral("dtPagamento"), pagamento);
        valores.insert(QStringLiteral("idOperadorBaixa"), IdOperadorLogado.toInt());
        valores.insert(QStringLiteral("id"), fId);
        data::Connection &c = *DM1->FDConnection;
        // Declared outside the lambda so the count of the last attempt is still there after the
        // retries.
        quint64 gravadas = 0;
        // Two stations writing off the same guide write its row: on a cluster
        // the second is undone at commit and, tried again, finds it changed.
        data::RepetirEmConflito(c, [&] {
            try {
                // Only the write-off this station showed: a second station that
                // wrote the guide off meanwhile keeps its values.
                gravadas =
                    c.Exec(QStringLiteral("UPDATE %1 SET dtPagamento = :dtPagamento, vPago = :vPago, vMulta = :vMulta, "
                                          "vJuros = :vJuros%2, idOperadorBaixa = :idOperadorBaixa, dtBaixa = NOW() "
                                          "WHERE %3 = :id AND %4")
                               .arg(Tabela(), EhImposto() ? QStringLiteral(", vEncargos = :vEncargos") : QString(),
                                    Chave(), BaixaLida()),
                           valores);
                c.Commit();
            } catch (...) {
                // The transaction is undone before the error goes on to RepetirEmConflito, so
                // another attempt starts afresh.
                c.Rollback();
                throw;
            }
        });
        // Nothing was written: the record is loaded again instead of cleared, so the operator sees
        // what is stored now.
        if (gravadas == 0) {
            Recarregar();
            return;
        }
        Esvaziar();
        edtImpostos->clear();
        edtImpostos->setFocus();
    });
}
