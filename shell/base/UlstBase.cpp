/*
 * Puts one master query's rows in a grid with a button bar, and keeps the grid's sort and column
 * layout per operator. The constructor wires the controls, FormCreate settles the master query,
 * FormShow marks the current order, and the first show event loads the stored layout. Adding,
 * editing and deleting are handed to Membros, which calls back into ChamaFicha for the record
 * form. Column changes reach SalvarLayout through the FSalvarDepois timer, a header click calls it
 * directly, and FecharBase calls it once more before it resets the query.
 */
#include "UlstBase.h"

#include "GridLayout.h"

#include "Blo.ConfigForm.h"
#include "Query.h"
#include "Transaction.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UImpressaoGrade.h"
#include "UMensagem.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The operator as the layout store knows it: 0 when the id is not a number.
int OperadorDoLayout()
{
    bool ok = false;
    const int id = IdOperadorLogado.trimmed().toInt(&ok);
    return ok ? id : 0;
}

} // namespace

TlstBase::TlstBase(QWidget *parent) : TFormFilho(parent), FSalvarDepois(new QTimer(this))
{
    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnPrint = NovoBotao(barra, TBotaoPadrao::Imprimir, liPrint);
    BtnLocalizar = NovoBotao(barra, TBotaoPadrao::Localizar, liLocalizar);
    Membros = TGradeMembros::DoForm(this, barra, QStringLiteral("cxGrid1DBTableView1"));
    Membros->ChamaFicha = [this] { ChamaFicha(); };
    // Expor fills the grid, button and item pointers, which have no value until then, so it must
    // run before the SetClique and connect calls below that use them.
    Membros->Expor(cxGrid1DBTableView1, BtnAdd, BtnDelete, BtnEdit, liAdd, liDelete, liEdit);
    BtnOk = NovoBotao(barra, QStringLiteral("BtnOk"), QStringLiteral("Sair"), QStringLiteral("Sair da lista"), liOk);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Membros, 1);
    layout->addWidget(lcBotoes);

    // These handlers are in place before FormCreate runs, so a descendant can replace or remove
    // one in between. BtnLocalizar gets none here and therefore stays hidden unless a descendant
    // supplies one.
    SetClique(BtnPrint, [this](QObject *s) { BtnPrintClick(s); });
    SetClique(BtnAdd, [this](QObject *s) { BtnAddClick(s); });
    SetClique(BtnDelete, [this](QObject *s) { BtnDeleteClick(s); });
    SetClique(BtnEdit, [this](QObject *s) { BtnEditClick(s); });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });

    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            [this] { Proteger([this] { cxGrid1DBTableView1CellDblClick(); }); });
    connect(cxGrid1DBTableView1, &TGradeDados::ColunaClicada, this,
            [this](const QString &campo) { Proteger([&] { cxGrid1DBTableView1ColumnHeaderClick(campo); }); });
    // A column dragged wider fires many times: the layout is stored once it rests.
    FSalvarDepois->setSingleShot(true);
    // Starting a running timer starts its wait afresh: a drag that signals every 50 ms for one
    // second leads to a single save, 400 ms after the last signal.
    FSalvarDepois->setInterval(400);
    connect(cxGrid1DBTableView1, &TGradeDados::LayoutAlterado, FSalvarDepois, qOverload<>(&QTimer::start));
    connect(FSalvarDepois, &QTimer::timeout, this, [this] { cxGrid1DBTableView1ColumnPosChanged(); });
}

TlstBase::~TlstBase() = default;

// A master query already set by a descendant is kept; otherwise the grid's dataset is taken. A
// failure is shown to the operator and not passed on, so the window still opens, but without its
// query handed to Membros.
void TlstBase::FormCreate()
{
    try {
        if (!FDQMestre) {
            if (!cxGrid1DBTableView1->DataSource())
                throw std::runtime_error("A grade não tem origem de dados.");
            // The cast gives null when the grid's dataset is not a data::Query, which is why
            // FecharBase tests the pointer before using it.
            FDQMestre = qobject_cast<data::Query *>(cxGrid1DBTableView1->DataSet());
        }
        Membros->SetDataSet(FDQMestre);
        liPrint->setVisible(TemClique(BtnPrint));
        liLocalizar->setVisible(TemClique(BtnLocalizar));
    } catch (const std::exception &e) {
        // The exception may have skipped the same two lines above, so the visibility of both
        // buttons is settled here too, before the message box.
        liPrint->setVisible(TemClique(BtnPrint));
        liLocalizar->setVisible(TemClique(BtnLocalizar));
        ExibirMensagem(QStringLiteral("Falta o dataSource no DBGrid\r") + MensagemErro(e), windowTitle(), ui::MbOk);
    }
}

void TlstBase::FormShow()
{
    if (data::DataSet *ds = cxGrid1DBTableView1->DataSet())
        cxGrid1DBTableView1->MostrarOrdem(ds->IndexFieldNames());
    cxGrid1DBTableView1->setFocus();
}

void TlstBase::showEvent(QShowEvent *event)
{
    TFormFilho::showEvent(event);
    // Show events come again whenever the window is hidden and shown. The flag keeps a later one
    // from putting the stored layout over changes made since.
    if (!FLayoutCarregado) {
        FLayoutCarregado = true;
        CarregarLayout();
    }
}

