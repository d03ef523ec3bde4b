// The client's six permits on the client record: one group per issuing
// authority, their pending items, and their writing at the client's save.
#include "UfchPessoas.h"

#include "ComboBoxEx2.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DBRadioGroupEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UAlvaraPessoa.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UPendenciasAlvara.h"
#include "UString.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

// Builds the permits tab of the client record, fills it for the open client and hands its contents
// back when the client is saved. A permit's kind is its index from 0 to 5, and the captions, data
// sources, groups and pending lists all share it. CriarAbaAlvaras has to run first, since the
// other methods use the groups and combos it creates. PrepararAlvaras then loads the rows and
// turns on bAlvaraAlt, the flag the change handlers test before they touch a row. Pending items
// exist only as text in each group's edtPend until GravaAlvaras passes them on.
struct DefAlvara {
    const char *Legenda, *Sufixo, *Pendencia;
};
// The position here is the permit's kind, which RetornaPendencia also matches against the stored
// tipoAlvara. Entries 2 (AMA) and 5 (Prefeitura) are addressed by number below, so reordering
// would attach extras and stored items to the wrong group. The caption is read as UTF-8 but the
// other two texts as Latin-1, so accents belong only in the caption.
constexpr DefAlvara kAlvaras[6] = {{"Bombeiros", "Bomb", "Bomb"}, {"Vigilância Sanitária", "Vigilancia", "Vigilancia"},
                                   {"AMA", "AMA", "AMA"},         {"SEMACE", "SEMACE", "SEMACE"},
                                   {"IBAMA", "IBAMA", "IBAMA"},   {"Prefeitura", "Prefeitura", "Prefeitura"}};

// The position in this list is what tipoLicenca stores: 4 means "Declaração de Isenção". A new
// licence goes at the end, because inserting or reordering would change what stored permits show.
const QStringList kLicencas = {QStringLiteral("Licença Prévia"),
                               QStringLiteral("Licença Instalação"),
                               QStringLiteral("Licença de Operação/Renovação"),
                               QStringLiteral("Licença de Operação/Regularização"),
                               QStringLiteral("Declaração de Isenção"),
                               QStringLiteral("Licença Mineração")};

// Follows the order of kAlvaras and does not check its argument, so aTipo must be 0 to 5. DM1 must
// already exist when this is called.
data::DataSource *FonteDoTipo(int aTipo)
{
    data::DataSource *const ds[6] = {DM1->dsAlvaraBombeiro, DM1->dsAlvaraVigilancia, DM1->dsAlvaraAMA,
                                     DM1->dsAlvaraSEMACE,   DM1->dsAlvaraIBAMA,      DM1->dsAlvaraPrefeitura};
    return ds[aTipo];
}

// Does nothing when the field is missing, is already null or its dataset is not being edited, so
// handlers can call it without checking the state first.
void Limpar(data::Query *aDados, const char *aCampo)
{
    if (data::Field *f = aDados->FindField(QString::fromLatin1(aCampo)); f && !f->IsNull() && aDados->Editing())
        f->Clear();
}

} // namespace

