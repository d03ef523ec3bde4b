#include "UfmdCriaProcessos.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "SavedEdit.h"
#include "Transaction.h"
#include "UAcoesProcesso.h"
#include "UAlteracoesCliente.h"
#include "UDM1.h"
#include "UDistribuicaoProcessos.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UString.h"
#include "UfchBase.h"
#include "UfchCriaProcessos.h"
#include "UfrmInserirNoHistorico.h"
#include "uHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace processos;

namespace
{

TDBEditEx *Campo(QWidget *pai, const char *nome, const char *campo, bool somenteLeitura)
{
    auto *e = new TDBEditEx(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(DM1->dsProcessos);
    e->SetDataField(QString::fromLatin1(campo));
    e->setReadOnly(somenteLeitura);
    return e;
}

// The work item read by its key into the shared query, whatever filter the
// window that last opened it put there: one that merely left that filter is
// still stored and this form's. False only when no stored row has the key.
bool LerPeloCodigo(data::Query &q, qint64 id)
{
    return id > 0 && LerComFiltro(q, QStringLiteral("pr.idProcesso = ") + QString::number(id));
}

} // namespace

TfmdCriaProcessos::TfmdCriaProcessos(QWidget *parent) : TfmdMestreDetalhe(parent), FTipo(TipoAtual())
{
    setWindowTitle(QStringLiteral("Ficha de Criação de Processos"));
    DBENumReg->SetDataSource(DM1->dsProcessos);
    DBENumReg->SetDataField(QStringLiteral("idProcesso"));
    DBGridEx->SetDataSource(DM1->dsProcessosItens);
    dbeCriador = Campo(Conteudo, "dbeCriador", "Criador", true);
    dbeAbertura = Campo(Conteudo, "dbeAbertura", "dtHrAbertura", true);
    dbeEncerramento = Campo(Conteudo, "dbeEncerramento", "dtHrEncerramento", true);
    dbeCliente = Campo(Conteudo, "dbeCliente", "NomeCliente", true);
    dbeDescricao = Campo(Conteudo, "dbeDescricao", "descricao", false);
    dbeDescricao->setMaxLength(100);
    cbSetor = new TComboBoxEx2(Conteudo);
    cbSetor->setObjectName(QStringLiteral("cbSetor"));
    cbProprietario = new TComboBoxEx2(Conteudo);
    cbProprietario->setObjectName(QStringLiteral("cbProprietario"));
    btnCliente = new QPushButton(QStringLiteral("Cliente (C)"), Conteudo);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnProprietario = new QPushButton(QStringLiteral("Proprietário (P)"), Conteudo);
    btnProprietario->setObjectName(QStringLiteral("btnProprietario"));
    btnInserirHistorico = new QPushButton(QStringLiteral("Inserir no Histórico (I)"), Conteudo);
    btnInserirHistorico->setObjectName(QStringLiteral("btnInserirHistorico"));
    DBCtrlGrid1 = new TGradeDados(Conteudo);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->SetDataSource(DM1->dsProcessosHistorico);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Criador"), dbeCriador);
    auto *datas = new QHBoxLayout;
    datas->addWidget(dbeAbertura);
    datas->addWidget(new QLabel(QStringLiteral("Encerramento"), Conteudo));
    datas->addWidget(dbeEncerramento);
    f->addRow(QStringLiteral("Abertura"), datas);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(dbeCliente, 1);
    cliente->addWidget(btnCliente);
    f->addRow(QStringLiteral("Cliente"), cliente);
    f->addRow(QStringLiteral("Setor (S)"), cbSetor);
    auto *dono = new QHBoxLayout;
    dono->addWidget(cbProprietario, 1);
    dono->addWidget(btnProprietario);
    f->addRow(QStringLiteral("Proprietário"), dono);
    f->addRow(QStringLiteral("Descrição (D)"), dbeDescricao);
    auto *l = new QHBoxLayout(Conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(f, 1);
    auto *historico = new QVBoxLayout;
    historico->addWidget(btnInserirHistorico);
    historico->addWidget(DBCtrlGrid1, 1);
    l->addLayout(historico, 1);

    ListaAuxiliar = ListaAuxiliarPadrao(this);
    // The first item stores the master: this form's work item, never the row the shared query moved to.
    Membros->AntesDeAdicionar = [this, antes = Membros->AntesDeAdicionar] {
        NoProcesso();
        const qint64 id = FId;
        try {
            if (antes())
                return true;
        } catch (...) {
            FId = id; // a master whose storing failed is not this form's work item
            throw;
        }
        FId = id;
        return false;
    };
    Membros->ChamaFicha = [this, abrir = Membros->ChamaFicha] { AbrirNoTipo(FTipo, abrir); };
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    connect(btnCliente, &QPushButton::clicked, this, [this] { Proteger([this] { btnClienteClick(); }); });
    connect(btnProprietario, &QPushButton::clicked, this, [this] { Proteger([this] { btnProprietarioClick(); }); });
    connect(btnInserirHistorico, &QPushButton::clicked, this,
            [this] { Proteger([this] { btnInserirHistoricoClick(); }); });
    connect(cbSetor, &TComboBoxEx2::Change, this, [this] {
        Proteger([this] {
            cbSetorChange();
            FDonoEscolhido = FDonoEscolhido || !FNovo; // a new sector may pick the client's employee
        });
    });
    connect(cbProprietario, &TComboBoxEx2::Change, this, [this] { FDonoEscolhido = true; });
    connect(DBCtrlGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (DBCtrlGrid1->CampoDaColuna(i.column()) == QLatin1String("Arquivo"))
            Proteger([this] { dbtArquivoClick(); });
    });
}

qint64 TfmdCriaProcessos::IdAtual() const
{
    return DM1->zqProcessos->FieldByName(QStringLiteral("idProcesso"))->AsLargeInt();
}

qint64 TfmdCriaProcessos::IdProcesso() const
{
    return FId > 0 ? FId : IdAtual();
}

void TfmdCriaProcessos::MestreGravado()
{
    if (FId == 0)
        FId = IdAtual();
    if (FSalvando)
        HistoricoCriacao();
}

void TfmdCriaProcessos::NoProcesso()
{
    data::Query *q = DM1->zqProcessos;
    if (FRemovido)
        throw TRegistroRemovido();
    if (FId == 0)
        return;
    if (q->Active() && q->State() != data::DataSetState::Insert && IdAtual() == FId)
        return;
    // Another window's edit holds the shared query: that window saves or cancels first.
    if (q->Editing())
        throw data::EditingDataSetError();
    if (!q->Active())
        q->Open();
    if (q->Locate(QStringLiteral("idProcesso"), FId) || LerPeloCodigo(*q, FId)) {
        Editar();
        return;
    }
    FRemovido = true;
    throw TRegistroRemovido();
}

void TfmdCriaProcessos::Editar()
{
    if (!DM1->zqProcessos->Editing())
        DM1->zqProcessos->Edit();
}

void TfmdCriaProcessos::ManterNaConsulta()
{
    data::Query *q = DM1->zqProcessos;
    if (FId <= 0 || q->State() != data::DataSetState::Edit)
        return;
    const QString chave = QStringLiteral("pr.idProcesso = ") + QString::number(FId);
    static const QRegularExpression prefixo(QStringLiteral("^(WHERE|AND)\\s+"));
    const QString filtro = q->SQL().value(5).trimmed().remove(prefixo);
    if (filtro.endsWith(QStringLiteral(" OR ") + chave + QLatin1Char(')')) || filtro == chave)
        return;
    QHash<QString, QVariant> digitado;
    for (const auto &f : q->Fields())
        if (f->Kind() == data::FieldKind::Data && !f->Calculated() && !f->InKey() && !f->ReadOnly() &&
            !data::SameValue(f->DataType(), f->Value(), f->OldValue()))
            digitado.insert(f->FieldName(), f->Value());
    const auto repor = [&] {
        if (!q->Locate(QStringLiteral("idProcesso"), FId))
            return false;
        q->Edit();
        for (auto i = digitado.cbegin(); i != digitado.cend(); ++i)
            q->FieldByName(i.key())->SetValue(i.value());
        return true;
    };
    q->Cancel();
    try {
        SQLAddWhere(*q, filtro.isEmpty()
                            ? chave
                            : QStringLiteral("((") + filtro + QStringLiteral(") OR ") + chave + QLatin1Char(')'));
        DM1->FDConnection->Rollback(); // a read leaves nothing open
    } catch (const std::exception &e) {
        // A filter that cannot be read keeps the rows it had, this work item
        // among them: it goes back into edit with what was typed, for the
        // next "Salvar" to store.
        const bool reposto = q->Active() && repor();
        const auto *db = dynamic_cast<const data::DbError *>(&e);
        const QString mais = reposto ? ComplementoDaRecusa(e, false) : QString();
        if (db && !mais.isEmpty())
            throw data::DbError(db->Code(), db->Message() + mais);
        throw;
    }
    if (!repor()) {
        FRemovido = true;
        throw TRegistroRemovido();
    }
}

void TfmdCriaProcessos::FormCreate()
{
    Ficha = TFormClass::Of<TfchCriaProcessos>(QStringLiteral("TfchCriaProcessos"));
    CriacaoRapida = false;
    TfmdMestreDetalhe::FormCreate();
    data::Query *q = DM1->zqProcessos;
    FNovo = q->State() == data::DataSetState::Insert;
    if (!FNovo) {
        FId = IdAtual();
        // A stored work item keeps its own kind.
        if (const data::Field *tipo = q->FieldByName(QStringLiteral("tipoProcesso")); !tipo->IsNull())
            FTipo = int(tipo->AsInteger());
    }
    cbSetor->SetFonte([] { return ListaSetores(*DM1->FDConnection); });
    cbSetor->SetIndexByCode(q->FieldByName(QStringLiteral("idSetor"))->AsString(), 0);
    cbSetorChange();
    // A stored work item shows the owner it has, not the one the sector would suggest.
    if (!FNovo)
        cbProprietario->SetIndexByCode(q->FieldByName(QStringLiteral("idProprietario"))->AsString(), 0);
    DM1->zqProcessosHistorico->Open();
    if (FNovo) {
        q->FieldByName(QStringLiteral("idCriador"))->SetAsInteger(IdOperadorLogado.toInt());
        q->FieldByName(QStringLiteral("Criador"))
            ->SetValue(
                DM1->FDConnection->Scalar(QStringLiteral("SELECT login FROM acesso_operadores WHERE idOperador = %1")
                                              .arg(IdOperadorLogado.toInt())));
        // Adding the first item stores the work item before it has an owner:
        // it is the creator's until saving gives it its real owner.
        q->FieldByName(QStringLiteral("idProprietario"))->SetAsInteger(IdOperadorLogado.toInt());
        q->FieldByName(QStringLiteral("tipoProcesso"))->SetAsInteger(std::max(0, FTipo));
    }
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Ficha de Criação de Processos"),
                           QStringLiteral("Ficha de Criação de Pendências"),
                           QStringLiteral("Ficha de Criação de Obrigações"), windowTitle()));
}

