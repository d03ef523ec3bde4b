/*
 * Lists archived documents under a panel of filters and turns the state of that panel into SQL
 * conditions. A change in a filter leads to Filtrar, which joins the pieces from Condicoes and
 * puts them into the shared dataset DM1->zqDocumentos; the search button starts from the same
 * pieces. Apart from the panel, SeguirCliente ties the documents to the client dataset as their
 * master while that one is open. A client change that arrives during an edit is only noted in
 * FSeguirDepois, and FormActivate carries it out later.
 */
#include "UlstDocumentos.h"

#include "ComboBoxEx2.h"
#include "DataSource.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Query.h"
#include "UConsultasAcervo.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UString.h"
#include "UfchDocumentos.h"
#include "UrptEtiquetaLivros.h"
#include "uHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TlstDocumentos::TlstDocumentos(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Documentos"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsDocumentos);
    MarcarChaveDocumentos(*DM1->zqDocumentos);
    auto *painel = new QWidget(this);
    auto *filtros = new QHBoxLayout(painel);
    const auto rotulo = [&](const QString &texto) { filtros->addWidget(new QLabel(texto, painel)); };
    cbTipo = new TComboBoxEx2(painel);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    rotulo(QStringLiteral("Tipo Documento"));
    filtros->addWidget(cbTipo);
    cbCampoData = new TComboBoxEx2(painel);
    cbCampoData->setObjectName(QStringLiteral("cbCampoData"));
    rotulo(QStringLiteral("Campo Data"));
    filtros->addWidget(cbCampoData);
    dtpInicio = new TDateEditEx(painel);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(painel);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    rotulo(QStringLiteral("De"));
    filtros->addWidget(dtpInicio);
    rotulo(QStringLiteral(" a "));
    filtros->addWidget(dtpFim);
    edtNomeCliente = new TEditEx(painel);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->SetReadOnlyEx(true);
    btnCliente = new QPushButton(QStringLiteral("..."), painel);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    rotulo(QStringLiteral("Cliente"));
    filtros->addWidget(edtNomeCliente, 1);
    filtros->addWidget(btnCliente);
    // The cast is unchecked, so the base form's layout must be a QVBoxLayout. Index 0 puts the
    // panel above what the base class has already placed.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, painel);

    QWidget *item = nullptr;
    btnEtiqueta = NovoBotao(static_cast<QHBoxLayout *>(lcBotoes->layout()), QStringLiteral("btnEtiqueta"),
                            QStringLiteral("Etiquetas"), {}, item);
    // The two combos and the two dates share one handler, because each run of the filter reads the
    // whole panel again.
    for (TComboBoxEx2 *c : {cbTipo, cbCampoData})
        connect(c, &TComboBoxEx2::Change, this, [this] { Proteger([this] { cbTipoChange(); }); });
    for (TDateEditEx *d : {dtpInicio, dtpFim})
        connect(d, &TDateEditEx::Change, this, [this] { Proteger([this] { cbTipoChange(); }); });
    SetClique(btnCliente, [this](QObject *) { btnClienteClick(); });
    SetClique(BtnLocalizar, [this](QObject *) { BtnLocalizarClick(); });
    SetClique(btnEtiqueta, [this](QObject *) { btnEtiquetaClick(); });
    ListaAuxiliar = ListaAuxiliarPadrao(this);
    FFiltro.Acompanhar({cbTipo, cbCampoData, dtpInicio, dtpFim, edtNomeCliente});
    // The client id is a plain string and no widget, so it is handed over as a getter and a
    // setter, next to the box that shows its name.
    FFiltro.Acompanhar([this] { return QVariant(sIdCliente); },
                       [this](const QVariant &v) { sIdCliente = v.toString(); });
    connect(DM1->dsPessoas, &data::DataSource::ActiveChanged, this, [this] {
        if (!Criado() || !DM1->zqDocumentos->Active())
            return;
        // A document being typed keeps its row: re-filtering now would lose it.
        if (DM1->zqDocumentos->Editing()) {
            FSeguirDepois = true;
            return;
        }
        // The master is settled before the filter, because filtering reopens the dataset and must
        // read with the right master.
        SeguirCliente();
        Proteger([this] { Filtrar(); });
    });
    // Moved on while a document is typed, the documents stay as they are
    // (the dataset follows no master while in edit) until the form is done.
    connect(DM1->dsPessoas, &data::DataSource::Scrolled, this, [this] {
        if (Criado() && DM1->zqDocumentos->Editing())
            FSeguirDepois = true;
    });
}

