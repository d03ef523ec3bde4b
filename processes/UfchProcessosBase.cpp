/*
 * Edits one template in the shared template query, partly through bound controls and partly by
 * hand. The key and description are bound to their fields; the deadline and the combos are not, so
 * FormCreate loads them and BtnOkClick writes them back before handing over to the base save. The
 * responsible operator takes a third path: its buttons write the fields at once, and the read-only
 * box only mirrors the name. The kind in FTipo decides whether the obligations panel shows and
 * which checks apply on saving, so FormCreate settles it before filling the controls.
 */
#include "UfchProcessosBase.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "SpinEditEx.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UString.h"
#include "uHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>

using namespace processos;

namespace
{

// Gives a numeric field the two-digit form that the combo items carry in brackets: 3 becomes "03"
// and 12 stays "12". Null counts as 0, so it looks for the item "[00]" where the list has one.
QString DoisDigitos(const data::Field *f)
{
    return CompletarEsquerda(f->IsNull() ? QStringLiteral("0") : QString::number(f->AsInteger()), QStringLiteral("0"),
                             2);
}

} // namespace

TfchProcessosBase::TfchProcessosBase(QWidget *parent) : TfchBase(parent), FTipo(TipoAtual())
{
    setWindowTitle(QStringLiteral("Ficha de Processos Base"));
    DBENumReg->SetDataSource(DM1->dsProcessosBase);
    DBENumReg->SetDataField(QStringLiteral("idProcessoBase"));
    DBMemo1 = new TDBMemoEx(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DM1->dsProcessosBase);
    DBMemo1->SetDataField(QStringLiteral("descricao"));
    sePraso = new TSpinEditEx(Conteudo);
    sePraso->setObjectName(QStringLiteral("sePraso"));
    sePraso->setDecimals(0);
    // A deadline is at least one day. FormCreate shows a null deadline as 1 for the same reason,
    // and saving then stores that 1.
    sePraso->setRange(1, 999);
    auto combo = [this](const char *nome, const QStringList &itens) {
        auto *c = new TComboBoxEx2(Conteudo);
        c->setObjectName(QString::fromLatin1(nome));
        c->SetItems(itens);
        return c;
    };
    // The number in brackets is the item's code, and it is what gets stored: "Anterior [02]" is
    // saved as 2. The words around it can change freely, but changing a number alters the meaning
    // of templates already saved.
    cbCompetencia = combo("cbCompetencia", {QStringLiteral("Atual    [00]"), QStringLiteral("Anterior [01]"),
                                            QStringLiteral("Anterior [02]"), QStringLiteral("Anterior [03]"),
                                            QStringLiteral("Anterior [04]"), QStringLiteral("Anterior [05]"),
                                            QStringLiteral("Anterior [06]")});
    cbIntCompetencia = combo("cbIntCompetencia", {QStringLiteral("[00] Aleatório"), QStringLiteral("[01] Mensal"),
                                                  QStringLiteral("[03] Trimestral"), QStringLiteral("[06] Semestral"),
                                                  QStringLiteral("[12] Anual")});
    // Builds items such as "[03] Março". The locale is fixed, so the names do not follow the
    // system language, and the first letter is raised because Brazilian month names are written in
    // lower case.
    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("[") + CompletarEsquerda(QString::number(m), QStringLiteral("0"), 2) +
                     QStringLiteral("] ") +
                     QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(m).at(0).toUpper() +
                     QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(m).mid(1);
    cbMesCompetencia = combo("cbMesCompetencia", meses);
    cbSetor = combo("cbSetor", {});
    edtResponsavel = new TEditEx(Conteudo);
    edtResponsavel->setObjectName(QStringLiteral("edtResponsavel"));
    edtResponsavel->setReadOnly(true);
    btnResponsavel = new QPushButton(QStringLiteral("..."), Conteudo);
    btnResponsavel->setObjectName(QStringLiteral("btnResponsavel"));
    btnRemoveResponsavel = new QPushButton(QStringLiteral("Rem. Resp."), Conteudo);
    btnRemoveResponsavel->setObjectName(QStringLiteral("btnRemoveResponsavel"));

    auto *f = new QFormLayout(Conteudo);
    f->addRow(QStringLiteral("Descrição"), DBMemo1);
    f->addRow(QStringLiteral("Prazo (Dias)"), sePraso);
    // The obligation controls share one panel so that FormCreate can show or hide them with a
    // single call.
    pnlObrigacoes = new QWidget(Conteudo);
    pnlObrigacoes->setObjectName(QStringLiteral("pnlObrigacoes"));
    auto *o = new QFormLayout(pnlObrigacoes);
    o->setContentsMargins(0, 0, 0, 0);
    o->addRow(QStringLiteral("Competência"), cbCompetencia);
    o->addRow(QStringLiteral("Int. Competência"), cbIntCompetencia);
    o->addRow(QStringLiteral("Mês da Competência"), cbMesCompetencia);
    o->addRow(QStringLiteral("Setor"), cbSetor);
    auto *resp = new QHBoxLayout;
    resp->addWidget(edtResponsavel, 1);
    resp->addWidget(btnResponsavel);
    resp->addWidget(btnRemoveResponsavel);
    o->addRow(QStringLiteral("Responsável"), resp);
    f->addRow(pnlObrigacoes);

    ListaAuxiliar = ListaAuxiliarPadrao(this);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(cbIntCompetencia, &TComboBoxEx2::Change, this, [this] { cbIntCompetenciaChange(); });
    connect(btnResponsavel, &QPushButton::clicked, this, [this] { Proteger([this] { btnResponsavelClick(); }); });
    connect(btnRemoveResponsavel, &QPushButton::clicked, this, [this] { btnRemoveResponsavelClick(); });
}

