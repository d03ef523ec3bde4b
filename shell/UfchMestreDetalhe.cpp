/*
 * Base window for a master record with a grid of details, kept as one unit of work. FormCreate
 * finds the two queries through the controls' data sources. Adding posts the master without
 * committing, then the record form edits the detail with its own commit turned off. Only
 * BtnOkClick commits and sets FSalvo; when the window closes without it, FormClose rolls the
 * connection back, undoing master and details together. A descendant supplies the data sources,
 * Ficha and MDI.
 */
#include "UfchMestreDetalhe.h"

#include "DBEditEx.h"
#include "Query.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UfchBase.h"
#include "uHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Prefix of the method name that each handler passes to Relancar with a caught exception.
const QString Classe = QStringLiteral("TfmdMestreDetalhe.");

} // namespace

TfmdMestreDetalhe::TfmdMestreDetalhe(QWidget *parent) : TFormFilho(parent)
{
    CriarNumeroRegistro(this, lblRegistro, DBENumReg);
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));
    DBGridEx = new TGradeDados(this);
    DBGridEx->setObjectName(QStringLiteral("DBGridExDBTableView1"));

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
    BtnOk = NovoBotao(barra, QStringLiteral("BtnOk"), QStringLiteral("Salvar"), QStringLiteral("Salvar e Sair"), liOk);
    BtnCancel = NovoBotao(barra, QStringLiteral("BtnCancel"), QStringLiteral("Cancelar"),
                          QStringLiteral("Cancelar e Sair"), liCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(lblRegistro);
    layout->addWidget(DBENumReg);
    layout->addWidget(Conteudo);
    // The stretch of 1 gives the grid the height left over by the other parts.
    layout->addWidget(DBGridEx, 1);
    layout->addWidget(lcBotoes);

    SetClique(BtnAdd, [this](QObject *s) { BtnAddClick(s); });
    SetClique(BtnDelete, [this](QObject *s) { BtnDeleteClick(s); });
    SetClique(BtnEdit, [this](QObject *s) { BtnEditClick(s); });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnCancel, [this](QObject *s) { BtnCancelClick(s); });
    // Qt does not support exceptions leaving a slot, so the call goes through Proteger.
    connect(DBGridEx, &QAbstractItemView::doubleClicked, this, [this] { Proteger([this] { DBGridExDblClick(); }); });
}

TfmdMestreDetalhe::~TfmdMestreDetalhe() = default;

// The controls need their data sources before this runs. A missing source is reported rather than
// thrown, so the window still opens with that query null, and the handlers test for it.
void TfmdMestreDetalhe::FormCreate()
{
    FecharQuery = false;
    FDQMestre = nullptr;
    FDQDetalhe = nullptr;
    try {
        data::DataSet *ds = DataSetDoControle(DBENumReg);
        if (!ds)
            throw std::runtime_error(": o campo do registro não tem origem de dados.");
        // Gives null for a dataset that is not a Query; no message appears in that case.
        FDQMestre = qobject_cast<data::Query *>(ds);
        if (FDQMestre && !FDQMestre->Active())
            FDQMestre->Open();
    } catch (const std::exception &e) {
        ExibirMensagem(QStringLiteral("Falta o dataSource no DBEdit") + MensagemErro(e), windowTitle(), ui::MbOk);
    }
    try {
        data::DataSet *ds = DBGridEx->DataSet();
        if (!ds)
            throw std::runtime_error(": a grade não tem origem de dados.");
        FDQDetalhe = qobject_cast<data::Query *>(ds);
        if (FDQDetalhe && !FDQDetalhe->Active())
            FDQDetalhe->Open();
    } catch (const std::exception &e) {
        ExibirMensagem(QStringLiteral("Falta o dataSource no DBGrid") + MensagemErro(e), windowTitle(), ui::MbOk);
    }
    // Starts as true, so cancelling asks for confirmation unless a descendant clears it.
    fAlterado = true;
    FSalvo = false;
    // Relatorio and the search button's handler must be set before this point, or the two buttons
    // stay hidden.
    liPrint->setVisible(Relatorio.has_value());
    liLocalizar->setVisible(TemClique(BtnLocalizar));
}

void TfmdMestreDetalhe::FormShow()
{
    try {
        // Focus starts on the add button, but only when it can be used.
        if (QAbstractButton *add = Botao(QStringLiteral("BtnAdd")))
            if (add->isEnabled() && add->isVisibleTo(this))
                TControleHelper::SetFocusSeguro(add);
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormShow"));
    }
}

// Called with the detail row already in insert or edit state; the form it opens works on that row.
void TfmdMestreDetalhe::AbrirFicha()
{
    if (!Ficha)
        throw std::runtime_error("A ficha do detalhe não foi definida.");
    if (!MDI)
        throw std::runtime_error("O formulario PAI não foi informado");
    QWidget *form = MDI->CriaForm(*Ficha);
    if (auto *ficha = qobject_cast<TfchBase *>(form)) {
        ficha->AutoCommit = false; // Salvar commits master and details together
    } else if (!form && FDQDetalhe && FDQDetalhe->Editing()) {
        // No form was opened, so nobody would finish the pending row; it is dropped.
        FDQDetalhe->Cancel();
    }
}

void TfmdMestreDetalhe::BtnAddClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            ExibirMensagem(QStringLiteral("Não é possivel inserir registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        if (!FDQMestre)
            return;
        // Text still in the controls goes to the master before it is posted.
        GravarControles(FDQMestre);
        // The master is posted first so that the new detail has a stored row to belong to. It is
        // not committed yet, and a refused save stops here with no detail appended.
        if (!sttSalvar(*FDQMestre))
            return;
        if (FDQDetalhe)
            FDQDetalhe->Append();
        AbrirFicha();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnAddClick"));
    }
}

