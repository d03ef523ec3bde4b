/*
 * Turns a code entered in the protocol box into a loaded protocol and, on "Ok", into one recorded
 * step. Two parallel sets of datasets serve the two kinds, tax protocols and instalment protocols:
 * fTipoProtocolo tells which set is in use, and an empty sProtocolo means nothing is loaded.
 * Execute applies the mode and clears the station, CarregarProtocolo fills it, and BtnOkClick asks
 * the mode's dialog and passes a TPassoEstacao to RegistrarPassoEstacao. Limpar brings the station
 * back to empty, also after a refusal or a cancelled dialog, so the next code starts without
 * leftovers.
 */
#include "UfrmProtocolo.h"

#include "Connection.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UProtocolos.h"
#include "UProtocolosParcelamento.h"
#include "UfrmConferencia.h"
#include "UfrmDespachante.h"
#include "UfrmRetorno.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Rotulo is the large heading on the form, Legenda the window title. Both hold UTF-8 bytes, hence
// fromUtf8 in Execute.
struct TextosModo {
    const char *Rotulo, *Legenda;
};
// Indexed by the number of fTipo, so the order of the rows must follow TTipo; index 5, for
// example, gives "RETORNO". A further mode needs a row here and a higher limit in the clamp of
// Execute.
const TextosModo kModos[] = {{"", ""},
                             {"CONFERÊNCIA 1", "Tela de Conferência 1"},
                             {"CONFERÊNCIA 2", "Tela de Conferência 2"},
                             {"ENTRADA NA CENTRAL", "Tela de Entrada na Central"},
                             {"ENVIAR PARA ENTREGA", "Tela de envio para entrega"},
                             {"RETORNO", "Tela de retorno"}};

} // namespace

