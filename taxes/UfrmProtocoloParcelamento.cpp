/*
 * Lists instalments due within a span of whole months and lets the operator correct their amounts
 * and due dates, save them, generate protocols or pass them on for labels. Filtrar fills one
 * in-memory table, FParcelas, and keeps in each row a second copy of the four editable values.
 * Salvar finds the operator's changes by comparing the two copies, and another station's changes
 * by comparing the stored row with the copy. Gerar and Etiquetas use the same table, so they act
 * on the last search. Fields the operator may not edit are locked, and code that fills them must
 * unlock them through Travar.
 */
#include "UfrmProtocoloParcelamento.h"

#include "ActionCommit.h"
#include "Connection.h"
#include "DBGridEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UParcelamentos.h"
#include "UProtocolosParcelamento.h"
#include "UrptEtiquetaParcelamento.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

namespace
{

// Only display text: a filter is off when its id is 0, whatever the box shows.
const QString kTodos = QStringLiteral("TODOS");

// Read at the search, to tell the operator's corrections from what a station
// wrote since.
const char *const kLidos[] = {"valorLido", "multaLida", "jurosLidos", "vencimentoLido"};
// Pairs by position with kLidos: valor with valorLido, and so on to the due date. GuardarLidos
// also receives its values in this order. A further editable field needs an entry in both arrays,
// and the loops that count to 4 must grow with them.
const char *const kEditaveis[] = {"valor", "multa", "juros", "dtVencimento"};

// A quoted SQL literal in ISO form, so 5 March becomes '2024-03-05' whatever the locale. An
// invalid date would give an empty literal; Filtrar rules that out before it builds its
// conditions.
QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

} // namespace

// Only letter A looks at the instalment itself; for other letters the text comes from the letter
// alone, paid or not. The payment is tested before the due date, so an instalment paid late is
// "Pago" and not "Em Atraso".
QString SituacaoParcela(const QString &Letra, const QDate &Pagamento, const QDate &Vencimento, const QDate &Hoje)
{
    if (Letra == QLatin1String("A")) {
        if (Pagamento.isValid())
            return QStringLiteral("Pago");
        // The due day still counts as on time: due on 10 March, it is "Ativo" on the 10th and "Em
        // Atraso" on the 11th. An invalid due date compares lower than today and so counts as
        // overdue.
        return Hoje <= Vencimento ? QStringLiteral("Ativo") : QStringLiteral("Em Atraso");
    }
    return TextoSituacaoParcelamento(Letra);
}

