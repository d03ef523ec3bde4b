/*
 * Drives a form for one master row and its detail rows. The constructor builds the button bar and
 * the grid, FormCreate finds both queries through the bound controls, and the button handlers
 * post, delete or leave. Two flags decide what leaving means: Add goes through PostarMestre, which
 * sets FMestreNovo and keeps the key of a new master. From then on Cancelar and FecharBase take
 * that master away through RemoverMestreNovo, while Salvar sets FSalvo and clears FMestreNovo.
 * FDQMestre stays null when no query is found, so the handlers test it before using it.
 */
#include "UfchMestreDetalhe.h"

#include "DBEditEx.h"
#include "Query.h"
#include "Transaction.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UMensagem.h"
#include "UfchBase.h"
#include "uHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Prefix of the place name handed to Relancar, as in "TfmdMestreDetalhe.BtnOkClick".
const QString Classe = QStringLiteral("TfmdMestreDetalhe.");

// The key of the dataset's current row: field names joined by ";" and their values.
void ChaveAtual(const data::DataSet &ds, QString &nomes, QVariant &valores)
{
    QStringList n;
    QVariantList v;
    for (const auto &f : ds.Fields())
        if (f->InKey()) {
            n << f->FieldName();
            v << f->Value();
        }
    nomes = n.join(QLatin1Char(';'));
    // A single key field gives its bare value, several give a list: "id" with 7, or "id;item" with
    // {7, 2}. Locate takes the pair in this shape, and Desfazer compares two values built the same
    // way.
    valores = v.size() == 1 ? v.first() : QVariant(v);
}

} // namespace

TfmdMestreDetalhe::TfmdMestreDetalhe(QWidget *parent) : TFormFilho(parent)
{
    // Salvar and Cancelar are the only ways out.
    setProperty(TMDI::PropriedadeSemBorda, true);
    CriarNumeroRegistro(this, lblRegistro, DBENumReg);
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));

    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnPrint = NovoBotao(barra, TBotaoPadrao::Imprimir, liPrint);
    BtnLocalizar = NovoBotao(barra, TBotaoPadrao::Localizar, liLocalizar);
    Membros = TGradeMembros::DoForm(this, barra, QStringLiteral("DBGridExDBTableView1"));
    // Posts the master before a detail is added, so that the detail has a stored key to refer to.
    // The answer is false when there is no master query or when the save did not go through.
    Membros->AntesDeAdicionar = [this] { return FDQMestre && PostarMestre(); };
    Membros->ChamaFicha = [this] {
        Membros->Ficha = Ficha; // a descendant sets it after FormCreate
        Membros->AbrirFicha();
    };
    Membros->Expor(DBGridEx, BtnAdd, BtnDelete, BtnEdit, liAdd, liDelete, liEdit);
    BtnOk = NovoBotao(barra, TBotaoPadrao::Salvar, liOk);
    BtnCancel = NovoBotao(barra, TBotaoPadrao::Cancelar, liCancel);
    MontarColunaRegistro(this, lblRegistro, DBENumReg, Conteudo, Membros, lcBotoes);

    SetClique(BtnAdd, [this](QObject *s) { BtnAddClick(s); });
    SetClique(BtnDelete, [this](QObject *s) { BtnDeleteClick(s); });
    SetClique(BtnEdit, [this](QObject *s) { BtnEditClick(s); });
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnCancel, [this](QObject *s) { BtnCancelClick(s); });
    connect(DBGridEx, &QAbstractItemView::doubleClicked, this, [this] { Proteger([this] { DBGridExDblClick(); }); });
}

TfmdMestreDetalhe::~TfmdMestreDetalhe() = default;