// Builds widgets, datasets and the default dialogs, but shows no mode: the heading stays blank
// until Execute runs.
TfrmProtocolo::TfrmProtocolo(QWidget *parent) : TFormFilho(parent)
{
    auto *corpo = new QVBoxLayout(this);
    LabelTipo = new QLabel(this);
    LabelTipo->setObjectName(QStringLiteral("LabelTipo"));
    QFont f = LabelTipo->font();
    f.setPointSize(16);
    f.setBold(true);
    LabelTipo->setFont(f);
    corpo->addWidget(LabelTipo);
    auto *meio = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    auto *campos = new QFormLayout;
    edtProtocolo = new TEditEx(this);
    edtProtocolo->setObjectName(QStringLiteral("edtProtocolo"));
    edtCliente = new TEditEx(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setReadOnly(true);
    campos->addRow(QStringLiteral("Protocolo"), edtProtocolo);
    campos->addRow(QStringLiteral("Cliente"), edtCliente);
    esquerda->addLayout(campos);
    lblDetalhes = new QLabel(QStringLiteral("Impostos"), this);
    lblDetalhes->setObjectName(QStringLiteral("lblDetalhes"));
    esquerda->addWidget(lblDetalhes);
    grdDetalhes = new TGradeDados(this);
    grdDetalhes->setObjectName(QStringLiteral("grdDetalhes"));
    esquerda->addWidget(grdDetalhes, 1);
    meio->addLayout(esquerda, 2);
    auto *historico = new QGroupBox(QStringLiteral("Histórico"), this);
    auto *h = new QVBoxLayout(historico);
    lstHistorico = new QListWidget(historico);
    lstHistorico->setObjectName(QStringLiteral("lstHistorico"));
    // Without focus the list cannot take the keystrokes of a scan.
    lstHistorico->setFocusPolicy(Qt::NoFocus);
    h->addWidget(lstHistorico);
    meio->addWidget(historico, 1);
    corpo->addLayout(meio, 1);
    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    BtnOk = NovoBotao(botoes, QStringLiteral("BtnOk"), QStringLiteral("Ok"), {}, item);
    BtnSair = NovoBotao(botoes, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(barra);
    SetClique(BtnOk, [this](QObject *) { BtnOkClick(); });
    SetClique(BtnSair, [this](QObject *) { close(); });
    // Lets eventFilter see Enter and the first key of a new code before the box itself does.
    edtProtocolo->installEventFilter(this);

    // The master of each kind is filtered to one protocol. Its history and contents take the
    // master's data source, so they follow that row.
    zqProtocolos = DM1->ConsultaPropria(QStringLiteral("zqProtocolos"), this);
    auto *dsProtocolos = new data::DataSource(zqProtocolos, this);
    zqProtocolosHistorico = DM1->ConsultaPropria(QStringLiteral("zqProtocolosHistorico"), this, dsProtocolos);
    zqImpostosGeradosPorProtocolo =
        DM1->ConsultaPropria(QStringLiteral("zqImpostosGeradosPorProtocolo"), this, dsProtocolos);
    dsImpostosGeradosPorProtocolo = new data::DataSource(zqImpostosGeradosPorProtocolo, this);
    zqProtocolosParcelamentos = DM1->ConsultaPropria(QStringLiteral("zqProtocolosParcelamentos"), this);
    auto *dsParcelamentos = new data::DataSource(zqProtocolosParcelamentos, this);
    zqProtocolosParcelamentosHistorico =
        DM1->ConsultaPropria(QStringLiteral("zqProtocolosParcelamentosHistorico"), this, dsParcelamentos);
    zqProtocolosParcelamentosGuia =
        DM1->ConsultaPropria(QStringLiteral("zqProtocolosParcelamentosGuia"), this, dsParcelamentos);
    dsProtocolosParcelamentosGuia = new data::DataSource(zqProtocolosParcelamentosGuia, this);

    // An empty optional means cancelled, while an accepted dialog with a blank remark still
    // returns a value. BtnOkClick depends on that difference.
    Confirmar = [this]() -> std::optional<QString> {
        TfrmConferencia d(this);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.Observacao();
    };
    Despachar = [this](const QString &ultimo) -> std::optional<TDespacho> {
        TfrmDespachante d(*DM1->FDConnection, this);
        // Proposes the badge of the last dispatch, so a series handed to one person needs it
        // entered once.
        d.edtCodigo->setText(ultimo);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        TDespacho r;
        // The e-mail branch leaves Despachante at 0, which is how BtnOkClick tells the two kinds
        // of dispatch apart.
        if (d.rbEmail->isChecked()) {
            r.Email = d.edtEmail->text();
        } else {
            r.Despachante = d.fDespachante;
            r.Cracha = d.edtCodigo->text().trimmed();
            r.Nome = d.edtNome->text();
        }
        return r;
    };
    Retornar = [this]() -> std::optional<TResultadoRetorno> {
        TfrmRetorno d(this);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return TResultadoRetorno{d.Saida(), d.Observacao()};
    };
}

TfrmProtocolo::~TfrmProtocolo() = default;

// Tipo must be set before this call: SetTipo alone changes neither the texts nor the protocol on
// screen.
void TfrmProtocolo::Execute()
{
    // Also when the open station is given another mode: a protocol scanned
    // under the former one is not stepped under the new one.
    Limpar();
    // The proposed badge lasts for one run of a mode and is not carried into the next.
    sUltimoDespachante.clear();
    // SetTipo accepts any integer, so the index is kept inside the table: 7 reads row 5 and -1
    // reads row 0.
    const int m = std::clamp(int(fTipo), 0, 5);
    LabelTipo->setText(QString::fromUtf8(kModos[m].Rotulo));
    setWindowTitle(QString::fromUtf8(kModos[m].Legenda));
    edtProtocolo->setFocus();
}

bool TfrmProtocolo::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtProtocolo && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Proteger([this] { CarregarProtocolo(); });
            // Enter is consumed here, so the edit box does not handle it a second time.
            return true;
        }
        // A new scan over a loaded protocol starts from a clear station.
        if (!sProtocolo.isEmpty() && !k->text().isEmpty()) {
            Limpar();
            // The key goes on to the emptied box, so the first character of the new code is kept:
            // with 123 loaded, typing 4 leaves just 4. Keys without text, such as the arrows, do
            // not clear the protocol.
            return false;
        }
    }
    return TFormFilho::eventFilter(o, e);
}

