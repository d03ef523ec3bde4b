/*
 * Moves work items to other owners in two stages: pairs of item and operator are gathered in
 * memory, then written together. Filtrar() fills the left grid from the form's own query; the add
 * actions copy its rows, with the operator chosen at that moment, into cdsLista, shown on the
 * right. btnSalvarClick() asks, hands the pairs to TransferirProcessos() in one call, empties the
 * list and filters again. Filtering leaves the list alone, so items can be added one by one under
 * several filters and for several operators before saving.
 */
#include "UfrmTrocaProcessos.h"

#include "ComboBoxEx2.h"
#include "DataSource.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UDistribuicaoProcessos.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UString.h"
#include "uHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace processos;

// The kind is fixed when the form is built; the title, the filter, the model look-up and the
// messages all go by it.
TfrmTrocaProcessos::TfrmTrocaProcessos(QWidget *parent) : TFormFilho(parent), FTipo(TipoDaJanela(this))
{
    setWindowTitle(QStringLiteral("Transferência de Processos"));
    auto combo = [this](const char *nome) {
        auto *c = new TComboBoxEx2(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    cbFuncionario = combo("cbFuncionario");
    cbStatus = combo("cbStatus");
    cbOperador = combo("cbOperador");
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    edtPessoa = new TEditEx(this);
    edtPessoa->setObjectName(QStringLiteral("edtPessoa"));
    edtPessoa->setReadOnly(true);
    edtPessoa->setText(QStringLiteral("[0] Todos"));
    edtProcessoBase = new TEditEx(this);
    edtProcessoBase->setObjectName(QStringLiteral("edtProcessoBase"));
    edtProcessoBase->setReadOnly(true);
    edtProcessoBase->setText(QStringLiteral("[0] Todos"));
    btnCliente = botao("btnCliente", QStringLiteral("..."));
    btnProcessoBase = botao("btnProcessoBase", QStringLiteral("..."));
    LabelQuantidade = new QLabel(QStringLiteral("Qtde. Geral:"), this);
    LabelQuantidade->setObjectName(QStringLiteral("LabelQuantidade"));
    lQuantidade = new QLabel(QStringLiteral("0000"), this);
    lQuantidade->setObjectName(QStringLiteral("lQuantidade"));
    dbgProcessos = new TGradeDados(this);
    dbgProcessos->setObjectName(QStringLiteral("dbgProcessos"));
    // A query of the form's own, with the SQL and field definitions of the shared one as they
    // stand now. The conditions and the current row set here therefore do not disturb whoever
    // works on DM1->zqProcessos.
    zqProcessos = new data::Query(this);
    zqProcessos->setObjectName(QStringLiteral("zqProcessos"));
    zqProcessos->SetConnection(DM1->FDConnection);
    zqProcessos->SetSQL(DM1->zqProcessos->SQL());
    for (const auto &f : DM1->zqProcessos->Fields())
        zqProcessos->AddField(f->Def());
    dsProcessos = new data::DataSource(this);
    dsProcessos->SetDataSet(zqProcessos);
    dbgProcessos->SetDataSource(dsProcessos);

    cdsLista = new data::MemTable(this);
    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    auto campo = [this](const char *nome, data::FieldType tipo, int tamanho, const QString &rotulo) {
        data::FieldDef d(QString::fromLatin1(nome), tipo, tamanho);
        d.DisplayLabel = rotulo;
        cdsLista->AddField(d);
    };
    // The first two columns are read by position: ListaTem() takes column 0 as the item, and
    // btnSalvarClick() takes 0 and 1 as item and operator. A new column belongs after them.
    campo("idProcesso", data::FieldType::LargeInt, 0, QStringLiteral("ID."));
    campo("idOperador", data::FieldType::Integer, 0, QStringLiteral("Id. Operador"));
    campo("login", data::FieldType::String, 30, QStringLiteral("Operador"));
    campo("Descricao", data::FieldType::String, 100, QStringLiteral("Descrição"));
    cdsLista->CreateDataSet();
    dsLista = new data::DataSource(this);
    dsLista->SetDataSet(cdsLista);
    dbgLista = new TGradeDados(this);
    dbgLista->setObjectName(QStringLiteral("dbgLista"));
    dbgLista->SetDataSource(dsLista);

    btnAdicionar = botao("btnAdicionar", QStringLiteral("Adicionar"));
    btnRemover = botao("btnRemover", QStringLiteral("Remover"));
    btnAdicionarTodos = botao("btnAdicionarTodos", QStringLiteral("Adicionar todos"));
    btnRemoverTodos = botao("btnRemoverTodos", QStringLiteral("Remover todos"));
    btnSalvar = botao("btnSalvar", QStringLiteral("Ok"));
    btnSair = botao("btnSair", QStringLiteral("Sair"));

    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Proprietário"), this), 0, 0);
    filtros->addWidget(cbFuncionario, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this), 0, 2);
    filtros->addWidget(cbStatus, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Período de:"), this), 0, 4);
    filtros->addWidget(dtpInicio, 0, 5);
    filtros->addWidget(new QLabel(QStringLiteral("a "), this), 0, 6);
    filtros->addWidget(dtpFim, 0, 7);
    filtros->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    filtros->addWidget(edtPessoa, 1, 1);
    filtros->addWidget(btnCliente, 1, 2);
    filtros->addWidget(edtProcessoBase, 1, 3, 1, 3);
    filtros->addWidget(btnProcessoBase, 1, 6);
    auto *quantidade = new QHBoxLayout;
    quantidade->addStretch();
    quantidade->addWidget(LabelQuantidade);
    quantidade->addWidget(lQuantidade);
    auto *acoes = new QVBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRemover, btnAdicionarTodos, btnRemoverTodos})
        acoes->addWidget(b);
    acoes->addStretch();
    auto *destino = new QVBoxLayout;
    auto *operador = new QHBoxLayout;
    operador->addWidget(new QLabel(QStringLiteral("Proprietário"), this));
    operador->addWidget(cbOperador, 1);
    destino->addLayout(operador);
    destino->addWidget(dbgLista, 1);
    auto *meio = new QHBoxLayout;
    meio->addWidget(dbgProcessos, 3);
    meio->addLayout(acoes);
    meio->addLayout(destino, 2);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnSair);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filtros);
    l->addLayout(quantidade);
    l->addLayout(meio, 1);
    l->addLayout(rodape);

    ListaAuxiliar = ListaAuxiliarPadrao(this);
    // These are the controls that show the filter. LabelQuantidade is among them: Filtrar()
    // changes its text before the query is read.
    FFiltro.Acompanhar({cbFuncionario, cbStatus, dtpInicio, dtpFim, edtPessoa, edtProcessoBase, LabelQuantidade});
    auto filtrar = [this] { Proteger([this] { Filtrar(); }); };
    connect(cbFuncionario, &TComboBoxEx2::Change, this, filtrar);
    connect(cbStatus, &TComboBoxEx2::Change, this, filtrar);
    connect(dtpInicio, &TDateEditEx::Change, this, filtrar);
    connect(dtpFim, &TDateEditEx::Change, this, filtrar);
    connect(btnCliente, &QPushButton::clicked, this, [this] { Proteger([this] { btnClienteClick(); }); });
    connect(btnProcessoBase, &QPushButton::clicked, this, [this] { Proteger([this] { btnProcessoBaseClick(); }); });
    SetClique(btnAdicionar, [this](QObject *) { actAdicionarExecute(); });
    SetClique(btnAdicionarTodos, [this](QObject *) { actAdicionarTodosExecute(); });
    SetClique(btnRemover, [this](QObject *) { actRemoverExecute(); });
    SetClique(btnRemoverTodos, [this](QObject *) { actRemoverTodosExecute(); });
    SetClique(btnSalvar, [this](QObject *) { btnSalvarClick(); });
    SetClique(btnSair, [this](QObject *) { close(); });
}