// Finds the queries behind DBENumReg and DBGridEx and opens those still closed. Each lookup has
// its own try, so a missing data source on one shows its message and the other is still resolved.
// FecharQuery is reset here, so a descendant has to set it after this has run.
void TfmdMestreDetalhe::FormCreate()
{
    FecharQuery = false;
    FDQMestre = nullptr;
    FDQDetalhe = nullptr;
    try {
        data::DataSet *ds = DataSetDoControle(DBENumReg);
        if (!ds)
            throw std::runtime_error(": o campo do registro não tem origem de dados.");
        // A dataset of another kind gives null here without a message, and the form then behaves
        // as one without a master query.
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
    Membros->SetDataSet(FDQDetalhe);
    fAlterado = true;
    FSalvo = false;
    FMestreNovo = false;
    // Visibility is decided once, at this point: Relatorio must be set and a handler for
    // BtnLocalizar attached beforehand, as this class connects none to it.
    liPrint->setVisible(Relatorio.has_value());
    liLocalizar->setVisible(TemClique(BtnLocalizar));
}

void TfmdMestreDetalhe::FormShow()
{
    try {
        // isVisibleTo asks whether the button would show once the form does, so the answer holds
        // even while the form itself is not on screen yet.
        if (QAbstractButton *add = Botao(QStringLiteral("BtnAdd")))
            if (add->isEnabled() && add->isVisibleTo(this))
                TControleHelper::SetFocusSeguro(add);
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormShow"));
    }
}

bool TfmdMestreDetalhe::PostarMestre()
{
    GravarControles(FDQMestre);
    // Read before the save, because posting takes the dataset out of Insert. The key is read after
    // it, from the stored row. A second Add finds the master no longer in Insert and leaves
    // FMestreNovo and the key as the first one set them.
    const bool novo = FDQMestre->State() == data::DataSetState::Insert;
    if (!GravarRegistro(*FDQMestre, this, [this] { MestreGravado(); }))
        return false;
    if (novo) {
        FMestreNovo = true;
        ChaveAtual(*FDQMestre, FChaveNomes, FChaveValores);
    }
    return true;
}

// Cancels pending edits, goes back to the master by its kept key, deletes the details and then the
// master they refer to, and commits. FMestreNovo is cleared only after the commit, so after a
// failure the next attempt to leave tries the removal again.
void TfmdMestreDetalhe::RemoverMestreNovo()
{
    try {
        // Declared inside the try, so it has already been destroyed when the catch block runs, and
        // Desfazer works on the state after the rollback.
        data::Transaction transacao(FDQMestre->GetConnection());
        if (FDQDetalhe && FDQDetalhe->Editing())
            FDQDetalhe->Cancel();
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        // Both deletes act on the current row and the details that go with it. Without this check
        // a moved cursor would remove another record.
        if (!FDQMestre->Locate(FChaveNomes, FChaveValores))
            throw std::runtime_error("O registro não foi encontrado para ser removido.");
        // The details shown are those of this master: all of them were added here.
        if (FDQDetalhe && FDQDetalhe->Active())
            while (!FDQDetalhe->IsEmpty()) {
                // Each pass deletes the first remaining row until none is left: three details take
                // three passes.
                FDQDetalhe->First();
                FDQDetalhe->Delete();
            }
        FDQMestre->Delete();
        transacao.Commit();
    } catch (...) {
        Desfazer(); // the rows shown again as the database holds them
        throw;
    }
    FMestreNovo = false;
}

// Brings the form back to the unsaved master after a failed removal. Every step swallows its own
// errors, so one query that cannot be read does not stop the others and the caller's exception is
// the one that travels on.
void TfmdMestreDetalhe::Desfazer()
{
    // The rollback took the removal back from the rows already: read again
    // when the server answers, and back on the master in every case.
    for (data::Query *q : {FDQMestre, FDQDetalhe})
        try {
            if (q && q->Active() && q->GetConnection() && q->GetConnection()->Connected())
                q->Refresh();
        } catch (const std::exception &) {
            // The rows stay as they were; the error that brought us here is the one to report.
        }
    if (!FMestreNovo)
        return;
    try {
        FDQMestre->Locate(FChaveNomes, FChaveValores);
    } catch (const std::exception &) {
        // Found, but its details could not be read now: they follow later.
    }
    QString nomes;
    QVariant valores;
    // Locate may have found nothing or thrown, so the key of the current row is read again and
    // compared. Edit is entered only on the very master that was to be removed, never on whichever
    // row the cursor happens to be.
    ChaveAtual(*FDQMestre, nomes, valores);
    try {
        if (FDQMestre->Active() && !FDQMestre->Editing() && valores == FChaveValores)
            FDQMestre->Edit();
    } catch (const std::exception &) {
        // as above
    }
}

void TfmdMestreDetalhe::BtnAddClick(QObject *Sender)
{
    try {
        Membros->Adicionar(Sender);
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnAddClick"));
    }
}

void TfmdMestreDetalhe::BtnEditClick(QObject *Sender)
{
    try {
        // With a detail query Editar is called directly. Without one, PodeAgir is asked first and
        // Editar is called only when it refuses.
        if (FDQDetalhe || !PodeAgir(Sender))
            Membros->Editar(Sender);
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnEditClick"));
    }
}

void TfmdMestreDetalhe::BtnDeleteClick(QObject *Sender)
{
    // Puts the master into edit if it is open and not being edited. It runs after a successful
    // delete and after a failed one, so the form ends in the same state either way.
    auto mestreEmEdicao = [this] {
        if (FDQMestre && FDQMestre->Active() && !FDQMestre->Editing())
            FDQMestre->Edit();
    };
    try {
        if (FDQDetalhe || !PodeAgir(Sender))
            Membros->Apagar(Sender);
        mestreEmEdicao();
    } catch (...) {
        try {
            mestreEmEdicao();
        } catch (const std::exception &) {
            // The delete's own error is the one to report.
        }
        // Called after the inner handler has ended, so the exception being handled is the delete's
        // again, even if putting the master into edit failed too.
        Relancar(Classe + QStringLiteral("BtnDeleteClick"));
    }
}

void TfmdMestreDetalhe::showEvent(QShowEvent *event)
{
    // Taken before the base call, so it tells the state before this show. The space of Conteudo is
    // then handled only after the base has finished its own work.
    const bool primeira = !Criado();
    TFormFilho::showEvent(event);
    if (primeira)
        ReterEspacoOculto(Conteudo);
}

void TfmdMestreDetalhe::BtnOkClick(QObject *Sender)
{
    try {
        if (!PodeAgir(Sender)) {
            // Leaving quietly would let the operator believe the record was kept.
            ExibirMensagem(QStringLiteral("Você não tem permissão para salvar este registro.\r"
                                          "Nada foi salvo."),
                           QStringLiteral("Erro"), ui::MbIconError);
            // FSalvo is still false here, so a new master that Add posted is removed when
            // FecharBase runs.
            Sair();
            return;
        }
        // Takes the focus out of the field being typed in before the values are gathered from the
        // controls.
        TControleHelper::SetFocusSeguro(Botao(QStringLiteral("BtnOk")));
        if (FDQMestre) {
            GravarControles(FDQMestre);
            // When the save is not done the form stays open with both flags unchanged, and the
            // operator can correct and try again.
            if (!GravarRegistro(*FDQMestre, this, [this] { MestreGravado(); }))
                return;
        }
        // Both flags must be set before Sair: TrabalhoPendente would otherwise report pending work
        // and FecharBase would remove the master just saved.
        FSalvo = true;
        FMestreNovo = false;
        Sair();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnOkClick"));
    }
}

void TfmdMestreDetalhe::BtnCancelClick(QObject *Sender)
{
    try {
        // The question comes last in the chain, so it appears only when all the other conditions
        // hold. A master still in Insert leaves without being asked about; one already posted by
        // Add is no longer in Insert and does get the question.
        if (PodeAgir(Sender) && FDQMestre && FDQMestre->State() != data::DataSetState::Insert && fAlterado &&
            ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), windowTitle(),
                           ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
        if (FMestreNovo) {
            RemoverMestreNovo(); // on error the form stays, with nothing lost
        } else {
            try {
                if (FDQMestre && FDQMestre->Editing())
                    FDQMestre->Cancel();
            } catch (const std::exception &) {
                // Nothing was written: the pending changes live only in the form.
            }
        }
        Sair();
    } catch (...) {
        Relancar(Classe + QStringLiteral("BtnCancelClick"));
    }
}

// A new master counts as pending before fAlterado is looked at, so a descendant that turns
// fAlterado off is still asked about a master it would lose.
bool TfmdMestreDetalhe::TrabalhoPendente() const
{
    if (FSalvo || !FDQMestre || !FDQMestre->Active())
        return false;
    // A new master posted for its details would go with them.
    if (FMestreNovo)
        return true;
    return fAlterado && EntradasAlteradas();
}

void TfmdMestreDetalhe::DBGridExDblClick()
{
    try {
        // The button is looked up by name, so a form without BtnEdit ignores the double click.
        if (QAbstractButton *b = Botao(QStringLiteral("BtnEdit")))
            Clicar(b);
    } catch (...) {
        Relancar(Classe + QStringLiteral("DBGridExDblClick"));
    }
}

bool TfmdMestreDetalhe::FormKeyDown(QKeyEvent *Key)
{
    try {
        // Qt tells the main Return key from the keypad's Enter, so both are mapped to Salvar.
        return ClicarPelaTecla(Key, {{Qt::Key_Return, QStringLiteral("BtnOk")},
                                     {Qt::Key_Enter, QStringLiteral("BtnOk")},
                                     {Qt::Key_Escape, QStringLiteral("BtnCancel")}});
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormKeyDown"));
    }
}

QList<data::DataSet *> TfmdMestreDetalhe::DadosEditados() const
{
    QList<data::DataSet *> r = TFormFilho::DadosEditados();
    Juntar(r, FDQMestre);
    return r;
}

QList<data::DataSet *> TfmdMestreDetalhe::DadosMostrados() const
{
    QList<data::DataSet *> r = TFormFilho::DadosMostrados();
    Juntar(r, FDQDetalhe);
    return r;
}

// The order matters: pending edits are cancelled first, then an unsaved new master is removed, and
// only then are the filters reset, because the removal walks the detail rows still loaded. An
// error in the removal skips the resets. With no master query nothing is done, not even for the
// detail.
void TfmdMestreDetalhe::FecharBase()
{
    if (!FDQMestre)
        return;
    EsquecerGravacaoIncerta(FDQMestre, this);
    try {
        if (FDQDetalhe && FDQDetalhe->Editing())
            FDQDetalhe->Cancel();
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        // Closed without Salvar: a master posted only for its details does not stay.
        if (FMestreNovo && !FSalvo)
            RemoverMestreNovo();
        if (FDQDetalhe)
            SQLRemoveWhere(*FDQDetalhe);
        if (FecharQuery)
            SQLRemoveWhere(*FDQMestre);
    } catch (...) {
        Relancar(Classe + QStringLiteral("FormClose"));
    }
}
