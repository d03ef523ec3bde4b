/*
 * Builds the filter panel of a report form and turns what the user picks into SQL conditions. The
 * flags given at construction decide which optional controls exist, and code shared by all layouts
 * tests their pointers before use. The search buttons store the chosen ids, where 0 means no
 * filter, and the boxes beside them only display the choice. Condicoes reads those ids and the
 * sector combo, while the period goes separately into the state counts that SqlContagemItens
 * assembles.
 */
#include "UFiltrosRelatorioProcessos.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "UBuscaClientes.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UrptFiltrado.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <cmath>

namespace processos
{

namespace
{

// Display texts for an empty filter; the conditions look at the stored ids, so these words never
// reach the SQL.
const QString CodigoVazio = QStringLiteral("*******");
const QString NomeVazio = QStringLiteral("TODOS");

QPushButton *BotaoBusca(QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral(". . ."), pai);
    b->setObjectName(nome);
    b->setFixedWidth(32);
    return b;
}

// The box is read-only because its text must change together with the id it stands for; typing
// into it would show a filter that is not applied.
TEditEx *Caixa(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *e = new TEditEx(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setText(texto);
    return e;
}

// A row without an ID column, or with one that is not a number, gives 0, which the conditions
// treat as no filter.
qint64 Id(const QVariantMap &linha)
{
    return linha.value(QStringLiteral("ID")).toLongLong();
}

} // namespace

TFiltrosRelatorio::TFiltrosRelatorio(QWidget *painel, int tipo, int filtros, const QString &legendaModelo)
    : QObject(painel), m_painel(painel), m_tipo(tipo)
{
    auto *g = new QGridLayout(painel);
    int linha = 0;
    // Column 0 holds the label and the widgets share columns 1 to 3. A single widget spans all
    // three, a pair splits them two and one, and three widgets take one each, so the last widget
    // always ends at the right edge. The label is returned for callers that keep it.
    const auto adicionar = [&](const QString &legenda, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *l = new QLabel(legenda, painel);
        g->addWidget(l, linha, 0);
        g->addWidget(a, linha, 1, 1, c ? 1 : (b ? 2 : 3));
        if (b)
            g->addWidget(b, linha, c ? 2 : 3);
        if (c)
            g->addWidget(c, linha, 3);
        ++linha;
        return l;
    };
    if (filtros & Cliente) {
        edtCodigoPessoa = Caixa(painel, QStringLiteral("edtCodigoPessoa"), CodigoVazio);
        edtCodigoPessoa->setMaximumWidth(80);
        edtPessoa = Caixa(painel, QStringLiteral("edtPessoa"), NomeVazio);
        BitBtn1 = BotaoBusca(painel, QStringLiteral("BitBtn1"));
        adicionar(QStringLiteral("Cód. / Cliente"), edtCodigoPessoa, edtPessoa, BitBtn1);
        connect(BitBtn1, &QPushButton::clicked, this, &TFiltrosRelatorio::BitBtn1Click);
    }
    if (filtros & Setor) {
        cbSetor = new TComboBoxEx2(painel);
        cbSetor->setObjectName(QStringLiteral("cbSetor"));
        adicionar(QStringLiteral("Setor"), cbSetor);
        // The change handler only clears the owner, so it is connected only on panels that have an
        // owner filter.
        if (filtros & Proprietario)
            connect(cbSetor, &TComboBoxEx2::Change, this, &TFiltrosRelatorio::cbSetorChange);
    }
    if (filtros & Proprietario) {
        edtResponsavel = Caixa(painel, QStringLiteral("edtResponsavel"), NomeVazio);
        BitBtn2 = BotaoBusca(painel, QStringLiteral("BitBtn2"));
        adicionar(QStringLiteral("Proprietário"), edtResponsavel, BitBtn2);
        connect(BitBtn2, &QPushButton::clicked, this, &TFiltrosRelatorio::BitBtn2Click);
    }
    if (filtros & Criador) {
        edtCriador = Caixa(painel, QStringLiteral("edtCriador"), NomeVazio);
        BitBtn3 = BotaoBusca(painel, QStringLiteral("BitBtn3"));
        adicionar(QStringLiteral("Criador"), edtCriador, BitBtn3);
        connect(BitBtn3, &QPushButton::clicked, this, &TFiltrosRelatorio::BitBtn3Click);
    }
    if (filtros & Modelo) {
        edtProcesso = Caixa(painel, QStringLiteral("edtProcesso"), NomeVazio);
        btnProcesso = BotaoBusca(painel, QStringLiteral("btnProcesso"));
        lblProcessoBase = adicionar(legendaModelo, edtProcesso, btnProcesso);
        lblProcessoBase->setObjectName(QStringLiteral("lblProcessoBase"));
        connect(btnProcesso, &QPushButton::clicked, this, &TFiltrosRelatorio::btnProcessoClick);
    }
    // The period is created whatever the flags say, which is why Inicio and Fim use these pointers
    // without testing them.
    dtpInicio = new TDateEditEx(painel);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(painel);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    // "De " before the start date only where a form asks for it (RotuloDoPeriodo).
    auto *inicio = new QWidget(painel);
    auto *li = new QHBoxLayout(inicio);
    li->setContentsMargins(0, 0, 0, 0);
    lblDe = new QLabel(QStringLiteral("De "), inicio);
    lblDe->setObjectName(QStringLiteral("lblDe"));
    lblDe->hide();
    li->addWidget(lblDe);
    li->addWidget(dtpInicio, 1);
    lblPeriodo = adicionar(QStringLiteral("Período:"), inicio, new QLabel(QStringLiteral(" a "), painel), dtpFim);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    btnLimpar = new QPushButton(QStringLiteral("Limpar"), painel);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    g->addWidget(btnLimpar, linha, 3);
    connect(btnLimpar, &QPushButton::clicked, this, &TFiltrosRelatorio::btnLimparClick);
    // The search handlers call the list through this member, so whatever is assigned here serves
    // every search button of the panel.
    ListaAuxiliar = ListaAuxiliarPadrao(painel);
    CarregarSetores();
    // Runs last because it writes to the controls created above; it also gives a new panel the
    // same starting state as the clear button.
    btnLimparClick();
}

void TFiltrosRelatorio::RotuloDoPeriodo(const QString &aRotulo, bool aDe)
{
    lblPeriodo->setText(aRotulo);
    lblDe->setVisible(aDe);
}

// Each sector is listed as "[id] name", and the id is read back later through the combo's code.
// Without a database connection the list holds just the entry for all sectors, so the panel can
// still be built.
void TFiltrosRelatorio::CarregarSetores()
{
    if (!cbSetor)
        return;
    QStringList itens{QStringLiteral("- Todos")};
    if (DM1 && DM1->FDConnection && DM1->FDConnection->Connected())
        for (const QVariantList &l :
             DM1->FDConnection->Query(QStringLiteral("SELECT idSetor, nome FROM setores ORDER BY idSetor")).Data)
            itens << QStringLiteral("[") + l[0].toString() + QStringLiteral("] ") + l[1].toString();
    cbSetor->SetItems(itens);
    cbSetor->SetItemIndex(0);
}

// Index 0 is the entry for all sectors and -1 means nothing is selected; both give 0, as does a
// panel without the sector combo.
qint64 TFiltrosRelatorio::IdSetor() const
{
    return cbSetor && cbSetor->currentIndex() > 0 ? cbSetor->GetCode().toString().toLongLong() : 0;
}

QDate TFiltrosRelatorio::Inicio() const
{
    return dtpInicio->Date();
}

QDate TFiltrosRelatorio::Fim() const
{
    return dtpFim->Date();
}

// Reports the problem to the user itself, so a caller only has to stop on false. A period of a
// single day, with equal start and end, is accepted.
bool TFiltrosRelatorio::PeriodoValido(const QString &legenda) const
{
    if (Inicio().isValid() && Fim().isValid() && Inicio() <= Fim())
        return true;
    ExibirMensagem(QStringLiteral("Informe um período válido."), legenda, ui::MbIconWarning);
    return false;
}

// The separator is inserted as given, so it must bring its own spaces: " a " gives a text like
// "01/03/2024 a 31/03/2024".
QString TFiltrosRelatorio::TextoPeriodo(const QString &separador) const
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return Inicio().toString(formato) + separador + Fim().toString(formato);
}

