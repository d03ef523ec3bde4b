/*
 * Supplies the client filters that several reports share, and turns the user's choices into SQL
 * conditions with named parameters. A derived constructor calls the Novo... methods for the
 * filters it wants, sets SQLBase and lays out its bands; filters it does not create stay null and
 * are skipped. Look-ups fill read-only boxes, and the city and responsible codes are kept in
 * separate integers. BtnPrintClick has MontarConsulta collect the derived report's Linhas, rebuild
 * the master query from SQLBase and invalidate the detail queries before the base class prints.
 */
#include "UrptFiltroClientes.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UDetalheRelatorio.h"
#include "UString.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

// These placeholders mean "nothing chosen" and are compared as text, so a box must be reset with
// the same constant that the test uses.
const QString SemCodigo = QStringLiteral("*******");
const QString SemUF = QStringLiteral("****");
const QString SemCnae = QStringLiteral("**********");

// Regime combos and the client column each one filters, in the order of the form.
struct Esfera {
    // Rotulo is both the row's caption and the source of the combo's object name; Tipo selects the
    // regimes to list and Coluna is the column to filter.
    const char *Rotulo, *Tipo, *Coluna;
};
// The order must match the combo arrays in NovosRegimes and CondicoesRegimes, which pair entries
// with combos by index.
constexpr Esfera Esferas[] = {
    {"Regime Federal", "F", "idRegimeFiscalFederal"},
    {"Regime Estadual", "E", "idRegimeFiscalEstadual"},
    {"Regime Municipal", "M", "idRegimeFiscalMunicipal"},
    {"Regime Pessoal", "P", "idRegimeFiscalPessoal"},
};

} // namespace

// Follows the item order of NovoTipo: index 2, "Física", gives "F". Index 0 and anything out of
// range give an empty string.
QString TipoDoItem(int aIndice)
{
    static const QStringList tipos = {QString(), QStringLiteral("J"), QStringLiteral("F"), QStringLiteral("C")};
    return tipos.value(aIndice);
}

// Creates an empty panel and grid only. The rows come from the derived constructor, which runs
// afterwards.
TrptFiltroClientes::TrptFiltroClientes(QWidget *parent) : TrptFiltrado(parent)
{
    FPainel = new QWidget(this);
    FPainel->setObjectName(QStringLiteral("PanelFiltros"));
    FGrade = new QGridLayout(FPainel);
    FGrade->setContentsMargins(0, 0, 0, 0);
    AdicionarFiltro(FPainel);
    // The look-up is a callable member, so the handlers below do not depend on one particular
    // dialog. Its result tests false when no row was chosen.
    ListaAuxiliar = ListaAuxiliarPadrao(this);
    // these reports print no filter line
    QRLabelFiltro->Visible = false;
}

TrptFiltroClientes::~TrptFiltroClientes() = default;

// Appends one filter row, with the caption in column 0 and the controls side by side in column 1.
// FLinha is the next free row, so the order of calls is the order on screen.
void TrptFiltroClientes::Linha(const QString &aRotulo, const QList<QWidget *> &aControles)
{
    auto *rotulo = new QLabel(aRotulo, FPainel);
    FGrade->addWidget(rotulo, FLinha, 0);
    auto *caixa = new QHBoxLayout;
    // the boxes of free width share the row; labels, buttons and fixed boxes keep their size
    for (QWidget *w : aControles)
        caixa->addWidget(w, qobject_cast<QPushButton *>(w) || qobject_cast<QLabel *>(w) ||
                                    w->minimumWidth() == w->maximumWidth()
                                ? 0
                                : 1);
    // Hands the row's layout to the grid. Controls created with another parent, such as the form
    // itself, become children of FPainel here, which is how btnLimparClick finds them.
    FGrade->addLayout(caixa, FLinha, 1);
    ++FLinha;
}

// A positive width fixes the box, making its minimum and maximum equal, which Linha takes as "do
// not stretch". Otherwise the box has a minimum of 260 and shares the free space.
TEditEx *TrptFiltroClientes::NovaCaixa(const QString &aNome, const QString &aTexto, int aLargura)
{
    auto *e = new TEditEx(FPainel);
    e->setObjectName(aNome);
    // Users cannot type here, so the text is either the placeholder or something a look-up wrote.
    e->SetReadOnlyEx(true);
    e->setText(aTexto);
    if (aLargura > 0)
        e->setFixedWidth(aLargura);
    else
        e->setMinimumWidth(260);
    return e;
}

