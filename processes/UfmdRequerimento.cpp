/*
 * Edits one request through the datasets in DM1, which other screens can move, so the form keeps
 * the key of its own row and checks it before writing a note. FormCreate settles whether the
 * request is new and which key it has. A save reaches MestreGravado, which takes the new key and
 * then adds the creation entry. A progress note stores the request, a missing creation entry and
 * the note through one GravarRegistro call, and the receipt needs a key before it can print.
 */
#include "UfmdRequerimento.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "URequerimentos.h"
#include "UfchBase.h"
#include "UfchRequerimento.h"
#include "uHelpers.h"
#include "uRequerimento.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{

// The edit is read-only because its text comes from the dataset: a new client, for example,
// appears in dbeCliente once btnClienteClick has written nomeCliente to the row.
TDBEditEx *Campo(QWidget *pai, const char *nome, const char *campo)
{
    auto *e = new TDBEditEx(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(DM1->dsRequerimentos);
    e->SetDataField(QString::fromLatin1(campo));
    e->setReadOnly(true);
    return e;
}

} // namespace

// The controls bind directly to the data sources in DM1, so DM1 must exist before the form is
// built, and whatever moves those queries also changes what is shown here.
TfmdRequerimento::TfmdRequerimento(QWidget *parent) : TfmdMestreDetalhe(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Requerimento"));
    DBENumReg->SetDataSource(DM1->dsRequerimentos);
    DBENumReg->SetDataField(QStringLiteral("idRequerimento"));
    DBGridEx->SetDataSource(DM1->dsRequerimentosItens);
    dbeUltimoRegistro = Campo(Conteudo, "dbeUltimoRegistro", "dtHrRegistro");
    dbeStatusAtual = Campo(Conteudo, "dbeStatusAtual", "TipoDesc");
    dbeCliente = Campo(Conteudo, "dbeCliente", "nomeCliente");
    dbmDescricao = new TDBMemoEx(Conteudo);
    dbmDescricao->setObjectName(QStringLiteral("dbmDescricao"));
    dbmDescricao->SetDataSource(DM1->dsRequerimentos);
    dbmDescricao->SetDataField(QStringLiteral("descricao"));
    btnCliente = new QPushButton(QStringLiteral("..."), Conteudo);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnInserirHistorico = new QPushButton(QStringLiteral("Inserir no Histórico (I)"), Conteudo);
    btnInserirHistorico->setObjectName(QStringLiteral("btnInserirHistorico"));
    DBCtrlGridHistorico = new TGradeDados(Conteudo);
    DBCtrlGridHistorico->setObjectName(QStringLiteral("DBCtrlGridHistorico"));
    DBCtrlGridHistorico->SetDataSource(DM1->dsRequerimentosHistorico);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Último Registro"), dbeUltimoRegistro);
    f->addRow(QStringLiteral("Status Atual"), dbeStatusAtual);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(dbeCliente, 1);
    cliente->addWidget(btnCliente);
    f->addRow(QStringLiteral("Cliente"), cliente);
    f->addRow(QStringLiteral("Descrição"), dbmDescricao);
    auto *l = new QHBoxLayout(Conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(f, 1);
    auto *historico = new QVBoxLayout;
    historico->addWidget(new QLabel(QStringLiteral("Histórico"), Conteudo));
    historico->addWidget(DBCtrlGridHistorico, 1);
    historico->addWidget(btnInserirHistorico);
    l->addLayout(historico, 1);

    ListaAuxiliar = processos::ListaAuxiliarPadrao(this);
    SetClique(BtnPrint, [this](QObject *) { BtnPrintClick(); });
    connect(btnCliente, &QPushButton::clicked, this, [this] { Proteger([this] { btnClienteClick(); }); });
    connect(btnInserirHistorico, &QPushButton::clicked, this,
            [this] { Proteger([this] { btnInserirHistoricoClick(); }); });
}

// Example: a new request is posted with key 57 and the save is then rolled back. FIdRequerimento
// still holds 57, but the query is in Insert, so the key is read from the row instead.
qint64 TfmdRequerimento::IdRequerimento() const
{
    // A new request whose save was refused is in insert again: the key it
    // was given went with the rollback.
    if (FIdRequerimento > 0 && !(FNovo && DM1->zqRequerimentos->State() == data::DataSetState::Insert))
        return FIdRequerimento;
    // This also serves a new request during its first note: FIdRequerimento is still 0 then, and
    // the row just posted already carries the key.
    return DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
}

bool TfmdRequerimento::NoProprioRequerimento()
{
    data::Query *q = DM1->zqRequerimentos;
    // Without a stored key there is nothing to compare, so those cases pass. Otherwise the query
    // must be open and on the same key: a form opened on 12 is refused when the query stands on
    // 15. Active is tested first so that no field is read from a closed query.
    if (FIdRequerimento <= 0 || (FNovo && q->State() == data::DataSetState::Insert) ||
        (q->Active() && q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt() == FIdRequerimento))
        return true;
    ExibirMensagem(QStringLiteral("Outra tela mudou a lista de requerimentos: esta ficha não pode mais gravar e nada "
                                  "foi gravado. Cancele e abra o requerimento de novo."),
                   windowTitle(), ui::MbIconError);
    return false;
}

void TfmdRequerimento::Editar()
{
    if (!DM1->zqRequerimentos->Editing())
        DM1->zqRequerimentos->Edit();
}

void TfmdRequerimento::FormCreate()
{
    Ficha = TFormClass::Of<TfchRequerimento>(QStringLiteral("TfchRequerimento"));
    TfmdMestreDetalhe::FormCreate();
    // Any state other than Edit counts as new, so a stored request has to be in Edit by this
    // point. The key is fixed here for a stored request and stays 0 for a new one until it is
    // saved.
    FNovo = DM1->zqRequerimentos->State() != data::DataSetState::Edit;
    FIdRequerimento = FNovo ? 0 : DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
    DM1->zqRequerimentosHistorico->Open();
    liPrint->setVisible(true);
}

// Counting first makes this repeatable: the save and each note can call it, and a request that
// already has its thrCriado entry gets no second one. Without a key it does nothing.
void TfmdRequerimento::HistoricoCriacao()
{
    const qint64 id = IdRequerimento();
    if (id > 0 && ContarHistoricoRequerimento(*DM1->FDConnection, id, thrCriado) == 0)
        HistoricoRequerimento(*DM1->FDConnection, id, thrCriado, QString());
}

// A request opened as stored keeps the key from FormCreate, even if the query has moved since.
void TfmdRequerimento::GuardarNovoRequerimento()
{
    if (FNovo)
        FIdRequerimento = DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
}

void TfmdRequerimento::MestreGravado()
{
    // The key must be taken before the creation entry. After a refused save it may still be 57
    // while the row is now posted as 58, and the entry would go to 57.
    GuardarNovoRequerimento();
    HistoricoCriacao();
}

void TfmdRequerimento::btnClienteClick()
{
    // A cancelled look-up returns no row and leaves the request untouched. Otherwise key and name
    // are set together so that the name shown belongs to the idPessoa stored.
    const auto linha = ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), processos::SqlBuscaClientes({}));
    if (!linha)
        return;
    Editar();
    DM1->zqRequerimentos->FieldByName(QStringLiteral("idPessoa"))->SetValue(linha->value(QStringLiteral("ID")));
    DM1->zqRequerimentos->FieldByName(QStringLiteral("nomeCliente"))
        ->SetValue(linha->value(QStringLiteral("Razão Social")));
    TControleHelper::SetFocusSeguro(BtnAdd);
}