// Creates the controls and their handlers without loading anything. The page is returned without a
// parent, so the caller has to place it in one.
QWidget *TfchPessoas::CriarAbaAlvaras()
{
    auto *w = new QWidget;
    auto *dentro = new QWidget;
    auto *g = new QGridLayout;
    for (int tipo = 0; tipo < 6; ++tipo) {
        const DefAlvara &d = kAlvaras[tipo];
        auto *a = new TAlvaraPessoa(dentro, tipo, FonteDoTipo(tipo), QString::fromUtf8(d.Legenda),
                                    QString::fromLatin1(d.Sufixo), QString::fromLatin1(d.Pendencia));
        // The flag is read each time the group asks, not copied here, so the groups become active
        // once PrepararAlvaras sets it.
        a->Ativo = [this] { return bAlvaraAlt; };
        connect(a->btnPend, &QPushButton::clicked, this,
                [this, a] { Proteger([&] { SelecionaPendencia(a->edtPend); }); });
        Alvaras[size_t(tipo)] = a;
        // Two groups per row: kind 3 (SEMACE) lands in row 1, column 1.
        g->addWidget(a, tipo / 2, tipo % 2);
    }

    // The environmental agency's licence kind, stored as its position.
    cbLicencaAMA = new TComboBoxEx2(Alvaras[2]->pnExtras);
    cbLicencaAMA->setObjectName(QStringLiteral("cbLicencaAMA"));
    cbLicencaAMA->SetItems(kLicencas);
    (new QFormLayout(Alvaras[2]->pnExtras))->addRow(QStringLiteral("Licença"), cbLicencaAMA);
    // The row takes the operator's choice as it is made, so the save writes
    // it only when this operator changed it, and a retry keeps it.
    connect(cbLicencaAMA, &QComboBox::currentIndexChanged, this, [this](int aIndice) {
        // Setting the combo from code also fires this signal, hence the tests: the record must be
        // prepared and the row in edit. An index of -1 is not written, so showing "none" for an
        // unknown stored code leaves that code in the row.
        if (bAlvaraAlt && aIndice >= 0 && DM1->zqAlvaraAMA->Editing())
            DM1->zqAlvaraAMA->FieldByName(QStringLiteral("tipoLicenca"))->SetValue(aIndice);
    });

    // The city hall's exemption request.
    TAlvaraPessoa *pref = Alvaras[5];
    data::DataSource *fonte = FonteDoTipo(5);
    dbrgIsencao = TAlvaraPessoa::SimNao(pref->pnExtras, QStringLiteral("dbrgIsencao"), QStringLiteral("Isenção"), fonte,
                                        QStringLiteral("pedidoIsencao"));
    // The exemption's date and answer share one panel so that the handler below can enable or
    // disable them together.
    auto *pnIsencao = new QWidget(pref->pnExtras);
    pnIsencao->setObjectName(QStringLiteral("pnIsencao"));
    TDBDateEditEx *dtIsencao = TAlvaraPessoa::Data(pnIsencao, fonte, QStringLiteral("dtProtocoloIsencao"));
    TDBRadioGroupEx *deferimento =
        TAlvaraPessoa::SimNao(pnIsencao, QStringLiteral("dbrgDeferimento"), QStringLiteral("Deferimento"), fonte,
                              QStringLiteral("statusIsencao"));
    auto *fi = new QFormLayout(pnIsencao);
    fi->setContentsMargins(0, 0, 0, 0);
    fi->addRow(QStringLiteral("Dt. Pro. Isenção"), dtIsencao);
    fi->addRow(deferimento);
    auto *le = new QHBoxLayout(pref->pnExtras);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(dbrgIsencao);
    le->addWidget(pnIsencao, 1);
    // Inserted at 2 and then at 3, so the inactivity declaration comes right before the TRC term.
    pref->ColunaSempre->insertWidget(2, TAlvaraPessoa::SimNao(pref, QStringLiteral("dbrgDeclaracaoInatividade"),
                                                              QStringLiteral("Declaração Inatividade"), fonte,
                                                              QStringLiteral("declaracaoInatividade")));
    pref->ColunaSempre->insertWidget(3, TAlvaraPessoa::SimNao(pref, QStringLiteral("dbrgTermoTRC"),
                                                              QStringLiteral("Termo TRC"), fonte,
                                                              QStringLiteral("termoTRC")));
    // Saying no to the permit drops the exemption's date; saying no to the
    // exemption drops its date and its answer.
    pref->AoNegar = [] { Limpar(DM1->zqAlvaraPrefeitura, "dtProtocoloIsencao"); };
    // Serves both the operator's change and the first display, where PrepararAlvaras calls it
    // through FAplicarIsencao. Before bAlvaraAlt is set it returns without touching the panel or
    // the row.
    auto isencao = [this, pnIsencao] {
        if (!bAlvaraAlt)
            return;
        const int r = dbrgIsencao->IndexByValue().toInt();
        pnIsencao->setEnabled(r == AlvaraSim);
        // An answer other than yes disables the panel, but only AlvaraNao also empties the two
        // fields.
        if (r == AlvaraNao) {
            Limpar(DM1->zqAlvaraPrefeitura, "dtProtocoloIsencao");
            Limpar(DM1->zqAlvaraPrefeitura, "statusIsencao");
        }
    };
    connect(dbrgIsencao, &TDBRadioGroupEx::Change, this, isencao);
    FAplicarIsencao = isencao;

    // Responsible employee and risk grade.
    dbmObsAlvara = new TDBMemoEx(dentro);
    dbmObsAlvara->setObjectName(QStringLiteral("dbmObsAlvara"));
    // The notes and the responsible employee are bound to the client row, not to a permit row, so
    // one value serves all six permits.
    dbmObsAlvara->SetDataSource(DM1->dsPessoas);
    dbmObsAlvara->SetDataField(QStringLiteral("obsAlvara"));
    dbmObsAlvara->setMaximumHeight(60);
    edtResponsavelAlvara = new TDBEditEx(dentro);
    edtResponsavelAlvara->setObjectName(QStringLiteral("edtResponsavelAlvara"));
    edtResponsavelAlvara->SetDataSource(DM1->dsPessoas);
    edtResponsavelAlvara->SetDataField(QStringLiteral("nomeExibicao"));
    // Read-only because the name must stay paired with idFuncionarioAlvara; BitBtn4Click and
    // BitBtn5Click change both together.
    edtResponsavelAlvara->SetReadOnlyEx(true);
    BitBtn4 = new QPushButton(QStringLiteral("..."), dentro);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new QPushButton(QStringLiteral("Rem. Resp."), dentro);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    cbGrauRisco = new TComboBoxEx2(dentro);
    cbGrauRisco->setObjectName(QStringLiteral("cbGrauRisco"));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Proteger([this] { BitBtn4Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Proteger([this] { BitBtn5Click(); }); });
    auto *resp = new QHBoxLayout;
    resp->addWidget(edtResponsavelAlvara, 1);
    resp->addWidget(BitBtn4);
    resp->addWidget(BitBtn5);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Observações"), dbmObsAlvara);
    f->addRow(QStringLiteral("Responsável"), resp);
    f->addRow(QStringLiteral("Grau de Risco"), cbGrauRisco);

    auto *l = new QVBoxLayout(dentro);
    l->addLayout(g);
    l->addLayout(f);
    auto *rolagem = new QScrollArea(w);
    rolagem->setWidgetResizable(true);
    // The scroll area takes ownership of the inner widget, whose layout is already set at this
    // point; a layout added afterwards would leave the contents invisible.
    rolagem->setWidget(dentro);
    (new QVBoxLayout(w))->addWidget(rolagem);
    return w;
}