bool TfrmProtocolo::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape) {
        Clicar(BtnSair);
        return true;
    }
    // After a scan the focus is on "Ok": Enter presses it.
    if (EnterNoBotao(Key))
        return true;
    QWidget *foco = ControleAtivo();
    // A scan arriving with the focus elsewhere on the station ("Ok" after the
    // last scan) is a new code: it goes to the code box, which starts afresh,
    // and never vanishes into a button.
    const QString texto = Key->text();
    // Shift is left out of the mask on purpose of the test: a capital letter is still code text,
    // while Ctrl, Alt and Meta combinations stay shortcuts.
    const bool atalho = Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (foco != edtProtocolo && !atalho && texto.size() == 1 && texto.at(0).isLetterOrNumber()) {
        edtProtocolo->setFocus();
        // The key is repeated for the box after the focus has moved. It passes through
        // eventFilter, which clears a loaded protocol first, and the following characters reach
        // the box by focus. sendEvent returns after delivery, so the event can live on the stack.
        QKeyEvent tecla(Key->type(), Key->key(), Key->modifiers(), texto, Key->isAutoRepeat(), ushort(Key->count()));
        QCoreApplication::sendEvent(edtProtocolo, &tecla);
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

// Checks run from cheap to costly: empty text, unknown code, kind not accepted by the mode, then
// the query. A failed check empties the station, so "Ok" cannot act on the protocol of an earlier
// scan.
void TfrmProtocolo::CarregarProtocolo()
{
    const TCodigoLido c = LerCodigoBarras(edtProtocolo->text(), {codigo::Protocolo, codigo::ProtocoloParcelamento});
    if (c.Vazio) {
        // Enter on an empty box is no error and gives no message.
        Limpar();
        return;
    }
    if (c.Tipo.isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe o código de barras de um protocolo."), windowTitle(), ui::MbIconError);
        Limpar();
        return;
    }
    const bool guia = c.Tipo == codigo::ProtocoloParcelamento;
    // Instalment protocols have no conference step here; the other modes accept them. The refusal
    // comes before the database is queried.
    if (guia && (fTipo == Conferencia1 || fTipo == Conferencia2)) {
        ExibirMensagem(QStringLiteral("Protocolo não aceito pra conferência!"), windowTitle(), ui::MbIconError);
        Limpar();
        return;
    }
    data::Query *q = guia ? zqProtocolosParcelamentos : zqProtocolos;
    SQLAddWhere(
        *q,
        (guia ? QStringLiteral("pp.idProtocoloParcelamento = %1") : QStringLiteral("pr.idProtocolo = %1")).arg(c.Id));
    if (q->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Protocolo não Encontrado!"), windowTitle(), ui::MbIconError);
        Limpar();
        return;
    }
    fTipoProtocolo = guia ? tpGuias : tpImpostos;
    // Set only once the row was found, because a non-empty sProtocolo is what BtnOkClick takes as
    // "loaded".
    sProtocolo = QString::number(c.Id);
    edtCliente->setText(
        q->FieldByName(guia ? QStringLiteral("razaoSocial") : QStringLiteral("RazaoSocial"))->AsString());
    data::Query *detalhes = guia ? zqProtocolosParcelamentosGuia : zqImpostosGeradosPorProtocolo;
    data::Query *historico = guia ? zqProtocolosParcelamentosHistorico : zqProtocolosHistorico;
    // The details depend on the master's row, so they are opened after it was found; one that is
    // already open is left as it is.
    for (data::Query *d : {detalhes, historico})
        if (!d->Active())
            d->Open();
    // Bound once per kind: the closed details leave it empty between scans.
    data::DataSource *origem = guia ? dsProtocolosParcelamentosGuia : dsImpostosGeradosPorProtocolo;
    if (grdDetalhes->DataSource() != origem)
        grdDetalhes->SetDataSource(origem);
    lblDetalhes->setText(guia ? QStringLiteral("Guias") : QStringLiteral("Impostos"));
    MostrarHistorico();
    // With the focus on "Ok", a second Enter confirms through FormKeyDown, and a new scan is
    // redirected to the code box.
    BtnOk->setFocus();
}

void TfrmProtocolo::MostrarHistorico()
{
    lstHistorico->clear();
    const bool guia = fTipoProtocolo == tpGuias;
    data::Query *h = guia ? zqProtocolosParcelamentosHistorico : zqProtocolosHistorico;
    // Reckons 85 pixels for an entry: a list 600 high gives 7, one 100 high gives 1.
    const int cabem = std::max(1, lstHistorico->height() / 85);
    int n = 0;
    // At least four entries are read even when fewer fit, so a height of 100 still gives 4. Older
    // or newer first is decided by the query, and rows past the limit are not listed.
    for (h->First(); !h->Eof() && n < std::max(cabem, 4); h->Next(), ++n) {
        const int estado = h->FieldByName(QStringLiteral("tipo"))->AsInteger();
        // The two kinds have their own state texts, so the same number must not be translated with
        // the other kind's function.
        const QString texto = guia ? TextoEstadoProtocoloParcelamento(estado) : TextoEstadoProtocolo(estado);
        lstHistorico->addItem(
            h->FieldByName(QStringLiteral("dtHrRegistro"))->AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
            QStringLiteral("  ") + h->FieldByName(QStringLiteral("nomeExibicao"))->AsString() + QLatin1Char('\n') +
            texto + QLatin1Char('\n') + h->FieldByName(QStringLiteral("descricao"))->AsString());
    }
}

// An empty recusa means no objection so far. Cancelling a dialog leaves it empty, so nothing is
// recorded and no message appears; a refusal from either check is shown.
void TfrmProtocolo::BtnOkClick()
{
    Proteger([this] {
        if (sProtocolo.isEmpty()) {
            ExibirMensagem(QStringLiteral("Selecione um protocolo."), windowTitle(), ui::MbIconError);
            edtProtocolo->setFocus();
            return;
        }
        data::Connection &c = *DM1->FDConnection;
        TPassoEstacao passo;
        passo.Modo = fTipo;
        passo.Tipo = fTipoProtocolo;
        passo.Protocolo = sProtocolo.toLongLong();
        passo.Operador = IdOperadorLogado.toInt();
        passo.Acao = this;
        // The state the scan showed decides whether the dialog is worth asking;
        // the step reads it again under the protocol's lock, and that one counts.
        data::Query *q = fTipoProtocolo == tpGuias ? zqProtocolosParcelamentos : zqProtocolos;
        QString recusa =
            RecusaDaEstacao(fTipo, fTipoProtocolo, q->FieldByName(QStringLiteral("statusAtual"))->AsInteger());
        bool aceito = recusa.isEmpty();
        if (aceito) {
            if (fTipo == SaiuParaEntrega) {
                const std::optional<TDespacho> d = Despachar(sUltimoDespachante);
                aceito = d.has_value();
                if (d && d->Despachante > 0) {
                    // Remembered only for a dispatch by a person: one sent by e-mail in between
                    // leaves the former badge as the proposal.
                    sUltimoDespachante = d->Cracha;
                    passo.Despachante = d->Despachante;
                    passo.Observacao = QStringLiteral("Despachante: ") + d->Nome;
                } else if (d) {
                    passo.Observacao = QStringLiteral("Enviado por Email\rDestinatário: ") + d->Email;
                }
            } else if (fTipo == Retorno) {
                const std::optional<TResultadoRetorno> r = Retornar();
                aceito = r.has_value();
                if (r) {
                    passo.Retorno = r->Saida;
                    passo.Observacao = r->Observacao;
                }
            } else {
                // The modes other than dispatch and return share this dialog, which asks for
                // nothing but a remark.
                const std::optional<QString> o = Confirmar();
                aceito = o.has_value();
                passo.Observacao = o.value_or(QString());
            }
            if (aceito)
                recusa = RegistrarPassoEstacao(c, passo);
        }
        if (!recusa.isEmpty())
            ExibirMensagem(recusa, windowTitle(), ui::MbIconInformation);
        // The operator scans again after a refusal or a cancel too; the protocol does not stay
        // loaded.
        Limpar();
    });
}

void TfrmProtocolo::Limpar()
{
    sProtocolo.clear();
    fTipoProtocolo = tpNenhum;
    edtProtocolo->clear();
    edtCliente->clear();
    lstHistorico->clear();
    // Details first: closing a master with its details open reads them again for no row.
    for (data::Query *q : {zqProtocolosHistorico, zqImpostosGeradosPorProtocolo, zqProtocolosParcelamentosHistorico,
                           zqProtocolosParcelamentosGuia})
        if (q->Active())
            q->Close();
    // Drops the id condition of the last scan, so that the next one is not combined with it.
    for (data::Query *q : {zqProtocolos, zqProtocolosParcelamentos})
        SQLRemoveWhere(*q, false);
    edtProtocolo->setFocus();
}

// Clearing comes before the base class closes the form, so details are closed and no protocol
// stays loaded.
void TfrmProtocolo::FormClose()
{
    Limpar();
    TFormFilho::FormClose();
}