void TlstDocumentos::FormCreate()
{
    Ficha = TFormClass::Of<TfchDocumentos>(QStringLiteral("TfchDocumentos"));
    TlstBase::FormCreate();
    cbTipo->SetFonte([] {
        return MontaListaCombo(*DM1->FDConnection, QStringLiteral("SELECT * FROM documentos_tipo"),
                               QStringLiteral("idDocumentoTipo"), QStringLiteral("descricao"), QStringLiteral("Todos"));
    });
    // Condicoes asks for an index above 0, so both no selection and the first entry leave the kind
    // unrestricted.
    cbTipo->SetItemIndex(-1);
    cbCampoData->SetItems({QStringLiteral("Cadastro"), QStringLiteral("Expurgo"), QStringLiteral("Expurado Em")});
    // While no date column is chosen, the two dates set below do not narrow the list.
    cbCampoData->SetItemIndex(-1);
    dtpInicio->SetDate(QDate::currentDate());
    dtpFim->SetDate(QDate::currentDate());
    edtNomeCliente->setText(QStringLiteral("0"));
    // The filter reads this id and not the name box, so the "0" shown there has no effect on the
    // query.
    sIdCliente.clear();
}

void TlstDocumentos::FormShow()
{
    // Master and filter are in place before the base class shows the list, in the same order as
    // after a change of client.
    SeguirCliente();
    Filtrar();
    TlstBase::FormShow();
}

// Returning while a document is still in edit leaves FSeguirDepois set, so the next activation
// tries again. The flag is cleared before the work, which therefore runs once for any number of
// client changes.
void TlstDocumentos::FormActivate()
{
    TlstBase::FormActivate();
    if (!FSeguirDepois || DM1->zqDocumentos->Editing())
        return;
    FSeguirDepois = false;
    SeguirCliente();
    Filtrar();
}

void TlstDocumentos::FormClose()
{
    // The connections go first, so a later change in the client dataset cannot filter on behalf of
    // a closed list. The dataset is shared through DM1, so the last step gives it back its client
    // master even if SeguirCliente had removed it.
    disconnect(DM1->dsPessoas, nullptr, this, nullptr);
    TlstBase::FormClose();
    DM1->zqDocumentos->SetMasterSource(DM1->dsPessoas);
}

void TlstDocumentos::SeguirCliente()
{
    DM1->zqDocumentos->SetMasterSource(DM1->zqPessoas->Active() ? DM1->dsPessoas : nullptr);
}

QStringList TlstDocumentos::Condicoes() const
{
    QStringList c;
    bool ok = false;
    const qint64 tipo = ExtrairCodigo(cbTipo->currentText()).toLongLong(&ok);
    // An entry whose code does not convert to a number adds no condition.
    if (cbTipo->ItemIndex() > 0 && ok)
        c << QStringLiteral(" AND d.idDocumentoTipo = %1").arg(tipo);
    // The order must match the items set in FormCreate: index 1, "Expurgo", picks dtExpurgo. A new
    // item needs its column here and a higher bound in the test below.
    static const char *const colunas[] = {"dtCadastro", "dtExpurgo", "expuradoEm"};
    const int campo = cbCampoData->ItemIndex();
    // BETWEEN includes both ends, and a start later than the end matches no row.
    if (campo >= 0 && campo < 3)
        c << QStringLiteral(" AND (d.%1 BETWEEN %2 AND %3)")
                 .arg(QLatin1String(colunas[campo]), DataSQL(dtpInicio->Date()), DataSQL(dtpFim->Date()));
    // An empty id fails the conversion, so no client condition is added.
    const qint64 cliente = sIdCliente.toLongLong(&ok);
    if (ok && cliente > 0)
        c << QStringLiteral(" AND d.idEmpresa = %1").arg(cliente);
    return c;
}

void TlstDocumentos::Filtrar()
{
    // The constant (1=1) gives the first " AND " something to follow. Kind 3 with client 12 and no
    // date column gives "(1=1) AND d.idDocumentoTipo = 3 AND d.idEmpresa = 12"; with no filter at
    // all it stands alone and is still valid.
    FFiltro.Ler([this] { SQLAddWhere(*DM1->zqDocumentos, QStringLiteral("(1=1)") + Condicoes().join(QString())); });
}

void TlstDocumentos::cbTipoChange()
{
    Filtrar();
}

void TlstDocumentos::btnClienteClick()
{
    const std::optional<QVariantMap> l =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), SqlClientesDocumento());
    // Without a chosen row the present client and the list stay as they are.
    if (!l)
        return;
    // The keys are column titles of the look-up query. A title renamed there would give an empty
    // string here, and an empty id means no client filter.
    sIdCliente = l->value(QStringLiteral("ID")).toString();
    edtNomeCliente->setText(l->value(QStringLiteral("Razão Social")).toString());
    Filtrar();
}

void TlstDocumentos::BtnLocalizarClick()
{
    LocalizarNaLista(ListaAuxiliar, SqlBuscaDocumentos(Condicoes()), *DM1->zqDocumentos, QStringLiteral("idDocumento"),
                     cxGrid1DBTableView1);
}

void TlstDocumentos::btnEtiquetaClick()
{
    MDI->CriaForm(TFormClass::Of<TrptEtiquetaLivros>(QStringLiteral("TrptEtiquetaLivros")));
}