void TfchProcessosBase::FormCreate()
{
    TfchBase::FormCreate();
    data::Query *q = DM1->zqProcessosBase;
    // A stored template keeps its own kind, whatever menu entry was chosen since.
    if (const data::Field *tipo = q->FieldByName(QStringLiteral("tipoProcesso"));
        q->State() != data::DataSetState::Insert && !tipo->IsNull())
        FTipo = int(tipo->AsInteger());
    sePraso->SetValue(
        q->FieldByName(QStringLiteral("praso"))->IsNull() ? 1 : q->FieldByName(QStringLiteral("praso"))->AsInteger());
    // The last argument is the index used when no item has the code. A null competence becomes
    // "00" and finds the first item; the fallback serves codes outside 00 to 06.
    cbCompetencia->SetIndexByCode(DoisDigitos(q->FieldByName(QStringLiteral("competencia"))), 1);
    cbIntCompetencia->SetIndexByCode(DoisDigitos(q->FieldByName(QStringLiteral("intervaloCompetencia"))), 0);
    // Called directly so that the month box is enabled or disabled correctly from the start, not
    // just after the user changes the interval.
    cbIntCompetenciaChange();
    // The months have no "[00]" item, so a null month falls back to index 0, January, and is saved
    // as 1 if left alone.
    cbMesCompetencia->SetIndexByCode(DoisDigitos(q->FieldByName(QStringLiteral("mesCompetencia"))), 0);
    // The sector list starts empty, so its source has to be set before the stored sector can be
    // selected. Here the fallback is -1: a template without a sector shows none, and saving keeps
    // the field null.
    cbSetor->SetFonte([] {
        return MontaListaCombo(*DM1->FDConnection, QStringLiteral("SELECT idSetor, nome FROM setores ORDER BY idSetor"),
                               QStringLiteral("idSetor"), QStringLiteral("nome"));
    });
    cbSetor->SetIndexByCode(q->FieldByName(QStringLiteral("idSetor"))->AsString(), -1);
    edtResponsavel->setText(q->FieldByName(QStringLiteral("nomeExibicao"))->AsString());
    setWindowTitle(PorTipo(FTipo, QStringLiteral("Ficha de Processos Base"), QStringLiteral("Ficha de Pendências Base"),
                           QStringLiteral("Ficha de Obrigações Base"), windowTitle()));
    pnlObrigacoes->setVisible(FTipo == tpObrigacoes);
}

// The month can be chosen only for the yearly interval, code "12". Disabling the box does not
// clear it: BtnOkClick still stores the month it shows.
void TfchProcessosBase::cbIntCompetenciaChange()
{
    cbMesCompetencia->setEnabled(cbIntCompetencia->GetCode().toString() == QLatin1String("12"));
}