// The line breaks matter: EscolherOperador splits the text there into the SELECT, WHERE and ORDER
// BY lines, and the sector condition has to land at the end of the WHERE line. The click handlers
// read the chosen row by the column aliases, so renaming one here breaks them without an error. An
// operator in several sectors is listed once per sector, and one without a sector appears only
// when no sector condition is added.
QString TFiltrosRelatorio::SqlOperadores(bool doSetor) const
{
    QString sql = QStringLiteral(
        "SELECT o.idOperador AS ID, o.nomeExibicao AS \"Funcionário\", o.login AS \"Usuário\", s.idSetor AS "
        "\"Cód. Setor\", se.nome AS Setor FROM acesso_operadores o LEFT JOIN setores_por_operador s ON s.idOperador "
        "= o.idOperador LEFT JOIN setores se ON se.idSetor = s.idSetor\n"
        "WHERE o.tipo = \"U\" AND o.status = 0 AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE \"%%\" OR "
        "o.login LIKE \"%%\" OR se.nome LIKE \"%%\")");
    if (doSetor && IdSetor() > 0)
        sql += QStringLiteral(" AND s.idSetor = ") + QString::number(IdSetor());
    return sql + QStringLiteral("\nORDER BY o.idOperador");
}

// Closing the list without a choice keeps the client picked before, as in the other search
// handlers.
void TFiltrosRelatorio::BitBtn1Click()
{
    const auto l =
        ListaAuxiliar(QStringLiteral("Busca de Clientes"), SqlBuscaClientesCompleta(QStringLiteral("CPF\\CNPJ")));
    if (!l)
        return;
    IdCliente = Id(*l);
    edtCodigoPessoa->setText(QString::number(IdCliente));
    edtPessoa->setText(l->value(QStringLiteral("Razão Social")).toString());
}

