/*
 * Turns five combo boxes into one SQL condition, reads DM1->zqPessoas through it, and paints and
 * counts the rows that come back. Each combo change ends in cbGruposChange(), which applies
 * Condicao() to the shared query; FormShow() calls it too, so the rows are read before the base
 * class shows the list. The search builds a statement of its own and only moves the current row of
 * that same query. The billing and tax buttons hand over to windows opened by class name, which
 * FormCreate() enables only where the form is registered.
 */
#include "UlstPessoas.h"

#include "ComboBoxEx2.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Prompt.h"
#include "Query.h"
#include "UCoresClassificacao.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UJanelaDoCliente.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UString.h"
#include "UVerificaResponsavel.h"
#include "UfchPessoas.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

namespace
{

// Adds a label and a combo to the row and returns the combo, which the row's layout and aPai then
// hold. aNome becomes the object name; aItens may be empty when the items come later from a
// source, as for cbResponsavel.
TComboBoxEx2 *Filtro(QWidget *aPai, QHBoxLayout *aLinha, const QString &aNome, const QString &aRotulo,
                     const QStringList &aItens)
{
    aLinha->addWidget(new QLabel(aRotulo, aPai));
    auto *c = new TComboBoxEx2(aPai);
    c->setObjectName(aNome);
    c->SetItems(aItens);
    // Stretch 1 goes to the combos alone, so they share the spare width evenly while the labels
    // keep their own size.
    aLinha->addWidget(c, 1);
    return c;
}

const TFormClass FichaPessoas = TFormClass::Of<TfchPessoas>(QStringLiteral("TfchPessoas"));

} // namespace

// A field the dataset does not have stays null here; EstiloDaPessoa() tests each pointer before
// using it. The pointers belong to the dataset, so this object must not outlive its fields.
TCamposEstiloPessoa::TCamposEstiloPessoa(const data::DataSet &aPessoa)
    : Status(aPessoa.FindField(QStringLiteral("status"))),
      IdClassificacao(aPessoa.FindField(QStringLiteral("idClassificacao"))),
      CorLetra(aPessoa.FindField(QStringLiteral("corLetra"))), CorRealce(aPessoa.FindField(QStringLiteral("corRealce")))
{
}

// Answers one grid role for the current row. An empty QVariant means "no special look" and leaves
// the grid's default. Status is decided first and classification colours are reached only when the
// status is not B, D or I: a row with status D gets a struck-out font and no colour, even if its
// classification has both colours.
QVariant EstiloDaPessoa(const TCamposEstiloPessoa &aCampos, int aRole)
{
    if (aRole != Qt::ForegroundRole && aRole != Qt::BackgroundRole && aRole != Qt::FontRole)
        return {};
    const QString s = aCampos.Status ? aCampos.Status->AsString() : QString();
    if (s == QLatin1String("B") || s == QLatin1String("D") || s == QLatin1String("I")) {
        if (aRole == Qt::ForegroundRole)
            return s == QLatin1String("B")   ? QVariant(QColor(0x80, 0, 0))
                   : s == QLatin1String("I") ? QVariant(QColor(Qt::gray))
                                             : QVariant();
        if (aRole == Qt::FontRole) {
            QFont f;
            f.setItalic(s == QLatin1String("B"));
            f.setStrikeOut(s == QLatin1String("D"));
            return f;
        }
        // An empty background on purpose: without this return the classification's highlight would
        // show under the status look.
        return {};
    }
    // The classification gives colours but no font, and all three of its fields are needed to work
    // them out.
    if (aRole == Qt::FontRole || !aCampos.IdClassificacao || !aCampos.CorLetra || !aCampos.CorRealce)
        return {};
    const auto cores =
        CoresDaClassificacao(aCampos.IdClassificacao->Value(), aCampos.CorLetra->Value(), aCampos.CorRealce->Value());
    if (!cores)
        return {};
    return aRole == Qt::ForegroundRole ? cores->Letra : cores->Realce;
}