// Builds the form and ends with the default filters. No search runs here, so the grid stays empty
// until Filtrar.
TfrmProtocoloParcelamento::TfrmProtocoloParcelamento(QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Protocolo Parcelamento"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    // Builds one filter row: label, box and pick button. The box is returned and the button handed
    // back through b, so one call sets both members.
    const auto caixa = [&](const QString &nome, const QString &botao, int linha, const QString &rotulo,
                           QPushButton *&b) {
        auto *e = new TEditEx(this);
        e->setObjectName(nome);
        // The id comes from the pick: the box only shows it.
        e->setReadOnly(true);
        e->setText(kTodos);
        b = new QPushButton(QStringLiteral(". . ."), this);
        b->setObjectName(botao);
        filtros->addWidget(new QLabel(rotulo, this), linha, 0);
        filtros->addWidget(e, linha, 1, 1, 3);
        filtros->addWidget(b, linha, 4);
        return e;
    };
    edtPessoa =
        caixa(QStringLiteral("edtPessoa"), QStringLiteral("btnPessoa"), 0, QStringLiteral("Empresa"), btnPessoa);
    edtTipoParcelamento = caixa(QStringLiteral("edtTipoParcelamento"), QStringLiteral("btnTipoParcelamento"), 1,
                                QStringLiteral("Tipo Parcelamento"), btnTipoParcelamento);
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    filtros->addWidget(new QLabel(QStringLiteral("Período de:"), this), 2, 0);
    filtros->addWidget(dtpInicio, 2, 1);
    filtros->addWidget(new QLabel(QStringLiteral(" a "), this), 2, 2);
    filtros->addWidget(dtpFim, 2, 3);
    cbSituacao = new QComboBox(this);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    cbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Ativo"), QStringLiteral("Em Atraso"),
                          QStringLiteral("Pago"), QStringLiteral("Liquidado"), QStringLiteral("Rescindido"),
                          QStringLiteral("Cancelado")});
    filtros->addWidget(new QLabel(QStringLiteral("Situação"), this), 3, 0);
    filtros->addWidget(cbSituacao, 3, 1);
    corpo->addLayout(filtros);
    auto *contagem = new QHBoxLayout;
    lblQtdeParcelamentos = new QLabel(QStringLiteral("Qtde. Parcelamentos: 0"), this);
    lblQtdeGuias = new QLabel(QStringLiteral("Qtde. Guias: 0"), this);
    contagem->addWidget(lblQtdeParcelamentos);
    contagem->addWidget(lblQtdeGuias);
    contagem->addStretch(1);
    contagem->addWidget(new QLabel(QStringLiteral("Todos, Ativo"), this));
    const auto legenda = [this](const QString &texto, const QColor &cor) {
        auto *l = new QLabel(texto, this);
        l->setStyleSheet(QStringLiteral("color: %1").arg(cor.name()));
        return l;
    };
    contagem->addWidget(legenda(QStringLiteral("Em Atraso, Cancelado"), QColor(0xFF, 0x45, 0x00)));
    contagem->addWidget(legenda(QStringLiteral("Liquidado"), Qt::darkGreen));
    contagem->addWidget(legenda(QStringLiteral("Rescindido"), Qt::red));
    corpo->addLayout(contagem);

    // Must come before the grid, because it creates FFonte, to which the grid is bound below.
    CriarTabela();
    grdParcelas = new TDBGridEx(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->SetDataSource(FFonte);
    // Answers just the text colour; an empty QVariant leaves the grid's own value for the other
    // roles and for "Ativo" and "Pago". It reads the calculated status, so a corrected due date
    // can change the colour as well.
    grdParcelas->DatasetModel()->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return {};
        const QString s = d.FieldByName(QStringLiteral("Situacao"))->AsString();
        // 42495 and 17919 are BGR numbers: orange and orange-red.
        if (s == QLatin1String("Em Atraso"))
            return QColor(0xFF, 0xA5, 0x00);
        if (s == QLatin1String("Liquidado"))
            return QColor(Qt::darkGreen);
        if (s == QLatin1String("Rescindido"))
            return QColor(Qt::red);
        if (s == QLatin1String("Cancelado"))
            return QColor(0xFF, 0x45, 0x00);
        return {};
    });
    corpo->addWidget(grdParcelas, 1);

    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    btnFiltrar = NovoBotao(botoes, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), {}, item);
    btnLimpar = NovoBotao(botoes, QStringLiteral("btnLimpar"), QStringLiteral("Limpar"), {}, item);
    btnSalvar = NovoBotao(botoes, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), {}, item);
    btnGerar = NovoBotao(botoes, QStringLiteral("btnGerar"), QStringLiteral("Gerar"), {}, item);
    btnEtiquetas = NovoBotao(botoes, QStringLiteral("btnEtiquetas"), QStringLiteral("Etiquetas"), {}, item);
    btnBuscar = NovoBotao(botoes, QStringLiteral("btnBuscar"), QStringLiteral("Buscar"), {}, item);
    btnCancelar = NovoBotao(botoes, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), {}, item);
    corpo->addWidget(barra);
    SetClique(btnFiltrar, [this](QObject *) { Filtrar(); });
    SetClique(btnLimpar, [this](QObject *) { Limpar(); });
    SetClique(btnSalvar, [this](QObject *) { Salvar(); });
    SetClique(btnGerar, [this](QObject *) { Gerar(); });
    SetClique(btnEtiquetas, [this](QObject *) { Etiquetas(); });
    SetClique(btnBuscar, [](QObject *) {});
    SetClique(btnCancelar, [this](QObject *) { Sair(); });
    SetClique(btnPessoa, [this](QObject *) { BuscarPessoa(); });
    SetClique(btnTipoParcelamento, [this](QObject *) { BuscarTipo(); });
    // Finishing the start date moves the end to the last day of the same month: 15 April gives 30
    // April. For a longer period the end must therefore be entered after the start.
    connect(dtpInicio, &TDateEditEx::editingFinished, this, [this] {
        if (dtpInicio->Date().isValid())
            dtpFim->SetDate(FimDoMes(dtpInicio->Date()));
    });
    // Both pickers go through this member, and take an empty optional as "nothing picked".
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    Limpar();
}

TfrmProtocoloParcelamento::~TfrmProtocoloParcelamento() = default;