// Both id and caixa are changed only when a row was chosen, so they stay in step. The row is
// returned for callers that need more of its columns.
std::optional<QVariantMap> TFiltrosRelatorio::EscolherOperador(const QString &legenda, bool doSetor, qint64 &id,
                                                               QLineEdit *caixa)
{
    auto l = ListaAuxiliar(legenda, SqlOperadores(doSetor).split(QLatin1Char('\n')));
    if (l) {
        id = Id(*l);
        caixa->setText(l->value(QStringLiteral("Funcionário")).toString());
    }
    return l;
}

// A chosen sector narrows the list of owners. When none is chosen, the sector of the picked row is
// selected in the combo as well.
void TFiltrosRelatorio::BitBtn2Click()
{
    const auto l =
        EscolherOperador(QStringLiteral("Lista auxiliar de Responsáveis"), true, IdResponsavel, edtResponsavel);
    if (!l)
        return;
    // Set in code: the combo does not run its change, so the owner stays.
    if (cbSetor && IdSetor() == 0)
        cbSetor->SetIndexByCode(l->value(QStringLiteral("Cód. Setor")).toString(), -1);
}

// The creator list ignores the sector, because in Condicoes the sector restricts the owner and not
// the creator.
void TFiltrosRelatorio::BitBtn3Click()
{
    EscolherOperador(QStringLiteral("Lista auxiliar de Criadores"), false, IdCriador, edtCriador);
}

void TFiltrosRelatorio::btnProcessoClick()
{
    const auto l = ListaAuxiliar(QStringLiteral("Lista auxiliar de Processos Base"), SqlDescricoes(m_tipo, false));
    if (!l)
        return;
    IdProcessoBase = Id(*l);
    edtProcesso->setText(l->value(QStringLiteral("Descrição")).toString());
}

