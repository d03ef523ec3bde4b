/*
 * Prints one letter per marked person, merging that person's data into a chosen text. Filtrar runs
 * its own query from the filters and copies the rows, as text and unmarked, into the in-memory
 * table cdsClientes shown in the grid. Marking changes that table alone. At print time Linhas
 * turns the marked rows into a list of ids for zqMestre, and Carta merges the text with each
 * record just before its band prints. A letter text must have been chosen first, as BtnPrintClick
 * refuses to go on without one.
 */
#include "UrptMalaDireta.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBMemoEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMalaDireta.h"
#include "UMensagem.h"
#include "UString.h"
#include "UlstAuxiliar.h"
#include "uHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{

// The selection grid's columns, after the mark.
const char *const CamposGrade[] = {"Razao_Social",
                                   "Nome_Fantasia",
                                   "CPF/CNPJ",
                                   "RG/IE",
                                   "Cidade_Nascimento",
                                   "Cidade",
                                   "UF_Nascimento",
                                   "UF",
                                   "Bairro",
                                   "Capital",
                                   "Celular",
                                   "CEP",
                                   "Cod_Cidade",
                                   "Complemento",
                                   "Dt_contrato",
                                   "Número_contrato",
                                   "Valor_contrato",
                                   "Dt_Adesao",
                                   "Dt_Nascimento",
                                   "e-mail",
                                   "Estado_civil",
                                   "ID",
                                   "Regime_Estadual",
                                   "Regime_Federal",
                                   "Regime_Municipal",
                                   "Regime_Pessoal",
                                   "IM",
                                   "Logradouro",
                                   "NIRC",
                                   "NIRC_Data",
                                   "Profissao",
                                   "Número",
                                   "OBS_1",
                                   "OBS_2",
                                   "Servicos",
                                   "Status",
                                   "Telefone_1",
                                   "Telefone_2",
                                   "Data",
                                   "Hora"};

// Name of the mark's field, also used to recognise a click on its column.
const QString Imprimir = QStringLiteral("Imprimir");

// Paints the mark column by itself, without the base delegate, so the boolean does not show as
// text.
class TDesenhoMarca : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The background has to be filled here, as the base paint that would show the selection is
        // not called.
        p->fillRect(option.rect,
                    option.state & QStyle::State_Selected ? option.palette.highlight() : option.palette.base());
        QStyleOptionButton marca;
        // A 13-pixel square centred on the row: with the centre at y = 50 it covers 44 to 56.
        marca.rect = QRect(option.rect.left() + 10, option.rect.center().y() - 6, 13, 13);
        marca.state = QStyle::State_Enabled |
                      (index.data(data::DatasetModel::ValueRole).toBool() ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &marca, p);
    }
};

} // namespace