void TfrmTrocaProcessos::FormCreate()
{
    TFormFilho::FormCreate();
    cbFuncionario->SetFonte([] { return ListaOperadores(*DM1->FDConnection, QStringLiteral("Todos")); });
    cbFuncionario->SetItemIndex(0);
    cbOperador->SetFonte([] { return ListaOperadores(*DM1->FDConnection, QString()); });
    cbOperador->SetItemIndex(-1);
    // Filtrar() switches on these positions, so the order here and the cases there must change
    // together.
    cbStatus->SetItems({QStringLiteral("Todos"), QStringLiteral("Pendentes"), QStringLiteral("Em aberto")});
    cbStatus->SetItemIndex(0);
    // The period starts as the whole current month: on any day in April it runs from the 1st to
    // the 30th.
    const QDate hoje = QDate::currentDate();
    dtpInicio->SetDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFim->SetDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}

void TfrmTrocaProcessos::FormShow()
{
    // The last alternative is the title the window already has, so in that case the constructor's
    // text stays.
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Transferência de Processos"),
                           QStringLiteral("Transferência de Pendências"), QStringLiteral("Transferência de Obrigações"),
                           windowTitle()));
    // The first read waits until here because it needs the combo entries and dates that
    // FormCreate() sets.
    Filtrar();
    TControleHelper::SetFocusSeguro(dbgProcessos);
}

