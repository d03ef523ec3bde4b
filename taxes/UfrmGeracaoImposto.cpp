/*
 * Proposes the chosen client's taxes for the operator's sector, lets them be corrected in a grid
 * and writes them to impostos_gerados, with a protocol when one applies. Propor fills the
 * in-memory table cdsImpostos through Adicionar, which works out each row's period, due date,
 * value and marks. Grid and observation box edit that table through one data source; the database
 * is written only when BtnOkClick has asked its questions and runs Gravar in a transaction. FBase
 * is the date periods are counted from, and FGravadas the rows as last proposed or saved, against
 * which pending work is detected.
 */
#include "UfrmGeracaoImposto.h"

#include "Connection.h"
#include "DBMemoEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "MemTable.h"
#include "Prompt.h"
#include "Query.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UProtocolos.h"
#include "UVerificaResponsavel.h"
#include "UfchBase.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Gives a quoted ISO date to be placed straight into SQL text. An invalid date would come out as
// an empty literal, which is why CompetenciasInformadas has to pass before Gravar builds its
// conditions.
QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

QString MesAno(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

// The dates of the check pass: outside c x 2 months around today (the current
// month for an irregular tax) a date is asked about.
bool ForaDaJanela(const QDate &data, int intervalo)
{
    // Worked example: with an interval of 3 and today in mid-May, meses is 6, so the window runs
    // from the first day of the previous November to the last day of the next November. With an
    // interval of 0 it is just the first to the last day of May.
    const QDate hoje = QDate::currentDate();
    const int meses = intervalo > 0 ? intervalo * 2 : 0;
    return data < InicioDoMes(hoje.addMonths(-meses)) || data > FimDoMes(hoje.addMonths(meses));
}

} // namespace

