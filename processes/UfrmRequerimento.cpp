/*
 * Runs a scan station for requests. Return in the code field starts CarregarRequerimento(), which
 * parses the code, settles an earlier commit of unknown outcome, narrows the master query to one
 * id and opens the two detail queries tied to it. BtnOkClick() then shows the status dialog for
 * the loaded id, and the dialog writes through RegistrarEvento(). FCodigoAtual and FCarregado tell
 * whether there is a request to act on; Limpar() resets both and closes the queries, after each
 * "Ok", after a code of another kind or not found, and when the form opens or closes.
 */
#include "UfrmRequerimento.h"

#include "DBEditEx.h"
#include "Query.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "URequerimentos.h"
#include "UfrmRequerimentoStatus.h"
#include "uHelpers.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmRequerimento::TfrmRequerimento(QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Situação do Requerimento"));
    edtRequerimento = new QLineEdit(this);
    edtRequerimento->setObjectName(QStringLiteral("edtRequerimento"));
    // textEdited is not emitted by setText(), so writing the upper-case text back does not run
    // this handler again. setText() moves the cursor to the end; without putting it back, a letter
    // typed in the middle would send the next ones to the end.
    connect(edtRequerimento, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = edtRequerimento->cursorPosition();
            edtRequerimento->setText(t.toUpper());
            edtRequerimento->setCursorPosition(pos);
        }
    });
    connect(edtRequerimento, &QLineEdit::returnPressed, this, [this] { Proteger([this] { CarregarRequerimento(); }); });
    zqRequerimentos = DM1->ConsultaPropria(QStringLiteral("zqRequerimentos"), this);
    auto *dsRequerimentos = new data::DataSource(zqRequerimentos, this);
    // Both details are given the master's data source, so they follow its current request. The
    // master and this source therefore have to exist first.
    zqRequerimentosItens = DM1->ConsultaPropria(QStringLiteral("zqRequerimentosItens"), this, dsRequerimentos);
    zqRequerimentosHistorico = DM1->ConsultaPropria(QStringLiteral("zqRequerimentosHistorico"), this, dsRequerimentos);
    dbeCliente = new TDBEditEx(this);
    dbeCliente->setObjectName(QStringLiteral("dbeCliente"));
    dbeCliente->SetDataSource(dsRequerimentos);
    dbeCliente->SetDataField(QStringLiteral("idPessoa"));
    dbeCliente->setReadOnly(true);
    // The id alone tells the counter nothing: the client's name beside it.
    dbeNomeCliente = new TDBEditEx(this);
    dbeNomeCliente->setObjectName(QStringLiteral("dbeNomeCliente"));
    dbeNomeCliente->SetDataSource(dsRequerimentos);
    dbeNomeCliente->SetDataField(QStringLiteral("nomeCliente"));
    dbeNomeCliente->setReadOnly(true);
    DBGridDocumentos = new TGradeDados(this);
    DBGridDocumentos->setObjectName(QStringLiteral("DBGridDocumentos"));
    DBGridDocumentos->SetDataSource(new data::DataSource(zqRequerimentosItens, this));
    DBCtrlGridHistorico = new TGradeDados(this);
    DBCtrlGridHistorico->setObjectName(QStringLiteral("DBCtrlGridHistorico"));
    DBCtrlGridHistorico->SetDataSource(new data::DataSource(zqRequerimentosHistorico, this));

    auto *corpo = new QVBoxLayout(this);
    auto *topo = new QFormLayout;
    topo->addRow(QStringLiteral("Requerimento"), edtRequerimento);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(dbeCliente);
    cliente->addWidget(dbeNomeCliente, 1);
    topo->addRow(QStringLiteral("Cliente"), cliente);
    corpo->addLayout(topo);
    auto *grades = new QHBoxLayout;
    auto *docs = new QVBoxLayout;
    docs->addWidget(new QLabel(QStringLiteral("Documentos"), this));
    docs->addWidget(DBGridDocumentos, 1);
    auto *hist = new QVBoxLayout;
    hist->addWidget(new QLabel(QStringLiteral("Histórico"), this));
    hist->addWidget(DBCtrlGridHistorico, 1);
    grades->addLayout(docs, 1);
    grades->addLayout(hist, 1);
    corpo->addLayout(grades, 1);
    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    BtnOk = NovoBotao(botoes, QStringLiteral("BtnOk"), QStringLiteral("Ok"), {}, item);
    btnSair = NovoBotao(botoes, QStringLiteral("btnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(barra);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(btnSair, [this](QObject *) { close(); });
    // Answers true only for an accepted dialog, which its "Ok" reaches after the event has been
    // written.
    ExibirStatus = [](TfrmRequerimentoStatus &d) { return d.exec() == QDialog::Accepted; };
}

void TfrmRequerimento::FormCreate()
{
    TFormFilho::FormCreate();
    Limpar();
}

bool TfrmRequerimento::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape) {
        Clicar(btnSair);
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

void TfrmRequerimento::CarregarRequerimento()
{
    // Kept before it is checked: after a blank text FCodigoAtual is empty, and BtnOkClick() then
    // refuses to act.
    FCodigoAtual = edtRequerimento->text().trimmed();
    // Two results are told apart below: nothing to read ends quietly, while a code that is not a
    // request's is reported and clears the form.
    const TCodigoLido lido = LerCodigoBarras(FCodigoAtual, {codigo::Requerimento});
    if (lido.Vazio)
        return;
    // The step before, of unknown outcome, is asked about before anything else
    // is sent; while nobody knows yet, the scan says so and nothing is read.
    if (DM1->FDConnection->CommitUnknown(this))
        FAnterior = data::AskEarlierCommit(*DM1->FDConnection, this);
    if (lido.Tipo.isEmpty()) {
        // A code of another kind leaves no request behind for "Ok" to act on.
        ExibirMensagem(QStringLiteral("Informe o código de barras de um Requerimento."), windowTitle(),
                       ui::MbIconInformation);
        Limpar();
        return;
    }
    data::Query *q = zqRequerimentos;
    SQLAddWhere(*q, QStringLiteral("r.idRequerimento = %1").arg(lido.Id));
    // The row is read right after the condition goes in, with no separate Open(). No row counts as
    // id 0, and zero or less is "not found", so FCarregado only ever receives a positive id here.
    const qint64 id = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
    if (id <= 0) {
        ExibirMensagem(QStringLiteral("Requerimento não Encontrado!"), windowTitle(), ui::MbIconError);
        Limpar();
        return;
    }
    FCarregado = id;
    zqRequerimentosItens->Open();
    zqRequerimentosHistorico->Open();
    DM1->FDConnection->Rollback(); // a read leaves nothing open
    // The focus leaves the code field so that the event can be recorded from the keyboard at once;
    // when "Ok" is disabled or hidden, "Sair" takes it.
    if (BtnOk->isEnabled() && BtnOk->isVisibleTo(this))
        TControleHelper::SetFocusSeguro(BtnOk);
    else
        TControleHelper::SetFocusSeguro(btnSair);
}

void TfrmRequerimento::Limpar()
{
    edtRequerimento->clear();
    TControleHelper::SetFocusSeguro(edtRequerimento);
    // Details first: closing a master with its details open reads them again for no row.
    zqRequerimentosItens->Close();
    zqRequerimentosHistorico->Close();
    // The id of the last scan is taken out of the SQL as well, so closing the form's work on one
    // request does not leave its condition behind.
    SQLRemoveWhere(*zqRequerimentos, false);
    zqRequerimentos->Close();
    FCodigoAtual.clear();
    FCarregado = 0;
}

void TfrmRequerimento::BtnOkClick(QObject *)
{
    // Declared before the dialog, so it runs last and on every way out: a refusal, a cancelled
    // dialog, an exception. FCarregado therefore stays valid for as long as the dialog can write.
    const auto limpar = qScopeGuard([this] { Limpar(); });
    if (FCodigoAtual.isEmpty() || FCarregado <= 0) {
        ExibirMensagem(QStringLiteral("Selecione um requerimento."), windowTitle(), ui::MbIconInformation);
        return;
    }
    // The dialog's step commits itself, as an action of this station.
    TfrmRequerimentoStatus dlg(this, *DM1->FDConnection, FCarregado);
    // Replaces the dialog's own writer before it is shown, so that the step belongs to this window
    // and takes the answer about the earlier commit into account.
    dlg.Registrar = [this](int Tipo, const QString &Descricao) { return RegistrarEvento(Tipo, Descricao); };
    if (ExibirStatus(dlg) && !dlg.Aviso.isEmpty())
        ExibirMensagem(dlg.Aviso, windowTitle(), ui::MbIconWarning);
}

QString TfrmRequerimento::RegistrarEvento(int Tipo, const QString &Descricao)
{
    data::Connection &c = *DM1->FDConnection;
    // Already filled when the scan had to ask; otherwise the question is put now. It is reset only
    // after the event is written: if the write throws, the dialog stays open and the next "Ok"
    // uses the same answer instead of asking again.
    if (!FAnterior)
        FAnterior = data::AskEarlierCommit(c, this);
    const QString aviso = RegistrarEventoRequerimento(c, this, FCarregado, Tipo, Descricao, *FAnterior);
    FAnterior.reset();
    return aviso;
}

void TfrmRequerimento::FormClose()
{
    Limpar();
}