void TfrmTrocaProcessos::Filtrar()
{
    try {
        // The conditions are gathered as pieces and joined with blanks. The neutral (1=1) comes
        // first so that the pieces beginning with AND can follow it whatever is chosen.
        QStringList c{QStringLiteral(" (1=1)")};
        switch (cbStatus->ItemIndex()) {
        case 1:
            c << QStringLiteral("AND ") + CondicaoEstado(TEstadoProcesso::Pendentes);
            LabelQuantidade->setText(QStringLiteral("Qtde. Pendentes:"));
            break;
        case 2:
            c << QStringLiteral("AND ") + CondicaoEstado(TEstadoProcesso::EmAberto);
            LabelQuantidade->setText(QStringLiteral("Qtde. Em Aberto:"));
            break;
        default:
            c << QStringLiteral("AND ") + CondicaoPendenteOuAberto();
            LabelQuantidade->setText(QStringLiteral("Qtde. Geral:"));
            break;
        }
        // The period is compared with the opening date whichever state is chosen.
        c << CondicaoPeriodo(TDataPeriodo::Abertura, dtpInicio->Date(), dtpFim->Date());
        if (cbFuncionario->ItemIndex() > 0)
            c << QStringLiteral("AND pr.idProprietario= ") +
                     QString::number(cbFuncionario->GetCode().toString().toInt());
        c << CondicoesClienteEModelo(edtPessoa->text(), edtProcessoBase->text());
        c << CondicaoTipo(FTipo);
        FFiltro.Ler([&] { SQLAddWhere(*zqProcessos, c.join(QLatin1Char(' '))); });
        DM1->FDConnection->Rollback(); // a read leaves nothing open
        // Counts rows, so a work item listed twice counts twice. The number is filled with zeros
        // to four places: 37 shows as 0037.
        lQuantidade->setText(CompletarEsquerda(QString::number(zqProcessos->RecordCount()), QStringLiteral("0"), 4));
    } catch (const std::exception &e) {
        // The new exception keeps only the message, with the name of this step in front; the
        // original type is lost to the caller.
        throw std::runtime_error("TfrmTrocaProcessos.Filtrar" + std::string(e.what()));
    }
}

// Compares the item alone, not the operator: an item already paired with one operator cannot be
// added for another until its row is removed. Reads the list from the start each time, so adding
// many rows costs more as the list grows.
bool TfrmTrocaProcessos::ListaTem(qint64 idProcesso) const
{
    for (int r = 0; r < cdsLista->DisplayRowCount(); ++r)
        if (cdsLista->ValueAt(r, 0).toLongLong() == idProcesso)
            return true;
    return false;
}

// Adds one pair without checking anything: the callers make sure first that an operator is chosen
// and that the item is not in the list yet. The operator is copied into the row, so choosing
// another one later affects only the rows added after that.
void TfrmTrocaProcessos::Par(qint64 idProcesso, const QString &descricao)
{
    cdsLista->Append();
    cdsLista->FieldByName(QStringLiteral("idProcesso"))->SetAsLargeInt(idProcesso);
    cdsLista->FieldByName(QStringLiteral("idOperador"))->SetAsInteger(cbOperador->GetCode().toString().toInt());
    cdsLista->FieldByName(QStringLiteral("login"))->SetValue(cbOperador->GetText().trimmed());
    // Cut to the 100 characters the field was defined with. The text is for the grid only; the
    // transfer uses the two ids.
    cdsLista->FieldByName(QStringLiteral("Descricao"))->SetValue(descricao.left(100));
    cdsLista->Post();
}

// Shared check of both add actions. With no rows to add it refuses silently; a missing operator is
// the one case the user is told about.
bool TfrmTrocaProcessos::PodeAdicionar()
{
    data::Query *q = zqProcessos;
    if (!q->Active() || q->IsEmpty())
        return false;
    if (cbOperador->ItemIndex() < 0) {
        ExibirMensagem(QStringLiteral("Selecione um operador."), windowTitle(), ui::MbIconError);
        return false;
    }
    return true;
}

void TfrmTrocaProcessos::actAdicionarExecute()
{
    data::Query *q = zqProcessos;
    if (!PodeAdicionar())
        return;
    const qint64 id = q->FieldByName(QStringLiteral("idProcesso"))->AsLargeInt();
    // An item already in the list is skipped without a message and keeps the operator it was added
    // with.
    if (!ListaTem(id))
        Par(id, q->FieldByName(QStringLiteral("descricao"))->AsString());
    TControleHelper::SetFocusSeguro(dbgProcessos);
}