// Builds the table first, then the widgets bound to it. No row is loaded here: that waits for
// FormCreate.
TfrmGeracaoImpostos::TfrmGeracaoImpostos(QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Gerações de impostos"));
    cdsImpostos = new data::MemTable(this);
    cdsImpostos->setObjectName(QStringLiteral("cdsImpostos"));
    auto campo = [this](const QString &nome, data::FieldType tipo, const QString &rotulo, bool visivel = true,
                        int tamanho = 0) {
        data::FieldDef d{nome, tipo, tamanho};
        d.DisplayLabel = rotulo;
        d.Visible = visivel;
        cdsImpostos->AddField(d);
    };
    campo(QStringLiteral("IdImposto"), data::FieldType::Integer, QStringLiteral("IdImposto"), false);
    campo(QStringLiteral("Imposto"), data::FieldType::String, QStringLiteral("Imposto"), true, 40);
    campo(QStringLiteral("CompetenciaInicio"), data::FieldType::Date, QStringLiteral("CompetenciaInicio"));
    campo(QStringLiteral("CompetenciaFim"), data::FieldType::Date, QStringLiteral("CompetenciaFim"));
    campo(QStringLiteral("Vencimento"), data::FieldType::Date, QStringLiteral("Dt. Vencimento"));
    // Built by hand because the campo helper has no way to set IsCurrency.
    data::FieldDef valor{QStringLiteral("valor"), data::FieldType::Currency};
    valor.DisplayLabel = QStringLiteral("Valor");
    valor.IsCurrency = true;
    cdsImpostos->AddField(valor);
    campo(QStringLiteral("Gerar"), data::FieldType::Boolean, QStringLiteral("Gerar"));
    campo(QStringLiteral("Ocorrencia"), data::FieldType::Boolean, QStringLiteral("Ocorrência"));
    campo(QStringLiteral("Obs"), data::FieldType::Memo, QStringLiteral("Obs"), false);
    campo(QStringLiteral("IntervaloCompetencia"), data::FieldType::Integer, QStringLiteral("IntervaloCompetencia"),
          false);
    campo(QStringLiteral("tipoCompetencia"), data::FieldType::Integer, QStringLiteral("tipoCompetencia"), false);
    // The fields must all be added by now, since the dataset is created from them; the lines after
    // it look them up by name.
    cdsImpostos->CreateDataSet();
    // Keeps the operator from renaming a tax in the grid. Adicionar has to lift this for a moment
    // to write the name itself.
    cdsImpostos->FieldByName(QStringLiteral("Imposto"))->SetReadOnly(true);
    // A period is whole months, whatever day was typed or proposed.
    cdsImpostos->BeforePost = [](data::DataSet &d) {
        data::Field *inicio = d.FieldByName(QStringLiteral("CompetenciaInicio"));
        data::Field *fim = d.FieldByName(QStringLiteral("CompetenciaFim"));
        // An empty date is left empty instead of being filled in, so that CompetenciasInformadas
        // can still find it and ask for it.
        if (!inicio->IsNull())
            inicio->SetValue(InicioDoMes(inicio->AsDate()));
        if (!fim->IsNull())
            fim->SetValue(FimDoMes(fim->AsDate()));
    };
    dsImpostos = new data::DataSource(this);
    dsImpostos->SetDataSet(cdsImpostos);
    // Typing in a bound control puts the row in edit by itself, so a row can still be unposted
    // when a button is clicked; BtnOkClick posts it first.
    dsImpostos->SetAutoEdit(true);

    auto *corpo = new QVBoxLayout(this);
    lblSemImpostos = new QLabel(this);
    lblSemImpostos->setObjectName(QStringLiteral("lblSemImpostos"));
    lblSemImpostos->setWordWrap(true);
    lblSemImpostos->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; padding: 6px; }"));
    lblSemImpostos->hide();
    corpo->addWidget(lblSemImpostos);
    DBGridEx1 = new TGradeDados(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    DBGridEx1->SetDataSource(dsImpostos);
    // The operator corrects the proposed periods, due dates and values in the
    // cells; Gerar and Ocorrência are flipped by a click or the space bar.
    DBGridEx1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    DBGridEx1->setSelectionBehavior(QAbstractItemView::SelectItems);
    corpo->addWidget(DBGridEx1, 1);
    auto *obs = new QGroupBox(QStringLiteral("Observações"), this);
    auto *obsLayout = new QVBoxLayout(obs);
    mmObs = new TDBMemoEx(obs);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    // Bound to the same source as the grid, so the box shows and edits the observation of the
    // grid's current row.
    mmObs->SetDataSource(dsImpostos);
    mmObs->SetDataField(QStringLiteral("Obs"));
    mmObs->setMaximumHeight(90);
    obsLayout->addWidget(mmObs);
    corpo->addWidget(obs);
    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    btnAlterarCompetencia =
        NovoBotao(botoes, QStringLiteral("btnAlterarCompetencia"), QStringLiteral("Alterar Competência"), {}, item);
    BtnAdd = NovoBotao(botoes, QStringLiteral("BtnAdd"), QStringLiteral("Adicionar Imposto"),
                       QStringLiteral("Adiciona um imposto temporariamente na lista"), item);
    BtnOk = NovoBotao(botoes, QStringLiteral("BtnOk"), QStringLiteral("Gerar"), {}, item);
    BtnSair = NovoBotao(botoes, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(barra);
    SetClique(BtnOk, [this](QObject *) { BtnOkClick(); });
    SetClique(BtnAdd, [this](QObject *) { BtnAddClick(); });
    SetClique(btnAlterarCompetencia, [this](QObject *) { btnAlterarCompetenciaClick(); });
    SetClique(BtnSair, [this](QObject *) { Sair(); });
    // Only the two mark columns react to a click; a click on another cell just selects it, and
    // editing there starts with a double click or a key.
    connect(DBGridEx1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        const QString c = DBGridEx1->CampoDaColuna(i.column());
        if (c == QLatin1String("Gerar") || c == QLatin1String("Ocorrencia"))
            Alternar(c);
    });
    // BtnAddClick picks its tax through this member, which supplies the window as the parent of
    // the list.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

TfrmGeracaoImpostos::~TfrmGeracaoImpostos() = default;

// The calendar is read before Propor because Adicionar takes the due dates from it.
void TfrmGeracaoImpostos::FormCreate()
{
    TFormFilho::FormCreate();
    FCalendario = TCalendario::Ler(*DM1->FDConnection);
    Propor();
}

// Rebuilds the whole list for the client now current in zqPessoas, dropping what was in it.
// Callers that must not lose typed values check TrabalhoPendente first, as
// btnAlterarCompetenciaClick does.
void TfrmGeracaoImpostos::Propor()
{
    data::Query *pessoas = DM1->zqPessoas;
    const bool escolhido = pessoas->Active() && !pessoas->IsEmpty();
    // With the client query closed or empty the id becomes 0, and name and city become empty
    // strings below, so no field is read from a missing record.
    const int cliente = escolhido ? pessoas->FieldByName(QStringLiteral("idPessoa"))->AsInteger() : 0;
    // The office may have set the operator's sector after the log-in.
    CarregaSetorLogado();
    // Read before anything changes: when the taxes cannot be read the window
    // stays whole on the client it had.
    const data::Rows impostos = DM1->FDConnection->Query(
        QStringLiteral("SELECT i.idImposto, i.nome, IFNULL(i.intervaloCompetencia, 0), "
                       "IFNULL(i.tipoCompetencia, 0), IFNULL(i.diaBase, 0) FROM impostos_por_pessoa ip "
                       "JOIN impostos i ON i.idImposto = ip.idImposto WHERE ip.idPessoa = %1 AND i.idSetor = %2 "
                       "ORDER BY i.idImposto")
            .arg(cliente)
            .arg(IdSetorLogado.toInt()));
    // The sector the list was proposed for is kept apart from IdSetorLogado, which can change
    // later; btnAlterarCompetenciaClick compares the two to see whether the list is out of date.
    FSetor = IdSetorLogado;
    Cliente = cliente;
    RazaoSocial = escolhido ? pessoas->FieldByName(QStringLiteral("razaoSocial"))->AsString() : QString();
    CodCidade = escolhido ? pessoas->FieldByName(QStringLiteral("codCidade"))->AsString().trimmed() : QString();
    cdsImpostos->EmptyDataSet();
    // Must be set before the loop: Adicionar counts each period from FBase, and an earlier base
    // would otherwise carry over to the new client.
    FBase = QDate::currentDate();
    for (const QVariantList &l : impostos.Data)
        Adicionar(l[0].toInt(), l[1].toString(), l[2].toInt(), l[3].toInt(), l[4].toInt(), false);
    // Each Append leaves the cursor on the new row, so it is taken back to the top for the
    // operator.
    cdsImpostos->First();
    setWindowTitle(LegendaDoCliente(QStringLiteral("Gerações de impostos"), ClienteDaJanela()));
    DBGridEx1->AjustarLarguras();
    // Taken once all rows are posted. Earlier, the proposal itself would count as unsaved work and
    // block a change of client.
    FGravadas = Linhas();
    DizerPorQueVazia();
}

// Explains an empty list, and hides the label when there are rows. Sector 0 is not looked up and,
// like a sector whose name is not found, gives the text about an operator without a sector;
// otherwise the text names the sector. It is called after each change that can fill or empty the
// list.
void TfrmGeracaoImpostos::DizerPorQueVazia()
{
    QString texto;
    if (cdsImpostos->IsEmpty()) {
        const QString nome =
            FSetor.toInt() == 0
                ? QString()
                : DM1->FDConnection
                      ->Scalar(QStringLiteral("SELECT nome FROM setores WHERE idSetor = %1").arg(FSetor.toInt()))
                      .toString();
        texto = nome.isEmpty() ? QStringLiteral("O operador não pertence a nenhum setor: nenhum imposto a propor. "
                                                "Inclua-o em um setor em \"Operadores por Setor\".")
                               : QStringLiteral("Este cliente não tem impostos do setor %1, o do operador.").arg(nome);
    }
    lblSemImpostos->setText(texto);
    lblSemImpostos->setVisible(!texto.isEmpty());
}

// Another client may be shown only when no window depends on this one and nothing typed would be
// lost.
bool TfrmGeracaoImpostos::PodeTrocarDeCliente() const
{
    return MDI->Dependentes(this).isEmpty() && !TrabalhoPendente();
}

// Copies every field of every displayed row, hidden fields included, so two results can be
// compared with a plain !=. It reads by row number and does not step the table's cursor, which
// matters because TrabalhoPendente calls it while the operator is working.
QList<QVariantList> TfrmGeracaoImpostos::Linhas() const
{
    QList<QVariantList> linhas;
    for (int r = 0; r < cdsImpostos->DisplayRowCount(); ++r) {
        QVariantList l;
        for (const auto &f : cdsImpostos->Fields())
            l << cdsImpostos->ValueAt(r, f->Index());
        linhas << l;
    }
    return linhas;
}

bool TfrmGeracaoImpostos::AlgumMarcado() const
{
    const int gerar = cdsImpostos->FieldByName(QStringLiteral("Gerar"))->Index();
    for (int r = 0; r < cdsImpostos->DisplayRowCount(); ++r)
        if (cdsImpostos->ValueAt(r, gerar).toBool())
            return true;
    return false;
}

// Proposes the month for the protocol: the most frequent one among the marked rows, or among all
// rows when none is marked. Rows whose period fits in one month decide first. Two quarterly rows
// from January to March and one row for March alone give January 2 and March 1 by first month, but
// only March among the single-month rows, so the answer is March.
QDate TfrmGeracaoImpostos::MesDasLinhas() const
{
    const int gerar = cdsImpostos->FieldByName(QStringLiteral("Gerar"))->Index();
    const int inicio = cdsImpostos->FieldByName(QStringLiteral("CompetenciaInicio"))->Index();
    const int fim = cdsImpostos->FieldByName(QStringLiteral("CompetenciaFim"))->Index();
    const bool marcados = AlgumMarcado();
    // Counted in row order: a tie goes to the month met first.
    QList<QPair<QDate, int>> deUmMes, primeiros;
    const auto contar = [](QList<QPair<QDate, int>> &l, const QDate &mes) {
        for (auto &p : l)
            if (p.first == mes) {
                ++p.second;
                return;
            }
        l << qMakePair(mes, 1);
    };
    for (int r = 0; r < cdsImpostos->DisplayRowCount(); ++r) {
        if (marcados && !cdsImpostos->ValueAt(r, gerar).toBool())
            continue;
        const QDate i = cdsImpostos->ValueAt(r, inicio).toDate(), f = cdsImpostos->ValueAt(r, fim).toDate();
        // A row without a start date has no month to count and is passed over.
        if (!i.isValid())
            continue;
        const QDate mes = InicioDoMes(i);
        // Each dated row counts here, and a single-month row counts in both lists, so primeiros is
        // a complete fallback when deUmMes stays empty.
        contar(primeiros, mes);
        if (f.isValid() && InicioDoMes(f) == mes)
            contar(deUmMes, mes);
    }
    const QList<QPair<QDate, int>> &l = deUmMes.isEmpty() ? primeiros : deUmMes;
    // Needed before max_element, whose result on an empty list could not be dereferenced. An empty
    // list gives the current month.
    if (l.isEmpty())
        return InicioDoMes(QDate::currentDate());
    // max_element returns the first of equal maxima under a strict "less than", which is what
    // gives a tie to the month met first.
    return std::max_element(l.begin(), l.end(), [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// A change already posted leaves no open edit behind, so the rows are also compared with
// FGravadas. That comparison copies the whole table and comes last, after the checks on edits
// still under way.
bool TfrmGeracaoImpostos::TrabalhoPendente() const
{
    return cdsImpostos->Editing() || DigitadoEm(DBGridEx1) || AlteradoNoForm(this, cdsImpostos) ||
           Linhas() != FGravadas;
}

// Appends one proposed row and posts it. Propor calls it for each tax of the client, with
// AdicionadoAMao false; BtnAddClick calls it for a tax picked by hand.
void TfrmGeracaoImpostos::Adicionar(int Imposto, const QString &Nome, int Intervalo, int Tipo, int DiaBase,
                                    bool AdicionadoAMao)
{
    const QDate hoje = QDate::currentDate();
    // A tax added after "Alterar Competência" joins the month the others are on.
    const TCompetencia comp = CompetenciaDoImposto(Intervalo, Tipo, FBase.isValid() ? FBase : hoje);
    cdsImpostos->Append();
    cdsImpostos->FieldByName(QStringLiteral("IdImposto"))->SetAsInteger(Imposto);
    data::Field *nome = cdsImpostos->FieldByName(QStringLiteral("Imposto"));
    // The name is read-only for the grid, so the lock is opened for this one write and closed
    // again at once.
    nome->SetReadOnly(false);
    nome->SetAsString(Nome);
    nome->SetReadOnly(true);
    cdsImpostos->FieldByName(QStringLiteral("CompetenciaInicio"))->SetValue(comp.Inicio);
    cdsImpostos->FieldByName(QStringLiteral("CompetenciaFim"))->SetValue(comp.Fim);
    cdsImpostos->FieldByName(QStringLiteral("IntervaloCompetencia"))->SetAsInteger(Intervalo);
    cdsImpostos->FieldByName(QStringLiteral("tipoCompetencia"))->SetAsInteger(Tipo);
    // A tax added by hand is due on the day UltimoDiaUtil gives for today, and DiaBase is not
    // used; the others get theirs from DiaBase. Both count from today and use the client's city,
    // while the period counts from FBase.
    cdsImpostos->FieldByName(QStringLiteral("Vencimento"))
        ->SetValue(AdicionadoAMao ? UltimoDiaUtil(hoje) : FCalendario.Vencimento(hoje, DiaBase, CodCidade));
    // The sector type decides which mark starts on: 2 marks Gerar, 1 marks Ocorrencia, and another
    // value leaves both off. The operator can still flip either.
    cdsImpostos->FieldByName(QStringLiteral("Gerar"))->SetAsBoolean(TipoSetorLogado == 2);
    cdsImpostos->FieldByName(QStringLiteral("Ocorrencia"))->SetAsBoolean(TipoSetorLogado == 1);
    cdsImpostos->FieldByName(QStringLiteral("valor"))->SetAsCurrency(UltimoValorGerado(Cliente, Imposto));
    // Posting runs BeforePost, which widens the proposed period to whole months.
    cdsImpostos->Post();
}

// Asks the calendar with the client's city filled in, so its answer follows the client that Propor
// loaded.
bool TfrmGeracaoImpostos::EhDiaUtilCliente(const QDate &Data) const
{
    return FCalendario.EhDiaUtil(Data, CodCidade);
}

QDate TfrmGeracaoImpostos::UltimoDiaUtil(const QDate &Data) const
{
    return FCalendario.UltimoDiaUtil(Data, CodCidade);
}

// Takes the value from the client's newest record of this tax, by highest id, that has a
// generation date; records still pending are ignored. If there is none, a default Currency is
// returned.
Currency TfrmGeracaoImpostos::UltimoValorGerado(int Cliente_, int Imposto) const
{
    const QVariant v = DM1->FDConnection->Scalar(
        QStringLiteral("SELECT valor FROM impostos_gerados WHERE idPessoa = %1 AND idImposto = %2 AND dtGeracao IS NOT "
                       "NULL ORDER BY idImpostoGerado DESC LIMIT 1")
            .arg(Cliente_)
            .arg(Imposto));
    return v.isValid() ? Currency::FromString(v.toString()) : Currency();
}

// Flips a mark on the current row and posts at once, so a click or the space bar leaves no edit
// open. An empty table has no current row to edit, hence the early return.
void TfrmGeracaoImpostos::Alternar(const QString &Campo)
{
    if (cdsImpostos->IsEmpty())
        return;
    data::Field *f = cdsImpostos->FieldByName(Campo);
    cdsImpostos->Edit();
    f->SetAsBoolean(!f->AsBoolean());
    cdsImpostos->Post();
}

// Keys are claimed in order: an open cell editor first, then Esc to leave, then the space bar on
// the grid, and the base class gets the rest.
bool TfrmGeracaoImpostos::FormKeyDown(QKeyEvent *Key)
{
    // A key typed into a cell belongs to the cell (Esc gives its edit up).
    QWidget *foco = QApplication::focusWidget();
    if (foco && foco != DBGridEx1 && DBGridEx1->isAncestorOf(foco))
        return false;
    if (Key->key() == Qt::Key_Escape) {
        Sair();
        return true;
    }
    if (Key->key() == Qt::Key_Space && DBGridEx1->hasFocus()) {
        const QString c = DBGridEx1->CampoDaColuna(DBGridEx1->currentIndex().column());
        // The space bar flips Ocorrencia only when the cursor is in that column; from any other
        // column it flips Gerar, so rows can be marked without moving sideways.
        Alternar(c == QLatin1String("Ocorrencia") ? c : QStringLiteral("Gerar"));
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

// Offers the taxes of the operator's sector, whether or not the client has them, and adds the
// chosen one to this list only; the client's own set of taxes is not changed.
void TfrmGeracaoImpostos::BtnAddClick()
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de impostos"),
        {QStringLiteral("SELECT idImposto AS ID, nome AS Imposto, CASE tipo WHEN 'F' THEN 'Federal' WHEN 'E' THEN "
                        "'Estadual' WHEN 'M' THEN 'Municipal' WHEN 'P' THEN 'Pessoal' ELSE '' END AS Tipo, "
                        "intervaloCompetencia, tipoCompetencia"),
         QStringLiteral("FROM impostos"),
         QStringLiteral("WHERE idSetor = %1 AND (idImposto LIKE \"%%\" OR nome LIKE \"%%\" OR tipo LIKE \"%%\")")
             .arg(IdSetorLogado.toInt()),
         QStringLiteral("ORDER BY nome")});
    // No value means nothing was chosen, and the list stays as it is.
    if (!linha)
        return;
    // The keys are the column aliases of the SELECT above, so renaming an alias there means
    // renaming it here. The 0 stands in for DiaBase, which Adicionar does not use for a tax added
    // by hand.
    Adicionar(linha->value(QStringLiteral("ID")).toInt(), linha->value(QStringLiteral("Imposto")).toString(),
              linha->value(QStringLiteral("intervaloCompetencia")).toInt(),
              linha->value(QStringLiteral("tipoCompetencia")).toInt(), 0, true);
    // The first tax added by hand ends the empty state, so the notice has to be worked out again.
    DizerPorQueVazia();
}

// Asks for a new base date and counts every row's period from it again. Due dates, values, marks
// and observations are left as they are.
void TfrmGeracaoImpostos::btnAlterarCompetenciaClick()
{
    // A sector given to the operator since the list was proposed: proposed
    // again for it, unless something was typed into the list meanwhile.
    const QString proposto = FSetor;
    CarregaSetorLogado();
    if (IdSetorLogado != proposto && !TrabalhoPendente())
        Propor();
    // Reads a day and month of two digits first, then the short form, so both 05/03 and 5/3
    // followed by the year are understood. Anything else gives an invalid date, which the check
    // below turns into a message.
    const auto lida = [](const QString &t) {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d : QDate::fromString(t.trimmed(), QStringLiteral("d/M/yyyy"));
    };
    // Proposed: the base the rows are on now (today until it is changed), so
    // that accepting it changes nothing and typing today brings them back.
    const QString proposta = FBase.toString(QStringLiteral("dd/MM/yyyy"));
    ui::PromptRequest r;
    r.Caption = QStringLiteral("Competência");
    r.Text = QStringLiteral("Informe a nova data base.");
    r.Value = proposta;
    QString resposta;
    if (!ui::AskUntilTaken(
            r,
            [&](const QString &t) {
                return lida(t).isValid() ? QString()
                                         : QStringLiteral("Data inválida: \"%1\".\rInforme dia, mês e ano, por "
                                                          "exemplo %2.")
                                               .arg(t.trimmed(), proposta);
            },
            resposta))
        return;
    // The answer has already passed the check, so reading it again gives a valid date.
    const QDate base = lida(resposta);
    // With an unchanged base the loop below is skipped; it would overwrite periods the operator
    // had corrected by hand.
    if (base == FBase)
        return;
    FBase = base;
    for (cdsImpostos->First(); !cdsImpostos->Eof(); cdsImpostos->Next()) {
        const int intervalo = cdsImpostos->FieldByName(QStringLiteral("IntervaloCompetencia"))->AsInteger();
        const int tipo = cdsImpostos->FieldByName(QStringLiteral("tipoCompetencia"))->AsInteger();
        // Each row keeps its own interval and type in hidden fields, so its period can be worked
        // out again without going back to the database.
        const TCompetencia comp = CompetenciaDoImposto(intervalo, tipo, base);
        cdsImpostos->Edit();
        cdsImpostos->FieldByName(QStringLiteral("CompetenciaInicio"))->SetValue(comp.Inicio);
        cdsImpostos->FieldByName(QStringLiteral("CompetenciaFim"))->SetValue(comp.Fim);
        cdsImpostos->Post();
    }
    cdsImpostos->First();
}

// Stops at the first row with an empty start or end, and names the tax and the missing date. It
// steps the table's cursor, and on failure leaves it on the row concerned.
bool TfrmGeracaoImpostos::CompetenciasInformadas()
{
    const std::pair<const char *, const char *> campos[] = {{"CompetenciaInicio", "inicial"},
                                                            {"CompetenciaFim", "final"}};
    for (cdsImpostos->First(); !cdsImpostos->Eof(); cdsImpostos->Next())
        for (const auto &[campo, qual] : campos) {
            if (!cdsImpostos->FieldByName(QString::fromLatin1(campo))->IsNull())
                continue;
            const int coluna = DBGridEx1->DatasetModel()->ColumnOfField(QString::fromLatin1(campo));
            // RecNo counts from 1 and model rows from 0, hence the subtraction; the column is
            // looked up by field name, so it holds wherever the column sits in the grid.
            DBGridEx1->setCurrentIndex(DBGridEx1->model()->index(cdsImpostos->RecNo() - 1, coluna));
            ExibirMensagem(
                QStringLiteral("Informe a competência %1 do imposto %2.")
                    .arg(QString::fromLatin1(qual), cdsImpostos->FieldByName(QStringLiteral("Imposto"))->AsString()),
                windowTitle(), ui::MbIconError);
            return false;
        }
    return true;
}

// Asks about each start, end or due date that ForaDaJanela finds too far from today, up to three
// questions per row. Any answer but "Sim" returns false, and BtnOkClick then stops before writing.
// Every row is checked, marked or not, because Gravar records them all.
bool TfrmGeracaoImpostos::ConferirDatas()
{
    const QLocale br;
    for (cdsImpostos->First(); !cdsImpostos->Eof(); cdsImpostos->Next()) {
        // Every row was posted, so its period is whole months already.
        data::Field *inicio = cdsImpostos->FieldByName(QStringLiteral("CompetenciaInicio"));
        data::Field *fim = cdsImpostos->FieldByName(QStringLiteral("CompetenciaFim"));
        const int intervalo = cdsImpostos->FieldByName(QStringLiteral("IntervaloCompetencia"))->AsInteger();
        const QString nome = cdsImpostos->FieldByName(QStringLiteral("Imposto"))->AsString();
        const std::pair<QString, QDate> datas[] = {{QStringLiteral("A data da competência inicial "), inicio->AsDate()},
                                                   {QStringLiteral("A data da competência final "), fim->AsDate()},
                                                   {QStringLiteral("A data de vencimento "),
                                                    cdsImpostos->FieldByName(QStringLiteral("Vencimento"))->AsDate()}};
        for (const auto &[texto, data] : datas) {
            // An empty due date is passed over without a question. For a monthly tax, interval 1,
            // in May the window is March to July: a due date of 31 July passes in silence and 1
            // August is asked about.
            if (!data.isValid() || !ForaDaJanela(data, intervalo))
                continue;
            if (ExibirMensagem(texto + br.toString(data, QLocale::ShortFormat) + QStringLiteral(" do imposto ") + nome +
                                   QStringLiteral(" esta correta?"),
                               windowTitle(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
                return false;
        }
    }
    return true;
}

// Writes the list and returns one notice for each marked tax that was already generated. It
// neither commits nor rolls back: the caller must hold the transaction, since the row locks last
// only as long as it does. Every listed tax gets a record for its period; only the marked ones are
// filled in as generated.
QStringList TfrmGeracaoImpostos::Gravar(const QDate &CompetenciaProtocolo, QString &MensagemProtocolo)
{
    data::Connection &c = *DM1->FDConnection;
    QStringList avisos;
    for (cdsImpostos->First(); !cdsImpostos->Eof(); cdsImpostos->Next()) {
        const int imposto = cdsImpostos->FieldByName(QStringLiteral("IdImposto"))->AsInteger();
        const QDate inicio = cdsImpostos->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate();
        const QDate fim = cdsImpostos->FieldByName(QStringLiteral("CompetenciaFim"))->AsDate();
        const QString ocorrencia = cdsImpostos->FieldByName(QStringLiteral("Ocorrencia"))->AsBoolean()
                                       ? QStringLiteral("S")
                                       : QStringLiteral("N");
        // A record is identified by client, tax and the exact period. The same tax with a
        // different start or end is therefore another record, which is why periods are brought to
        // whole months first.
        const QString onde = QStringLiteral("idPessoa = %1 AND idImposto = %2 AND competenciaInicio = %3 AND "
                                            "competenciaFim = %4")
                                 .arg(Cliente)
                                 .arg(imposto)
                                 .arg(Data(inicio), Data(fim));
        // Locked: another workstation generating the same row waits for this one.
        data::Rows linha = c.Query(QStringLiteral("SELECT idImpostoGerado, dtGeracao FROM impostos_gerados WHERE ") +
                                   onde + QStringLiteral(" FOR UPDATE"));
        if (linha.IsEmpty()) {
            c.Exec(QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                                  "competenciaFim) VALUES (%1, %2, '%3', %4, %5)")
                       .arg(Cliente)
                       .arg(imposto)
                       .arg(ocorrencia, Data(inicio), Data(fim)));
            // Read back to learn the id the database gave the new record, so that what follows
            // treats new and existing records alike.
            linha = c.Query(QStringLiteral("SELECT idImpostoGerado, dtGeracao FROM impostos_gerados WHERE ") + onde);
        }
        // An unmarked tax stops here: its record exists but is not filled in, so it stays pending
        // and can be generated later.
        if (!cdsImpostos->FieldByName(QStringLiteral("Gerar"))->AsBoolean())
            continue;
        // A generation date means the tax was generated before; its value and due date are kept
        // and the operator is told. The same holds for a tax listed twice with one period: the
        // second marked row finds the date the first has just written.
        if (linha.Data[0][1].isValid()) {
            avisos << QStringLiteral("O imposto ") + cdsImpostos->FieldByName(QStringLiteral("Imposto"))->AsString() +
                          QStringLiteral(" já existe para a competência ") + MesAno(inicio) + QStringLiteral(" - ") +
                          MesAno(fim);
            continue;
        }
        // Typed values go in as parameters: an observation is stored as it was written.
        data::Query gerar;
        gerar.SetConnection(&c);
        gerar.SetSQL(
            {QStringLiteral("UPDATE impostos_gerados SET idFuncionario = :funcionario, dtGeracao = CURDATE(),"),
             QStringLiteral("  dtVencimento = :vencimento, valor = :valor, obs = :obs, ocorrencia = :ocorrencia"),
             QStringLiteral("WHERE idImpostoGerado = :id")});
        gerar.ParamByName(QStringLiteral("funcionario"))->SetAsInteger(IdOperadorLogado.toInt());
        gerar.ParamByName(QStringLiteral("vencimento"))
            ->SetValue(cdsImpostos->FieldByName(QStringLiteral("Vencimento"))->Value());
        gerar.ParamByName(QStringLiteral("valor"))
            ->SetAsCurrency(cdsImpostos->FieldByName(QStringLiteral("valor"))->AsCurrency());
        gerar.ParamByName(QStringLiteral("obs"))->SetValue(cdsImpostos->FieldByName(QStringLiteral("Obs"))->Value());
        gerar.ParamByName(QStringLiteral("ocorrencia"))->SetAsString(ocorrencia);
        gerar.ParamByName(QStringLiteral("id"))->SetAsInteger(linha.Data[0][0].toLongLong());
        gerar.ExecSQL();
    }
    // An invalid date means no protocol was asked for or allowed, and the taxes are written
    // without one. Otherwise the protocol is made before the caller commits, and its text goes
    // back through MensagemProtocolo.
    if (CompetenciaProtocolo.isValid()) {
        TProtocolos p;
        p.Operador = IdOperadorLogado.toInt();
        p.Tipo = TTipoProtocolo(TipoSetorLogado);
        p.Competencia = CompetenciaProtocolo;
        MensagemProtocolo = p.GerarProtocolo(Cliente, IdOperadorLogado.toInt(), true).Mensage;
    }
    return avisos;
}

// Runs in a fixed order: finish open edits, check the periods, confirm, ask about unusual dates,
// settle the protocol, write, and only then report. An early return leaves the database untouched.
void TfrmGeracaoImpostos::BtnOkClick()
{
    Proteger([this] {
        // A cell or the observation still being edited counts.
        if (cdsImpostos->Editing())
            cdsImpostos->Post();
        // A cell left with a text it cannot take said why and holds it.
        if (DBGridEx1->EdicaoRecusada())
            return;
        // Comes before the questions because an empty period cannot be written or compared; the
        // missing cell is already selected when this returns.
        if (!CompetenciasInformadas())
            return;
        // Nothing marked generates nothing: said, and gone on with only on "Sim".
        const QString pergunta =
            AlgumMarcado() ? QStringLiteral("Deseja gerar os impostos marcados?")
            : cdsImpostos->IsEmpty()
                ? QStringLiteral("Não há impostos na lista: nenhum será gerado. Deseja continuar?")
                : QStringLiteral("Nenhum imposto está marcado em \"Gerar\": nenhum será gerado, e os da lista ficam "
                                 "pendentes. Deseja continuar?");
        // With nothing marked the second button, "No", is the default, so a hasty Enter does not
        // go on.
        if (ExibirMensagem(pergunta, windowTitle(),
                           AlgumMarcado() ? ui::MbYesNo | ui::MbIconQuestion
                                          : ui::MbYesNo | ui::MbIconQuestion | ui::MbDefButton2) != ui::IdYes)
            return;
        if (!ConferirDatas())
            return;
        // Every question is asked before anything is written, so no
        // transaction waits for the operator.
        QDate competencia;
        // An operator who is not the one responsible is told so, but the taxes are still
        // generated: competencia stays invalid and Gravar leaves the protocol out. Otherwise the
        // month from MesDasLinhas is proposed for it.
        if (!VerificaResponsavel(Cliente, IdOperadorLogado.toInt()))
            ExibirMensagem(QStringLiteral("Apenas o Responsável pode Gerar os Protocolos."), windowTitle(),
                           ui::MbIconError);
        else if (PedirCompetenciaProtocolo(competencia, MesDasLinhas()))
            CarregaTipoSetor();
        data::Connection &c = *DM1->FDConnection;
        QString mensagemProtocolo;
        QStringList avisos;
        // The whole write is one unit that may run more than once, so it holds no questions or
        // messages. avisos is assigned anew on each run, so a repeated attempt does not double the
        // notices.
        data::RepetirEmConflito(c, [&] {
            try {
                avisos = Gravar(competencia, mensagemProtocolo);
                c.Commit();
            } catch (...) {
                // Undone before the error goes on, so another attempt starts without half-written
                // rows; the rethrow lets RepetirEmConflito see the failure.
                c.Rollback();
                throw;
            }
        });
        // Reached only when the write succeeded. After an error the old snapshot stays, and the
        // operator's changes still count as pending.
        FGravadas = Linhas();
        for (const QString &a : avisos)
            ExibirMensagem(a, windowTitle(), ui::MbIconInformation);
        if (!mensagemProtocolo.isEmpty())
            ExibirMensagem(mensagemProtocolo, windowTitle(), ui::MbIconInformation);
        // A generated tax being typed in its record form keeps its row.
        if (DM1->zqImpostosGerados->Active() && !DM1->zqImpostosGerados->Editing())
            DM1->zqImpostosGerados->Refresh();
    });
}