// Brings the tab to the open client in a fixed order: load the rows, show the licence, store the
// default licence in a new AMA row, mark, and only then let the handlers write.
void TfchPessoas::PrepararAlvaras()
{
    // The datasets are given in the same order of kinds as in FonteDoTipo.
    AlvarasCliente = std::make_unique<TAlvarasCliente>(
        TAlvarasCliente::TDados{DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA, DM1->zqAlvaraSEMACE,
                                DM1->zqAlvaraIBAMA, DM1->zqAlvaraPrefeitura});
    // A client still being inserted passes 0 in place of its idPessoa.
    AlvarasCliente->Carregar(FDQMestre->State() == data::DataSetState::Insert
                                 ? 0
                                 : FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt());
    LicencaDoRegistro();
    // A new permit stores the licence it shows; a stored one keeps its own
    // until the operator picks another.
    if (DM1->zqAlvaraAMA->State() == data::DataSetState::Insert)
        DM1->zqAlvaraAMA->FieldByName(QStringLiteral("tipoLicenca"))->SetValue(cbLicencaAMA->ItemIndex());
    // Comes after the default licence is in the row and before the handlers are switched on, so
    // what they change is changed after the mark.
    AlvarasCliente->Marcar();
    // Must precede FAplicarIsencao, which would otherwise return at once and leave the exemption
    // panel in its initial state.
    bAlvaraAlt = true;
    for (TAlvaraPessoa *a : Alvaras)
        a->pnSim->setEnabled(a->Resposta() == AlvaraSim);
    FAplicarIsencao();
}