void TfmdCriaProcessos::FormShow()
{
    TfmdMestreDetalhe::FormShow();
    TControleHelper::SetFocusSeguro(btnProprietario);
}

void TfmdCriaProcessos::cbSetorChange()
{
    data::Query *q = DM1->zqProcessos;
    QString sql = QStringLiteral("SELECT DISTINCT o.idOperador, o.nomeExibicao FROM acesso_operadores o "
                                 "LEFT JOIN setores_por_operador so ON so.idOperador = o.idOperador "
                                 "WHERE o.tipo = \"U\" AND o.status = 0");
    const bool comSetor = cbSetor->ItemIndex() > 0;
    if (comSetor)
        sql += QStringLiteral(" AND so.idSetor = ") + QString::number(cbSetor->GetCode().toString().toInt());
    // The owner a stored work item has is offered even when it left the sector.
    if (const data::Field *dono = q->FieldByName(QStringLiteral("idProprietario")); !FNovo && !dono->IsNull())
        sql = QStringLiteral("%1 OR o.idOperador = %2").arg(sql).arg(dono->AsLargeInt());
    cbProprietario->SetFonte([sql] {
        return MontaListaCombo(*DM1->FDConnection, sql + QStringLiteral(" ORDER BY o.nomeExibicao"),
                               QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"),
                               QStringLiteral("Automático"), true);
    });
    if (q->FieldByName(QStringLiteral("idCriador"))->IsNull() || !comSetor) {
        cbProprietario->SetItemIndex(0);
        return;
    }
    cbProprietario->SetIndexByCode(GetResponsavel(*DM1->FDConnection, cbSetor->GetCode().toString().toInt(),
                                                  q->FieldByName(QStringLiteral("idCliente"))->AsLargeInt()),
                                   0);
}