QPushButton *TrptFiltroClientes::NovoBotaoLista(const QString &aNome)
{
    auto *b = new QPushButton(QStringLiteral("..."), FPainel);
    b->setObjectName(aNome);
    b->setFixedWidth(30);
    return b;
}

TComboBoxEx2 *TrptFiltroClientes::NovoCombo(const QString &aNome, const QStringList &aItens, int aInicial)
{
    auto *c = new TComboBoxEx2(FPainel);
    c->setObjectName(aNome);
    c->SetItems(aItens);
    // The items must be set first, or the index would have nothing to select.
    c->SetItemIndex(aInicial);
    return c;
}

QCheckBox *TrptFiltroClientes::NovaMarca(const QString &aNome, const QString &aTexto)
{
    auto *c = new TCheckBoxEx(aTexto, FPainel);
    c->setObjectName(aNome);
    return c;
}

// Index 0 means no filter. CondicaoStatus extracts the code from the item's text, so the bracketed
// letter is data, not decoration.
void TrptFiltroClientes::NovoStatus(int aInicial)
{
    cbStatus =
        NovoCombo(QStringLiteral("cbStatus"),
                  {QStringLiteral("-Todos"), QStringLiteral("[E] Em Proc. Abertura"), QStringLiteral("[A] Ativo"),
                   QStringLiteral("[I] Inativo"), QStringLiteral("[S] Suspensa"), QStringLiteral("[P] Em Proc. Baixa"),
                   QStringLiteral("[B] Baixada"), QStringLiteral("[D] Desvinculada")},
                  aInicial);
    Linha(QStringLiteral("Status"), {cbStatus});
}

void TrptFiltroClientes::NovoTipo()
{
    // TipoDoItem translates these items by position, so adding or moving one means changing its
    // list too.
    cbTipo = NovoCombo(
        QStringLiteral("cbTipo"),
        {QStringLiteral("-Todos"), QStringLiteral("Jurídica"), QStringLiteral("Física"), QStringLiteral("CEI")}, 0);
    Linha(QStringLiteral("Tipo"), {cbTipo});
}

void TrptFiltroClientes::NovoSetor()
{
    cbSetor = NovoCombo(QStringLiteral("cbSetor"),
                        MontaListaCombo(*DM1->FDConnection, QStringLiteral("SELECT idSetor, nome FROM setores"),
                                        QStringLiteral("idSetor"), QStringLiteral("nome"), QStringLiteral("Todos")),
                        0);
    connect(cbSetor, &TComboBoxEx2::Change, this, &TrptFiltroClientes::cbSetorChange);
    Linha(QStringLiteral("Setor"), {cbSetor});
}

// FSemPessoa is read here, so a report wanting another "nobody chosen" text must set it before
// this call.
void TrptFiltroClientes::NovoCliente(const QString &aRotulo)
{
    edtCodigo = NovaCaixa(QStringLiteral("edtCodigo"), SemCodigo, 80);
    edtPessoa = NovaCaixa(QStringLiteral("edtPessoa"), FSemPessoa);
    BitBtn1 = NovoBotaoLista(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TrptFiltroClientes::BitBtn1Click);
    Linha(QStringLiteral("Cód."), {edtCodigo, new QLabel(aRotulo, FPainel), edtPessoa, BitBtn1});
}

// The two boxes are for display only. The condition uses codCidade, which BitBtn2Click sets.
void TrptFiltroClientes::NovaCidade()
{
    edtUF = NovaCaixa(QStringLiteral("edtUF"), SemUF, 50);
    edtCidade = NovaCaixa(QStringLiteral("edtCidade"), FSemCidade);
    BitBtn2 = NovoBotaoLista(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &TrptFiltroClientes::BitBtn2Click);
    Linha(QStringLiteral("UF"), {edtUF, new QLabel(QStringLiteral("Cidade"), FPainel), edtCidade, BitBtn2});
}

