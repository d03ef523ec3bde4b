/*
 * Edits the current record of DM1->zqDocumentos through bound controls, with three fields filled
 * from look-up lists instead of typing. FormCreate notes whether the client dataset was open and
 * which client it stood on, and BtnOkClick uses that snapshot when a new document is stored. The
 * look-up handlers write straight into the dataset's fields, and the read-only edits bound to
 * those fields show the choice. The dataset's state, Insert or not, decides what BtnOkClick fills
 * in by itself.
 */
#include "UfchDocumentos.h"

#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Query.h"
#include "UConsultasAcervo.h"
#include "UDM1.h"
#include "UEstacaoGuia.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace
{

// Every edit made here is bound to dsDocumentos. The flag somenteLeitura is set for the fields
// that a look-up button fills, so their text can't drift from the key stored with it.
TDBEditEx *Campo(QWidget *dono, const QString &nome, const QString &campo, bool somenteLeitura)
{
    auto *e = new TDBEditEx(dono);
    e->setObjectName(nome);
    e->SetDataSource(DM1->dsDocumentos);
    e->SetDataField(campo);
    e->SetReadOnlyEx(somenteLeitura);
    return e;
}

TDBDateEditEx *Data(QWidget *dono, const QString &nome, const QString &campo)
{
    auto *e = new TDBDateEditEx(dono);
    e->setObjectName(nome);
    e->SetDataSource(DM1->dsDocumentos);
    e->SetDataField(campo);
    return e;
}

// An edit with its "..." look-up button on one row.
QWidget *ComBotao(QWidget *dono, QWidget *edit, QPushButton *&botao, const QString &nomeBotao)
{
    // The button goes back through the reference parameter, so the caller's member is set before
    // SetClique uses it.
    auto *linha = new QWidget(dono);
    auto *l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    botao = new QPushButton(QStringLiteral("..."), linha);
    botao->setObjectName(nomeBotao);
    // The edit was created under dono; it moves into the row widget so that hiding the row hides
    // the edit and its button together.
    edit->setParent(linha);
    l->addWidget(edit, 1);
    l->addWidget(botao);
    return linha;
}

} // namespace

TfchDocumentos::TfchDocumentos(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha do Documento"));
    DBENumReg->SetDataSource(DM1->dsDocumentos);
    DBENumReg->SetDataField(QStringLiteral("idDocumento"));
    MarcarChaveDocumentos(*DM1->zqDocumentos);
    auto *f = new QFormLayout(Conteudo);
    edtDtCadastro = Data(Conteudo, QStringLiteral("edtDtCadastro"), QStringLiteral("dtCadastro"));
    // The operator can't type this date: BtnOkClick stamps it when the record is new.
    edtDtCadastro->setReadOnly(true);
    f->addRow(QStringLiteral("Dt. Cadastro"), edtDtCadastro);
    // This shows the kind's description only; the key, idDocumentoTipo, has no control and is
    // written by BitBtn1Click.
    edtTipo = Campo(Conteudo, QStringLiteral("edtTipo"), QStringLiteral("Tipo"), true);
    f->addRow(QStringLiteral("Tipo"), ComBotao(Conteudo, edtTipo, BitBtn1, QStringLiteral("BitBtn1")));
    edtCodAcervo = Campo(Conteudo, QStringLiteral("edtCodAcervo"), QStringLiteral("codAcervo"), true);
    f->addRow(QStringLiteral("Cod. Acervo"), ComBotao(Conteudo, edtCodAcervo, BitBtn2, QStringLiteral("BitBtn2")));
    memDescricao = new TDBMemoEx(Conteudo);
    memDescricao->setObjectName(QStringLiteral("memDescricao"));
    memDescricao->SetDataSource(DM1->dsDocumentos);
    memDescricao->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), memDescricao);
    edtReferente = Campo(Conteudo, QStringLiteral("edtReferente"), QStringLiteral("referente"), false);
    edtReferente->setMaxLength(10);
    f->addRow(QStringLiteral("Referente"), edtReferente);
    edtCliente = Campo(Conteudo, QStringLiteral("edtCliente"), QStringLiteral("razaoSocial"), true);
    // The row widget is kept in a member because FormCreate may have to hide it.
    liCliente = ComBotao(Conteudo, edtCliente, btnCliente, QStringLiteral("btnCliente"));
    f->addRow(QStringLiteral("Cliente"), liCliente);
    edtDtExpurgo = Data(Conteudo, QStringLiteral("edtDtExpurgo"), QStringLiteral("dtExpurgo"));
    f->addRow(QStringLiteral("Dt. Expurgo"), edtDtExpurgo);
    // The field is spelled expuradoEm, as in the SQL of the archive search; the string has to
    // match the dataset's field, not the control's name.
    edtExpurgadoEm = Data(Conteudo, QStringLiteral("edtExpurgadoEm"), QStringLiteral("expuradoEm"));
    f->addRow(QStringLiteral("Expurgado em"), edtExpurgadoEm);

    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BitBtn1, [this](QObject *) { BitBtn1Click(); });
    SetClique(BitBtn2, [this](QObject *) { BitBtn2Click(); });
    SetClique(btnCliente, [this](QObject *) { btnClienteClick(); });
    // All three look-up handlers call this member, so it must be set before a button can be
    // clicked.
    ListaAuxiliar = ListaAuxiliarPadrao(this);
}

