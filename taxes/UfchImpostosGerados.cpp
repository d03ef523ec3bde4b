/*
 * Edits one generated tax, refusing a second one for the same client, tax and period, and stamping
 * payments entered by hand. FormCreate settles the client and loads the controls that are not
 * bound to the record through ControlesDoRegistro, which also remembers the stored payment date.
 * BtnOkClick copies those controls into the record, asks ImpostoRepetido about the result, stamps
 * or clears the write-off and only then lets the base class save. If that save throws, the unbound
 * controls are loaded again before the error goes on.
 */
#include "UfchImpostosGerados.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DBButtonEditEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UEstacaoGuia.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UString.h"
#include "UlstImpostosGerados.h"

#include <QDateEdit>
#include <QFormLayout>

// Controls made by the two helpers data and edit are bound to the record and follow it by
// themselves. The two combo boxes and the two month editors are not, so a new one of that kind
// also needs a line in ControlesDoRegistro and one in BtnOkClick.
TfchImpostosGerados::TfchImpostosGerados(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de impostos gerados"));
    data::DataSource *ds = DM1->dsImpostosGerados;
    DBENumReg->SetDataSource(ds);
    DBENumReg->SetDataField(QStringLiteral("idImpostoGerado"));
    auto *f = new QFormLayout(Conteudo);
    auto data = [&](const QString &nome, const QString &campo, const QString &rotulo) {
        auto *e = new TDBDateEditEx(Conteudo);
        e->setObjectName(nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        f->addRow(rotulo, e);
        return e;
    };
    auto edit = [&](const QString &nome, const QString &campo, const QString &rotulo) {
        auto *e = new TDBEditEx(Conteudo);
        e->setObjectName(nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        f->addRow(rotulo, e);
        return e;
    };
    auto mes = [&](const QString &nome, const QString &rotulo) {
        auto *e = new QDateEdit(Conteudo);
        e->setObjectName(nome);
        // Only month and year are displayed, but the editor still holds a full date with a day;
        // BtnOkClick turns it into the first or last day of the month.
        e->setDisplayFormat(QStringLiteral("MM/yyyy"));
        f->addRow(rotulo, e);
        return e;
    };
    edtDtGeracao = data(QStringLiteral("edtDtGeracao"), QStringLiteral("dtGeracao"), QStringLiteral("Dt. Geração"));
    // The generation date is not typed: BtnOkClick sets it when a record is inserted.
    edtDtGeracao->setReadOnly(true);
    cbImposto = new TComboBoxEx2(Conteudo);
    cbImposto->setObjectName(QStringLiteral("cbImposto"));
    f->addRow(QStringLiteral("Imposto"), cbImposto);
    cbOcorrencia = new TComboBoxEx2(Conteudo);
    cbOcorrencia->setObjectName(QStringLiteral("cbOcorrencia"));
    cbOcorrencia->SetItems({QStringLiteral("[S] SIM"), QStringLiteral("[N] NÃO")});
    f->addRow(QStringLiteral("Ocorrência"), cbOcorrencia);
    dtpCompetenciaInicio = mes(QStringLiteral("dtpCompetenciaInicio"), QStringLiteral("Inicio Comp."));
    dtpCompetenciaFim = mes(QStringLiteral("dtpCompetenciaFim"), QStringLiteral("Fim Comp."));
    edtDtVencimento =
        data(QStringLiteral("edtDtVencimento"), QStringLiteral("dtVencimento"), QStringLiteral("Dt. Vencimento"));
    edtValor = edit(QStringLiteral("edtValor"), QStringLiteral("valor"), QStringLiteral("Valor"));
    edtDtPagamento =
        data(QStringLiteral("edtDtPagamento"), QStringLiteral("dtPagamento"), QStringLiteral("Dt. Pagamento"));
    edtMulta = edit(QStringLiteral("edtMulta"), QStringLiteral("vMulta"), QStringLiteral("Val. Multa"));
    edtJuros = edit(QStringLiteral("edtJuros"), QStringLiteral("vJuros"), QStringLiteral("Val. Juros"));
    edtEncargos = edit(QStringLiteral("edtEncargos"), QStringLiteral("vEncargos"), QStringLiteral("Val. Encargos"));
    edtPago = edit(QStringLiteral("edtPago"), QStringLiteral("vPago"), QStringLiteral("Val. Pago"));
    edtCodAcervo = new TDBButtonEditEx(Conteudo);
    edtCodAcervo->setObjectName(QStringLiteral("edtCodAcervo"));
    edtCodAcervo->SetDataSource(ds);
    edtCodAcervo->SetDataField(QStringLiteral("codAcervo"));
    edtCodAcervo->SetReadOnlyEx(true);
    f->addRow(QStringLiteral("Cod. Acervo"), edtCodAcervo);
    mmObs = new TDBMemoEx(Conteudo);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->SetDataSource(ds);
    mmObs->SetDataField(QStringLiteral("obs"));
    f->addRow(QStringLiteral("Observações"), mmObs);
    connect(edtCodAcervo, &TButtonEditEx::ButtonClick, this, [this] { edtCodAcervoButtonClick(); });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TfchImpostosGerados::FormCreate()
{
    TfchBase::FormCreate();
    // The client is fixed at opening, from the owning list if there is one, else from the current
    // person. With neither it stays 0 and BtnOkClick fills in no client.
    if (const auto *lista = qobject_cast<const TlstImpostosGerados *>(TMDI::Dono(this)))
        FCliente = lista->Cliente();
    else if (const data::Query *pessoas = DM1->zqPessoas; pessoas->Active() && !pessoas->IsEmpty())
        FCliente = pessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt();
    // The source comes before ControlesDoRegistro, which selects the record's tax by its code
    // among these items.
    cbImposto->SetFonte([] {
        return MontaListaCombo(*DM1->FDConnection,
                               QStringLiteral("SELECT idImposto, nome FROM impostos ORDER BY idImposto"),
                               QStringLiteral("idImposto"), QStringLiteral("nome"));
    });
    ControlesDoRegistro();
}

void TfchImpostosGerados::ControlesDoRegistro()
{
    data::Query *q = DM1->zqImpostosGerados;
    cbImposto->SetIndexByCode(q->FieldByName(QStringLiteral("idImposto"))->AsString(), -1);
    // A record being inserted has no period yet, so both editors start at the current month.
    const bool novo = q->State() == data::DataSetState::Insert;
    dtpCompetenciaInicio->setDate(novo ? QDate::currentDate()
                                       : q->FieldByName(QStringLiteral("competenciaInicio"))->AsDate());
    dtpCompetenciaFim->setDate(novo ? QDate::currentDate()
                                    : q->FieldByName(QStringLiteral("competenciaFim"))->AsDate());
    cbOcorrencia->SetIndexByCode(q->FieldByName(QStringLiteral("ocorrencia"))->AsString(), 0);
    // The payment as stored: one typed here is a write-off to stamp.
    const QVariant pagamento = q->FieldByName(QStringLiteral("dtPagamento"))->OldValue();
    // An invalid date stands for no payment stored. On a new record any payment typed therefore
    // differs from it and is stamped on saving. Taking the field's current value instead would
    // hide a date already typed but not yet saved.
    FPagamentoAntes = novo || !pagamento.isValid() ? QDate() : pagamento.toDate();
}

void TfchImpostosGerados::edtCodAcervoButtonClick()
{
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar do Acervo"), SqlListaAcervo());
    if (!linha)
        return;
    // The code goes straight into the record's field, to which edtCodAcervo is bound. The key is
    // the column title of the look-up list and must match it.
    DM1->zqImpostosGerados->FieldByName(QStringLiteral("codAcervo"))
        ->SetAsString(linha->value(QStringLiteral("Cod. Acervo")).toString());
}

// Reads client, tax and period from the record and not from the controls, so BtnOkClick must have
// written them first. It only builds the message; the caller shows it and stops.
QString TfchImpostosGerados::ImpostoRepetido(data::Query &q)
{
    const auto campo = [&q](const char *nome) { return q.FieldByName(QLatin1String(nome)); };
    // Without a tax or a client there is nothing to compare, and the record passes this check.
    if (campo("idImposto")->IsNull() || campo("idPessoa")->IsNull())
        return {};
    const QDate inicio = campo("competenciaInicio")->AsDate(), fim = campo("competenciaFim")->AsDate();
    data::Connection &c = *DM1->FDConnection;
    // Both ends of the period must be equal for a match: January to March does not clash with
    // February alone. The record's own number is excluded so that saving an existing tax again
    // does not find itself; a new one has no number yet and uses 0. The two quoted dates are
    // filled in by a single arg call, which replaces %3 and %4 together.
    const QVariant nome = c.Scalar(
        QStringLiteral("SELECT i.nome FROM impostos_gerados ig JOIN impostos i ON i.idImposto = ig.idImposto WHERE "
                       "ig.idPessoa = %1 AND ig.idImposto = %2 AND ig.competenciaInicio = %3 AND ig.competenciaFim = "
                       "%4 AND ig.idImpostoGerado <> %5 LIMIT 1")
            .arg(campo("idPessoa")->AsLargeInt())
            .arg(campo("idImposto")->AsLargeInt())
            .arg(c.Quote(inicio.toString(Qt::ISODate)), c.Quote(fim.toString(Qt::ISODate)))
            .arg(campo("idImpostoGerado")->IsNull() ? 0 : campo("idImpostoGerado")->AsLargeInt()));
    // An invalid value means the query returned no row, so the period is free.
    if (!nome.isValid())
        return {};
    return QStringLiteral("O imposto ") + nome.toString() + QStringLiteral(" já existe para a competência ") +
           inicio.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" - ") +
           fim.toString(QStringLiteral("MM/yyyy")) + QLatin1Char('.');
}

void TfchImpostosGerados::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqImpostosGerados;
    GravarControles(q);
    // The period is stored as whole months, as generation stores it, so the
    // list's and the status grid's month filters find it.
    q->FieldByName(QStringLiteral("competenciaInicio"))->SetValue(InicioDoMes(dtpCompetenciaInicio->date()));
    q->FieldByName(QStringLiteral("competenciaFim"))->SetValue(FimDoMes(dtpCompetenciaFim->date()));
    q->FieldByName(QStringLiteral("idImposto"))->SetValue(cbImposto->GetCode());
    // The tax's name is stored beside its number, taken from the text of the selected item.
    q->FieldByName(QStringLiteral("imposto"))->SetAsString(ExtrairDescricao(cbImposto->GetText()).trimmed());
    q->FieldByName(QStringLiteral("ocorrencia"))->SetAsString(cbOcorrencia->GetCode().toString());
    // Filled only when empty, so a later edit by another operator keeps the one first recorded.
    if (q->FieldByName(QStringLiteral("idFuncionario"))->IsNull())
        q->FieldByName(QStringLiteral("idFuncionario"))->SetAsInteger(IdOperadorLogado.toInt());
    // A client already on the record is kept; FCliente serves only records that have none.
    if (q->FieldByName(QStringLiteral("idPessoa"))->IsNull() && FCliente > 0)
        q->FieldByName(QStringLiteral("idPessoa"))->SetAsLargeInt(FCliente);
    if (q->State() == data::DataSetState::Insert)
        q->FieldByName(QStringLiteral("dtGeracao"))->SetValue(QDate::currentDate());
    // Placed after the assignments above because the check reads the record. On a repeat nothing
    // is saved and the form stays open for correction, with the values already in the record.
    if (const QString repetido = ImpostoRepetido(*q); !repetido.isEmpty()) {
        ExibirMensagem(repetido, windowTitle(), ui::MbIconError);
        return;
    }
    // A payment entered here is a write-off as the station records it: who and when.
    const QDate pagamento = q->FieldByName(QStringLiteral("dtPagamento"))->AsDate();
    // Compared with the stored date, so saving other changes leaves the operator and time of an
    // earlier write-off untouched. Changing a payment from the 10th to the 12th stamps it anew.
    if (pagamento != FPagamentoAntes) {
        if (pagamento.isValid()) {
            q->FieldByName(QStringLiteral("idOperadorBaixa"))->SetAsInteger(IdOperadorLogado.toInt());
            q->FieldByName(QStringLiteral("dtBaixa"))->SetAsDateTime(QDateTime::currentDateTime());
        } else {
            // Removing the payment undoes the write-off: null in both fields, so that no operator
            // or time remains for a payment that is gone.
            q->FieldByName(QStringLiteral("idOperadorBaixa"))->SetValue(QVariant());
            q->FieldByName(QStringLiteral("dtBaixa"))->SetValue(QVariant());
        }
    }
    // The reload after a failure also refreshes FPagamentoAntes, so a second attempt compares the
    // typed payment with the one stored now, not with the one from when the form opened.
    try {
        TfchBase::BtnOkClick(Sender);
    } catch (...) {
        // Refused after the post: the record is back over the row as stored
        // now with what was typed; the controls that are not bound to it
        // show that too, so that the next save does not write back what
        // another workstation changed meanwhile.
        if (q->Active() && q->Editing())
            ControlesDoRegistro();
        // Passed on so that the caller still learns that the save failed.
        throw;
    }
}