void TfrmTrocaProcessos::actAdicionarTodosExecute()
{
    data::Query *q = zqProcessos;
    if (!PodeAdicionar())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts from an empty list: pairs gathered before are dropped, those for other operators too,
    // and every item listed now goes to the operator chosen now. PodeAdicionar() has to come
    // first, so that a missing operator does not cost the user the list.
    cdsLista->EmptyDataSet();
    // The field positions are looked up once, since the loop reads by row and position. This way
    // it covers all the rows of the grid, not just the current one.
    const int fId = q->FieldByName(QStringLiteral("idProcesso"))->Index();
    const int fDesc = q->FieldByName(QStringLiteral("descricao"))->Index();
    for (int r = 0; r < q->DisplayRowCount(); ++r) {
        const qint64 id = q->ValueAt(r, fId).toLongLong();
        // The same work item listed twice (an owner in two sectors) is paired once.
        if (!ListaTem(id))
            Par(id, q->ValueAt(r, fDesc).toString());
    }
    QApplication::restoreOverrideCursor();
}

void TfrmTrocaProcessos::actRemoverExecute()
{
    // Takes out the list's current row. With an empty list there is nothing to delete and only the
    // focus moves.
    if (cdsLista->Active() && !cdsLista->IsEmpty())
        cdsLista->Delete();
    TControleHelper::SetFocusSeguro(dbgProcessos);
}

void TfrmTrocaProcessos::actRemoverTodosExecute()
{
    cdsLista->EmptyDataSet();
    TControleHelper::SetFocusSeguro(dbgProcessos);
}

void TfrmTrocaProcessos::btnSalvarClick()
{
    if (cdsLista->IsEmpty()) {
        ExibirMensagem(PorTipo(FTipo, QStringLiteral("Selecione um Processo."),
                               QStringLiteral("Selecione uma Pendência"), QStringLiteral("Selecione uma Obrigação"),
                               QStringLiteral("Selecione um Processo.")),
                       windowTitle(), ui::MbIconError);
        return;
    }
    // Nothing has been changed up to this question, and any answer but "Yes" leaves the list as it
    // is.
    if (ExibirMensagem(PorTipo(FTipo,
                               QStringLiteral("Deseja Transferir todos os processos selecionados para os operadores "
                                              "selecionados?"),
                               QStringLiteral("Deseja Transferir todas as pendências selecionadas para os operadores "
                                              "selecionados?"),
                               QStringLiteral("Deseja Transferir todas as obrigações selecionadas para os operadores "
                                              "selecionados?"),
                               QStringLiteral("Deseja Transferir todos os processos selecionados para os operadores "
                                              "selecionados?")),
                       windowTitle(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    // Each pair carries its own operator, so one save can serve several: items 10 and 11 for
    // operator 3 and item 12 for operator 5 go out as (10, 3), (11, 3), (12, 5).
    QList<TParTransferencia> pares;
    for (int r = 0; r < cdsLista->DisplayRowCount(); ++r)
        pares << TParTransferencia{cdsLista->ValueAt(r, 0).toLongLong(), cdsLista->ValueAt(r, 1).toInt()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // "Ok" stays disabled while the transfer runs, so that a second click cannot send the same
    // pairs again.
    btnSalvar->setEnabled(false);
    try {
        // All or nothing: on an error every pair stays in the list for another try.
        TransferirProcessos(*DM1->FDConnection, pares, IdOperadorLogado.toInt(), this);
    } catch (const std::exception &e) {
        // The button and the cursor are put back before the exception leaves, because the lines
        // after the try are then not reached.
        btnSalvar->setEnabled(true);
        QApplication::restoreOverrideCursor();
        throw std::runtime_error("Erro ao Transferir processos.\r" + std::string(e.what()));
    }
    // Emptied only once the transfer has succeeded, so that the same pairs are not sent again by
    // the next "Ok".
    cdsLista->EmptyDataSet();
    btnSalvar->setEnabled(true);
    // Reads the left grid again so that it reflects the transfer; with an owner chosen in the
    // filter, items passed to someone else drop out.
    Filtrar();
    QApplication::restoreOverrideCursor();
    ExibirMensagem(QStringLiteral("Transferência concluida com sucesso."), windowTitle(), ui::MbIconInformation);
}

void TfrmTrocaProcessos::btnClienteClick()
{
    // The list is read again only when a client was picked; a look-up left without a choice keeps
    // the rows and the current filter.
    if (EscolherCliente(ListaAuxiliar, edtPessoa))
        Filtrar();
}

void TfrmTrocaProcessos::btnProcessoBaseClick()
{
    // The look-up is given the kind as well, since the models offered depend on it; as with the
    // client, no choice means no new read.
    if (EscolherModelo(ListaAuxiliar, edtProcessoBase, FTipo))
        Filtrar();
}

bool TfrmTrocaProcessos::FormKeyDown(QKeyEvent *Key)
{
    // Only Escape pressed alone closes the form; with a modifier it is left unhandled, as are all
    // other keys.
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier) {
        close();
        return true;
    }
    return false;
}

void TfrmTrocaProcessos::FormClose()
{
    // Closes the form's own query only; the shared one it was copied from is not touched.
    zqProcessos->Close();
    TFormFilho::FormClose();
}