// Offers operators of the chosen sector only, which is why a sector must be selected first.
// Cancelling the list leaves the current operator as it was.
void TfchProcessosBase::btnResponsavelClick()
{
    if (cbSetor->ItemIndex() < 0) {
        ExibirMensagem(QStringLiteral("Selecione o Setor."), windowTitle(), ui::MbIconError);
        return;
    }
    const qint64 setor = cbSetor->GetCode().toString().toLongLong();
    // The values are read back below by column alias, so "ID" and "Funcionário" must stay the same
    // in the query and in the lookups.
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT o.idOperador AS ID, o.nomeExibicao AS \"Funcionário\", o.login AS \"Usuário\""),
         QStringLiteral("FROM acesso_operadores o JOIN setores_por_operador so ON so.idOperador = o.idOperador"),
         QStringLiteral("WHERE o.tipo = \"U\" AND o.status = 0 AND so.idSetor = ") + QString::number(setor) +
             QStringLiteral(" AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR o.login LIKE \"%%\")"),
         QStringLiteral("ORDER BY o.idOperador")});
    if (!linha)
        return;
    data::Query *q = DM1->zqProcessosBase;
    // The id and the display name are written together. BtnOkClick does not touch either field, so
    // this is where the choice reaches the record.
    q->FieldByName(QStringLiteral("idOperador"))->SetValue(linha->value(QStringLiteral("ID")));
    q->FieldByName(QStringLiteral("nomeExibicao"))->SetValue(linha->value(QStringLiteral("Funcionário")));
    edtResponsavel->setText(linha->value(QStringLiteral("Funcionário")).toString());
}

void TfchProcessosBase::btnRemoveResponsavelClick()
{
    data::Query *q = DM1->zqProcessosBase;
    q->FieldByName(QStringLiteral("idOperador"))->Clear();
    q->FieldByName(QStringLiteral("nomeExibicao"))->Clear();
    edtResponsavel->clear();
}

// Each refusal returns before the unbound controls are copied to the fields, so the form stays
// open with the user's choices still in them. The base save comes last because it has to find
// every field filled.
void TfchProcessosBase::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqProcessosBase;
    // Has to come before the checks: the description is tested in the field, not in the memo.
    GravarControles(q);
    auto recusar = [this](const QString &texto, QWidget *controle) {
        ExibirMensagem(texto, windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(controle);
    };
    // A description made only of spaces counts as empty.
    if (q->FieldByName(QStringLiteral("descricao"))->AsString().trimmed().isEmpty())
        return recusar(QStringLiteral("Preencha a descrição."), DBMemo1);
    // Checked for obligations only: for other kinds the panel is hidden, and the user could not
    // correct a refused control. Index 0 is a valid choice; a negative index means nothing is
    // selected.
    if (FTipo == tpObrigacoes) {
        if (cbCompetencia->ItemIndex() < 0)
            return recusar(QStringLiteral("Selecione o tipo da Competência."), cbCompetencia);
        if (cbIntCompetencia->ItemIndex() < 0)
            return recusar(QStringLiteral("Selecione o Int. Competência."), cbIntCompetencia);
        if (cbMesCompetencia->ItemIndex() < 0)
            return recusar(QStringLiteral("Selecione o Mês da Competência."), cbMesCompetencia);
        if (cbSetor->ItemIndex() < 0)
            return recusar(QStringLiteral("Selecione o Setor."), cbSetor);
    }
    // A negative kind is stored as 0.
    q->FieldByName(QStringLiteral("tipoProcesso"))->SetAsInteger(std::max(0, FTipo));
    q->FieldByName(QStringLiteral("praso"))->SetAsInteger(int(sePraso->Value()));
    // Reverses DoisDigitos: the item "[03] Trimestral" has code "03" and is stored as 3. With
    // nothing selected it returns an invalid value instead of 0, which would pass for a real code.
    auto codigo = [](const TComboBoxEx2 *c) -> QVariant {
        if (c->ItemIndex() < 0)
            return {};
        return c->GetCode().toString().toInt();
    };
    q->FieldByName(QStringLiteral("competencia"))->SetValue(codigo(cbCompetencia));
    q->FieldByName(QStringLiteral("intervaloCompetencia"))->SetValue(codigo(cbIntCompetencia));
    q->FieldByName(QStringLiteral("mesCompetencia"))->SetValue(codigo(cbMesCompetencia));
    q->FieldByName(QStringLiteral("idSetor"))->SetValue(codigo(cbSetor));
    TfchBase::BtnOkClick(Sender);
}