bool TfmdCriaProcessos::ChecaDados()
{
    data::Query *i = DM1->zqProcessosItens;
    if (!i->Active() || i->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Adicione um Processo!"), windowTitle(), ui::MbIconError);
        return true;
    }
    return false;
}

bool TfmdCriaProcessos::DistribuirProcesso()
{
    const int setor = cbSetor->ItemIndex() > 0 ? cbSetor->GetCode().toString().toInt() : 0;
    const auto dono = processos::DistribuirProcesso(*DM1->FDConnection, setor, IdProcesso());
    if (!dono)
        return false;
    Editar();
    DM1->zqProcessos->FieldByName(QStringLiteral("idProprietario"))->SetAsInteger(dono->Id);
    DM1->zqProcessos->FieldByName(QStringLiteral("Proprietario"))->SetValue(dono->Login);
    return true;
}

void TfmdCriaProcessos::HistoricoCriacao()
{
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    acoes.Commit = false; // inside the caller's transaction, with the work item
    if (acoes.ContarHistorico(IdProcesso(), shCriacao) == 0)
        acoes.Historico(IdProcesso(), shCriacao, QString());
}

void TfmdCriaProcessos::BtnOkClick(QObject *Sender)
{
    try {
        if (ChecaDados())
            return;
        data::Query *q = DM1->zqProcessos;
        NoProcesso();
        GravarControles(q);
        if (FNovo) {
            Editar();
            q->FieldByName(QStringLiteral("tipoProcesso"))->SetAsInteger(std::max(0, FTipo));
        }
        const bool dono = FNovo || FDonoEscolhido;
        if (dono && cbProprietario->ItemIndex() > 0) {
            Editar();
            q->FieldByName(QStringLiteral("idProprietario"))
                ->SetAsInteger(cbProprietario->GetCode().toString().toInt());
        }
        if (!PodeAgir(Sender)) {
            TfmdMestreDetalhe::BtnOkClick(Sender);
            return;
        }
        TControleHelper::SetFocusSeguro(BtnOk);
        // The work item, its owner and its creation row: one action. The
        // automatic owner is chosen before anything is written, so a refusal
        // leaves nothing pending; the candidates it locks stay locked until
        // the commit that stores the work item. The work item is posted by
        // the save every record form makes, which keeps what was typed when
        // the post, the creation row or the commit fails.
        ManterNaConsulta();
        data::Transaction transacao(DM1->FDConnection);
        if (dono && cbProprietario->ItemIndex() <= 0 && !DistribuirProcesso()) {
            transacao.Rollback();
            ExibirMensagem(SemOperadorDisponivel(), windowTitle(), ui::MbIconError);
            return;
        }
        const QScopedValueRollback<bool> salvando(FSalvando, true);
        TfmdMestreDetalhe::BtnOkClick(Sender); // posts, writes the creation row, commits and closes
    } catch (const TRegistroRemovido &e) {
        Fechar(e);
    } catch (...) {
        Relancar(QStringLiteral("TfmdCriaProcessos.BtnOkClick"));
    }
}