// The owner has to go when the user changes the sector: Condicoes prefers an owner to a sector, so
// a kept owner would make the new sector have no effect.
void TFiltrosRelatorio::cbSetorChange()
{
    IdResponsavel = 0;
    if (edtResponsavel)
        edtResponsavel->setText(QStringLiteral("Todos"));
}

void TFiltrosRelatorio::btnLimparClick()
{
    IdCliente = IdResponsavel = IdCriador = IdProcessoBase = 0;
    if (edtCodigoPessoa) {
        edtCodigoPessoa->setText(CodigoVazio);
        edtPessoa->setText(NomeVazio);
    }
    for (QLineEdit *e : {edtResponsavel, edtCriador, edtProcesso})
        if (e)
            e->setText(NomeVazio);
    if (cbSetor)
        cbSetor->SetItemIndex(0);
    // The default period is the whole current month; in February 2024 it runs from the 1st to the
    // 29th.
    const QDate hoje = QDate::currentDate();
    dtpInicio->SetDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFim->SetDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // Emitted after all fields are reset, so a listener that reads the filters sees the cleared
    // values.
    Q_EMIT Limpo();
}

// A subquery is used instead of a join so that an operator linked to several sectors does not
// multiply the report's rows and counts. The field name is pasted into the SQL as it is.
QString TFiltrosRelatorio::CondicaoSetor(qint64 idSetor, const QString &campoOperador)
{
    return campoOperador +
           QStringLiteral(" IN (SELECT so.idOperador FROM setores_por_operador so WHERE so.idSetor = ") +
           QString::number(idSetor) + QStringLiteral(")");
}

// The filter conditions start with AND, so the query must already have a WHERE with something in
// it. They also expect processos under the alias pr and, for the model filter, processos_itens
// under pi; a query without pi must pass comModelo as false.
QStringList TFiltrosRelatorio::Condicoes(bool comCliente, bool comModelo) const
{
    QStringList c;
    if (comCliente && IdCliente > 0)
        c << QStringLiteral("AND pr.idCliente = ") + QString::number(IdCliente);
    // An owner overrides the sector: with sector 3 and owner 12 chosen, only the owner condition
    // is written. The sector alone matches the work items of every operator linked to it.
    if (IdResponsavel > 0)
        c << QStringLiteral("AND pr.idProprietario = ") + QString::number(IdResponsavel);
    else if (IdSetor() > 0)
        c << QStringLiteral("AND ") + CondicaoSetor(IdSetor(), QStringLiteral("pr.idProprietario"));
    if (IdCriador > 0)
        c << QStringLiteral("AND pr.idCriador = ") + QString::number(IdCriador);
    if (comModelo && IdProcessoBase > 0)
        c << QStringLiteral("AND pi.idProcessoBase = ") + QString::number(IdProcessoBase);
    c << CondicaoTipo(m_tipo, QStringLiteral("pr"));
    return c;
}

// The filter object belongs to the panel, so the caller uses the returned pointer but must not
// delete it. The same caption goes to the window, the printed title and the report.
TFiltrosRelatorio *PrepararRelatorio(TrptFiltrado *form, int tipo, int filtros, const QString &legenda,
                                     const QString &legendaModelo)
{
    auto *painel = new QWidget(form);
    auto *f = new TFiltrosRelatorio(painel, tipo, filtros, legendaModelo);
    form->AdicionarFiltro(painel);
    form->setWindowTitle(legenda);
    form->QRLTitulo->Caption = legenda;
    form->QuickRep.Title = legenda;
    return f;
}