void TfmdRequerimento::btnInserirHistoricoClick()
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Input;
    r.Caption = QStringLiteral("Requerimento");
    r.Text = QStringLiteral("Andamento do requerimento");
    const ui::PromptAnswer a = ui::Prompts().Ask(r);
    // The row is checked after the prompt closes, since what counts is where the query stands when
    // the note is about to be written.
    if (a.Button != ui::IdOk || a.Value.isEmpty() || !NoProprioRequerimento())
        return;
    data::Query *q = DM1->zqRequerimentos;
    GravarControles(q);
    // The key is read inside the callback because a new request has none until it is posted. The
    // creation entry goes in before the note, so the history starts with it.
    const bool gravou = GravarRegistro(*q, this, [&] {
        HistoricoCriacao();
        HistoricoRequerimento(*DM1->FDConnection, IdRequerimento(), thrAndamento, a.Value);
    });
    if (!gravou)
        return;
    // Only a committed request is this form's own: a refused one is typed again.
    GuardarNovoRequerimento();
    DM1->zqRequerimentosHistorico->Refresh();
    // Puts the query back in edit after the store, so the operator can go on changing the request.
    Editar();
}

void TfmdRequerimento::BtnPrintClick()
{
    // The receipt is given just the connection and the key, so a request with no key yet has
    // nothing to print from.
    if (IdRequerimento() <= 0) {
        ExibirMensagem(QStringLiteral("Salve o requerimento antes de imprimir o recibo."), windowTitle(),
                       ui::MbIconInformation);
        return;
    }
    TRequerimento recibo(*DM1->FDConnection);
    recibo.ID = IdRequerimento();
    recibo.Imprimir();
}

bool TfmdRequerimento::FormKeyDown(QKeyEvent *Key)
{
    QWidget *foco = ControleAtivo();
    const bool editando = qobject_cast<QLineEdit *>(foco) || qobject_cast<QPlainTextEdit *>(foco) ||
                          (foco && qobject_cast<QPlainTextEdit *>(foco->parent()));
    if (!editando && Key->modifiers() == Qt::NoModifier && Key->key() == Qt::Key_I) {
        Proteger([this] { btnInserirHistoricoClick(); });
        return true;
    }
    return TfmdMestreDetalhe::FormKeyDown(Key);
}

void TfmdRequerimento::FormClose()
{
    // Closes the history query that FormCreate opened.
    DM1->zqRequerimentosHistorico->Close();
    TfmdMestreDetalhe::FormClose();
}