// The boxes come first and their signals are connected afterwards, so setting initial values does
// not run Filtrar before MontarGrade has created the table it fills.
TrptMalaDireta::TrptMalaDireta(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Impressão de mala direta"));
    NovoStatus(2);
    NovoTipo();
    NovosRegimes();
    cbData = NovaMarca(QStringLiteral("cbData"), QStringLiteral("Nascimento / Fundação De"));
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    const QDate hoje = QDate::currentDate();
    // The period starts as the whole current month; daysInMonth gives the right last day, 29 in a
    // leap February.
    dtpInicio->SetDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFim->SetDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // Disabled to match the unticked cbData; Filtrar looks at the tick, not at the dates, to
    // decide on the condition.
    dtpInicio->setEnabled(false);
    dtpFim->setEnabled(false);
    Linha(QString(), {cbData, dtpInicio, new QLabel(QStringLiteral(" a "), this), dtpFim});
    NovoCliente(QStringLiteral("Pessoa"));
    // The base creates these buttons under its own names; the pointers BitBtn1, BitBtn2 and
    // BitBtn5 keep working.
    BitBtn1->setObjectName(QStringLiteral("btnPessoa"));
    NovaCidade();
    BitBtn2->setObjectName(QStringLiteral("btnCidade"));
    NovaAtividade();
    BitBtn5->setObjectName(QStringLiteral("btnCnae"));
    edtMalaDireta = NovaCaixa(QStringLiteral("edtMalaDireta"), QString());
    btnMalaDireta = NovoBotaoLista(QStringLiteral("btnMalaDireta"));
    cbUmPorPagina = NovaMarca(QStringLiteral("cbUmPorPagina"), QStringLiteral("1 por Página"));
    Linha(QStringLiteral("Texto da mala direta"), {edtMalaDireta, btnMalaDireta, cbUmPorPagina});
    NovoLimpar();
    Terminar();
    // A change in one of these combos runs the selection again, which also clears the marks made
    // so far.
    for (TComboBoxEx2 *c : {cbStatus, cbTipo, cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal})
        connect(c, &TComboBoxEx2::Change, this, [this] { Filtrar(); });
    for (TDateEditEx *d : {dtpInicio, dtpFim})
        connect(d, &TDateEditEx::Change, this, [this] { Filtrar(); });
    connect(cbData, &QCheckBox::clicked, this, &TrptMalaDireta::cbDataClick);
    connect(btnMalaDireta, &QPushButton::clicked, this, &TrptMalaDireta::btnMalaDiretaClick);
    // Shows the letter models with the text hidden from the grid and displayed in the memo
    // instead, so a long text can be read while choosing. Replaceable, like ListaAuxiliar.
    ListaModelos = [this](const QString &legenda, const QStringList &sql) -> std::optional<QVariantMap> {
        TlstAuxiliar lista(this, DM1->FDConnection, true);
        lista.setWindowTitle(legenda);
        lista.zrqAuxiliar->SetSQL(sql);
        lista.SetOcultarCampo(QStringLiteral("Texto"));
        lista.DBMemo->SetDataSource(lista.dsrAuxiliar);
        lista.DBMemo->SetDataField(QStringLiteral("Texto"));
        lista.Open();
        // Accepting an empty list counts as no choice, since there is no row to read.
        if (lista.exec() != QDialog::Accepted || lista.zrqAuxiliar->IsEmpty())
            return std::nullopt;
        // The row is copied out because the dialog and its query are destroyed on return.
        QVariantMap linha;
        for (const auto &f : lista.zrqAuxiliar->Fields())
            linha.insert(f->FieldName(), f->Value());
        return linha;
    };
    MontarGrade();
    MontarRelatorio();
}

// Defined here, where data::Query is a complete type, which the smart pointer holding FSelecao
// needs in order to delete it.
TrptMalaDireta::~TrptMalaDireta() = default;

// Creates the selection table, its grid and the mark-all button. The grid works on the table and
// not on a query, so marks can be set without writing to the database.
void TrptMalaDireta::MontarGrade()
{
    cdsClientes = new data::MemTable(this);
    cdsClientes->setObjectName(QStringLiteral("cdsClientes"));
    // The mark must stay field 0 and the rest follow CamposGrade: Filtrar writes by position, and
    // the marking code uses FieldAt(0).
    cdsClientes->AddField(data::FieldDef(Imprimir, data::FieldType::Boolean));
    for (const char *c : CamposGrade)
        cdsClientes->AddField(data::FieldDef(QString::fromUtf8(c), data::FieldType::String, 255));
    cdsClientes->CreateDataSet();
    dsClientes = new data::DataSource(cdsClientes, this);
    DBGridEx1 = new TGradeDados(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    DBGridEx1->SetDataSource(dsClientes);
    // Beside the filters on a 1366 x 768 screen: the marks and the names in
    // sight, the other columns a scroll of the grid away.
    DBGridEx1->setMinimumSize(480, 260);
    // Lets eventFilter see the space bar before the grid does.
    DBGridEx1->installEventFilter(this);
    // the mark is drawn as a check box 10 pixels from the cell's left edge, not as text
    DBGridEx1->setItemDelegateForColumn(0, new TDesenhoMarca(DBGridEx1));
    // A click elsewhere in the row selects it without changing the mark.
    connect(DBGridEx1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (DBGridEx1->CampoDaColuna(i.column()) == Imprimir)
            Marcar();
    });
    btnMarcar = new QPushButton(QStringLiteral("Marcar Todos"), this);
    btnMarcar->setObjectName(QStringLiteral("btnMarcar"));
    connect(btnMarcar, &QPushButton::clicked, this, &TrptMalaDireta::btnMarcarClick);
    auto *grade = new QWidget(this);
    auto *l = new QVBoxLayout(grade);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(DBGridEx1, 1);
    l->addWidget(btnMarcar, 0, Qt::AlignLeft);
    AdicionarFiltro(grade);
}