// There is no code box in this row: the chosen operator's id is held only in codResponsavel.
void TrptFiltroClientes::NovoResponsavel()
{
    edtResponsavel = NovaCaixa(QStringLiteral("edtResponsavel"), QStringLiteral("Todos"));
    BitBtn3 = NovoBotaoLista(QStringLiteral("BitBtn3"));
    connect(BitBtn3, &QPushButton::clicked, this, &TrptFiltroClientes::BitBtn3Click);
    Linha(QStringLiteral("Responsável"), {edtResponsavel, BitBtn3});
}

void TrptFiltroClientes::NovaAtividade()
{
    edtCodCnae = NovaCaixa(QStringLiteral("edtCodCnae"), SemCnae, 90);
    edtAtividade = NovaCaixa(QStringLiteral("edtAtividade"), QStringLiteral("Todas"));
    BitBtn5 = NovoBotaoLista(QStringLiteral("BitBtn5"));
    connect(BitBtn5, &QPushButton::clicked, this, &TrptFiltroClientes::BitBtn5Click);
    Linha(QStringLiteral("Cód. Cnae"),
          {edtCodCnae, new QLabel(QStringLiteral("Atividade"), FPainel), edtAtividade, BitBtn5});
}

void TrptFiltroClientes::NovosRegimes()
{
    // Holds the addresses of the members, so that the loop can store each new combo in its own
    // field.
    TComboBoxEx2 **combos[] = {&cbRegimeFederal, &cbRegimeEstadual, &cbRegimeMunicipal, &cbRegimePessoal};
    for (int i = 0; i < 4; ++i) {
        // For i = 0 this gives the caption "Regime Federal", the object name "cbRegimeFederal" and
        // a list limited to tipo = 'F'.
        const Esfera &e = Esferas[i];
        *combos[i] = NovoCombo(
            QStringLiteral("cb") + QString::fromLatin1(e.Rotulo).remove(QLatin1Char(' ')),
            MontaListaCombo(*DM1->FDConnection,
                            QStringLiteral("SELECT idRegimeFiscal, nome FROM regimes_fiscais WHERE tipo = '%1'")
                                .arg(QLatin1String(e.Tipo)),
                            QStringLiteral("idRegimeFiscal"), QStringLiteral("nome"), QStringLiteral("Todos")),
            0);
        Linha(QString::fromLatin1(e.Rotulo), {*combos[i]});
    }
}

QStringList TrptFiltroClientes::CondicoesRegimes(QVariantMap &aValores) const
{
    QStringList r;
    const TComboBoxEx2 *combos[] = {cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal};
    for (int i = 0; i < 4; ++i)
        if (combos[i] && combos[i]->ItemIndex() > 0) {
            // The column name doubles as the parameter name: "AND p.idRegimeFiscalFederal =
            // :idRegimeFiscalFederal". Being different for each regime, the four can be combined.
            const QString coluna = QString::fromLatin1(Esferas[i].Coluna);
            aValores.insert(coluna, combos[i]->GetCode().toLongLong());
            r << QStringLiteral("AND p.%1 = :%1").arg(coluna);
        }
    return r;
}

// Creates the filters that LinhasPorCliente reads, apart from the type combo, which a report adds
// with NovoTipo.
void TrptFiltroClientes::NovosFiltrosPorCliente()
{
    NovoStatus(2);
    NovoCliente(QStringLiteral("Pessoa"));
    NovaCidade();
    NovoSetor();
    NovoResponsavel();
}

void TrptFiltroClientes::NovoLimpar()
{
    btnLimpar = new QPushButton(QStringLiteral("Limpar"), PanelBottom);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnLimpar->setFixedSize(90, 29);
    // Position 0 puts the button ahead of those already in the bottom panel. The cast is
    // unchecked, so that panel must have a QHBoxLayout.
    static_cast<QHBoxLayout *>(PanelBottom->layout())->insertWidget(0, btnLimpar);
    connect(btnLimpar, &QPushButton::clicked, this, &TrptFiltroClientes::btnLimparClick);
}

void TrptFiltroClientes::Terminar()
{
    // The controls' column takes the spare width, leaving the captions at their natural size.
    FGrade->setColumnStretch(1, 1);
}