void TfmdCriaProcessos::BtnLocalizarClick(QObject *)
{
    const auto linha =
        ListaAuxiliar(QStringLiteral("Busca"),
                      {QStringLiteral("SELECT idItem AS Item, descricao AS \"Descrição\" FROM processos_itens"),
                       QStringLiteral("WHERE idProcesso = ") + QString::number(IdProcesso()) +
                           QStringLiteral(" AND (idItem LIKE \"%%\" OR descricao LIKE \"%%\")"),
                       QStringLiteral("ORDER BY idItem")});
    if (linha)
        DM1->zqProcessosItens->Locate(QStringLiteral("idItem"), linha->value(QStringLiteral("Item")));
}

void TfmdCriaProcessos::btnClienteClick()
{
    const auto linha = ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), SqlClientesCriacao());
    if (!linha)
        return;
    Editar();
    DM1->zqProcessos->FieldByName(QStringLiteral("idCliente"))->SetValue(linha->value(QStringLiteral("ID")));
    DM1->zqProcessos->FieldByName(QStringLiteral("NomeCliente"))
        ->SetValue(linha->value(QStringLiteral("Razão Social")));
    TControleHelper::SetFocusSeguro(BtnAdd);
    cbSetor->SetItemIndex(0);
}

void TfmdCriaProcessos::btnProprietarioClick()
{
    QString sql = QStringLiteral("WHERE o.tipo = \"U\" AND o.status = 0");
    if (cbSetor->ItemIndex() > 0)
        sql += QStringLiteral(" AND so.idSetor = ") + QString::number(cbSetor->GetCode().toString().toInt());
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT o.idOperador AS ID, o.nomeExibicao AS \"Funcionário\", o.login AS \"Usuário\", "
                        "so.idSetor AS \"Cód. Setor\", s.nome AS Setor"),
         QStringLiteral("FROM acesso_operadores o LEFT JOIN setores_por_operador so ON so.idOperador = o.idOperador "
                        "LEFT JOIN setores s ON s.idSetor = so.idSetor"),
         sql + QStringLiteral(" AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR o.login LIKE \"%%\" OR "
                              "s.nome LIKE \"%%\")"),
         QStringLiteral("ORDER BY o.idOperador")});
    if (!linha)
        return;
    // Saving takes the owner from the owner list: one it cannot show is refused here, not ignored.
    const bool tinhaSetor = cbSetor->ItemIndex() > 0;
    if (!cbProprietario->SetIndexByCode(linha->value(QStringLiteral("ID")).toString(), cbProprietario->ItemIndex())) {
        ExibirMensagem(QStringLiteral("%1 não pode receber o processo: não é um operador ativo%2.")
                           .arg(linha->value(QStringLiteral("Funcionário")).toString(),
                                tinhaSetor ? QStringLiteral(" do setor ") + cbSetor->GetText() : QString()),
                       windowTitle(), ui::MbIconError);
        return;
    }
    Editar();
    data::Query *q = DM1->zqProcessos;
    q->FieldByName(QStringLiteral("idProprietario"))->SetValue(linha->value(QStringLiteral("ID")));
    q->FieldByName(QStringLiteral("Proprietario"))->SetValue(linha->value(QStringLiteral("Funcionário")));
    q->FieldByName(QStringLiteral("idSetor"))->SetValue(linha->value(QStringLiteral("Cód. Setor")));
    cbSetor->SetIndexByCode(linha->value(QStringLiteral("Cód. Setor")).toString(), 0);
    FDonoEscolhido = true;
    TControleHelper::SetFocusSeguro(dbeDescricao);
}