void TfchPessoas::LicencaDoRegistro()
{
    // A permit without a value (a new one) shows the first licence, which its
    // save stores. A stored code that is no licence of the list (-1, "none
    // chosen", from an older version) shows as none, as it is stored: the
    // save keeps it until the operator picks one.
    const QVariant licenca = DM1->zqAlvaraAMA->FieldByName(QStringLiteral("tipoLicenca"))->Value();
    // A null value gives 0, the first licence. With six licences, a stored 3 selects the fourth,
    // while 6 or -1 falls outside the range and selects nothing.
    const int codigo = licenca.isValid() ? licenca.toInt() : 0;
    cbLicencaAMA->SetItemIndex(codigo >= 0 && codigo < int(kLicencas.size()) ? codigo : -1);
}

// The licence is read from the AMA row, so that row must be restored before this call. The lists
// on screen go in as the operator's version, and are overwritten only after the merged result is
// back.
void TfchPessoas::ReporAlvaras()
{
    LicencaDoRegistro();
    const TAlvarasCliente::TPendencias listas = AlvarasCliente->ReporPendencias(
        *DM1->FDConnection, FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt(), Pendencias());
    for (int tipo = 0; tipo < 6; ++tipo)
        Alvaras[size_t(tipo)]->edtPend->setText(listas[size_t(tipo)]);
}

QString TfchPessoas::LegendaDoAlvara(const data::Query *aDados) const
{
    // The array starts with null pointers, so the test lets this be called before the tab is
    // built. Datasets are matched by pointer.
    for (const TAlvaraPessoa *a : Alvaras)
        if (a && a->Dados == aDados)
            return a->title();
    return QString();
}

// Rebuilds the six lists from the database, discarding whatever the edits showed.
void TfchPessoas::RetornaPendencia()
{
    for (TAlvaraPessoa *a : Alvaras)
        a->edtPend->clear();
    // The lists as shown are what this record's save compares with.
    const auto marcar = qScopeGuard([this] {
        // Runs on every way out, including the early return, where six empty lists are marked.
        // AlvarasCliente is null until PrepararAlvaras has run.
        if (AlvarasCliente)
            AlvarasCliente->MarcarPendencias(Pendencias());
    });
    // The Bombeiros row decides for all six: without an idAlvara there, the lists stay empty and
    // no query is made.
    const QVariant id = DM1->zqAlvaraBombeiro->FieldByName(QStringLiteral("idAlvara"))->Value();
    if (!id.isValid())
        return;
    // One query serves the six kinds; ordering by idItem within a kind keeps the items in their
    // stored sequence.
    const data::Rows linhas =
        DM1->FDConnection->Query(QStringLiteral("SELECT ap.idPendenciaBase, a.tipoAlvara AS Tipo\n"
                                                "FROM alvaras_pendencias ap\n"
                                                "  JOIN alvaras a ON(a.idAlvara = ap.idAlvara)\n"
                                                "WHERE a.idPessoa = %1\n"
                                                "ORDER BY a.tipoAlvara, ap.idItem")
                                     .arg(FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt()));
    QStringList listas[6];
    for (const QVariantList &l : linhas.Data) {
        const int tipo = l.at(1).toInt();
        // A kind outside 0 to 5 has no group and would index past the array, so its row is
        // skipped.
        if (tipo >= 0 && tipo < 6)
            listas[tipo] << CodigoPendencia(l.at(0).toLongLong());
    }
    // Codes are joined by commas: two rows of kind 2 become two codes in the AMA edit, and a kind
    // without rows gets an empty text.
    for (int tipo = 0; tipo < 6; ++tipo)
        Alvaras[size_t(tipo)]->edtPend->setText(listas[tipo].join(QLatin1Char(',')));
}

// Reads the edits, so the result includes choices not yet saved. Marking, restoring and saving all
// take the lists from here.
TAlvarasCliente::TPendencias TfchPessoas::Pendencias() const
{
    TAlvarasCliente::TPendencias p;
    for (int tipo = 0; tipo < 6; ++tipo)
        p[size_t(tipo)] = Alvaras[size_t(tipo)]->edtPend->text();
    return p;
}

