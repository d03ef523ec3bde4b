/*
 * Edits one item of a client's request in the shared item query: a document picked from the
 * client's archive and a free description. FormCreate settles the request number first, because
 * the picker finds the client through it and saving uses it to attach a new item. Both boxes are
 * bound to the item query, so the picker only has to set the fields.
 */
#include "UfchRequerimento.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UfmdRequerimento.h"

#include <QFormLayout>
#include <QHBoxLayout>

TfchRequerimento::TfchRequerimento(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Item do Requerimento"));
    DBENumReg->SetDataSource(DM1->dsRequerimentosItens);
    DBENumReg->SetDataField(QStringLiteral("idItem"));
    dbeDocumento = new TDBEditEx(Conteudo);
    dbeDocumento->setObjectName(QStringLiteral("dbeDocumento"));
    dbeDocumento->SetDataSource(DM1->dsRequerimentosItens);
    dbeDocumento->SetDataField(QStringLiteral("descDocumento"));
    // The text comes from the picker, which sets it together with the document's id; typing here
    // would separate the two.
    dbeDocumento->setReadOnly(true);
    btnProprietario = new QPushButton(QStringLiteral("..."), Conteudo);
    btnProprietario->setObjectName(QStringLiteral("btnProprietario"));
    dbmDescricao = new TDBMemoEx(Conteudo);
    dbmDescricao->setObjectName(QStringLiteral("dbmDescricao"));
    dbmDescricao->SetDataSource(DM1->dsRequerimentosItens);
    dbmDescricao->SetDataField(QStringLiteral("descricao"));
    auto *f = new QFormLayout(Conteudo);
    auto *documento = new QHBoxLayout;
    documento->addWidget(dbeDocumento, 1);
    documento->addWidget(btnProprietario);
    f->addRow(QStringLiteral("Documento"), documento);
    f->addRow(QStringLiteral("Descrição"), dbmDescricao);
    ListaAuxiliar = processos::ListaAuxiliarPadrao(this);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(btnProprietario, &QPushButton::clicked, this, [this] { Proteger([this] { btnProprietarioClick(); }); });
}

void TfchRequerimento::FormCreate()
{
    TfchBase::FormCreate();
    // The request of the form that opened it, kept now: the request datasets
    // may show another request by the time the item is saved.
    if (const auto *requerimento = qobject_cast<const TfmdRequerimento *>(TMDI::Dono(this))) {
        FIdRequerimento = requerimento->IdRequerimento();
        return;
    }
    // Without an opening request form, a stored item keeps its own request; an item that has none
    // yet takes the request query's current row.
    const data::Field *proprio = DM1->zqRequerimentosItens->FieldByName(QStringLiteral("idRequerimento"));
    FIdRequerimento = proprio->IsNull()
                          ? DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt()
                          : proprio->AsLargeInt();
}

void TfchRequerimento::btnProprietarioClick()
{
    // The client of this item's request: the one the request form shows, or
    // the stored one when the request datasets show another request now.
    data::Query *mestre = DM1->zqRequerimentos;
    // The loaded request row is used only when it is this item's request; otherwise the client is
    // read from the database by the request number.
    const qint64 cliente =
        mestre->Active() && mestre->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt() == FIdRequerimento
            ? mestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt()
            : DM1->FDConnection
                  ->Scalar(QStringLiteral("SELECT idPessoa FROM requerimentos WHERE idRequerimento = %1")
                               .arg(FIdRequerimento))
                  .toLongLong();
    // A lookup result that is not a number converts to 0, so this test also covers a request whose
    // client could not be found.
    if (cliente <= 0) {
        ExibirMensagem(QStringLiteral("Selecione um cliente"), windowTitle(), ui::MbIconInformation);
        return;
    }
    // The type's description is renamed to Tipo, which leaves "descricao" to mean the document's
    // own text when it is read below. The left join keeps documents that have no type.
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Documentos"),
        {QStringLiteral("SELECT d.idDocumento, dt.descricao AS Tipo, d.descricao FROM documentos d LEFT JOIN "
                        "documentos_tipo dt ON dt.idDocumentoTipo = d.idDocumentoTipo"),
         QStringLiteral("WHERE d.idEmpresa = %1 AND (d.idDocumento LIKE \"%%\" OR dt.descricao LIKE \"%%\" OR "
                        "d.descricao LIKE \"%%\")")
             .arg(cliente),
         QStringLiteral("ORDER BY d.idDocumento")});
    if (!linha)
        return;
    data::Query *q = DM1->zqRequerimentosItens;
    // The fields are set with the query in edit; an edit already open is continued, not started
    // again.
    if (!q->Editing())
        q->Edit();
    q->FieldByName(QStringLiteral("idDocumento"))->SetValue(linha->value(QStringLiteral("idDocumento")));
    q->FieldByName(QStringLiteral("descDocumento"))->SetValue(linha->value(QStringLiteral("descricao")));
}

void TfchRequerimento::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqRequerimentosItens;
    GravarControles(q);
    data::Field *req = q->FieldByName(QStringLiteral("idRequerimento"));
    // Only an item without a request gets one. This comes before the numbering, which counts
    // within the request held in this field.
    if (req->IsNull())
        req->SetAsLargeInt(FIdRequerimento);
    // The next number after the highest: a count would repeat one after a delete.
    data::Field *item = q->FieldByName(QStringLiteral("idItem"));
    // Stored items keep their number. With items 1, 2 and 4 the next is 5; for the first item MAX
    // is null, IFNULL makes it 0 and the number is 1.
    if (item->IsNull())
        item->SetAsInteger(DM1->FDConnection
                               ->Scalar(QStringLiteral("SELECT IFNULL(MAX(idItem), 0) + 1 FROM requerimentos_itens "
                                                       "WHERE idRequerimento = %1")
                                            .arg(req->AsLargeInt()))
                               .toInt());
    TfchBase::BtnOkClick(Sender);
}