// Returns the form to "no filter" and undoes the disabling done by the client and activity
// searches. Reports with filters of their own override it and call it first.
void TrptFiltroClientes::btnLimparClick()
{
    for (QWidget *w : FPainel->findChildren<QWidget *>())
        w->setEnabled(true);
    for (TComboBoxEx2 *c :
         {cbStatus, cbTipo, cbSetor, cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal})
        if (c)
            c->SetItemIndex(0);
    if (edtCodigo)
        edtCodigo->setText(SemCodigo);
    if (edtPessoa)
        edtPessoa->setText(FSemPessoa);
    if (edtUF)
        edtUF->setText(SemUF);
    if (edtCidade)
        edtCidade->setText(FSemCidade);
    if (edtResponsavel)
        edtResponsavel->setText(QStringLiteral("Todos"));
    if (edtCodCnae)
        edtCodCnae->setText(SemCnae);
    if (edtAtividade)
        edtAtividade->setText(QStringLiteral("Todas"));
    // Resetting the boxes alone would not be enough: the city and responsible conditions look at
    // these codes and would go on filtering.
    codCidade = 0;
    codResponsavel = 0;
}

// Returns 0 when there is no client box, no choice or no readable number, so callers test for a
// value above zero.
qint64 TrptFiltroClientes::ClienteEscolhido() const
{
    return edtCodigo && edtCodigo->text() != SemCodigo ? edtCodigo->text().toLongLong() : 0;
}

// The keys must equal the column aliases in SQLBuscaClientes; a renamed alias would leave the code
// at 0 and the name empty.
void TrptFiltroClientes::ClienteDaLista(const QVariantMap &aLinha)
{
    edtCodigo->setText(QString::number(aLinha.value(QStringLiteral("ID")).toLongLong()));
    edtPessoa->setText(aLinha.value(QStringLiteral("Razão Social")).toString());
}

// The parentheses around the OR group keep tpCliente = 'S' in force for every match. The LEFT
// JOINs keep clients that have no city or classification.
QStringList TrptFiltroClientes::SQLBuscaClientes() const
{
    return {
        QStringLiteral("SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS `Razão Social`, p.nomeFantasia AS "
                       "`Nome Fantasia`, p.cpfCnpj AS `CPF\\CNPJ`, p.rgIe AS `RG\\Ins. Estadual`, cla.descricao AS "
                       "`Classificação`, p.im AS `Ins. Municipal`, p.suframa AS Suframa, cid.uf AS UF, cid.cidade "
                       "AS Cidade, p.bairro, p.logradouro, p.numero AS `Número`, p.complemento, p.cep, p.tel, p.cel"),
        QStringLiteral("FROM pessoas p LEFT JOIN cidades cid ON cid.codCidade = p.codCidade LEFT JOIN classificacao "
                       "cla ON cla.idClassificacao = p.idClassificacao"),
        QStringLiteral("WHERE p.tpCliente = 'S' AND (p.idPessoa LIKE \"%%\" OR p.tipo LIKE \"%%\" OR p.razaoSocial "
                       "LIKE \"%%\" OR p.nomeFantasia LIKE \"%%\" OR p.cpfCnpj LIKE \"%%\" OR p.rgIe LIKE \"%%\""),
        QStringLiteral("  OR cla.descricao LIKE \"%%\" OR p.im LIKE \"%%\" OR p.suframa LIKE \"%%\" OR cid.uf LIKE "
                       "\"%%\" OR cid.cidade LIKE \"%%\" OR p.bairro LIKE \"%%\" OR p.logradouro LIKE \"%%\""),
        QStringLiteral("  OR p.numero LIKE \"%%\" OR p.complemento LIKE \"%%\" OR p.cep LIKE \"%%\" OR p.tel LIKE "
                       "\"%%\" OR p.cel LIKE \"%%\")"),
        QStringLiteral("ORDER BY p.idPessoa")};
}

// Picking a client replaces the other filters. The reset must come first because it re-enables the
// whole panel and would undo the disabling. Both happen before the list opens, so leaving it
// without a choice still gives a cleared form, with those controls disabled until Limpar.
void TrptFiltroClientes::BitBtn1Click()
{
    btnLimparClick();
    for (QWidget *w : SemCliente())
        w->setEnabled(false);
    const auto linha = ListaAuxiliar(QStringLiteral("Busca de Clientes"), SQLBuscaClientes());
    if (!linha)
        return;
    ClienteDaLista(*linha);
    DepoisDaBusca();
}