// Declares the in-memory table from one list, so that name, type, label, visibility and lock of a
// field stay together. Must run once, before anything uses FParcelas or FFonte.
void TfrmProtocoloParcelamento::CriarTabela()
{
    FParcelas = std::make_unique<data::MemTable>();
    data::MemTable *t = FParcelas.get();
    t->setObjectName(QStringLiteral("tdmtParcelamentos"));
    struct Campo {
        const char *nome, *rotulo;
        data::FieldType tipo;
        int tamanho;
        bool visivel, editavel;
    };
    using T = data::FieldType;
    // Fields without a label are hidden working data: the plan's status letter and date for the
    // status and the checks, the four values as read, and the highest protocol id found at the
    // search. Filtrar and the comparisons find fields by these names, so renaming one means
    // changing the name lists too.
    const Campo campos[] = {
        {"idPessoa", "ID", T::LargeInt, 0, true, false},
        {"razaoSocial", "Razão Social", T::String, 45, true, false},
        {"cpfCnpj", "CPF/CNPJ", T::String, 14, true, false},
        {"IdParcelamento", "ID. Parcelamento", T::LargeInt, 0, true, false},
        {"tipoParcelamento", "Tipo Parcelamento", T::String, 100, true, false},
        {"CodParcelamento", "Cod. Parcelamento", T::String, 15, true, false},
        {"idParcelamentoParcela", "", T::LargeInt, 0, false, false},
        {"Imposto", "Imposto", T::String, 40, true, false},
        {"parcela", "Parcela", T::Integer, 0, true, false},
        {"valor", "Valor", T::Currency, 0, true, true},
        {"multa", "Multa", T::Currency, 0, true, true},
        {"juros", "Juros", T::Currency, 0, true, true},
        {"dtVencimento", "Dt. Vencimento", T::Date, 0, true, true},
        {"SituacaoParc", "", T::String, 1, false, false},
        {"dtPagamento", "Dt. Pagamento", T::Date, 0, true, false},
        {"dtParcelamento", "", T::Date, 0, false, false},
        {"valorLido", "", T::Currency, 0, false, false},
        {"multaLida", "", T::Currency, 0, false, false},
        {"jurosLidos", "", T::Currency, 0, false, false},
        {"vencimentoLido", "", T::Date, 0, false, false},
        {"ultimoProtocolo", "", T::LargeInt, 0, false, false},
    };
    for (const Campo &c : campos) {
        data::FieldDef d(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        d.DisplayLabel = QString::fromUtf8(c.rotulo);
        d.Visible = c.visivel;
        d.IsCurrency = c.tipo == T::Currency;
        t->AddField(d);
        // Remembers the locked names for Travar, which leaves just valor, multa, juros and
        // dtVencimento open to the operator.
        if (!c.editavel)
            FSoLeitura << d.Name;
    }
    // Calculated fields come from CalcularLinha and have no column in the search.
    data::FieldDef pagar(QStringLiteral("Pagar"), T::Currency, 0, data::FieldKind::Calculated);
    pagar.DisplayLabel = QStringLiteral("Pagar");
    pagar.IsCurrency = true;
    t->AddField(pagar);
    // Ten characters are just enough for "Rescindido", the longest status text the grid compares
    // with.
    data::FieldDef situacao(QStringLiteral("Situacao"), T::String, 10, data::FieldKind::Calculated);
    situacao.DisplayLabel = QStringLiteral("Situação");
    t->AddField(situacao);
    t->OnCalcFields = [this](data::DataSet &d) { CalcularLinha(d); };
    t->CreateDataSet();
    Travar(true);
    FFonte = new data::DataSource(t, this);
    // Typing in a cell puts the row into edit by itself. That is why Salvar, Gerar and Etiquetas
    // post an open edit before they read the table.
    FFonte->SetAutoEdit(true);
}

// The lock also concerns writes made by code, so filling these fields goes between Travar(false)
// and Travar(true). It is a plain switch and keeps no count: an inner Travar(true) would end an
// outer unlock.
void TfrmProtocoloParcelamento::Travar(bool Sim)
{
    for (const QString &c : std::as_const(FSoLeitura))
        FParcelas->FieldByName(c)->SetReadOnly(Sim);
}

// The total follows the edited values: 100.00 with a fine of 2.00 and interest of 1.50 shows
// 103.50. The status uses the due date in the row, so moving an overdue date to a later day shows
// "Ativo" before anything is saved.
void TfrmProtocoloParcelamento::CalcularLinha(data::DataSet &D)
{
    D.FieldByName(QStringLiteral("Pagar"))
        ->SetAsCurrency(D.FieldByName(QStringLiteral("valor"))->AsCurrency() +
                        D.FieldByName(QStringLiteral("multa"))->AsCurrency() +
                        D.FieldByName(QStringLiteral("juros"))->AsCurrency());
    D.FieldByName(QStringLiteral("Situacao"))
        ->SetAsString(SituacaoParcela(D.FieldByName(QStringLiteral("SituacaoParc"))->AsString(),
                                      D.FieldByName(QStringLiteral("dtPagamento"))->AsDate(),
                                      D.FieldByName(QStringLiteral("dtVencimento"))->AsDate(), QDate::currentDate()));
}

// Resets company, type and period to the current month, for instance 1 to 30 April. The status
// choice and the rows already listed stay as they are.
void TfrmProtocoloParcelamento::Limpar()
{
    FIdPessoa = FIdTipo = 0;
    edtPessoa->setText(kTodos);
    edtTipoParcelamento->setText(kTodos);
    const QDate hoje = QDate::currentDate();
    dtpInicio->SetDate(InicioDoMes(hoje));
    dtpFim->SetDate(FimDoMes(hoje));
}

void TfrmProtocoloParcelamento::BuscarPessoa()
{
    // Choosing a company starts from fresh filters: type and period are reset before the list
    // opens, and stay reset when it is cancelled. A type therefore has to be picked after the
    // company.
    Limpar();
    const std::optional<QVariantMap> l = ListaAuxiliar(
        QStringLiteral("Busca de Clientes"),
        {QStringLiteral(
             "SELECT p.idPessoa AS ID, p.tipo AS Tipo, p.razaoSocial AS \"Razão Social\", p.nomeFantasia AS "
             "\"Nome Fantasia\", p.cpfCnpj AS \"CPF\\\\CNPJ\", p.rgIe AS \"RG\\\\Ins. Estadual\", "
             "cl.descricao AS \"Classificação\", p.inscricaoMunicipal AS \"Ins. Municipal\", p.suframa "
             "AS Suframa, c.uf AS UF, c.cidade AS Cidade, p.bairro AS Bairro, p.logradouro AS Logradouro, "
             "p.numero AS \"Número\", p.complemento AS Complemento, p.cep AS Cep, p.tel AS Tel, p.cel AS Cel"),
         QStringLiteral("FROM pessoas p LEFT JOIN cidades c ON c.codCidade = p.codCidade LEFT JOIN classificacao cl ON "
                        "cl.idClassificacao = p.idClassificacao"),
         QStringLiteral("WHERE p.tpCliente = \"S\" AND p.tipo IN (\"J\", \"C\") AND (p.idPessoa LIKE \"%%\" OR "
                        "p.razaoSocial LIKE \"%%\" OR p.nomeFantasia LIKE \"%%\" OR p.cpfCnpj LIKE \"%%\")"),
         QStringLiteral("ORDER BY p.idPessoa")});
    if (!l)
        return;
    // The map is keyed by the column aliases of the select above. Were the alias "ID" renamed
    // there, this would read 0, which Condicoes takes as no company filter.
    FIdPessoa = l->value(QStringLiteral("ID")).toLongLong();
    edtPessoa->setText(
        QStringLiteral("[%1] %2").arg(FIdPessoa).arg(l->value(QStringLiteral("Razão Social")).toString()));
}

// Leaves the other filters alone, and a cancelled list keeps the type picked before.
void TfrmProtocoloParcelamento::BuscarTipo()
{
    const std::optional<QVariantMap> l =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Tipo de parcelamentos"), SqlListaTipoParcelamento());
    if (!l)
        return;
    FIdTipo = l->value(QStringLiteral("ID")).toLongLong();
    edtTipoParcelamento->setText(
        QStringLiteral("[%1] %2").arg(FIdTipo).arg(l->value(QStringLiteral("Descrição")).toString()));
}

// Builds the WHERE text of Filtrar, whose query must keep the aliases pp for the instalment and pa
// for the plan. The period is always present, the rest only when chosen: company 12 with
// "Liquidado" gives the BETWEEN, then pa.idPessoa = 12 and pa.situacao = 'L', joined by AND.
QString TfrmProtocoloParcelamento::Condicoes() const
{
    QStringList c{
        QStringLiteral("pp.dtVencimento BETWEEN %1 AND %2").arg(Data(dtpInicio->Date()), Data(dtpFim->Date()))};
    if (FIdPessoa > 0)
        c << QStringLiteral("pa.idPessoa = %1").arg(FIdPessoa);
    if (FIdTipo > 0)
        c << QStringLiteral("pa.idTipoParcelamento = %1").arg(FIdTipo);
    // Cases 1 to 3 divide the plans with letter A as SituacaoParcela does, the due day included in
    // "Ativo". The server's CURDATE() decides here and the workstation's date in the grid, so a
    // listed row can show another status if the two clocks are on different days.
    switch (cbSituacao->currentIndex()) {
    case 1:
        c << QStringLiteral("pa.situacao = 'A' AND pp.dtPagamento IS NULL AND pp.dtVencimento >= CURDATE()");
        break;
    case 2:
        c << QStringLiteral("pa.situacao = 'A' AND pp.dtPagamento IS NULL AND pp.dtVencimento < CURDATE()");
        break;
    case 3:
        c << QStringLiteral("pa.situacao = 'A' AND pp.dtPagamento IS NOT NULL");
        break;
    case 4:
        c << QStringLiteral("pa.situacao = 'L'");
        break;
    case 5:
        c << QStringLiteral("pa.situacao = 'R'");
        break;
    case 6:
        c << QStringLiteral("pa.situacao = 'C'");
        break;
    default:
        break;
    }
    return c.join(QStringLiteral(" AND "));
}

// Replaces the listed rows with those matching the filters, and takes the values read as the new
// basis for Salvar and TrabalhoPendente.
void TfrmProtocoloParcelamento::Filtrar()
{
    if (!dtpInicio->Date().isValid() || !dtpFim->Date().isValid()) {
        ExibirMensagem(QStringLiteral("Informe o período."), windowTitle(), ui::MbIconError);
        return;
    }
    // The period is widened to whole months and shown that way: 10 March to 5 April becomes 1
    // March to 30 April, both ends included by the BETWEEN.
    dtpInicio->SetDate(InicioDoMes(dtpInicio->Date()));
    dtpFim->SetDate(FimDoMes(dtpFim->Date()));
    // Missing fines and interest are read as 0, and Salvar reads them the same way when it
    // compares. The subquery gives the highest protocol id of the instalment, or 0 when it has
    // none. The sort keeps the rows of one plan together, which the count of plans below needs.
    const data::Rows r = DM1->FDConnection->Query(
        QStringLiteral("SELECT pa.idPessoa, pe.razaoSocial, pe.cpfCnpj, pa.idParcelamento, t.descricao, "
                       "pa.codParcelamento, i.nome, pp.idParcelamentoParcela, pp.parcela, pp.valor, "
                       "IFNULL(pp.vMulta, 0), IFNULL(pp.vJuros, 0), pp.dtVencimento, pp.dtPagamento, pa.situacao, "
                       "DATE(pa.dtParcelamento), (SELECT IFNULL(MAX(g.idProtocoloParcelamento), 0) FROM "
                       "protocolos_parcelamentos_guia g WHERE g.idParcelamentoParcela = pp.idParcelamentoParcela) "
                       "FROM parcelamentos_parcela pp "
                       "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                       "JOIN impostos i ON i.idImposto = pi.idImposto "
                       "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                       "JOIN tipo_parcelamento t ON t.idTipoParcelamento = pa.idTipoParcelamento "
                       "JOIN pessoas pe ON pe.idPessoa = pa.idPessoa WHERE %1 "
                       "ORDER BY pa.idPessoa, pa.idParcelamento, pp.idParcelamentoParcela")
            .arg(Condicoes()));
    data::MemTable *t = FParcelas.get();
    // The grid is cut off while the table is filled, so it does not follow each appended row.
    // EnableControls below must match this call.
    t->DisableControls();
    Travar(false);
    t->EmptyDataSet();
    // Names the target fields in the order of the 17 columns selected above. A column added,
    // removed or moved there must be changed here at the same position, and the indexes l[0] and
    // l[3] below checked.
    const char *const nomes[] = {"idPessoa",         "razaoSocial",     "cpfCnpj",      "IdParcelamento",
                                 "tipoParcelamento", "CodParcelamento", "Imposto",      "idParcelamentoParcela",
                                 "parcela",          "valor",           "multa",        "juros",
                                 "dtVencimento",     "dtPagamento",     "SituacaoParc", "dtParcelamento",
                                 "ultimoProtocolo"};
    nQtdeGuias = nQtdeParcelamentos = 0;
    QString chave;
    for (const QVariantList &l : r.Data) {
        t->Append();
        for (int i = 0; i < int(std::size(nomes)); ++i) {
            data::Field *f = t->FieldByName(QString::fromLatin1(nomes[i]));
            // Money is parsed from its text into Currency, without a detour through a
            // floating-point number.
            if (f->DataType() == data::FieldType::Currency)
                f->SetAsCurrency(Currency::FromString(l[i].toString()));
            else
                f->SetValue(l[i]);
        }
        // Copied from field to field after conversion, so both sides hold the same type and value,
        // and a row just read does not count as changed.
        for (int i = 0; i < 4; ++i)
            t->FieldByName(QString::fromLatin1(kLidos[i]))
                ->SetValue(t->FieldByName(QString::fromLatin1(kEditaveis[i]))->Value());
        t->Post();
        ++nQtdeGuias;
        // Company and plan form the key, and a plan is counted when the key differs from the
        // previous row's. Rows of plans 7, 7 and 9 of one company give two plans and three guides.
        // Unsorted rows would count a plan more than once.
        const QString k = l[0].toString() + QLatin1Char('|') + l[3].toString();
        if (k != chave)
            ++nQtdeParcelamentos;
        chave = k;
    }
    // Locked again before the grid is reconnected, so the operator does not get the internal
    // fields open.
    Travar(true);
    t->First();
    t->EnableControls();
    lblQtdeParcelamentos->setText(QStringLiteral("Qtde. Parcelamentos: %1").arg(nQtdeParcelamentos));
    lblQtdeGuias->setText(QStringLiteral("Qtde. Guias: %1").arg(nQtdeGuias));
}

// Work is pending when a row is in edit, when text stands in an open cell, or when an editable
// value differs from its copy. A value typed back to what was read is no longer pending.
bool TfrmProtocoloParcelamento::TrabalhoPendente() const
{
    const data::MemTable *t = FParcelas.get();
    if (t->Editing() || DigitadoEm(grdParcelas))
        return true;
    bool alterada = false;
    // Values are read by row number, so asking does not move the current row. The outer loop stops
    // at the first row with a difference.
    for (int r = 0; r < t->DisplayRowCount() && !alterada; ++r)
        for (int i = 0; i < 4; ++i)
            alterada = alterada || t->ValueAt(r, t->FieldByName(QString::fromLatin1(kEditaveis[i]))->Index()) !=
                                       t->ValueAt(r, t->FieldByName(QString::fromLatin1(kLidos[i]))->Index());
    return alterada;
}

// Runs in a fixed order: confirm, post the open edit, settle an earlier commit, collect and check
// the changed rows, lock and compare them in the database, write, commit, and only then renew the
// copies. Everything up to the transaction works on the table alone, apart from the question about
// the earlier commit.
void TfrmProtocoloParcelamento::Salvar()
{
    if (ExibirMensagem(QStringLiteral("Deseja salvar as alterações?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    data::MemTable *t = FParcelas.get();
    // The row still being edited has to be in the table before the loop reads it, or its last
    // correction would be missed.
    if (t->Editing())
        t->Post();
    const auto campo = [t](const char *nome) { return t->FieldByName(QString::fromLatin1(nome)); };
    data::Connection &c = *DM1->FDConnection;
    // The last "Salvar", its commit answer lost, stored its corrections after
    // all: they are what the rows hold now, and nothing changed since is lost.
    const data::EarlierCommit antes = data::AskEarlierCommit(c, this);
    // The result is the map that the earlier call passed to CommitAction: instalment id to its
    // four values. Renewing the copies first keeps the comparison below from taking our own stored
    // values for another station's change.
    if (antes.Stored)
        GuardarLidos(antes.Result.toMap());
    // Only the rows the operator changed are written: a fine or interest a
    // station recorded on another row since the search stays as it is.
    struct Alteracao {
        // One changed row: the values to write and those read at the search. Editados holds the
        // same four values as variants in the order of kEditaveis, ready for GuardarLidos.
        qint64 Id;
        int Parcela;
        Currency Valor, Multa, Juros, ValorLido, MultaLida, JurosLidos;
        QDate Vencimento, VencimentoLido;
        QVariantList Editados;
    };
    QList<Alteracao> alteradas;
    for (t->First(); !t->Eof(); t->Next()) {
        QVariantList editados;
        for (const char *e : kEditaveis)
            editados << campo(e)->Value();
        const Alteracao a{campo("idParcelamentoParcela")->AsLargeInt(),
                          int(campo("parcela")->AsLargeInt()),
                          campo("valor")->AsCurrency(),
                          campo("multa")->AsCurrency(),
                          campo("juros")->AsCurrency(),
                          campo("valorLido")->AsCurrency(),
                          campo("multaLida")->AsCurrency(),
                          campo("jurosLidos")->AsCurrency(),
                          campo("dtVencimento")->AsDate(),
                          campo("vencimentoLido")->AsDate(),
                          editados};
        // Compares values, not whether a cell was touched: 100.00 changed to 120.00 and back to
        // 100.00 is skipped.
        if (a.Valor == a.ValorLido && a.Multa == a.MultaLida && a.Juros == a.JurosLidos &&
            a.Vencimento == a.VencimentoLido)
            continue;
        // An empty text means the values are accepted. The plan's date goes along for the check of
        // the due date.
        const QString recusa =
            RecusaParcela(a.Valor, a.Multa, a.Juros, a.Vencimento, campo("dtParcelamento")->AsDate());
        if (!recusa.isEmpty()) {
            ExibirMensagem(
                QStringLiteral("Parcela %1 (%2): %3").arg(a.Parcela).arg(campo("Imposto")->AsString(), recusa),
                windowTitle(), ui::MbIconError);
            // One refused row stops the whole save before anything is written. The cursor is not
            // moved back to the first row, so the refused one stays current for correction.
            return;
        }
        alteradas << a;
    }
    t->First();
    if (alteradas.isEmpty()) {
        // If the earlier save turns out to be stored and nothing changed after it, this click did
        // reach its goal, so it reports success and not "nothing to save".
        ExibirMensagem(antes.Stored ? QStringLiteral("Alterações salvas com sucesso.")
                                    : QStringLiteral("Nenhuma alteração para salvar."),
                       windowTitle(), ui::MbIconInformation);
        return;
    }
    // Started after the confirmation and the checks, so no row lock is held while the operator
    // reads a message. The list is not empty at this point, which the IN (...) below requires.
    data::Transaction tr(c);
    QStringList ids;
    for (const Alteracao &a : alteradas)
        ids << QString::number(a.Id);
    // FOR UPDATE holds the rows until the transaction ends, so no other station can change them
    // between this comparison and the UPDATE.
    const data::Rows atuais = c.Query(QStringLiteral("SELECT idParcelamentoParcela, valor, IFNULL(vMulta, 0), "
                                                     "IFNULL(vJuros, 0), dtVencimento FROM parcelamentos_parcela "
                                                     "WHERE idParcelamentoParcela IN (%1) FOR UPDATE")
                                          .arg(ids.join(QLatin1Char(','))));
    // The query promises no order, so the rows are looked up by id.
    QHash<qint64, QVariantList> porId;
    for (const QVariantList &l : atuais.Data)
        porId.insert(l[0].toLongLong(), l);
    QStringList mudadas;
    for (const Alteracao &a : alteradas) {
        // An instalment deleted since the search gives an empty list and counts as changed; that
        // test has to come first, before l[1] is read. Example: read as 100.00, corrected here to
        // 120.00, stored elsewhere as 110.00. Since 110.00 differs from 100.00, the row is
        // reported and not overwritten.
        const QVariantList l = porId.value(a.Id);
        if (l.isEmpty() || Currency::FromString(l[1].toString()) != a.ValorLido ||
            Currency::FromString(l[2].toString()) != a.MultaLida ||
            Currency::FromString(l[3].toString()) != a.JurosLidos || l[4].toDate() != a.VencimentoLido)
            mudadas << QString::number(a.Id);
    }
    if (!mudadas.isEmpty()) {
        // The locks are given up before the message opens. One conflicting row cancels the save of
        // the others as well, as the message says.
        tr.Rollback();
        ExibirMensagem(QStringLiteral("As parcelas %1 foram alteradas em outra estação desde a busca. Filtre "
                                      "novamente; nada foi salvo.")
                           .arg(mudadas.join(QStringLiteral(", "))),
                       windowTitle(), ui::MbIconError);
        return;
    }
    // Amounts are written with a point and two decimals whatever the locale, for example 1234.50.
    // The id goes in by a second arg call because the first takes strings; none of those values
    // contains a percent sign, so %5 is still the id's place.
    for (const Alteracao &a : alteradas)
        c.Exec(QStringLiteral("UPDATE parcelamentos_parcela SET valor = %1, vMulta = %2, vJuros = %3, dtVencimento = "
                              "%4 WHERE idParcelamentoParcela = %5")
                   .arg(a.Valor.ToString(2, QLatin1Char('.')), a.Multa.ToString(2, QLatin1Char('.')),
                        a.Juros.ToString(2, QLatin1Char('.')), Data(a.Vencimento))
                   .arg(a.Id));
    // Stored along with the commit as its result, so that a later click can learn through
    // AskEarlierCommit what was written if the answer to this commit is lost. The ids become text
    // because QVariantMap has string keys.
    QVariantMap gravadas;
    for (const Alteracao &a : alteradas)
        gravadas.insert(QString::number(a.Id), a.Editados);
    data::CommitAction(c, this, {}, gravadas);
    // CommitAction has already done the commit, so the transaction object is only released.
    tr.Release();
    // Reached only after the commit went through. If it throws, the copies keep their former
    // values and the rows still count as changed.
    GuardarLidos(gravadas);
    ExibirMensagem(QStringLiteral("Alterações salvas com sucesso."), windowTitle(), ui::MbIconInformation);
}

// Gravadas maps the instalment id to four values in the order of kEditaveis. Only the copies are
// written, never the editable fields: with 120.00 stored and 130.00 typed since, valorLido becomes
// 120.00 and the row still counts as changed.
void TfrmProtocoloParcelamento::GuardarLidos(const QVariantMap &Gravadas)
{
    // What is stored now is what a later save compares with.
    data::MemTable *t = FParcelas.get();
    data::Field *id = t->FieldByName(QStringLiteral("idParcelamentoParcela"));
    t->DisableControls();
    // The copies are among the locked fields, so they must be opened for this loop.
    Travar(false);
    for (t->First(); !t->Eof(); t->Next()) {
        const QVariantList valores = Gravadas.value(id->AsString()).toList();
        // A row that is not in the map yields an empty list and is passed over, keeping the values
        // read at the search.
        if (valores.size() != int(std::size(kLidos)))
            continue;
        t->Edit();
        for (int i = 0; i < int(std::size(kLidos)); ++i)
            t->FieldByName(QString::fromLatin1(kLidos[i]))->SetValue(valores[i]);
        t->Post();
    }
    Travar(true);
    t->First();
    t->EnableControls();
}

// Hands the whole listed table over, not a selection. An open edit is posted to the table, but
// Salvar is not called from here.
void TfrmProtocoloParcelamento::Gerar()
{
    if (ExibirMensagem(QStringLiteral("Deseja gerar os protocolos?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    data::MemTable *t = FParcelas.get();
    if (t->Editing())
        t->Post();
    TProtocolosParcelamentos p;
    p.Operador = IdOperadorLogado.toInt();
    p.Acao = this;
    // Protocolos and Deixadas are read after this call: what was generated, and the ids of the
    // instalments left out.
    p.GerarProtocolos(*t);
    // Left-out instalments are reported first, with wording that depends on whether any protocol
    // came out. Nothing generated and nothing left out, with rows listed, is reported as
    // instalments that no longer exist. A complete success or an empty list gets no message here.
    if (!p.Deixadas.isEmpty())
        ExibirMensagem(TextoDeixadas(p.Deixadas, p.Protocolos.isEmpty()), windowTitle(), ui::MbIconInformation);
    else if (p.Protocolos.isEmpty() && !t->IsEmpty())
        ExibirMensagem(QStringLiteral("Nenhum protocolo foi gerado: as parcelas listadas não existem mais. Filtre "
                                      "novamente."),
                       windowTitle(), ui::MbIconInformation);
}

// Names up to 15 instalments and counts the rest, so the message stays readable: with 20 left out
// it shows 15 lines and "e mais 5."
QString TfrmProtocoloParcelamento::TextoDeixadas(const QList<qint64> &Deixadas, bool NenhumGerado) const
{
    constexpr int kMostradas = 15;
    data::MemTable *t = FParcelas.get();
    const auto campo = [t](const char *nome) { return t->FieldByName(QString::fromLatin1(nome)); };
    QStringList nomes;
    for (t->First(); !t->Eof() && nomes.size() < kMostradas; t->Next())
        if (Deixadas.contains(campo("idParcelamentoParcela")->AsLargeInt()))
            nomes << QStringLiteral("%1: %2, parcela %3, vencimento %4")
                         .arg(campo("razaoSocial")->AsString(), campo("Imposto")->AsString(),
                              QString::number(campo("parcela")->AsLargeInt()),
                              campo("dtVencimento")->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The loop moved the current row of the shared table, so it is put back on the first one.
    t->First();
    // Measured against the lines really built, not against 15, so an id that is no longer in the
    // table is still counted.
    if (Deixadas.size() > nomes.size())
        nomes << QStringLiteral("e mais %1.").arg(Deixadas.size() - nomes.size());
    return (NenhumGerado ? QStringLiteral("Nenhum protocolo foi gerado: as parcelas abaixo")
                         : QStringLiteral("Os protocolos foram gerados sem as parcelas abaixo, que")) +
           QStringLiteral(" foram protocoladas em outra estação desde a busca:\r") + nomes.join(QLatin1Char('\r')) +
           QStringLiteral("\rFiltre novamente para gerar outro protocolo com elas.");
}

// The label form is found by its registered name, and its absence is told to the operator. The
// rows it receives are those of the table, with corrections that may not be saved yet.
void TfrmProtocoloParcelamento::Etiquetas()
{
    const TFormClass *classe = FormularioRegistrado(QStringLiteral("TrptEtiquetaParcelamento"));
    if (!classe) {
        ExibirMensagem(QStringLiteral("A impressão de etiquetas de parcelas não está disponível."), windowTitle(),
                       ui::MbIconInformation);
        return;
    }
    data::MemTable *t = FParcelas.get();
    if (t->Editing())
        t->Post(); // a cell just typed goes out as shown
    // The cast gives null when the created form is of another type, and then nothing is handed
    // over.
    if (auto *form = qobject_cast<TrptEtiquetaParcelamento *>(MDI->CriaForm(*classe)))
        form->Receber(*t);
}

// Keys act through the buttons, so a key and a click take the same path.
bool TfrmProtocoloParcelamento::FormKeyDown(QKeyEvent *Key)
{
    switch (Key->key()) {
    case Qt::Key_Escape:
        Clicar(btnCancelar);
        return true;
    case Qt::Key_F3:
        Clicar(btnBuscar);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a grid cell ends the edit; elsewhere it saves.
        if (QWidget *foco = QApplication::focusWidget(); foco && foco != grdParcelas && grdParcelas->isAncestorOf(foco))
            return false;
        // Also reached with the focus on the grid itself, when no cell editor has it. Salvar asks
        // before it writes, so an unintended Enter can still be answered with no.
        Clicar(btnSalvar);
        return true;
    default:
        return TFormFilho::FormKeyDown(Key);
    }
}