// Works as a toggle: the item picked is offered for removal when the list has it and for addition
// when it does not. Only the text changes; the database is written by GravaAlvaras.
void TfchPessoas::SelecionaPendencia(TEditEx *aEdit)
{
    // Only ids below 1000 are padded (7 becomes 007), because LPAD to three characters would cut
    // 1000 down to 100.
    const auto linha = EscolherNaListaAuxiliar(
        this, QStringLiteral("Lista auxiliar de Pendências"),
        {QStringLiteral("SELECT"),
         QStringLiteral("  IF(idPendenciaBase < 1000, LPAD(idPendenciaBase, 3, \"0\"), idPendenciaBase) AS ID,"),
         QStringLiteral("  descricao AS `Descrição`"), QStringLiteral("FROM pendencias_base"),
         QStringLiteral("WHERE (CAST(idPendenciaBase AS CHAR) LIKE \"%%\" OR descricao LIKE \"%%\")"),
         QStringLiteral("ORDER BY idPendenciaBase")});
    if (!linha)
        return;
    bool ok = false;
    // The ID arrives as padded text, and the decimal conversion turns 007 back into 7. Text that
    // is not a number ends the method with the list unchanged.
    const qint64 id = linha->value(QStringLiteral("ID")).toString().toLongLong(&ok);
    if (!ok)
        return;
    const QString descricao = linha->value(QStringLiteral("Descrição")).toString();
    const QString lista = aEdit->text();
    const bool presente = ContemPendencia(lista, id);
    const QString pergunta = presente ? QStringLiteral("Deseja remover a pendência ") + descricao + QLatin1Char('?')
                                      : QStringLiteral("Deseja adicionar a pendência ") + descricao + QLatin1Char('?');
    if (ExibirMensagem(pergunta, Caption(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    aEdit->setText(presente ? RemoverPendencia(lista, id) : AdicionarPendencia(lista, id));
}

// Needs PrepararAlvaras to have run and the client row to hold its idPessoa, so a new client is
// posted first. It uses the shared connection, which keeps the permits in the save's transaction.
void TfchPessoas::GravaAlvaras()
{
    AlvarasCliente->Gravar(*DM1->FDConnection, FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt(),
                           Pendencias());
}

void TfchPessoas::BitBtn4Click()
{
    // The left joins keep operators without a sector and repeat an operator once per sector;
    // whichever of those rows is picked, the ID and name are the same.
    const auto linha = EscolherNaListaAuxiliar(
        this, QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT"), QStringLiteral("  o.idOperador AS ID,"),
         QStringLiteral("  o.nomeExibicao AS `Funcionário`,"), QStringLiteral("  o.login AS `Usuário`,"),
         QStringLiteral("  s.idSetor AS `Cód. Setor`,"), QStringLiteral("  s.nome AS Setor"),
         QStringLiteral("FROM acesso_operadores o"),
         QStringLiteral("  LEFT JOIN setores_por_operador so ON (so.idOperador = o.idOperador)"),
         QStringLiteral("  LEFT JOIN setores s ON (s.idSetor = so.idSetor)"),
         QStringLiteral("WHERE o.tipo = \"U\" AND o.`status` = 0"),
         QStringLiteral("  AND (CAST(o.idOperador AS CHAR) LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR o.login LIKE "
                        "\"%%\" OR s.nome LIKE \"%%\")"),
         QStringLiteral("ORDER BY o.idOperador")});
    if (!linha)
        return;
    // Edit starts only after a choice is made, so cancelling the list leaves the client row's
    // state as it was.
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    FDQMestre->FieldByName(QStringLiteral("idFuncionarioAlvara"))->SetValue(linha->value(QStringLiteral("ID")));
    // The name is written along with the id because the edit on screen is bound to nomeExibicao
    // and would otherwise keep showing the previous person.
    FDQMestre->FieldByName(QStringLiteral("nomeExibicao"))->SetValue(linha->value(QStringLiteral("Funcionário")));
}

// Removes the responsible employee without asking. Both fields become null together, and the
// change stays in the row being edited until the client is saved.
void TfchPessoas::BitBtn5Click()
{
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    FDQMestre->FieldByName(QStringLiteral("idFuncionarioAlvara"))->Clear();
    FDQMestre->FieldByName(QStringLiteral("nomeExibicao"))->Clear();
}