// Prepares the detail band as a single memo whose text is produced record by record.
void TrptMalaDireta::MontarRelatorio()
{
    zqMestre->SetSQL(SQLMalaDireta(false));
    // The design text, without the selection; Linhas supplies the WHERE and the GROUP BY that
    // follow it.
    SQLBase = zqMestre->SQLText();
    // the letters follow the office's header; the title band is not printed
    ChildBand2->Enabled = false;
    DetailBand1->Height = 5;
    QRMemo = DetailBand1->Add<rpt::Memo>(0, 0, Largura(), 5);
    QRMemo->Name = QStringLiteral("QRMemo");
    // A fixed-width font, with a style hint so that a machine without Courier New falls back to
    // another monospaced one and text aligned by spaces keeps its columns.
    QRMemo->Font = QFont(QStringLiteral("Courier New"), 10);
    QRMemo->Font.setStyleHint(QFont::Monospace);
    // The line breaks come from LinhasMalaDireta, so the memo must not wrap again; Stretch lets it
    // grow past the 5 mm it starts with.
    QRMemo->WordWrap = false;
    QRMemo->Stretch = true;
    // Runs before each detail band prints, when zqMestre stands on that person.
    DetailBand1->BeforePrint = [this](rpt::Band &, bool &) { QRMemo->Lines = Carta(); };
}

// Builds the letter of the current record of zqMestre: each field becomes a name and a text, the
// names are replaced in the chosen text, and the result is split into lines.
QStringList TrptMalaDireta::Carta() const
{
    QList<std::pair<QString, QString>> valores;
    // The leading :: is required: inside the class the plain name is the member string with the
    // letter's text, which hides the function that formats a field.
    for (const auto &f : zqMestre->Fields())
        valores.append({f->FieldName(), ::TextoMalaDireta(*f)});
    return LinhasMalaDireta(MesclarMalaDireta(TextoMalaDireta, valores));
}

// The pattern "%%" matches any non-null text, so the statement as it stands filters nobody who has
// at least one of these columns filled.
QStringList TrptMalaDireta::SQLBuscaClientes() const
{
    // every person, whatever its roles
    return {
        QStringLiteral("SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS `Razão Social`, p.nomeFantasia "
                       "AS `Nome Fantasia`, p.cpfCnpj AS `CPF\\CNPJ`, p.rgIe AS `RG\\Ins. Estadual`, p.im AS "
                       "`Ins. Municipal`, cid.uf AS UF, cid.cidade AS Cidade, p.bairro, p.logradouro, p.numero AS "
                       "`Número`, p.complemento, p.cep AS Cep, p.tel AS Tel, p.cel AS Cel"),
        QStringLiteral("FROM pessoas p LEFT JOIN cidades cid ON cid.codCidade = p.codCidade"),
        QStringLiteral("WHERE (p.idPessoa LIKE \"%%\" OR p.tipo LIKE \"%%\" OR p.razaoSocial LIKE \"%%\" OR "
                       "p.nomeFantasia LIKE \"%%\" OR p.cpfCnpj LIKE \"%%\" OR p.rgIe LIKE \"%%\" OR p.im LIKE \"%%\""),
        QStringLiteral("  OR cid.uf LIKE \"%%\" OR cid.cidade LIKE \"%%\" OR p.bairro LIKE \"%%\" OR p.logradouro "
                       "LIKE \"%%\" OR p.numero LIKE \"%%\" OR p.complemento LIKE \"%%\" OR p.cep LIKE \"%%\" OR "
                       "p.tel LIKE \"%%\" OR p.cel LIKE \"%%\")"),
        QStringLiteral("ORDER BY p.idPessoa")};
}

// Follows the filters that Filtrar ignores once a client is chosen, replacing the base list with
// city, activity and tax regimes. Status and type are left out and stay enabled.
QList<QWidget *> TrptMalaDireta::SemCliente() const
{
    return {edtUF,   edtCidade,       BitBtn2,          edtCodCnae,        edtAtividade,
            BitBtn5, cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal};
}

void TrptMalaDireta::btnLimparClick()
{
    // The base runs first, so the enabling below has the last word on the date boxes.
    TrptFiltroClientes::btnLimparClick();
    // the dates stay as the tick leaves them
    dtpInicio->setEnabled(cbData->isChecked());
    dtpFim->setEnabled(cbData->isChecked());
}