void TfmdMestreDetalhe::BtnEditClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            ExibirMensagem(QStringLiteral("Não é possivel editar registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        if (!FDQDetalhe)
            return;
        // Edit needs a current row, so a closed or empty detail query ends with a message.
        if (!FDQDetalhe->Active() || FDQDetalhe->IsEmpty()) {
            ExibirMensagem(QStringLiteral("Não existe registro para exibir."), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        FDQDetalhe->Edit();
        AbrirFicha();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnEditClick"));
    }
}

void TfmdMestreDetalhe::BtnDeleteClick(QObject *Sender)
{
    // Puts the master in edit state unless it is already being edited. It runs on every way out of
    // this handler: after a delete, after a refusal and after an error.
    auto mestreEmEdicao = [this] {
        if (FDQMestre && FDQMestre->Active() && !FDQMestre->Editing())
            FDQMestre->Edit();
    };
    try {
        if (!PodeAgir(Sender))
            ExibirMensagem(QStringLiteral("Não é possivel Apagar registros"), QStringLiteral("Erro"), ui::MbIconError);
        else if (FDQDetalhe)
            ApagarRegistro(*FDQDetalhe, true);
        mestreEmEdicao();
    } catch (...) {
        try {
            mestreEmEdicao();
        } catch (const std::exception &) {
            // The delete's own error is the one to report.
        }
        Relancar(Classe + QStringLiteral("BtnDeleteClick"));
    }
}

void TfmdMestreDetalhe::BtnOkClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            // Leaving quietly would let the operator believe the record was kept.
            ExibirMensagem(QStringLiteral("Você não tem permissão para salvar este registro.\r"
                                          "Nada foi salvo."),
                           QStringLiteral("Erro"), ui::MbIconError);
            // FSalvo is still false, so this close makes FormClose roll back what was posted.
            close();
            return;
        }
        // Takes the focus from the field being typed in, so its leaving actions run before the
        // values are gathered.
        TControleHelper::SetFocusSeguro(Botao(QStringLiteral("BtnOk")));
        if (FDQMestre) {
            GravarControles(FDQMestre);
            // After an add the master is already posted and no longer editing, so nothing is saved
            // again, yet the commit below is still needed for it and its details.
            if (FDQMestre->Editing() && !sttSalvar(*FDQMestre))
                return;
            if (data::Connection *c = FDQMestre->GetConnection()) {
                try {
                    c->Commit();
                } catch (...) {
                    // A failed commit undoes the transaction and passes the error on; FSalvo stays
                    // false and the window stays open.
                    c->Rollback();
                    throw;
                }
            }
        }
        // Has to come before close, because FormClose rolls back when it is false.
        FSalvo = true;
        close();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnOkClick"));
    }
}

void TfmdMestreDetalhe::BtnCancelClick(QObject *Sender)
{
    try {
        // The question is skipped for a master still being inserted and for an operator without
        // the right to act; both go straight to closing.
        if (PodeAgir(Sender) && FDQMestre && FDQMestre->State() != data::DataSetState::Insert && fAlterado &&
            ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), windowTitle(),
                           ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
        try {
            if (FDQMestre && FDQMestre->Editing())
                FDQMestre->Cancel();
        } catch (const std::exception &) {
            // Closing rolls back whatever the cancel could not drop.
        }
        close();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnCancelClick"));
    }
}

void TfmdMestreDetalhe::DBGridExDblClick()
{
    try {
        // Goes through the edit button, so a double click takes the same path as pressing it.
        if (QAbstractButton *b = Botao(QStringLiteral("BtnEdit")))
            Clicar(b);
    } catch (...) {
        Relancar(Classe + QStringLiteral("DBGridExDblClick"));
    }
}

bool TfmdMestreDetalhe::FormKeyDown(QKeyEvent *Key)
{
    try {
        // Qt reports the main Enter key and the keypad one as different keys, so both are listed.
        return ClicarPelaTecla(Key, {{Qt::Key_Return, QStringLiteral("BtnOk")},
                                     {Qt::Key_Enter, QStringLiteral("BtnOk")},
                                     {Qt::Key_Escape, QStringLiteral("BtnCancel")}});
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormKeyDown"));
    }
}

void TfmdMestreDetalhe::Desfazer()
{
    // Needs a master query; FormClose checks that before calling.
    data::Connection *c = FDQMestre->GetConnection();
    if (!c)
        return;
    // The rollback covers the whole connection, so posted details and deletes are undone with the
    // master.
    c->Rollback();
    // The rows read before the rollback may hold what it undid.
    if (FDQMestre->Active())
        FDQMestre->Refresh();
}

void TfmdMestreDetalhe::FormClose()
{
    if (!FDQMestre)
        return;
    try {
        // Pending edits are cancelled first, detail before master, so the refresh after a rollback
        // does not meet a row still being edited.
        if (FDQDetalhe && FDQDetalhe->Editing())
            FDQDetalhe->Cancel();
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        // Undoes, for instance, a master that BtnAddClick posted before the operator cancelled.
        if (!FSalvo)
            Desfazer();
        if (FDQDetalhe)
            SQLRemoveWhere(*FDQDetalhe);
        // FormCreate sets FecharQuery to false, so a descendant that wants this for the master
        // must set it after that call; the detail query gets it on every close.
        if (FecharQuery)
            SQLRemoveWhere(*FDQMestre);
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormClose"));
    }
}