void TfchDocumentos::FormCreate()
{
    TfchBase::FormCreate();
    bTabPessoasAberta = DM1->zqPessoas->Active();
    // An open but empty client dataset gives 0, as a closed one does, and BtnOkClick then leaves
    // idEmpresa alone.
    IdCliente = bTabPessoasAberta && !DM1->zqPessoas->IsEmpty()
                    ? DM1->zqPessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt()
                    : 0;
    // setRowVisible takes the "Cliente" label away with the field; hiding liCliente alone would
    // leave the label standing.
    if (bTabPessoasAberta)
        if (auto *f = qobject_cast<QFormLayout *>(Conteudo->layout()))
            f->setRowVisible(liCliente, false);
}

void TfchDocumentos::BitBtn1Click()
{
    const std::optional<QVariantMap> l =
        ListaAuxiliar(QStringLiteral("Lista auxiliar do Tipos de Documentos"), SqlTiposDocumento());
    // An empty optional means nothing was picked, and the record keeps its present kind.
    if (!l)
        return;
    data::Query *q = DM1->zqDocumentos;
    // Key and description are set together. Changing only one would show a kind other than the one
    // stored.
    q->FieldByName(QStringLiteral("idDocumentoTipo"))->SetValue(l->value(QStringLiteral("idDocumentoTipo")));
    q->FieldByName(QStringLiteral("Tipo"))->SetAsString(l->value(QStringLiteral("descricao")).toString());
}

void TfchDocumentos::BitBtn2Click()
{
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Lista auxiliar do Acervo"), SqlListaAcervo());
    if (!l)
        return;
    // The code is both the stored value and the text shown, so one field is enough. "Cod. Acervo"
    // is a column name of the look-up's result and must match it exactly.
    DM1->zqDocumentos->FieldByName(QStringLiteral("codAcervo"))
        ->SetAsString(l->value(QStringLiteral("Cod. Acervo")).toString());
}

void TfchDocumentos::btnClienteClick()
{
    const std::optional<QVariantMap> l =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), SqlClientesDocumento());
    if (!l)
        return;
    data::Query *q = DM1->zqDocumentos;
    // The client's key goes into idEmpresa, while razaoSocial only feeds the read-only edit.
    q->FieldByName(QStringLiteral("idEmpresa"))->SetValue(l->value(QStringLiteral("ID")));
    q->FieldByName(QStringLiteral("razaoSocial"))->SetAsString(l->value(QStringLiteral("Razão Social")).toString());
}

void TfchDocumentos::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqDocumentos;
    // The controls are written first, so the values set below are not overwritten by what the
    // edits hold.
    GravarControles(q);
    // Only a new record gets today's date; saving an existing one keeps its registration date.
    if (q->State() == data::DataSetState::Insert)
        q->FieldByName(QStringLiteral("dtCadastro"))->SetValue(QDate::currentDate());
    // An edited document keeps its client; a new one takes the client it was opened under.
    if (bTabPessoasAberta && IdCliente > 0 && q->State() == data::DataSetState::Insert)
        q->FieldByName(QStringLiteral("idEmpresa"))->SetAsLargeInt(IdCliente);
    // The base handler comes last, once the date and the client are in the record.
    TfchBase::BtnOkClick(Sender);
}