// Ticking adds the period to the conditions and unticking removes it, so the selection runs again
// either way.
void TrptMalaDireta::cbDataClick()
{
    dtpInicio->setEnabled(cbData->isChecked());
    dtpFim->setEnabled(cbData->isChecked());
    Filtrar();
}

// Rebuilds the grid's rows from the filters. The marks are lost, as each row is created again
// unmarked.
void TrptMalaDireta::Filtrar()
{
    QStringList colunas;
    // The columns come out in the order of CamposGrade, each under its own name; the copy below
    // depends on that order.
    for (const char *c : CamposGrade)
        colunas << QStringLiteral("%1 AS `%2`").arg(ExpressaoMalaDireta(QString::fromUtf8(c)), QString::fromUtf8(c));
    // The table cidades is joined twice: c for the city of residence, c2 for the birthplace. The
    // join to cnaes_por_pessoa can yield several rows per person, which is why both branches group
    // by p.idPessoa.
    QStringList sql = {QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")),
                       QStringLiteral("FROM pessoas p"),
                       QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                       QStringLiteral("LEFT JOIN cidades c2 ON c2.codCidade = p.codNaturalidade"),
                       QStringLiteral("LEFT JOIN cnaes_por_pessoa ca ON ca.idPessoa = p.idPessoa"),
                       QStringLiteral("WHERE (1=1)")};
    QVariantMap v;
    // A chosen client overrides the other boxes, even those still holding a value.
    if (const qint64 cliente = ClienteEscolhido(); cliente > 0) {
        v.insert(QStringLiteral("idPessoa"), cliente);
        sql << QStringLiteral("AND p.idPessoa = :idPessoa") << QStringLiteral("GROUP BY p.idPessoa");
    } else {
        sql << CondicaoAtividade(v);
        // BETWEEN includes both ends, so the first and the last day of the period count.
        if (cbData->isChecked()) {
            v.insert(QStringLiteral("inicio"), dtpInicio->Date());
            v.insert(QStringLiteral("fim"), dtpFim->Date());
            sql << QStringLiteral("AND p.dtNascimento BETWEEN :inicio AND :fim");
        }
        sql << CondicoesRegimes(v);
        sql << CondicaoCidade(v) << CondicaoStatus(v) << CondicaoTipo(v) << QStringLiteral("GROUP BY p.idPessoa")
            << QStringLiteral("ORDER BY p.razaoSocial");
    }
    // A box on "all" contributes an empty string; these are dropped before the statement is set.
    sql.removeAll(QString());
    // Created at the first use and reused afterwards, separate from zqMestre, so filtering does
    // not disturb the report's query.
    if (!FSelecao) {
        FSelecao = std::make_unique<data::Query>();
        FSelecao->SetConnection(DM1->FDConnection);
    }
    FSelecao->Close();
    FSelecao->SetSQL(sql);
    // The map gained an entry only where the matching placeholder was added, so each name is
    // expected in the statement. It has to follow SetSQL, which brings the parameters.
    for (auto i = v.cbegin(); i != v.cend(); ++i)
        FSelecao->ParamByName(i.key())->SetValue(i.value());
    FSelecao->Open();
    // Keeps the grid from following each of the inserted rows; the matching EnableControls must be
    // reached to wake it up.
    cdsClientes->DisableControls();
    cdsClientes->EmptyDataSet();
    for (FSelecao->First(); !FSelecao->Eof(); FSelecao->Next()) {
        cdsClientes->Append();
        cdsClientes->FieldAt(0)->SetValue(false);
        // Column c of the query goes to field c + 1, since field 0 is the mark. Values are stored
        // already formatted as in the letter.
        for (int c = 0; c < FSelecao->FieldCount(); ++c)
            cdsClientes->FieldAt(c + 1)->SetAsString(::TextoMalaDireta(*FSelecao->FieldAt(c)));
        cdsClientes->Post();
    }
    FSelecao->Close();
    cdsClientes->First();
    cdsClientes->EnableControls();
    // The new rows are unmarked, and btnMarcarClick reads its next action from this caption.
    btnMarcar->setText(QStringLiteral("Marcar Todos"));
}