// Does not reset anything, so a city combines with the status, sector and other filters. Without a
// choice the previous city stays.
void TrptFiltroClientes::BitBtn2Click()
{
    const auto linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Cidades"),
                      {QStringLiteral("SELECT uf AS UF, cidade AS Cidade, codCidade AS `Cod. Cidade`"),
                       QStringLiteral("FROM cidades"), QStringLiteral("WHERE (uf LIKE \"%%\" OR cidade LIKE \"%%\")"),
                       QStringLiteral("ORDER BY UF, Cidade")});
    if (!linha)
        return;
    codCidade = linha->value(QStringLiteral("Cod. Cidade")).toInt();
    edtUF->setText(linha->value(QStringLiteral("UF")).toString());
    edtCidade->setText(linha->value(QStringLiteral("Cidade")).toString());
    DepoisDaBusca();
}

// An activity and a single client exclude each other: the form is reset and the client controls
// are disabled, together with the type combo, while the remaining filters can still be set. The
// null test covers reports lacking some of these rows.
void TrptFiltroClientes::BitBtn5Click()
{
    btnLimparClick();
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo, edtPessoa, BitBtn1, cbTipo})
        if (w)
            w->setEnabled(false);
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Cnaes"),
        {QStringLiteral("SELECT idCnae AS `Cód. Cnae`, descricao AS `Descrição`"), QStringLiteral("FROM cnaes"),
         QStringLiteral("WHERE (idCnae LIKE \"%%\" OR descricao LIKE \"%%\")"), QStringLiteral("ORDER BY idCnae")});
    if (!linha)
        return;
    edtCodCnae->setText(linha->value(QStringLiteral("Cód. Cnae")).toString());
    edtAtividade->setText(linha->value(QStringLiteral("Descrição")).toString());
    DepoisDaBusca();
}

// Sector and responsible influence each other: a chosen sector restricts this list, and with none
// chosen the selected operator's sector is put into the combo.
void TrptFiltroClientes::BitBtn3Click()
{
    // a sector chosen narrows the list to its operators; its code came from the database
    const qint64 setor = cbSetor && cbSetor->ItemIndex() > 0 ? cbSetor->GetCode().toLongLong() : 0;
    // The join yields one row per sector, so an operator in two sectors appears twice and the row
    // picked decides which sector is used. Without a sector, %1 is replaced by nothing.
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT o.idOperador AS ID, o.nomeExibicao AS `Funcionário`, o.login AS `Usuário`, s.idSetor "
                        "AS `Cód. Setor`, se.nome AS Setor"),
         QStringLiteral("FROM acesso_operadores o LEFT JOIN setores_por_operador s ON s.idOperador = o.idOperador "
                        "LEFT JOIN setores se ON se.idSetor = s.idSetor"),
         QStringLiteral("WHERE o.tipo = 'U' AND o.status = 0%1")
             .arg(setor > 0 ? QStringLiteral(" AND s.idSetor = %1").arg(setor) : QString()),
         QStringLiteral("  AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR o.login LIKE \"%%\" OR "
                        "se.nome LIKE \"%%\")"),
         QStringLiteral("ORDER BY o.idOperador")});
    if (!linha)
        return;
    codResponsavel = linha->value(QStringLiteral("ID")).toInt();
    edtResponsavel->setText(linha->value(QStringLiteral("Funcionário")).toString());
    // set from code: the combo's change handler does not run, the responsible stays
    if (cbSetor && cbSetor->ItemIndex() <= 0)
        cbSetor->SetItemIndex(
            std::max(0, IndiceDoCodigo(cbSetor->Items(), linha->value(QStringLiteral("Cód. Setor")).toString(), 0)));
}

// The chosen responsible may not belong to the new sector. He must also be dropped because
// CondicaoResponsavelOuSetor prefers him, which would leave the new sector without effect.
void TrptFiltroClientes::cbSetorChange()
{
    codResponsavel = 0;
    if (edtResponsavel)
        edtResponsavel->setText(QStringLiteral("Todos"));
}