// Each state is measured against its own date: opening for the open ones, last conclusion for the
// concluded and closing for the closed. A work item opened in January whose last item was
// concluded in February therefore belongs to February's concluded count. Every condition is
// wrapped in parentheses so it can be placed inside a larger expression.
TContagemEstados CondicoesContagem(const QString &alias, const QDate &inicio, const QDate &fim, bool pendenteNoPeriodo)
{
    const auto periodo = [&](TDataPeriodo d) { return QStringLiteral(" ") + CondicaoPeriodo(d, inicio, fim, alias); };
    const QString comItens =
        QStringLiteral("EXISTS (SELECT 1 FROM processos_itens ci WHERE ci.idProcesso = %1.idProcesso) AND ").arg(alias);
    const QString semEncerramento = QStringLiteral("NOT EXISTS (SELECT 1 FROM processos_historico h WHERE "
                                                   "h.idProcesso = %1.idProcesso AND h.status = 3)")
                                        .arg(alias);
    // Alone this would also hold for a work item with no items at all; comItens in front of it in
    // Concluido rules that case out.
    const QString semAbertos = QStringLiteral("NOT EXISTS (SELECT 1 FROM processos_itens i WHERE i.idProcesso = "
                                              "%1.idProcesso AND i.conclusao IS NULL)")
                                   .arg(alias);
    TContagemEstados c;
    // With pendenteNoPeriodo false, pending work items count however long ago they were opened.
    c.Pendente = QStringLiteral("(") + comItens + CondicaoEstado(TEstadoProcesso::Pendentes, alias) +
                 (pendenteNoPeriodo ? periodo(TDataPeriodo::Abertura) : QString()) + QStringLiteral(")");
    c.EmAberto = QStringLiteral("(") + CondicaoEstado(TEstadoProcesso::EmAberto, alias) +
                 periodo(TDataPeriodo::Abertura) + QStringLiteral(")");
    c.Concluido = QStringLiteral("(") + comItens + semEncerramento + QStringLiteral(" AND ") + semAbertos +
                  periodo(TDataPeriodo::UltimaConclusao) + QStringLiteral(")");
    c.Encerrado = QStringLiteral("(") + comItens + CondicaoEstado(TEstadoProcesso::Encerrado, alias) +
                  periodo(TDataPeriodo::Encerramento) + QStringLiteral(")");
    return c;
}

// Rows are items joined to their work item, so a work item with three items adds three to its
// state. Grouped, the result has one row per description; ungrouped, it is a single row of totals,
// present with zeros even when nothing matches.
QString SqlContagemItens(const TFiltrosRelatorio &filtros, bool pendenteNoPeriodo, bool agrupado)
{
    const TContagemEstados e =
        CondicoesContagem(QStringLiteral("pr"), filtros.Inicio(), filtros.Fim(), pendenteNoPeriodo);
    // The CASE has no ELSE, so rows that fail the condition give NULL, which COUNT skips. The name
    // passed in carries the comma between columns, and the last one must come without it.
    const auto contar = [](const QString &condicao, const QString &nome) {
        return QStringLiteral("  COUNT(CASE WHEN ") + condicao + QStringLiteral(" THEN 1 END) AS ") + nome;
    };
    QStringList sql = {agrupado ? QStringLiteral("SELECT pi.descricao,") : QStringLiteral("SELECT"),
                       contar(e.Pendente, QStringLiteral("pendente,")),
                       contar(e.EmAberto, QStringLiteral("EmAberto,")),
                       contar(e.Concluido, QStringLiteral("conferido,")),
                       contar(e.Encerrado, QStringLiteral("encerrado")),
                       QStringLiteral("FROM processos_itens pi JOIN processos pr ON pr.idProcesso = pi.idProcesso"),
                       QStringLiteral("WHERE (1=1)")};
    sql << filtros.Condicoes();
    if (agrupado)
        sql << QStringLiteral("GROUP BY pi.descricao") << QStringLiteral("ORDER BY pi.descricao");
    return sql.join(QLatin1Char('\n'));
}

// A total of 0 gives 0 percent instead of a division by zero. The percentage is padded on the left
// to seven characters, the width of "%100.00", so values up to 100 line up: 1 of 3 gives "%33.33"
// with one space added, using the locale's decimal sign.
QString TextoPercentual(qint64 contagem, qint64 total)
{
    const double p = total == 0 ? 0.0 : std::round(double(contagem) * 100.0 / double(total) * 10000.0) / 10000.0;
    const QString parte = QStringLiteral("%") + QLocale().toString(p, 'f', 2);
    return QString::number(contagem) + QStringLiteral(" ") + parte.rightJustified(7, QLatin1Char(' '));
}

} // namespace processos