void TfmdCriaProcessos::btnInserirHistoricoClick()
{
    data::Query *q = DM1->zqProcessos;
    GravarControles(q);
    // The note is asked for before anything is written; saving it stores the
    // work item (when it is not stored yet), its creation row and the note
    // in one commit. A work item with a saved note stays, saved or not.
    try {
        NoProcesso();
    } catch (const TRegistroRemovido &e) {
        Fechar(e);
        return;
    }
    TfrmInserirNoHistorico dlg(this, *DM1->FDConnection, IdProcesso());
    const data::DataSetState estado = q->State();
    QHash<QString, QVariant> digitado;
    for (const auto &f : q->Fields())
        digitado.insert(f->FieldName(), f->Value());
    dlg.AntesDaNota = [this, q]() -> qint64 {
        // The note goes to this form's work item, locked so that it stays
        // until the commit; when another workstation removed it, nothing is
        // written and the form closes.
        NoProcesso();
        if (FId > 0 && !TAcoesProcesso(*DM1->FDConnection, IdOperadorLogado.toInt()).Travar(FId)) {
            FRemovido = true;
            throw TRegistroRemovido();
        }
        if (q->Editing() && !sttSalvar(*q))
            return 0;
        const bool novo = FId == 0;
        MestreGravado();
        HistoricoCriacao();
        if (novo)
            FIdDaNota = FId;
        return FId;
    };
    dlg.NotaDesfeita = [this, estado, digitado] {
        if (FIdDaNota > 0 && FIdDaNota == FId)
            FId = 0; // stored for the note alone, undone with it
        FIdDaNota = 0;
        RestaurarMestre(estado, digitado);
    };
    dlg.NotaGravada = [this, q](qint64 id) {
        // Stored with the note after all: the form is on that work item, as read now.
        FId = id;
        FIdDaNota = 0;
        if (q->Editing())
            q->Cancel();
        try {
            q->Refresh();
        } catch (const std::exception &) {
            // Read by its key below.
        }
        NoProcesso();
    };
    const int resposta = dlg.exec();
    FIdDaNota = 0;
    if (FRemovido) {
        // Nothing of the work item is left to edit here; the dialog said so.
        ManterMestre();
        Sair();
        return;
    }
    if (resposta == QDialog::Accepted) {
        ManterMestre();
        DM1->zqProcessosHistorico->Refresh();
    }
    Editar();
}