// Like the other Condicao... methods, returns an SQL line and stores its parameter, or returns an
// empty string and stores nothing. The base query must use the alias p for pessoas.
QString TrptFiltroClientes::CondicaoStatus(QVariantMap &aValores) const
{
    if (!cbStatus || cbStatus->ItemIndex() <= 0)
        return QString();
    aValores.insert(QStringLiteral("status"), ExtrairCodigo(cbStatus->currentText()));
    return QStringLiteral("AND p.status = :status");
}

QString TrptFiltroClientes::CondicaoTipo(QVariantMap &aValores) const
{
    if (!cbTipo || cbTipo->ItemIndex() <= 0)
        return QString();
    // The combo shows words, so the index is translated: 1, "Jurídica", is stored as "J".
    aValores.insert(QStringLiteral("tipo"), TipoDoItem(cbTipo->ItemIndex()));
    return QStringLiteral("AND p.tipo = :tipo");
}

QString TrptFiltroClientes::CondicaoCidade(QVariantMap &aValores) const
{
    // Zero is both the initial "no city" state tested here and the value btnLimparClick restores.
    if (codCidade == 0)
        return QString();
    // the column holds the seven-digit code as text
    aValores.insert(QStringLiteral("codCidade"), QString::number(codCidade));
    return QStringLiteral("AND p.codCidade = :codCidade");
}

// Works only with a base query that joins a table under the alias ca with an idCnae column.
QString TrptFiltroClientes::CondicaoAtividade(QVariantMap &aValores) const
{
    if (!edtCodCnae || edtCodCnae->text() == SemCnae)
        return QString();
    aValores.insert(QStringLiteral("idCnae"), edtCodCnae->text().toLongLong());
    return QStringLiteral("AND ca.idCnae = :idCnae");
}

// The responsible takes precedence and the sector is then ignored, even though BitBtn3Click may
// have filled both. The caller names the table alias: "x" gives "AND x.idSetor = :idSetor".
QString TrptFiltroClientes::CondicaoResponsavelOuSetor(const QString &aAlias, QVariantMap &aValores) const
{
    if (codResponsavel > 0) {
        aValores.insert(QStringLiteral("idFuncionario"), codResponsavel);
        return QStringLiteral("AND %1.idFuncionario = :idFuncionario").arg(aAlias);
    }
    if (cbSetor && cbSetor->ItemIndex() > 0) {
        aValores.insert(QStringLiteral("idSetor"), cbSetor->GetCode().toLongLong());
        return QStringLiteral("AND %1.idSetor = :idSetor").arg(aAlias);
    }
    return QString();
}

// Starts from SQLBase on every run, so conditions from an earlier print do not pile up.
void TrptFiltroClientes::MontarConsulta()
{
    QStringList linhas;
    QVariantMap valores;
    Linhas(linhas, valores);
    // Unused filters left empty strings in the list; comparing with QString() removes them, so
    // they add no blank lines.
    linhas.removeAll(QString());
    zqMestre->Close();
    zqMestre->SetSQLText(SQLBase + QLatin1Char('\n') + linhas.join(QLatin1Char('\n')));
    // Runs after the text is set, since the parameters belong to it. A value without a matching
    // :name in the text has nowhere to go.
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        zqMestre->ParamByName(v.key())->SetValue(v.value());
    // The details hold rows for the previous set of clients and must be read again for the new
    // one.
    for (TDetalheRelatorio *d : FDetalhes)
        d->Invalidar();
}

void TrptFiltroClientes::BtnPrintClick()
{
    // The query has to be ready before the inherited handler starts the printing.
    MontarConsulta();
    TrptFiltrado::BtnPrintClick();
}

// Turns the page and stretches the two inherited bands across it. Bands a report adds itself are
// not rescaled, so they must be laid out with landscape positions. A second call changes nothing,
// because the ratio is then 1.
void TrptFiltroClientes::Paisagem()
{
    // Measured before the orientation changes. If the width went from 200 to 300, f would be 1.5
    // and an element at x 40 with width 60 would move to 60 with width 90; vertical positions
    // stay.
    const double antes = Largura();
    QuickRep.Page.Orient = rpt::Orientation::Landscape;
    const double f = Largura() / antes;
    for (rpt::Band *b : {PageHeaderBand1, ChildBand2})
        for (const auto &e : b->Elements())
            e->Rect = QRectF(e->Rect.x() * f, e->Rect.y(), e->Rect.width() * f, e->Rect.height());
}