// Closing the list without a row keeps the current text. The text comes under the alias "Texto",
// the same name ListaModelos hides and shows in the memo.
void TrptMalaDireta::btnMalaDiretaClick()
{
    const auto linha =
        ListaModelos(QStringLiteral("Lista auxiliar de modelos de mala direta"),
                     {QStringLiteral("SELECT idMalaDireta AS ID, descricao AS `Descrição`, texto AS Texto"),
                      QStringLiteral("FROM mala_direta"),
                      QStringLiteral("WHERE (idMalaDireta LIKE \"%%\" OR descricao LIKE \"%%\")"),
                      QStringLiteral("ORDER BY descricao")});
    if (!linha)
        return;
    edtMalaDireta->setText(linha->value(QStringLiteral("Descrição")).toString());
    // Kept unmerged; Carta fills it in for each person at print time.
    TextoMalaDireta = linha->value(QStringLiteral("Texto")).toString();
    Filtrar();
}

// Inverts the mark of the current record, for both the mouse click and the space bar.
void TrptMalaDireta::Marcar()
{
    // With no rows there is no record to edit.
    if (cdsClientes->IsEmpty())
        return;
    cdsClientes->Edit();
    cdsClientes->FieldAt(0)->SetValue(!cdsClientes->FieldAt(0)->Value().toBool());
    cdsClientes->Post();
}

void TrptMalaDireta::btnMarcarClick()
{
    const bool marcar = btnMarcar->text() == QLatin1String("Marcar Todos");
    // The loop moves the current record, so the position is saved here and restored if still
    // valid, as it may not be on an empty table.
    const data::Bookmark onde = cdsClientes->GetBookmark();
    cdsClientes->DisableControls();
    for (cdsClientes->First(); !cdsClientes->Eof(); cdsClientes->Next()) {
        cdsClientes->Edit();
        cdsClientes->FieldAt(0)->SetValue(marcar);
        cdsClientes->Post();
    }
    if (cdsClientes->BookmarkValid(onde))
        cdsClientes->GotoBookmark(onde);
    cdsClientes->EnableControls();
    btnMarcar->setText(marcar ? QStringLiteral("Desmarcar Todos") : QStringLiteral("Marcar Todos"));
}

bool TrptMalaDireta::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid for key events only.
    if (watched == DBGridEx1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        Marcar();
        // The event ends here, so the grid does not also react to the space.
        return true;
    }
    return TrptFiltroClientes::eventFilter(watched, event);
}

// Supplies the selection for the print from the marks, not from the filter boxes, which already
// did their work in Filtrar. The parameter map stays unused.
void TrptMalaDireta::Linhas(QStringList &l, QVariantMap &)
{
    // ids read back from the grid are numbers; an empty selection asks for no row
    QStringList ids;
    // Saved because the scan below runs through the grid's own table.
    const data::Bookmark onde = cdsClientes->GetBookmark();
    cdsClientes->DisableControls();
    for (cdsClientes->First(); !cdsClientes->Eof(); cdsClientes->Next())
        if (cdsClientes->FieldAt(0)->Value().toBool())
            ids << QString::number(cdsClientes->FieldByName(QStringLiteral("ID"))->AsString().toLongLong());
    if (cdsClientes->BookmarkValid(onde))
        cdsClientes->GotoBookmark(onde);
    cdsClientes->EnableControls();
    // Marks on 7 and 12 give "WHERE p.idPessoa IN (7,12)". An empty IN list would be a syntax
    // error, hence the false condition when nothing is marked.
    l << (ids.isEmpty() ? QStringLiteral("WHERE (1=2)")
                        : QStringLiteral("WHERE p.idPessoa IN (%1)").arg(ids.join(u',')))
      // a person with two permits of one kind still gets one letter
      << QStringLiteral("GROUP BY p.idPessoa");
}

// Checks the text before the base rebuilds the query and prints.
void TrptMalaDireta::BtnPrintClick()
{
    if (TextoMalaDireta.isEmpty()) {
        ExibirMensagem(QStringLiteral("Selecione um texto para mala direta."), windowTitle(), ui::MbIconInformation);
        TControleHelper::SetFocusSeguro(btnMalaDireta);
        return;
    }
    // Set on each print, so the tick counts as it stands at the click: on, each letter starts a
    // page; off, they follow one another.
    DetailBand1->ForceNewPage = cbUmPorPagina->isChecked();
    TrptFiltroClientes::BtnPrintClick();
}
