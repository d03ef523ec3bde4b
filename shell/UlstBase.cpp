/*
 * Gives every list form its grid, its button bar and the work behind adding, editing, deleting,
 * printing and sorting. A derived list first gives the grid a data source, then FormCreate takes
 * the master query FDQMestre from it; the buttons act on that query and open the form class in
 * Ficha. The grid layout is kept per operator and per form name: read at the first show, stored
 * after changes and again on closing. The button handlers pass errors on through Relancar with
 * their own name added.
 */
#include "UlstBase.h"

#include "Blo.ConfigForm.h"
#include "Query.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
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
    // Blanks around the number are accepted: " 7 " gives 7, while "ana" and an empty id give 0, so
    // all such operators share one layout.
    bool ok = false;
    const int id = IdOperadorLogado.trimmed().toInt(&ok);
    return ok ? id : 0;
}

data::Connection *ConexaoDe(const data::Query *q)
{
    // The query's own connection comes first, so that a commit reaches the transaction the query
    // works in. The result can be null, and the caller has to test it.
    if (q && q->GetConnection())
        return q->GetConnection();
    return DM1 ? DM1->FDConnection : nullptr;
}

} // namespace

TlstBase::TlstBase(QWidget *parent) : TFormFilho(parent), FSalvarDepois(new QTimer(this))
{
    cxGrid1DBTableView1 = new TGradeDados(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnPrint =
        NovoBotao(barra, QStringLiteral("BtnPrint"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), liPrint);
    BtnLocalizar = NovoBotao(barra, QStringLiteral("BtnLocalizar"), QStringLiteral("Buscar"),
                             QStringLiteral("Localizar"), liLocalizar);
    BtnAdd = NovoBotao(barra, QStringLiteral("BtnAdd"), QStringLiteral("Adicionar"),
                       QStringLiteral("Adicionar um Registro"), liAdd);
    BtnDelete = NovoBotao(barra, QStringLiteral("BtnDelete"), QStringLiteral("Apagar"),
                          QStringLiteral("Apagar um Registro"), liDelete);
    BtnEdit = NovoBotao(barra, QStringLiteral("BtnEdit"), QStringLiteral("Editar"),
                        QStringLiteral("Editar um Registro"), liEdit);
    BtnOk = NovoBotao(barra, QStringLiteral("BtnOk"), QStringLiteral("Sair"), QStringLiteral("Sair da lista"), liOk);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(lcBotoes);

    // "Buscar" gets no handler here: a list that can search sets its own, and FormCreate hides the
    // button when none was set.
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
    // Every change starts the 400 ms over: changes at 0, 100 and 200 ms lead to one store at 600
    // ms.
    FSalvarDepois->setInterval(400);
    connect(cxGrid1DBTableView1, &TGradeDados::LayoutAlterado, FSalvarDepois, qOverload<>(&QTimer::start));
    connect(FSalvarDepois, &QTimer::timeout, this, [this] { cxGrid1DBTableView1ColumnPosChanged(); });
}

TlstBase::~TlstBase() = default;

void TlstBase::FormCreate()
{
    try {
        // A derived list may have set the query already; then it is kept and the grid needs no
        // data source here.
        if (!FDQMestre) {
            if (!cxGrid1DBTableView1->DataSource())
                throw std::runtime_error("A grade não tem origem de dados.");
            // Null when the grid shows a dataset that is not a Query. Editing and deleting then
            // work on the grid's dataset, and adding skips its Append.
            FDQMestre = qobject_cast<data::Query *>(cxGrid1DBTableView1->DataSet());
        }
        liPrint->setVisible(TemClique(BtnPrint));
        liLocalizar->setVisible(TemClique(BtnLocalizar));
    } catch (const std::exception &e) {
        // Repeated because the exception jumped over the same two lines above; the buttons must be
        // right even when the list has no data.
        liPrint->setVisible(TemClique(BtnPrint));
        liLocalizar->setVisible(TemClique(BtnLocalizar));
        ExibirMensagem(QStringLiteral("Falta o dataSource no DBGrid\r") + MensagemErro(e), windowTitle(), ui::MbOk);
    }
}

void TlstBase::FormShow()
{
    // A derived list opens its dataset before calling this, so that the order marked in the
    // heading is the one the rows really have.
    if (data::DataSet *ds = cxGrid1DBTableView1->DataSet())
        cxGrid1DBTableView1->MostrarOrdem(ds->IndexFieldNames());
    cxGrid1DBTableView1->setFocus();
}

void TlstBase::showEvent(QShowEvent *event)
{
    TFormFilho::showEvent(event);
    // Show events come again whenever the form reappears. The flag is set before loading, so a
    // layout that failed to load is not tried, and reported, a second time.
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
            TGradeDados::Silencio s(cxGrid1DBTableView1);
            r = CarregarLayoutGrid(OperadorDoLayout(), objectName(), cxGrid1DBTableView1, &ConexaoAuxiliar());
        }
        if (r.HasError) {
            ExibirMensagem(r.Mensage, windowTitle(), ui::MbIconError);
            return;
        }
        // The stored sort column orders the rows again.
        const QString ordem = cxGrid1DBTableView1->OrdemDoIndicador();
        // No stored sort column means that the dataset keeps the order it was opened with.
        if (!ordem.isEmpty())
            if (data::DataSet *ds = cxGrid1DBTableView1->DataSet())
                ds->SetIndexFieldNames(ordem);
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

void TlstBase::SalvarLayout()
{
    // This store covers whatever the timer was waiting for; left running, it would store the same
    // layout again, perhaps while the form is closing.
    FSalvarDepois->stop();
    try {
        data::Connection &c = ConexaoAuxiliar();
        const TReturnBoolean r = SalvarLayoutGrid(OperadorDoLayout(), objectName(), cxGrid1DBTableView1, &c);
        // A failure comes back as a result, not as an exception, so the half-done work has to be
        // undone here before the message is shown.
        if (r.HasError) {
            c.Rollback();
            ExibirMensagem(r.Mensage, windowTitle(), ui::MbIconError);
        } else {
            c.Commit();
        }
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

void TlstBase::ChamaFicha()
{
    try {
        // Set by the derived list in its FormCreate; a list without one can show and delete rows
        // but not add or edit them.
        if (!Ficha)
            throw std::runtime_error("A ficha da lista não foi definida.");
        if (!MDI)
            throw std::runtime_error("O formulario PAI não foi informado");
        if (!MDI->CriaForm(*Ficha) && FDQMestre && FDQMestre->Editing())
            FDQMestre->Cancel(); // no form will ever post what was started for it
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.ChamaFicha"));
    }
}

void TlstBase::BtnAddClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            ExibirMensagem(QStringLiteral("Não é possivel inserir registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        // The new row is started before the form is opened, so the form finds it ready and
        // ChamaFicha can cancel it when no form is created.
        if (FDQMestre)
            FDQMestre->Append();
        ChamaFicha();
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnAddClick"));
    }
}

void TlstBase::BtnEditClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            ExibirMensagem(QStringLiteral("Não é possivel editar registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        data::DataSet *ds = FDQMestre ? FDQMestre : cxGrid1DBTableView1->DataSet();
        // The order matters: the dataset must exist before it is asked whether it is open, and be
        // open before it is asked for rows.
        if (!ds || !ds->Active() || ds->IsEmpty()) {
            ExibirMensagem(QStringLiteral("Não existe registro para exibir."), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        ds->Edit();
        ChamaFicha();
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.BtnEditClick"));
    }
}

void TlstBase::BtnDeleteClick(QObject *Sender)
{
    // Cleared first, so that a refused, failed or declined deletion does not leave the true of an
    // earlier one behind.
    fItemDeletado = false;
    try {
        if (!PodeAgir(Sender)) {
            ExibirMensagem(QStringLiteral("Não é possivel Apagar registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        data::DataSet *ds = FDQMestre ? FDQMestre : cxGrid1DBTableView1->DataSet();
        if (!ds) {
            ExibirMensagem(QStringLiteral("A tabela não possui registros."), QStringLiteral("Aviso"),
                           ui::MbIconInformation);
            return;
        }
        fItemDeletado = ApagarRegistro(*ds, true);
        // Commits whether or not a row was deleted. When there is no master query, ConexaoDe falls
        // back to the main connection.
        if (data::Connection *c = ConexaoDe(FDQMestre)) {
            try {
                c->Commit();
            } catch (...) {
                c->Rollback();
                // Thrown again after the rollback so that the outer handler still reports the
                // commit's error.
                throw;
            }
        }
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
    // Goes through the button instead of calling BtnEditClick, so a double click does what the
    // button of this list does.
    Clicar(BtnEdit);
}

void TlstBase::cxGrid1DBTableView1ColumnHeaderClick(const QString &aCampo)
{
    data::DataSet *ds = cxGrid1DBTableView1->DataSet();
    if (!ds)
        return;
    // Clicking the same heading switches the direction: from any other order "nome" sorts
    // ascending, a second click gives "nome:D", descending, and a third goes back to "nome", as
    // "nome:D" differs from the plain field name.
    ds->SetIndexFieldNames(ds->IndexFieldNames() != aCampo ? aCampo : aCampo + QStringLiteral(":D"));
    cxGrid1DBTableView1->MostrarOrdem(ds->IndexFieldNames());
    // Stored at once, without the delay, because a click is a single event.
    SalvarLayout();
}

void TlstBase::cxGrid1DBTableView1ColumnPosChanged()
{
    SalvarLayout();
}

bool TlstBase::FormKeyDown(QKeyEvent *Key)
{
    try {
        // Esc finds the button by its object name, so renaming "BtnOk" in the constructor would
        // leave the key without effect.
        return ClicarPelaTecla(Key, {{Qt::Key_Escape, QStringLiteral("BtnOk")}});
    } catch (...) {
        Relancar(QStringLiteral("TlstBase.FormKeyDown"));
    }
}

void TlstBase::FormClose()
{
    // Stored without asking whether anything changed; this also catches a column moved less than
    // 400 ms before closing.
    SalvarLayout();
    try {
        if (FDQMestre)
            SQLRemoveWhere(*FDQMestre);
    } catch (const data::ClosedDataSetError &) {
        // Nothing to put back on a dataset that is already closed.
    }
}
