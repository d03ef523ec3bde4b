/*
 * Searches the archive for one client's documents and generated taxes and lists where each is
 * kept. btnClientesClick picks the client and fills sIdPessoa, sCNPJ and sEndereco; btnListarClick
 * requires sIdPessoa and runs ListarDocumentos and ListarImpostos, which both add rows to cdsLista
 * through Acrescentar. The grid shows that in-memory table, and BtnPrintClick copies it into a
 * delivery protocol. LimparBusca empties the client, the typed filters and the list together, so
 * they don't describe different clients.
 */
#include "UfrmAcervoLocalizacao.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DBGridEx.h"
#include "DataSource.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Prompt.h"
#include "UBuscaClientes.h"
#include "UDM1.h"
#include "UDescricaoAcervo.h"
#include "UEstacaoGuia.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"
#include "UString.h"
#include "UrptSaidaDocumentos.h"
#include "uHelpers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

QDate PrimeiroDia(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

// Goes to the first of the next month and one day back, which handles month lengths, leap years
// and December: 10/02/2024 gives 01/03/2024, then 29/02/2024.
QDate UltimoDia(const QDate &d)
{
    return PrimeiroDia(d).addMonths(1).addDays(-1);
}

} // namespace

TfrmAcervoLocalizacao::TfrmAcervoLocalizacao(QWidget *parent)
    : TFormFilho(parent), cdsLista(std::make_unique<data::MemTable>())
{
    setWindowTitle(QStringLiteral("Localização no acervo"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    corpo->addLayout(filtros);
    const auto botao = [this](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        return b;
    };
    const auto edit = [this](const QString &nome) {
        auto *e = new TEditEx(this);
        e->setObjectName(nome);
        return e;
    };

    edtPessoa = edit(QStringLiteral("edtPessoa"));
    // The name is for display only. Searches go by sIdPessoa, so the name may change only through
    // the client look-up.
    edtPessoa->SetReadOnlyEx(true);
    btnClientes = botao(QStringLiteral("btnClientes"), QStringLiteral("..."));
    filtros->addWidget(new QLabel(QStringLiteral("Pessoa"), this), 0, 0);
    filtros->addWidget(edtPessoa, 0, 1, 1, 3);
    filtros->addWidget(btnClientes, 0, 4);
    cbTipo = new TComboBoxEx2(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbStatus = new TComboBoxEx2(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    filtros->addWidget(new QLabel(QStringLiteral("Tipo"), this), 1, 0);
    filtros->addWidget(cbTipo, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this), 1, 2);
    filtros->addWidget(cbStatus, 1, 3);
    edtCodAcervo = edit(QStringLiteral("edtCodAcervo"));
    edtCodAcervo->setMaxLength(45);
    btnCodAcervo = botao(QStringLiteral("btnCodAcervo"), QStringLiteral("..."));
    filtros->addWidget(new QLabel(QStringLiteral("Cód Acervo"), this), 2, 0);
    filtros->addWidget(edtCodAcervo, 2, 1, 1, 3);
    filtros->addWidget(btnCodAcervo, 2, 4);
    edtDescricao = edit(QStringLiteral("edtDescricao"));
    filtros->addWidget(new QLabel(QStringLiteral("Descrição"), this), 3, 0);
    filtros->addWidget(edtDescricao, 3, 1, 1, 3);
    dtpInicio = new QDateEdit(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtPFim = new QDateEdit(this);
    dtPFim->setObjectName(QStringLiteral("dtPFim"));
    // Only month and year are shown, but a QDateEdit still holds a day. The list methods therefore
    // widen the dates to whole months before querying.
    for (QDateEdit *d : {dtpInicio, dtPFim})
        d->setDisplayFormat(QStringLiteral("MM/yyyy"));
    filtros->addWidget(new QLabel(QStringLiteral("Período de:"), this), 4, 0);
    filtros->addWidget(dtpInicio, 4, 1);
    filtros->addWidget(new QLabel(QStringLiteral(" a "), this), 4, 2);
    filtros->addWidget(dtPFim, 4, 3);
    clbBuscarPor = new TCheckListBoxEx(this);
    clbBuscarPor->setObjectName(QStringLiteral("clbBuscarPor"));
    clbBuscarPor->setMaximumHeight(60);
    filtros->addWidget(new QLabel(QStringLiteral("Buscar por:"), this), 0, 5);
    filtros->addWidget(clbBuscarPor, 1, 5, 3, 1);
    btnLimpar = botao(QStringLiteral("btnLimpar"), QStringLiteral("Limpar"));
    btnListar = botao(QStringLiteral("btnListar"), QStringLiteral("Listar"));
    filtros->addWidget(btnLimpar, 4, 5);
    filtros->addWidget(btnListar, 4, 6);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 1);

    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    // The fields are created before the grid is attached. BtnPrintClick copies them by position,
    // so their order matters beyond this form.
    CriarCamposListaAcervo(*cdsLista);
    FOrigem = new data::DataSource(cdsLista.get(), this);
    DBGridEx1 = new TDBGridEx(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    DBGridEx1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEx1->SetDataSource(FOrigem);
    corpo->addWidget(DBGridEx1, 1);
    // The header's logical index is passed on, which stays the same if a column is dragged
    // elsewhere.
    connect(DBGridEx1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Proteger([this, c] { DBGridEx1TitleClick(c); }); });

    QWidget *barra = nullptr;
    // NovaBarraBotoes sets barra through its argument and returns the layout that takes the
    // buttons.
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    BtnPrint = botao(QStringLiteral("BtnPrint"), QStringLiteral("Protocolo de entrega"));
    btnSair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    botoes->addWidget(BtnPrint);
    botoes->addWidget(btnSair);
    corpo->addWidget(barra);

    SetClique(btnClientes, [this](QObject *) { btnClientesClick(); });
    SetClique(btnCodAcervo, [this](QObject *) { btnCodAcervoClick(); });
    SetClique(btnLimpar, [this](QObject *) { btnLimparClick(); });
    SetClique(btnListar, [this](QObject *) { btnListarClick(); });
    SetClique(BtnPrint, [this](QObject *) { BtnPrintClick(); });
    SetClique(btnSair, [this](QObject *) { close(); });
    ListaAuxiliar = ListaAuxiliarPadrao(this);

    // The order is fixed by use: item 0 is tested by ListarDocumentos and item 1 by
    // ListarImpostos.
    clbBuscarPor->SetItems({QStringLiteral("DOCUMENTOS"), QStringLiteral("IMPOSTOS")});
    // The first entry carries no bracketed code; btnClientesClick takes index 0 as "no condition".
    cbTipo->SetItems({QStringLiteral(" - Todos"), QStringLiteral("[F] Física"), QStringLiteral("[J] Juridica"),
                      QStringLiteral("[C] CEI")});
    cbTipo->SetItemIndex(0);
    cbStatus->SetItems({QStringLiteral("-Todos"), QStringLiteral("[E] Em Proc. Abertura"), QStringLiteral("[A] Ativo"),
                        QStringLiteral("[I] Inativo"), QStringLiteral("[S] Suspensa"),
                        QStringLiteral("[P] Em Proc. Baixa"), QStringLiteral("[B] Baixada"),
                        QStringLiteral("[D] Desvinculada")});
    // Every status: the archive most often looked for is a closed client's.
    cbStatus->SetItemIndex(0);
    const QDate hoje = QDate::currentDate();
    // The search starts on the current month, from its first day to its last.
    dtpInicio->setDate(PrimeiroDia(hoje));
    dtPFim->setDate(UltimoDia(hoje));
}

// Defined where data::MemTable is a complete type, which destroying the unique_ptr requires.
TfrmAcervoLocalizacao::~TfrmAcervoLocalizacao() = default;

bool TfrmAcervoLocalizacao::FormKeyDown(QKeyEvent *Key)
{
    // Escape goes through the button, so both ways of leaving share one handler.
    if (Key->key() == Qt::Key_Escape) {
        Clicar(btnSair);
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

void TfrmAcervoLocalizacao::btnClientesClick()
{
    // "Tipo" and "Status" narrow the look-up, so picking a client leaves them as the operator set them.
    LimparBusca();
    QString condicoes;
    // Each combo adds its own condition when an entry after the first is chosen: "[F] Física"
    // alone gives " AND p.tipo = " followed by the quoted F. With both on their first entry the
    // text stays empty and the look-up is not narrowed.
    for (const auto &[combo, coluna] : {std::pair{cbTipo, "p.tipo"}, std::pair{cbStatus, "p.status"}}) {
        const QString codigo = ExtrairCodigo(combo->currentText());
        if (combo->ItemIndex() > 0 && !codigo.isEmpty())
            condicoes += QStringLiteral(" AND %1 = %2").arg(QLatin1String(coluna), DM1->FDConnection->Quote(codigo));
    }
    // The name "CPF CNPJ" given to the SQL builder is the same one read back below, so the two
    // must change together.
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Busca de Clientes"),
                                                       SqlBuscaClientesCompleta(QStringLiteral("CPF CNPJ"), condicoes));
    // The search was cleared before the look-up opened, so giving up here leaves no client
    // selected and btnListarClick will ask for one.
    if (!l)
        return;
    // The column names hold accented letters in UTF-8 source; another decoding would miss keys
    // such as "Número".
    const auto v = [&](const char *coluna) { return l->value(QString::fromUtf8(coluna)).toString(); };
    edtPessoa->setText(v("Razão Social"));
    sIdPessoa = v("ID");
    sCNPJ = v("CPF CNPJ");
    // The address is put together once here and kept for the protocol, in the form "street,
    // number, district, city-state".
    sEndereco = v("Logradouro") + QStringLiteral(", ") + v("Número") + QStringLiteral(", ") + v("Bairro") +
                QStringLiteral(", ") + v("Cidade") + QStringLiteral("-") + v("UF");
}

void TfrmAcervoLocalizacao::btnCodAcervoClick()
{
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Lista auxiliar do Acervo"), SqlListaAcervo());
    // Without a pick, a code already typed stays in the box.
    if (l)
        edtCodAcervo->setText(l->value(QStringLiteral("Cod. Acervo")).toString());
}

void TfrmAcervoLocalizacao::btnLimparClick()
{
    // The combos are reset here and not in LimparBusca, which the client look-up also calls and
    // which must leave them alone. The period and the "Buscar por" ticks are kept.
    cbTipo->SetItemIndex(0);
    cbStatus->SetItemIndex(0);
    LimparBusca();
}

void TfrmAcervoLocalizacao::LimparBusca()
{
    edtPessoa->clear();
    // The hidden key, tax number and address go with the visible name; otherwise a search or a
    // protocol could still use the previous client.
    sIdPessoa.clear();
    sCNPJ.clear();
    sEndereco.clear();
    edtCodAcervo->clear();
    edtDescricao->clear();
    cdsLista->EmptyDataSet();
}

void TfrmAcervoLocalizacao::btnListarClick()
{
    // The key is tested rather than the name, since the queries depend on it.
    if (sIdPessoa.isEmpty()) {
        ExibirMensagem(QStringLiteral("Selecione um Cliente"), windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(btnClientes);
        return;
    }
    // The old rows go before the next check, so with neither kind ticked the grid ends up empty.
    cdsLista->EmptyDataSet();
    if (!clbBuscarPor->Checked(0) && !clbBuscarPor->Checked(1)) {
        ExibirMensagem(QStringLiteral("Selecione um Tipo de Busca!"), windowTitle(), ui::MbIconInformation);
        return;
    }
    // Both methods return at once when their kind is not ticked. Documents are added first, then
    // taxes.
    ListarDocumentos();
    ListarImpostos();
}

void TfrmAcervoLocalizacao::Acrescentar(const QString &aTipo, const QString &aNome, const QString &aReferente,
                                        const QString &aCodAcervo)
{
    // Described before the row goes in: a failure leaves the rows listed so far.
    const QString local = BuscaDescricaoAcervo(aCodAcervo);
    // Append and Post frame one complete row, with the description already at hand.
    cdsLista->Append();
    cdsLista->FieldByName(QStringLiteral("Tipo"))->SetAsString(aTipo);
    cdsLista->FieldByName(QStringLiteral("Nome"))->SetAsString(aNome);
    cdsLista->FieldByName(QStringLiteral("Referente"))->SetAsString(aReferente);
    cdsLista->FieldByName(QStringLiteral("CodAcervo"))->SetAsString(aCodAcervo);
    cdsLista->FieldByName(QStringLiteral("Localizacao"))->SetAsString(local);
    cdsLista->Post();
}

void TfrmAcervoLocalizacao::ListarDocumentos()
{
    if (!clbBuscarPor->Checked(0))
        return;
    data::Connection &c = *DM1->FDConnection;
    // For 05/2024 to 06/2024 the span is 01/05/2024 to 30/06/2024. Starting on day 1 matters: a
    // reference "05/2024" is compared as 01/05/2024 and would fall out if the span began later in
    // May.
    const QString f = DataSQL(PrimeiroDia(dtpInicio->date()));
    const QString t = DataSQL(UltimoDia(dtPFim->date()));
    // The columns are read by position further down, so their order here is part of the contract.
    // The LEFT JOIN keeps documents that have no kind. The client key goes in as a number, never
    // as text.
    QString sql = QStringLiteral("SELECT d.idDocumento, dt.descricao AS Tipo, d.codAcervo, d.referente, d.descricao "
                                 "FROM documentos d LEFT JOIN documentos_tipo dt ON dt.idDocumentoTipo = "
                                 "d.idDocumentoTipo WHERE d.idEmpresa = %1")
                      .arg(sIdPessoa.toLongLong());
    // Typed texts go in as values only.
    const QString codigo = edtCodAcervo->text().trimmed();
    if (!codigo.isEmpty())
        sql += QStringLiteral(" AND d.codAcervo = ") + c.Quote(codigo);
    const QString descricao = edtDescricao->text().trimmed();
    // The typed text may stand anywhere in the description. It is appended after arg() has filled
    // the first part, and the date condition fills its own markers before being joined, so a typed
    // "%1" is not replaced.
    if (!descricao.isEmpty())
        sql += QStringLiteral(" AND d.descricao LIKE CONCAT('%', ") + c.Quote(descricao) + QStringLiteral(", '%')");
    // What a document refers to is a month ("05/2024") or a year ("2024"): it belongs to the span when that
    // month lies in it, or that year is one the span touches.
    sql += QStringLiteral(" AND (d.dtCadastro BETWEEN %1 AND %2 OR d.dtExpurgo BETWEEN %1 AND %2 OR d.expuradoEm "
                          "BETWEEN %1 AND %2 OR STR_TO_DATE(CONCAT('01/', d.referente), '%d/%m/%Y') BETWEEN %1 AND %2 "
                          "OR (d.referente REGEXP '^[0-9]{4}$' AND d.referente BETWEEN YEAR(%1) AND YEAR(%2)))"
                          " ORDER BY d.idDocumento")
               .arg(f, t);
    const data::Rows r = c.Query(sql);
    // l[0] is the id, l[1] the kind, l[2] the archive code, l[3] the reference and l[4] the
    // description. Document 12 of kind "Contrato" described as "Aluguel" is listed as "[12]
    // Contrato - Aluguel".
    for (const QVariantList &l : r.Data)
        Acrescentar(QStringLiteral("DOCUMENTOS"),
                    QStringLiteral("[%1] %2 - %3").arg(l[0].toString(), l[1].toString(), l[4].toString()),
                    l[3].toString(), l[2].toString());
}

void TfrmAcervoLocalizacao::ListarImpostos()
{
    if (!clbBuscarPor->Checked(1))
        return;
    // Both editors are moved to day 1, which the operator doesn't see because only month and year
    // are displayed. The end of the span is widened again with UltimoDia in the query.
    dtpInicio->setDate(PrimeiroDia(dtpInicio->date()));
    dtPFim->setDate(PrimeiroDia(dtPFim->date()));
    data::Connection &c = *DM1->FDConnection;
    // A tax must lie wholly inside the span. For 05/2024 to 06/2024, one running from 01/05 to
    // 31/05 is listed, while one from 01/04 to 31/05 is not. The archive code and description
    // filters are not used here; they narrow documents only.
    const data::Rows r = c.Query(
        QStringLiteral("SELECT ig.idImpostoGerado, i.nome, CONCAT(ig.competenciaInicio, ' - ', ig.competenciaFim) AS "
                       "competencia, ig.codAcervo FROM impostos_gerados ig LEFT JOIN impostos i ON i.idImposto = "
                       "ig.idImposto WHERE ig.idPessoa = %1 AND ig.competenciaInicio >= %2 AND ig.competenciaFim <= "
                       "%3 ORDER BY ig.idImpostoGerado")
            .arg(QString::number(sIdPessoa.toLongLong()), DataSQL(dtpInicio->date()),
                 DataSQL(UltimoDia(dtPFim->date()))));
    // The two competence dates, joined by the server, take the "Referente" column, where documents
    // show their reference.
    for (const QVariantList &l : r.Data)
        Acrescentar(QStringLiteral("IMPOSTO"), QStringLiteral("[%1] %2").arg(l[0].toString(), l[1].toString()),
                    l[2].toString(), l[3].toString());
}

void TfrmAcervoLocalizacao::DBGridEx1TitleClick(int aColuna)
{
    // Sorts the list by the clicked column's field. The bounds check keeps an index without a
    // field away from FieldAt.
    if (aColuna >= 0 && aColuna < cdsLista->FieldCount())
        cdsLista->SetIndexFieldNames(cdsLista->FieldAt(aColuna)->FieldName());
}

void TfrmAcervoLocalizacao::BtnPrintClick()
{
    // One protocol is kept at a time: the previous one is destroyed before its successor is
    // created with this form as parent.
    delete FProtocolo;
    FProtocolo = new TrptSaidaDocumentos(this);
    data::MemTable &destino = *FProtocolo->cdsMestre;
    // Rows are copied in the order the list is walked. Fields are matched by index and not by
    // name, so cdsMestre needs its fields in the same order as cdsLista; a field added to one must
    // be added to the other at the same place.
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        destino.Append();
        for (int i = 0; i < cdsLista->FieldCount(); ++i)
            destino.FieldAt(i)->SetValue(cdsLista->FieldAt(i)->Value());
        destino.Post();
    }
    // The walk left the cursor past the last row, so it is put back on the first.
    cdsLista->First();
    // The client's name, tax number and address must be in place before BtnPrintClick starts the
    // report.
    FProtocolo->fNome = edtPessoa->text();
    FProtocolo->fCNPJ = sCNPJ;
    FProtocolo->fEndereco = sEndereco;
    FProtocolo->BtnPrintClick();
}