double TrptFiltroClientes::Largura() const
{
    return QuickRep.Page.PrintableWidth();
}

// Details must be created here, because joining FDetalhes is what makes MontarConsulta invalidate
// them when the filters change.
TDetalheRelatorio *TrptFiltroClientes::NovoDetalhe(const QString &aNome, const QString &aChave, const QStringList &aSql)
{
    auto *d = new TDetalheRelatorio(this, aNome, aChave);
    d->SQL = aSql;
    FDetalhes << d;
    return d;
}

// Gives labels the common height of 4.5 and Arial 8, matching Campo, so captions and values line
// up on a row.
rpt::Label *TrptFiltroClientes::Texto(rpt::Band *aBanda, double aX, double aY, double aLargura, const QString &aTexto,
                                      bool aNegrito)
{
    rpt::Label *l = aBanda->AddLabel(aX, aY, aLargura, 4.5, aTexto);
    l->Font = QFont(QStringLiteral("Arial"), 8, aNegrito ? QFont::Bold : QFont::Normal);
    return l;
}

// Returns the element so that a caller can refine it, as LinhaEmpresa does to make the font bold.
rpt::FieldElement *TrptFiltroClientes::Campo(rpt::Band *aBanda, double aX, double aY, double aLargura,
                                             data::DataSet *aDados, const QString &aCampo, const QString &aMascara)
{
    rpt::FieldElement *f = aBanda->AddField(aX, aY, aLargura, 4.5, aDados, aCampo, aMascara);
    f->Font = QFont(QStringLiteral("Arial"), 8);
    return f;
}

// Gathers the filters that make no sense once one client is chosen. Nulls are left out because
// BitBtn1Click uses each entry without testing it.
QList<QWidget *> TrptFiltroClientes::SemCliente() const
{
    QList<QWidget *> r;
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtCidade, edtUF, cbStatus, edtResponsavel, cbSetor, BitBtn2, BitBtn3})
        if (w)
            r << w;
    return r;
}

void TrptFiltroClientes::LinhasPorCliente(QStringList &l, QVariantMap &v, const QString &aAliasSetores) const
{
    // One client overrides the other filters. Grouping by his id leaves a single row, so no ORDER
    // BY is needed.
    if (const qint64 cliente = ClienteEscolhido(); cliente > 0) {
        v.insert(QStringLiteral("idPessoa"), cliente);
        l << QStringLiteral("AND p.idPessoa = :idPessoa") << QStringLiteral("GROUP BY p.idPessoa");
        return;
    }
    // The conditions come first, as SQL requires them before GROUP BY. Grouping also folds the
    // repeated rows that joins in the base query may produce.
    l << CondicaoCidade(v) << CondicaoStatus(v) << CondicaoTipo(v) << CondicaoResponsavelOuSetor(aAliasSetores, v)
      << QStringLiteral("GROUP BY p.idPessoa") << QStringLiteral("ORDER BY p.razaoSocial");
}

// Titles share one width whatever their spacing; only x differs, and it should match the column's
// field below.
void TrptFiltroClientes::Titulos(rpt::Band *aBanda, const QList<std::pair<double, QString>> &aTitulos, double aLargura)
{
    for (const auto &[x, t] : aTitulos)
        Texto(aBanda, x, 0.5, aLargura, t, true);
}

// The pieces follow each other without gaps: 0 + 18, 18 + 17 = 35, 35 + 3 = 38. The master query
// must supply Codigo and razaoSocial, and the report picks the name's width to suit what it prints
// to the right.
void TrptFiltroClientes::LinhaEmpresa(double aLarguraNome)
{
    Texto(DetailBand1, 0, 1, 18, QStringLiteral("EMPRESA:"), true);
    Campo(DetailBand1, 18, 1, 17, zqMestre, QStringLiteral("Codigo"))->Font.setBold(true);
    Texto(DetailBand1, 35, 1, 3, QStringLiteral("-"), true);
    Campo(DetailBand1, 38, 1, aLarguraNome, zqMestre, QStringLiteral("razaoSocial"))->Font.setBold(true);
}