void TfmdCriaProcessos::Fechar(const std::exception &e)
{
    ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
    ManterMestre(); // nothing of it is left to remove
    Sair();
}

void TfmdCriaProcessos::RestaurarMestre(data::DataSetState estado, const QHash<QString, QVariant> &digitado)
{
    data::Query *q = DM1->zqProcessos;
    if (q->Editing() || FRemovido)
        return; // the post itself failed, or the form closes: nothing to put back
    const QVariant id = digitado.value(QStringLiteral("idProcesso"));
    try {
        q->Refresh();
    } catch (const std::exception &) {
        // Read again later; what was typed is what matters now.
    }
    if (estado == data::DataSetState::Insert) {
        try {
            q->Append();
        } catch (const std::exception &) {
            // Its details could not be read again with the server gone: the
            // new row is there all the same, and takes what was typed.
            if (q->State() != data::DataSetState::Insert)
                throw;
        }
    } else if (!q->Locate(QStringLiteral("idProcesso"), id) && !LerPeloCodigo(*q, id.toLongLong())) {
        // Gone: the reading fell on a neighbour, which must not take what was typed.
        FRemovido = true;
        throw TRegistroRemovido();
    } else {
        q->Edit();
    }
    for (const auto &f : q->Fields())
        if (!f->Calculated() && !f->InKey() && !f->ReadOnly() && digitado.contains(f->FieldName()) &&
            digitado.value(f->FieldName()) != f->Value())
            f->SetValue(digitado.value(f->FieldName()));
}

void TfmdCriaProcessos::dbtArquivoClick()
{
    data::Query *h = DM1->zqProcessosHistorico;
    if (!h->Active() || h->IsEmpty())
        return;
    BaixarArquivo(*DM1->FDConnection, h->FieldByName(QStringLiteral("idProcessoHistorico"))->AsLargeInt(),
                  windowTitle());
}

bool TfmdCriaProcessos::FormKeyDown(QKeyEvent *Key)
{
    QWidget *foco = ControleAtivo();
    const bool editando = qobject_cast<QLineEdit *>(foco) || qobject_cast<QComboBox *>(foco) ||
                          qobject_cast<QPlainTextEdit *>(foco) || (foco && qobject_cast<QComboBox *>(foco->parent()));
    if (!editando && Key->modifiers() == Qt::NoModifier) {
        switch (Key->key()) {
        case Qt::Key_C:
            Proteger([this] { btnClienteClick(); });
            return true;
        case Qt::Key_D:
            TControleHelper::SetFocusSeguro(dbeDescricao);
            return true;
        case Qt::Key_I:
            Proteger([this] { btnInserirHistoricoClick(); });
            return true;
        case Qt::Key_P:
            Proteger([this] { btnProprietarioClick(); });
            return true;
        case Qt::Key_S:
            TControleHelper::SetFocusSeguro(cbSetor);
            return true;
        default:
            break;
        }
    }
    return TfmdMestreDetalhe::FormKeyDown(Key);
}

void TfmdCriaProcessos::FormClose()
{
    DM1->zqProcessosHistorico->Close();
    TfmdMestreDetalhe::FormClose();
}