// Looks the four fields up by name on every call; a caller that paints many cells should keep a
// TCamposEstiloPessoa and use the other overload.
QVariant EstiloDaPessoa(const data::DataSet &aPessoa, int aRole)
{
    return EstiloDaPessoa(TCamposEstiloPessoa(aPessoa), aRole);
}

TlstPessoas::TlstPessoas(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de Pessoas"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsPessoas);
    // The shared dataset keeps its fields for the whole run: they are looked
    // up once, not for every cell painted.
    cxGrid1DBTableView1->DatasetModel()->SetCellData(
        [campos = std::optional<TCamposEstiloPessoa>()](data::DataSet &d, int, int, int role) mutable {
            // Looked up again as long as the status field was not found, as when a cell is asked
            // for before the dataset has its fields. Once Status is there, the pointers are kept
            // in the lambda, which is mutable for that reason.
            if (!campos || !campos->Status)
                campos.emplace(d);
            return EstiloDaPessoa(*campos, role);
        });

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnFiltros"));
    auto *linha = new QHBoxLayout(painel);
    // The item order is part of the logic: Condicao() and SQLBusca() use the index of cbGrupos to
    // pick a column, and in the other combos index 0 or below means no filter. A group inserted in
    // the middle needs the same change in both grupos arrays.
    cbGrupos = Filtro(painel, linha, QStringLiteral("cbGrupos"), QStringLiteral("Grupo"),
                      {QStringLiteral("Todos"), QStringLiteral("Clientes"), QStringLiteral("Fornecedores"),
                       QStringLiteral("Funcionarios"), QStringLiteral("Credenciadas")});
    cbTipo = Filtro(painel, linha, QStringLiteral("cbTipo"), QStringLiteral("Tipo"),
                    {QStringLiteral(" - Todos"), QStringLiteral("[F] Física"), QStringLiteral("[J] Juridica"),
                     QStringLiteral("[C] CAEPF"), QStringLiteral("[D] Doméstica")});
    cbStatus =
        Filtro(painel, linha, QStringLiteral("cbStatus"), QStringLiteral("Status"),
               {QStringLiteral("-Todos"), QStringLiteral("[E] Em Proc. Abertura"), QStringLiteral("[A] Ativo"),
                QStringLiteral("[I] Inativo"), QStringLiteral("[S] Suspensa"), QStringLiteral("[P] Em Proc. Baixa"),
                QStringLiteral("[B] Baixada"), QStringLiteral("[D] Desvinculada")});
    cbResponsavel = Filtro(painel, linha, QStringLiteral("cbResponsavel"), QStringLiteral("Responsável"), {});
    cbGrauRisco = Filtro(painel, linha, QStringLiteral("cbGrauRisco"), QStringLiteral("Grau de Risco"),
                         {QStringLiteral(" - Todos"), QStringLiteral("[B] Baixo"), QStringLiteral("[M] Médio"),
                          QStringLiteral("[A] Alto")});
    linha->addWidget(new QLabel(QStringLiteral("Qtde:"), painel));
    lblQtde = new QLabel(painel);
    lblQtde->setObjectName(QStringLiteral("lblQtde"));
    linha->addWidget(lblQtde);
    // The count follows the rows listed: a client saved, deleted or read again
    // counts at once, not only when a filter changes.
    const auto contar = [this] {
        data::Query *q = DM1->zqPessoas;
        // While a record is being edited the label keeps its last figure; a closed query counts as
        // 0.
        if (!q->Editing())
            lblQtde->setText(QString::number(q->Active() ? q->RecordCount() : 0));
    };
    connect(DM1->dsPessoas, &data::DataSource::DataChanged, lblQtde, contar);
    connect(DM1->dsPessoas, &data::DataSource::StateChanged, lblQtde, contar);
    // Placed at index 0, above what TlstBase has already laid out. The unchecked cast relies on
    // the base form's layout being a QVBoxLayout, as the one at lcBotoes relies on a QHBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, painel);

    auto *barra = static_cast<QHBoxLayout *>(lcBotoes->layout());
    QWidget *item = nullptr;
    Button1 = NovoBotao(barra, QStringLiteral("Button1"), QStringLiteral("Faturamento Mensal"),
                        QStringLiteral("Faturamento Mensal"), item);
    Button2 = NovoBotao(barra, QStringLiteral("Button2"), QStringLiteral("Imp. Gerados"),
                        QStringLiteral("Impostos Gerados"), item);
    btnGerarImpostos = NovoBotao(barra, QStringLiteral("btnGerarImpostos"), QStringLiteral("Gerar Impostos"),
                                 QStringLiteral("Gerar Impostos"), item);
    for (QPushButton *b : {Button1, Button2, btnGerarImpostos})
        b->setFixedWidth(130);
    SetClique(BtnLocalizar, [this](QObject *) { BtnLocalizarClick(); });
    SetClique(Button1, [this](QObject *) { Button1Click(); });
    SetClique(Button2, [this](QObject *) { Button2Click(); });
    SetClique(btnGerarImpostos, [this](QObject *) { btnGerarImpostosClick(); });
    // FFiltro gets the same five combos that are connected below; a new filter combo has to be
    // added to both lists and to Condicao().
    FFiltro.Acompanhar({cbGrupos, cbTipo, cbStatus, cbResponsavel, cbGrauRisco});
    for (TComboBoxEx2 *c : {cbGrupos, cbTipo, cbStatus, cbResponsavel, cbGrauRisco})
        connect(c, &TComboBoxEx2::Change, this, [this] { Proteger([this] { cbGruposChange(); }); });
}

