/*
 * Takes a note and an optional file and writes them to the history of a work item in one
 * transaction. Saving first checks the file, then asks whether an earlier attempt was already
 * stored, and only then writes. The opener takes part through optional callbacks: AntesDaNota
 * supplies the work item inside the transaction, NotaGravada hears of an earlier stored attempt,
 * and NotaDesfeita runs after a rollback. Errors leave BtnOkClick as exceptions and are shown by
 * the click handler set in the constructor.
 */
#include "UfrmInserirNoHistorico.h"

#include "ActionCommit.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UAcoesProcesso.h"
#include "UAlteracoesCliente.h"
#include "UGlobais.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInserirNoHistorico::TfrmInserirNoHistorico(QWidget *parent, data::Connection &c, qint64 idProcesso)
    : QDialog(parent), m_c(c), m_idProcesso(idProcesso)
{
    setObjectName(QStringLiteral("frmInserirNoHistorico"));
    setWindowTitle(QStringLiteral("Inserir no Histórico"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    edtArquivo = new TEditEx(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("Selecionar Arquivo"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtnOk = new QPushButton(QStringLiteral("Salvar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Observações"), this));
    l->addWidget(Memo, 1);
    l->addWidget(new QLabel(QStringLiteral("Arquivo"), this));
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(edtArquivo, 1);
    arquivo->addWidget(BitBtn1);
    l->addLayout(arquivo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    l->addLayout(botoes);
    resize(500, 320);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // Exceptions are caught here because they must not travel out of a slot into Qt's event
        // loop.
        try {
            BtnOkClick();
        } catch (const TRegistroRemovido &e) {
            // Its work item is gone: nothing was written, and there is nothing left to write the note on.
            ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
            reject();
        } catch (const std::exception &e) {
            // The dialog stays open with note and file still in place, so the operator can press
            // Salvar again.
            ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
        }
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInserirNoHistorico::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Runs on each show event, so a reused dialog starts empty and text set before showing is lost.
void TfrmInserirNoHistorico::FormShow()
{
    Memo->clear();
    edtArquivo->clear();
}

void TfrmInserirNoHistorico::BitBtn1Click()
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::OpenFile;
    r.Caption = QStringLiteral("Adicionar Arquivo");
    r.Filter = QStringLiteral("Todos|*.*");
    const ui::PromptAnswer a = ui::Prompts().Ask(r);
    // Cancelling the file prompt keeps the path chosen before.
    if (a.Button == ui::IdOk && !a.Value.isEmpty())
        edtArquivo->setText(a.Value);
}

void TfrmInserirNoHistorico::BtnOkClick()
{
    processos::TAcoesProcesso acoes(m_c, IdOperadorLogado.toInt());
    // A file the server would refuse is named with its size before anything is written.
    const QString recusa = acoes.VerificarArquivo(edtArquivo->text());
    if (!recusa.isEmpty()) {
        ExibirMensagem(recusa, windowTitle(), ui::MbIconError);
        return;
    }
    // This text identifies the attempt: "Entregue" with /tmp/a.pdf gives both joined by a line
    // break. CommitAction receives it, and a later attempt compares it with Target.
    const QString nota = Memo->toPlainText() + QLatin1Char('\n') + edtArquivo->text();
    // If an earlier attempt was stored, its work item is adopted and the opener told. The same
    // text then closes the dialog without a second entry, while a changed text goes on to be
    // written as another note.
    if (const data::EarlierCommit antes = data::AskEarlierCommit(m_c, this); antes.Stored) {
        m_idProcesso = antes.Result.toLongLong();
        if (NotaGravada)
            NotaGravada(m_idProcesso);
        // A note changed since is a note of its own, written below.
        if (antes.Target == nota) {
            accept();
            return;
        }
    }
    // What the note needs and the note: one action, committed or undone whole.
    data::Transaction transacao(m_c);
    try {
        // Called inside the transaction, so a work item stored here is undone if the note fails. A
        // result of 0 ends the attempt with no note written and the dialog still open.
        const qint64 id = AntesDaNota ? AntesDaNota() : m_idProcesso;
        if (id == 0)
            return;
        // With Commit off, InserirHistorico leaves the end of the transaction to CommitAction,
        // which covers the work item and the note together.
        acoes.Commit = false;
        acoes.InserirHistorico(id, Memo->toPlainText(), edtArquivo->text());
        data::CommitAction(m_c, this, nota, id);
        transacao.Release();
        // Set only after the commit, so a failed attempt keeps the previous id.
        m_idProcesso = id;
    } catch (...) {
        // A failing rollback is swallowed so that NotaDesfeita still runs and the caller receives
        // the original error, not the rollback's.
        try {
            transacao.Rollback();
        } catch (const std::exception &) {
            // The session is gone, and the server dropped the transaction with it.
        }
        if (NotaDesfeita)
            NotaDesfeita();
        throw;
    }
    accept();
}