void TlstBase::CarregarLayout()
{
    try {
        TReturnBoolean r;
        {
            // The guard lasts only for this block, so it has ended before an error box opens or
            // the stored sort is applied below.
            TGradeDados::Silencio s(cxGrid1DBTableView1);
            // The columns fit their titles and rows; a layout the operator
            // stored then takes their place.
            cxGrid1DBTableView1->AjustarAoConteudo();
            // This snapshot is how a missing stored layout is recognised: if the grid still saves
            // to the same text after the load, nothing was applied. A stored layout identical to
            // the fitted one counts as missing too.
            const QString ajustado = ui::SaveGridLayout(*cxGrid1DBTableView1);
            r = CarregarLayoutGrid(OperadorDoLayout(), objectName(), cxGrid1DBTableView1, &ConexaoAuxiliar());
            // No stored layout: an empty list fits its first rows when they come.
            if (!r.HasError && ui::SaveGridLayout(*cxGrid1DBTableView1) == ajustado)
                cxGrid1DBTableView1->AjustarQuandoChegaremLinhas();
        }
        if (r.HasError) {
            ExibirMensagem(r.Mensage, windowTitle(), ui::MbIconError);
            return;
        }
        // The stored sort column orders the rows again.
        const QString ordem = cxGrid1DBTableView1->OrdemDoIndicador();
        if (!ordem.isEmpty())
            if (data::DataSet *ds = cxGrid1DBTableView1->DataSet())
                ds->SetIndexFieldNames(ordem);
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

// Failures are shown here and go no further, so sorting or closing carries on when the layout
// cannot be stored.
void TlstBase::SalvarLayout()
{
    // This save already covers whatever change the timer was waiting to store, so the pending one
    // is dropped.
    FSalvarDepois->stop();
    try {
        data::Connection &c = ConexaoAuxiliar();
        data::Transaction transacao(c);
        const TReturnBoolean r = SalvarLayoutGrid(OperadorDoLayout(), objectName(), cxGrid1DBTableView1, &c);
        if (r.HasError) {
            // Rolling back comes before the message box, so the transaction does not stay open
            // while the operator reads it.
            transacao.Rollback();
            ExibirMensagem(r.Mensage, windowTitle(), ui::MbIconError);
        } else {
            transacao.Commit();
        }
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

void TlstBase::ChamaFicha()
{
    try {
        Membros->Ficha = Ficha; // a descendant sets it before or after FormCreate
        Membros->AbrirFicha();
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.ChamaFicha"));
    }
}

void TlstBase::BtnAddClick(QObject *Sender)
{
    try {
        Membros->Adicionar(Sender);
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnAddClick"));
    }
}

void TlstBase::BtnEditClick(QObject *Sender)
{
    try {
        Membros->Editar(Sender);
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnEditClick"));
    }
}

void TlstBase::BtnDeleteClick(QObject *Sender)
{
    // Cleared first, so that an exception from Apagar cannot leave the result of an earlier delete
    // standing.
    fItemDeletado = false;
    try {
        fItemDeletado = Membros->Apagar(Sender);
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnDeleteClick"));
    }
}

void TlstBase::BtnOkClick(QObject *Sender)
{
    try {
        if (PodeAgir(Sender))
            close();
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnOkClick"));
    }
}

void TlstBase::BtnPrintClick(QObject *)
{
    ImprimirGrade(*cxGrid1DBTableView1, windowTitle());
}

void TlstBase::cxGrid1DBTableView1CellDblClick()
{
    // Goes through the button instead of calling BtnEditClick, so a descendant that gives BtnEdit
    // another handler changes the double click as well.
    Clicar(BtnEdit);
}

void TlstBase::cxGrid1DBTableView1ColumnHeaderClick(const QString &aCampo)
{
    data::DataSet *ds = cxGrid1DBTableView1->DataSet();
    if (!ds)
        return;
    // Clicking "nome" once sorts by "nome"; a second click finds that order and makes it "nome:D";
    // a third finds "nome:D", which differs from "nome", and goes back to plain "nome". A click on
    // another column starts with its plain name.
    ds->SetIndexFieldNames(ds->IndexFieldNames() != aCampo ? aCampo : aCampo + QStringLiteral(":D"));
    // The header mark must be updated before the save, because CarregarLayout takes the sort from
    // that mark when it restores a layout.
    cxGrid1DBTableView1->MostrarOrdem(ds->IndexFieldNames());
    SalvarLayout();
}

void TlstBase::cxGrid1DBTableView1ColumnPosChanged()
{
    SalvarLayout();
}

bool TlstBase::FormKeyDown(QKeyEvent *Key)
{
    try {
        // Enter on the list's grid opens the current row, as a double click
        // does (a cell being typed into has the focus in its own editor).
        if ((Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) && !Key->modifiers() &&
            ControleAtivo() == cxGrid1DBTableView1) {
            cxGrid1DBTableView1CellDblClick();
            return true;
        }
        return ClicarPelaTecla(Key, {{Qt::Key_Escape, QStringLiteral("BtnOk")}});
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.FormKeyDown"));
    }
}

QList<data::DataSet *> TlstBase::DadosMostrados() const
{
    QList<data::DataSet *> r = TFormFilho::DadosMostrados();
    Juntar(r, FDQMestre);
    return r;
}

// SalvarLayout reports its own errors, so a failed save does not keep the query from being reset.
// Of the errors raised by the reset, the two caught below are dropped and any other goes on to the
// caller.
void TlstBase::FecharBase()
{
    SalvarLayout();
    try {
        if (FDQMestre)
            SQLRemoveWhere(*FDQMestre);
    } catch (const data::ClosedDataSetError &) {
        // Nothing to put back on a dataset that is already closed.
    } catch (const data::EditingDataSetError &) {
        // Another open window edits its record: the query stays as that window has it.
    }
}