void TlstPessoas::FormCreate()
{
    try {
        TlstBase::FormCreate();
        // Set after the base class's FormCreate(), so that the value given here is the one that
        // stays.
        Ficha = FichaPessoas;
        cbGrupos->SetItemIndex(0);
        cbTipo->SetItemIndex(0);
        // Index 2 is "[A] Ativo": the list opens on active persons, not on all.
        cbStatus->SetItemIndex(2);
        // The source is a function, so the operators can be queried again later. The statement
        // takes those with at least one person assigned in setores_por_pessoa, grouped so that an
        // operator with many assignments appears once.
        cbResponsavel->SetFonte([] {
            return MontaListaCombo(
                *DM1->FDConnection,
                QStringLiteral("SELECT spp.idFuncionario, ao.nomeExibicao FROM setores_por_pessoa AS "
                               "spp LEFT JOIN acesso_operadores AS ao ON ao.idOperador = "
                               "spp.idFuncionario WHERE ao.tipo = \"U\" AND ao.`status` = 0 GROUP BY "
                               "spp.idFuncionario ORDER BY ao.nomeExibicao"),
                QStringLiteral("idFuncionario"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos"), true);
        });
        cbResponsavel->MostrarItensInteiros();
        // Starts on the logged-in operator's own persons. This must follow SetFonte(), because the
        // operator's code is searched for among the combo's items, which are empty until then.
        cbResponsavel->SetItemIndex(IndiceDoCodigo(cbResponsavel->Items(), IdOperadorLogado.trimmed(), 0, true));
        // No item selected; Condicao() treats -1 like index 0, so the risk grade does not filter
        // at first.
        cbGrauRisco->SetItemIndex(-1);
        // Forms of later parts of the program open only once they are registered.
        Button1->setEnabled(FormularioRegistrado(QStringLiteral("TlstFaturamentoMensal")));
        Button2->setEnabled(FormularioRegistrado(QStringLiteral("TlstImpostosGerados")));
        btnGerarImpostos->setEnabled(FormularioRegistrado(QStringLiteral("TfrmGeracaoImpostos")));
    } catch (const std::exception &e) {
        // Rethrown as a runtime_error with the form's name in front: callers see the text but no
        // longer the original exception type.
        throw std::runtime_error((QStringLiteral("lstPessoa.Create") + MensagemErro(e)).toStdString());
    }
}

void TlstPessoas::FormShow()
{
    cbGruposChange();
    TlstBase::FormShow();
}

void TlstPessoas::FormActivate()
{
    TlstBase::FormActivate();
    // The grid shows the CPF/CNPJ digits as stored.
    if (data::Field *f = DM1->zqPessoas->FindField(QStringLiteral("cpfCnpj")))
        f->SetEditMask(QString());
}

// The prefix p is the alias of pessoas, so this fits only a query that names the table that way.
// The id is a number and needs no quoting.
QString CondicaoDaPessoa(qint64 aIdPessoa)
{
    return QStringLiteral("p.idPessoa = %1").arg(aIdPessoa);
}

// Builds the text that follows WHERE. Starting from (1=1) lets each filter add itself with a
// leading AND, whichever others are set. Group index 2, for instance, adds AND p.tpFornecedor=
// "S"; with no filter chosen the condition is just (1=1) and takes everybody.
QString TlstPessoas::Condicao() const
{
    data::Connection &c = *DM1->FDConnection;
    QString cond = QStringLiteral("(1=1)");
    static const char *grupos[] = {
        nullptr, " AND p.tpCliente= ", " AND p.tpFornecedor= ", " AND p.tpFuncionario= ", " AND p.tpCredenciada= "};
    const int g = cbGrupos->ItemIndex();
    // Index 0 holds a null pointer and -1 lies outside the array, so the bounds must be checked
    // before grupos is read.
    if (g > 0 && g < 5)
        cond += QString::fromLatin1(grupos[g]) + QStringLiteral("\"S\"");
    if (cbStatus->ItemIndex() > 0)
        cond += QStringLiteral(" AND p.`status` = ") + c.Quote(ExtrairCodigo(cbStatus->currentText()));
    if (cbTipo->ItemIndex() > 0)
        cond += QStringLiteral(" AND p.tipo= ") + c.Quote(ExtrairCodigo(cbTipo->currentText()));
    if (cbResponsavel->ItemIndex() > 0) {
        bool ok = false;
        const qint64 id = ExtrairCodigo(cbResponsavel->currentText()).toLongLong(&ok);
        // A code that does not read as a number adds no condition. The subquery tests membership
        // instead of joining, so a person looked after in three sectors is still listed once.
        if (ok)
            cond += QStringLiteral(" AND p.idPessoa IN (SELECT spp.idPessoa FROM setores_por_pessoa AS spp WHERE "
                                   "spp.idFuncionario= %1 GROUP BY spp.idPessoa)")
                        .arg(id);
    }
    if (cbGrauRisco->ItemIndex() > 0)
        cond += QStringLiteral("  AND p.grauRisco = ") + c.Quote(ExtrairCodigo(cbGrauRisco->currentText()));
    return cond;
}

// Handler of all five combos, in spite of its name, and also the first read when the form is
// shown.
void TlstPessoas::cbGruposChange()
{
    {
        // The grid is rebuilt once, for the new rows, not also for the closing.
        DM1->zqPessoas->DisableControls();
        // The guard re-enables the controls even if the read throws; without it the shared query
        // would stay cut off from its grid. The inner block ends before the count is written, so
        // the controls are already live by then.
        const auto liberar = qScopeGuard([] { DM1->zqPessoas->EnableControls(); });
        FFiltro.Ler([this] { SQLAddWhere(*DM1->zqPessoas, Condicao(), true); });
    }
    lblQtde->setText(QString::number(DM1->zqPessoas->RecordCount()));
}

// Builds the statement for the search window line by line. Group, status and type narrow it as
// they do the list; the typed text is then compared with each of the 18 selected columns.
QStringList TlstPessoas::SQLBusca() const
{
    QStringList sql = {
        QStringLiteral("SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS `Razão Social`, "
                       "p.nomeFantasia AS `Nome Fantasia`, p.cpfCnpj AS `CPF\\CNPJ`, p.rgIe AS `RG\\Ins. Estadual`, "
                       "cla.descricao AS `Classificação`, p.im AS `Ins. Municipal`, p.suframa AS Suframa, "
                       "cid.uf AS UF, cid.cidade AS Cidade, p.bairro AS Bairro, p.logradouro AS Logradouro, "
                       "p.numero AS `Número`, p.complemento AS Complemento, p.cep AS Cep, p.tel AS Tel, p.cel AS Cel"),
        QStringLiteral("FROM pessoas p"), QStringLiteral("LEFT JOIN cidades cid ON (cid.codCidade = p.codCidade)"),
        QStringLiteral("LEFT JOIN classificacao cla ON (cla.idClassificacao = p.idClassificacao)"),
        QStringLiteral("WHERE (1=1)")};
    static const char *grupos[] = {nullptr, " AND p.tpCliente     = ", " AND p.tpFornecedor  = ",
                                   " AND p.tpFuncionario = ", " AND p.tpCredenciada = "};
    const int g = cbGrupos->ItemIndex();
    if (g > 0 && g < 5)
        sql << QString::fromLatin1(grupos[g]) + QStringLiteral("\"S\"");
    data::Connection &c = *DM1->FDConnection;
    if (cbStatus->ItemIndex() > 0)
        sql << QStringLiteral(" AND p.`status` = ") + c.Quote(ExtrairCodigo(cbStatus->currentText()));
    if (cbTipo->ItemIndex() > 0)
        sql << QStringLiteral(" AND p.tipo= ") + c.Quote(ExtrairCodigo(cbTipo->currentText()));
    // Real column names, not the aliases of the SELECT, because a WHERE clause cannot refer to
    // those. They follow the order of the selected columns; a column added to one should be added
    // to the other.
    const char *colunas[] = {"p.idPessoa",    "p.tipo",   "p.razaoSocial", "p.nomeFantasia", "p.cpfCnpj",  "p.rgIe",
                             "cla.descricao", "p.im",     "p.suframa",     "cid.uf",         "cid.cidade", "p.bairro",
                             "p.logradouro",  "p.numero", "p.complemento", "p.cep",          "p.tel",      "p.cel"};
    QStringList busca;
    for (const char *col : colunas)
        busca << QStringLiteral("  %1 LIKE \"%%\"").arg(QLatin1String(col));
    // The parentheses keep the OR chain together. Without them AND would bind tighter and a match
    // in any later column would bypass the filters above.
    sql << QStringLiteral("AND (") << busca.join(QStringLiteral(" OR\n")) << QStringLiteral(")")
        << QStringLiteral("ORDER BY p.idPessoa");
    return sql;
}

// Cancelling the search leaves the current row as it was.
void TlstPessoas::BtnLocalizarClick()
{
    const auto linha = EscolherNaListaAuxiliar(this, QStringLiteral("Busca"), SQLBusca());
    if (!linha)
        return;
    // "ID" is the alias SQLBusca() gives to p.idPessoa; renaming it there breaks this jump.
    DM1->zqPessoas->Locate(QStringLiteral("idPessoa"), linha->value(QStringLiteral("ID")));
    cxGrid1DBTableView1->setFocus();
}

void TlstPessoas::Button1Click()
{
    // The class name must equal the one tested with FormularioRegistrado() in FormCreate(), or the
    // button would be enabled for a different form.
    AbrirJanelaDoCliente(QStringLiteral("TlstFaturamentoMensal"));
}

void TlstPessoas::Button2Click()
{
    AbrirJanelaDoCliente(QStringLiteral("TlstImpostosGerados"));
}

void TlstPessoas::btnGerarImpostosClick()
{
    // The function passed along decides whether the window may work on the client. Testing
    // aCliente > 0 first means nobody's responsibility is looked up when there is no client; that
    // case gets the same message as an operator who is not responsible.
    AbrirJanelaDoCliente(QStringLiteral("TfrmGeracaoImpostos"), [this](qint64 aCliente) {
        if (aCliente > 0 && VerificaResponsavel(aCliente, IdOperadorLogado.trimmed().toLongLong()))
            return true;
        ExibirMensagem(QStringLiteral("Apenas o Responsável gerar Impostos."), windowTitle(), ui::MbIconError);
        return false;
    });
}
