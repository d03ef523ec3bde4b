// The obligation status grid: one rule decides a cell's situation, and the
// situation filter of the server lists exactly the cells the grid shows in it;
// the grid over a month of seeded work items, its columns titled by template
// text of any kind, and its print coloured by the obligation rules.
#include "ufrmSituacaoObrigacoes.h"

#include "ButtonEditEx.h"
#include "DBGridEx.h"
#include "DatasetModel.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "ProcessosTeste.h"
#include "ScriptedPrompts.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "Visualizar.h"
#include "ufrmSituacaoImpostos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace o = ufrmSituacaoObrigacoes;

namespace
{

// Gives a date in the eight characters of a cell's date field, so 9 March 2026 becomes "09/03/26".
// An invalid date becomes eight blanks, which keeps the field's width.
QString Dia(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("        ");
}

// The cells the decoding and the server's filter must agree on, for the
// server's today. Each case names the situation the grid shows.
TEST(SituacaoObrigacoes, DecodificacaoEFiltroSaoUmaRegra)
{
    formteste::Preparar();
    auto c = formteste::Conectar();
    // Today comes from the server because the filter conditions are evaluated there. A workstation
    // clock on the other side of midnight would move the cases that depend on yesterday, today and
    // tomorrow.
    const QDate hoje = c->Scalar(QStringLiteral("SELECT CURDATE()")).toDate();
    const QString ontem = Dia(hoje.addDays(-1)), amanha = Dia(hoje.addDays(1)), dia = Dia(hoje);
    const QString branco(8, QLatin1Char(' '));
    // One row of the table: the raw cell text, the month of 2026 it is decoded for, the situation
    // expected and the reason, which only serves as the failure trace.
    struct Caso {
        QString celula;
        int mes;
        o::TSituacao esperada;
        const char *porque;
    };
    // Builds a cell as interval, status, deadline and conclusion, each followed by a bar.
    // celula(1, 2, "05/03/26", branco) gives "1|2|05/03/26|        |", 22 characters long. Both
    // dates go in one arg call, so they are filled in together.
    const auto celula = [](int intervalo, int status, const QString &prazo, const QString &conclusao) {
        return QStringLiteral("%1|%2|%3|%4|").arg(intervalo).arg(status).arg(prazo, conclusao);
    };
    // The interval is settled first: with interval 3, April and May are exempt and June is due,
    // and with interval 12 only December is due, whatever status and dates the cell holds. After
    // that the status decides. Status 2 with a conclusion is concluded even when late; without one
    // the deadline decides, and today still counts as open. Statuses 5 and 6 need a conclusion too
    // and otherwise fall back to the deadline, while status 3 closes even without one.
    const QList<Caso> casos = {
        {QString::fromLatin1(o::CelulaVazia), 3, o::siIsento, "client without the template"},
        {celula(3, 0, branco, branco), 4, o::siIsento, "quarterly, not due in April"},
        {celula(3, 2, amanha, branco), 5, o::siIsento, "quarterly with its work item, May"},
        {celula(3, 0, branco, branco), 6, o::siPendente, "quarterly due in June, no work item"},
        {celula(12, 3, ontem, dia), 11, o::siIsento, "annual outside December"},
        {celula(12, 3, ontem, dia), 12, o::siEncerrado, "annual in December, closed"},
        {celula(1, 0, branco, branco), 3, o::siPendente, "no work item of the month"},
        {celula(1, 1, amanha, branco), 3, o::siPendente, "created, not read"},
        {celula(1, 2, amanha, branco), 3, o::siEmAberto, "read, deadline ahead"},
        {celula(1, 2, dia, branco), 3, o::siEmAberto, "read, deadline today"},
        {celula(1, 2, ontem, branco), 3, o::siPendente, "read, deadline past"},
        {celula(1, 2, branco, branco), 3, o::siPendente, "read, no deadline"},
        {celula(1, 2, QStringLiteral("31/02/24"), branco), 3, o::siPendente, "read, a deadline that is no date"},
        {celula(1, 2, ontem, dia), 3, o::siConcluido, "read and concluded late"},
        {celula(1, 5, amanha, dia), 3, o::siConferido, "verified"},
        {celula(1, 6, ontem, dia), 3, o::siAuditado, "audited"},
        {celula(1, 5, amanha, branco), 3, o::siEmAberto, "verified, item reopened, deadline ahead"},
        {celula(1, 6, ontem, branco), 3, o::siPendente, "audited, item reopened, deadline past"},
        {celula(1, 3, ontem, branco), 3, o::siEncerrado, "closed"},
        {celula(1, 4, amanha, branco), 3, o::siPendente, "status 4 never decides (kept out by the server)"},
        {celula(1, 1, amanha, dia), 3, o::siPendente, "created with a conclusion, never read"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.porque);
        o::TObrigacao ob;
        // The month decoded and today are separate arguments. The month only settles whether the
        // obligation is due, so the fixed year 2026 does not disturb deadlines set around the real
        // today.
        o::GetSituacao(k.celula, ob, QDate(2026, k.mes, 1), hoje);
        EXPECT_EQ(ob.Situacao, k.esperada);
        // Exactly the filter of the shown situation holds on the server.
        QStringList condicoes;
        // Each situation's condition becomes one 0/1 column, so a single query tests all the
        // filters against the same cell. IF also turns a NULL condition into 0, just as a WHERE
        // would drop that row.
        for (int s = 0; s < o::QtdSituacoes; ++s)
            condicoes << QStringLiteral("IF(%1, 1, 0)").arg(o::CondicaoSituacao(s, QStringLiteral("c0"), k.mes));
        // The derived table gives the cell the column name c0, which the conditions refer to. Both
        // placeholders are filled in one arg call, so a percent sign inside the conditions is not
        // mistaken for a placeholder.
        const data::Rows r = c->Query(QStringLiteral("SELECT %1 FROM (SELECT %2 AS c0) t")
                                          .arg(condicoes.join(QStringLiteral(", ")), c->Quote(k.celula)));
        // The expected situation must give 1 and the others 0. This also proves that the filters
        // exclude each other: a cell listed under two situations would fail here.
        for (int s = 0; s < o::QtdSituacoes; ++s)
            EXPECT_EQ(r.Data[0][s].toInt(), s == int(k.esperada) ? 1 : 0) << "filter " << s;
    }

    o::TObrigacao ob;
    // Checks the other decoded fields: Tipo takes the second number of the cell, the status, and
    // both dates stay as text.
    o::GetSituacao(celula(1, 2, QStringLiteral("05/03/26"), QStringLiteral("07/03/26")), ob, QDate(2026, 3, 1), hoje);
    EXPECT_EQ(ob.Tipo, 2);
    EXPECT_EQ(ob.DataPrazo, QStringLiteral("05/03/26"));
    EXPECT_EQ(ob.DataConclusao, QStringLiteral("07/03/26"));
    // 99 is a marker that this cell cannot produce. The next cell has only 10 characters where a
    // full one has 22, so decoding must leave Tipo as it was instead of reading beyond the text.
    ob.Tipo = 99;
    o::GetSituacao(QStringLiteral("1|2|  |  |"), ob, QDate(2026, 3, 1), hoje);
    EXPECT_EQ(ob.Tipo, 99) << "too short to decode";
    // Both cells have the full 22 characters, so they get past the length check, and the letter in
    // place of the interval or of the status is what makes the decoding throw.
    for (const char *ruim : {"x|2|        |        |", "1|y|        |        |"}) {
        try {
            o::GetSituacao(QString::fromLatin1(ruim), ob, QDate(2026, 3, 1), hoje);
            ADD_FAILURE() << ruim;
        } catch (const std::exception &e) {
            // Only the start of the message is compared: the method's name, a colon and a carriage
            // return. The rest of the text may vary.
            EXPECT_TRUE(
                QString::fromUtf8(e.what()).startsWith(QStringLiteral("TfrmSituacaoObrigacoes.GetSituacao:\r")));
        }
    }
    // Printed: hidden texts take the colour they are printed on; white is transparent.
    const QColor faixa(0xEE, 0xEE, 0xEE);
    // The pair is the fill and then the text colour. A closed cell has its own fill and shows its
    // date in black.
    EXPECT_EQ(o::CoresImpressas(celula(1, 3, ontem, dia), QDate(2026, 3, 1), hoje, faixa),
              std::make_pair(QColor(0x00D500), QColor(Qt::black)));
    // A pending cell has no conclusion date to show, so its text takes the fill's own colour and
    // disappears on it.
    EXPECT_EQ(o::CoresImpressas(celula(1, 0, branco, branco), QDate(2026, 3, 1), hoje, faixa),
              std::make_pair(QColor(0xFF4A4A), QColor(0xFF4A4A)));
    // An open cell has no fill, returned as an invalid QColor. The row's band shows through, so
    // the text must take the band's colour to stay hidden.
    EXPECT_EQ(o::CoresImpressas(celula(1, 2, amanha, branco), QDate(2026, 3, 1), hoje, faixa),
              std::make_pair(QColor(), faixa));
    EXPECT_EQ(o::CoresImpressas(celula(1, 2, ontem, dia), QDate(2026, 3, 1), hoje, faixa),
              std::make_pair(QColor(), QColor(Qt::black)));
}

// One monthly template, and a client in each situation of the current month.
struct GradeObrigacoes : ::testing::Test {
    // Shared by the whole suite and set once in SetUpTestSuite. Modelo and Operador must hold
    // their ids before Cliente or Processo runs, because their statements are built from them.
    static inline int Modelo = 0, Outro = 0, Operador = 0;
    // Client name to id, filled by Cliente. The tests look ids up here, and the teardown walks it
    // to find the rows it has to change.
    static inline std::map<QString, int> Clientes;
    static inline QString Descricao;

    // Creates a client and makes Operador its responsible for the template's sector. The template
    // itself is linked only when comModelo is true, which is how a client outside the obligation
    // is made.
    static int Cliente(const QString &nome, bool comModelo = true)
    {
        const int id = processosteste::NovoCliente(nome);
        // The sector is selected from the template's own row, so the two cannot differ. If Modelo
        // named no row, this would insert nothing and raise no error.
        QStringList sql{QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) SELECT %1, "
                                       "idSetor, %2 FROM processos_base WHERE idProcessoBase = %3")
                            .arg(id)
                            .arg(Operador)
                            .arg(Modelo)};
        if (comModelo)
            sql << QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) VALUES (%1, %2)")
                       .arg(Modelo)
                       .arg(id);
        formteste::Rodar(sql);
        // Names must be unique within the suite. A second client with the same name would replace
        // the first here and leave it out of the teardown.
        Clientes[nome] = id;
        return id;
    }
    // A work item of the template for the client, with its history and one item.
    static void Processo(int cliente, const QString &descricao, const QList<int> &status, const QDate &prazo,
                         bool concluido)
    {
        auto c = formteste::Conectar();
        // Operador fills both %1 places, creator and owner. The description goes in last, so no
        // later arg call scans its text for placeholders.
        c->Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idCliente, idProprietario, descricao) "
                               "VALUES (2, %1, %2, %1, %3)")
                    .arg(Operador)
                    .arg(cliente)
                    .arg(c->Quote(descricao)));
        // Read before the next insert, since the item and history rows below are tied to the work
        // item by this id.
        const qint64 id = qint64(c->LastInsertId());
        // The deadline is 18:00 of the given day, or NULL for an invalid date. A concluded item
        // gets NOW(), so its conclusion falls on the day of the run even when the deadline lies
        // days back.
        c->Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, "
                               "dtPrazo, conclusao) VALUES (%1, 1, %2, 'X', 1, %3, %4)")
                    .arg(id)
                    .arg(Modelo)
                    .arg(prazo.isValid() ? c->Quote(prazo.toString(Qt::ISODate) + QStringLiteral(" 18:00:00"))
                                         : QStringLiteral("NULL"),
                         concluido ? QStringLiteral("NOW()") : QStringLiteral("NULL")));
        // The rows go in with the list's order, so the last number is the newest history entry.
        for (int s : status)
            c->Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, "
                                   "%3)")
                        .arg(id)
                        .arg(Operador)
                        .arg(s));
        // Until this commit the work item is invisible to any other connection.
        c->Commit();
    }

    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // The team comes first because the templates need its sector and the clients need its
        // operator. The clients come last because they refer to the template.
        const processosteste::Equipe eq = processosteste::NovaEquipe(1);
        Operador = eq.Operadores[0];
        // A text that would break the statement were it a column's name.
        Descricao = QStringLiteral("DCTF d'Água `x` \"; -- mensal");
        auto c = formteste::Conectar();
        // Interval 1 makes the template due in every month, so the expected situations hold in
        // whatever month the suite runs.
        c->Exec(QStringLiteral("INSERT INTO processos_base (tipoProcesso, descricao, praso, competencia, "
                               "intervaloCompetencia, mesCompetencia, idSetor) VALUES (2, %1, 3, 1, 1, 1, %2)")
                    .arg(c->Quote(Descricao))
                    .arg(eq.Setor));
        Modelo = int(c->LastInsertId());
        // An annual template, with interval 12. No client of this suite is linked to it.
        c->Exec(QStringLiteral("INSERT INTO processos_base (tipoProcesso, descricao, praso, competencia, "
                               "intervaloCompetencia, mesCompetencia, idSetor, idOperador) VALUES (2, 'ZZ ANUAL "
                               "GRADE', 3, 1, 12, 1, %1, %2)")
                    .arg(eq.Setor)
                    .arg(Operador));
        Outro = int(c->LastInsertId());
        // Committed before the clients are seeded, because their inserts read the template's row
        // back.
        c->Commit();

        const QDate hoje = c->Scalar(QStringLiteral("SELECT CURDATE()")).toDate();
        // The description ties a work item to its month: a run in March 2026 writes "Obrigações
        // 03/26".
        const QString mes = QStringLiteral("Obrigações ") + hoje.toString(QStringLiteral("MM/yy"));
        Cliente(QStringLiteral("GR SEM PROCESSO"));
        Processo(Cliente(QStringLiteral("GR CRIADO")), mes, {1}, hoje.addDays(2), false);
        // This and the next three share the history {1, 2} and differ only in the deadline. Two
        // days ahead and today are open, yesterday and no deadline are pending.
        Processo(Cliente(QStringLiteral("GR ABERTO")), mes, {1, 2}, hoje.addDays(2), false);
        Processo(Cliente(QStringLiteral("GR VENCE HOJE")), mes, {1, 2}, hoje, false);
        Processo(Cliente(QStringLiteral("GR VENCIDO")), mes, {1, 2}, hoje.addDays(-1), false);
        Processo(Cliente(QStringLiteral("GR SEM PRAZO")), mes, {1, 2}, QDate(), false);
        Processo(Cliente(QStringLiteral("GR CONCLUIDO")), mes, {1, 2, 4}, hoje.addDays(-3), true);
        // The newest entry is 4, yet the client is expected as verified: status 4 is passed over
        // and the 5 before it decides.
        Processo(Cliente(QStringLiteral("GR CONFERIDO")), mes, {1, 2, 4, 5, 4}, hoje, true);
        Processo(Cliente(QStringLiteral("GR AUDITADO")), mes, {1, 2, 4, 5, 6}, hoje, true);
        Processo(Cliente(QStringLiteral("GR ENCERRADO")), mes, {1, 2, 4, 5, 6, 3}, hoje, true);
        // Status 5 decides again, but the item has no conclusion, so the deadline is looked at.
        // Tomorrow is still ahead, which makes the cell open.
        Processo(Cliente(QStringLiteral("GR CONFERIDO REABERTO")), mes, {1, 2, 5, 4}, hoje.addDays(1), false);
        const int dois = Cliente(QStringLiteral("GR DOIS NO MES"));
        // Two work items in one month, the first closed and the second only created. The grid is
        // expected to show pending, the state of the second.
        Processo(dois, mes, {1, 2, 3}, hoje, true);
        Processo(dois, mes, {1}, hoje.addDays(1), false);
        // Closed, but described as January 2019, so it must not count for the current month and
        // the client stays pending.
        Processo(Cliente(QStringLiteral("GR OUTRO MES")), QStringLiteral("Obrigações 01/19"), {1, 2, 3}, hoje, true);
        Cliente(QStringLiteral("GR SEM MODELO"), false);
    }
    static void TearDownTestSuite()
    {
        // The clients are kept and given status 'B' instead of being deleted. The IN list needs at
        // least one id to be valid SQL, which the seeding guarantees.
        QStringList ids;
        for (const auto &[nome, id] : Clientes)
            ids << QString::number(id);
        formteste::Rodar(
            {QStringLiteral("UPDATE pessoas SET status = 'B' WHERE idPessoa IN (%1)").arg(ids.join(QLatin1Char(',')))});
    }

    void SetUp() override
    {
        // Must be set before the form is created, because the form preselects the logged operator
        // as the responsible.
        IdOperadorLogado = QString::number(Operador);
        // The cast gives null for a form of another class, and the assertion then ends the test
        // before f is used.
        f = dynamic_cast<TfrmSituacaoObrigacoes *>(
            MDI->CriaForm(TFormClass::Of<TfrmSituacaoObrigacoes>(QStringLiteral("TfrmSituacaoObrigacoes"))));
        ASSERT_NE(f, nullptr);
        formteste::Processar();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and f is null then.
        if (f)
            f->close();
        formteste::Processar();
    }

    // Picks the template by the "[id]" that starts its entry. The closing bracket keeps id 12 from
    // matching "[123]". When nothing matches, the selection stays as it was.
    void Escolher(int id)
    {
        for (int i = 0; i < f->cbObrigacao->count(); ++i)
            if (f->cbObrigacao->itemText(i).startsWith(QStringLiteral("[%1]").arg(id)))
                f->cbObrigacao->setCurrentIndex(i);
    }
    // Client name to the situation of the column's cell, from the grid's table.
    std::map<QString, o::TSituacao> Situacoes(int campo)
    {
        // campo is the index of the column shown; the raw cell it is decoded from is the next
        // field. The walk leaves the table's cursor past the last record, so a caller that reads
        // fields afterwards must position it again.
        std::map<QString, o::TSituacao> r;
        data::MemTable *t = f->cdsSituacao;
        for (t->First(); !t->Eof(); t->Next()) {
            o::TObrigacao ob;
            o::GetSituacao(t->FieldAt(campo + 1)->AsString(), ob, f->dtpCompetencia->date());
            r[t->FieldAt(2)->AsString()] = ob.Situacao;
        }
        return r;
    }

    TfrmSituacaoObrigacoes *f = nullptr;
};

TEST_F(GradeObrigacoes, CadaClienteEmSuaSituacaoEOFiltroListaOQueAGradeMostra)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Situação das Obrigações"));
    EXPECT_TRUE(f->cbResponsavel->currentText().endsWith(QStringLiteral("[%1] ").arg(Operador)) ||
                f->cbResponsavel->currentText().contains(QStringLiteral("[%1]").arg(Operador)));
    // The situation filter works on one template's column, so it stays disabled until a template
    // is chosen.
    EXPECT_FALSE(f->cbSituacao->isEnabled());
    Escolher(Modelo);
    ASSERT_TRUE(f->cbSituacao->isEnabled());
    f->Filtrar();
    data::MemTable *t = f->cdsSituacao;
    // With one template chosen the client's name is field 2, the responsible field 4, the
    // template's text field 6 and its raw cell field 7.
    ASSERT_EQ(t->FieldCount(), 8);
    EXPECT_EQ(t->FieldAt(4)->FieldName(), QStringLiteral("Responsável"));
    EXPECT_EQ(t->FieldAt(6)->FieldName(), NomeCampoImposto(Descricao));
    EXPECT_EQ(f->dtpCompetencia->date().day(), 1);

    const std::map<QString, o::TSituacao> esperado = {{QStringLiteral("GR SEM PROCESSO"), o::siPendente},
                                                      {QStringLiteral("GR CRIADO"), o::siPendente},
                                                      {QStringLiteral("GR ABERTO"), o::siEmAberto},
                                                      {QStringLiteral("GR VENCE HOJE"), o::siEmAberto},
                                                      {QStringLiteral("GR VENCIDO"), o::siPendente},
                                                      {QStringLiteral("GR SEM PRAZO"), o::siPendente},
                                                      {QStringLiteral("GR CONCLUIDO"), o::siConcluido},
                                                      {QStringLiteral("GR CONFERIDO"), o::siConferido},
                                                      {QStringLiteral("GR AUDITADO"), o::siAuditado},
                                                      {QStringLiteral("GR ENCERRADO"), o::siEncerrado},
                                                      {QStringLiteral("GR CONFERIDO REABERTO"), o::siEmAberto},
                                                      {QStringLiteral("GR DOIS NO MES"), o::siPendente},
                                                      {QStringLiteral("GR OUTRO MES"), o::siPendente}};
    const std::map<QString, o::TSituacao> todos = Situacoes(6);
    EXPECT_EQ(todos, esperado) << "only the clients that have the template";
    // The counters are derived from the expected map: 6 pending, 3 open and one each of concluded,
    // verified, audited and closed, 13 in all, with none exempt.
    std::array<int, o::QtdSituacoes> contagem{};
    for (const auto &[nome, s] : esperado)
        ++contagem[size_t(s)];
    for (int s = 0; s < o::QtdSituacoes; ++s)
        EXPECT_EQ(f->Contador(o::TSituacao(s)), contagem[size_t(s)]) << s;
    // The cell of a concluded one shows its conclusion date; colours by situation.
    for (t->First(); !t->Eof() && t->FieldAt(2)->AsString() != QLatin1String("GR ENCERRADO"); t->Next()) {
    }
    // The loop above stops on the closed client. Its item was concluded with NOW() during seeding,
    // so the cell shows the day of the run.
    EXPECT_EQ(t->FieldAt(6)->AsString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(t->FieldAt(4)->AsString().isEmpty(), false);

    // Each situation filter lists exactly the clients the grid shows in it.
    for (int s = 0; s < o::QtdSituacoes; ++s) {
        SCOPED_TRACE(s);
        // Entry 0 of the list means no situation filter, so situation s is entry s + 1.
        f->cbSituacao->setCurrentIndex(s + 1);
        f->Filtrar();
        // The filtered grid is compared with the matching part of the unfiltered one taken
        // earlier. For the exempt situation both are empty, so a filter that lists too much fails
        // there as well.
        std::map<QString, o::TSituacao> listados = Situacoes(6), daquela;
        for (const auto &[nome, sit] : todos)
            if (sit == s)
                daquela[nome] = sit;
        EXPECT_EQ(listados, daquela);
    }

    // Without a template: every template column, titled by its text, and
    // "Isento" for a client without the template.
    f->cbObrigacao->setCurrentIndex(0);
    EXPECT_FALSE(f->cbSituacao->isEnabled());
    f->cbResponsavel->setCurrentIndex(0);
    // The client is set by id directly, without the look-up. Going back to the first responsible
    // leaves the client as the filter that narrows the grid to one row.
    f->sIdPessoa = QString::number(Clientes[QStringLiteral("GR SEM MODELO")]);
    f->Filtrar();
    ASSERT_EQ(t->RecordCount(), 1);
    bool achou = false;
    // From field 4 on the fields are read in pairs, the shown text at n and the raw cell at n + 1.
    // The bound keeps the second read inside the record.
    for (int n = 4; n + 1 < t->FieldCount(); n += 2) {
        o::TObrigacao ob;
        o::GetSituacao(t->FieldAt(n + 1)->AsString(), ob, f->dtpCompetencia->date());
        EXPECT_EQ(ob.Situacao, o::siIsento) << t->FieldAt(n)->FieldName().toStdString();
        achou = achou || t->FieldAt(n)->FieldName() == NomeCampoImposto(Descricao);
    }
    // Without this check the loop would also pass if the template's column were missing
    // altogether.
    EXPECT_TRUE(achou);
}

TEST_F(GradeObrigacoes, ImprimeUmaOuTodasAsObrigacoes)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("obrigacoes.pdf"));
    // The viewer is replaced by an export to PDF, so each print overwrites the same file and the
    // test can read the text back.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    // The viewer refers to the local pdf path, so it has to be removed on every way out, including
    // the return of a failed ASSERT.
    const auto semVisualizador = qScopeGuard([] { rpt::SetVisualizador({}); });
    {
        // The prompt script lives only in this block. The message is announced before the click,
        // and nothing has been filtered yet, so there is nothing to print.
        testsupport::ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
        f->BtnPrintClick();
    }
    // "- Todos": the clients and the month's counters of every obligation.
    f->Filtrar();
    ASSERT_GT(f->cdsSituacao->RecordCount(), 0);
    f->BtnPrintClick();
    QString texto = rpttest::TextoPdf(pdf);
    for (const char *parte : {"Situação das Obrigações", "GR ENCERRADO", "GR VENCIDO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
    // Each legend with the month's counter of all obligations beside it.
    for (int s = 0; s < o::QtdSituacoes; ++s) {
        // CoresSituacao is indexed by the situation's number, as the counters are. A legend with a
        // counter of 5 must be printed as the legend, one space and 5.
        const QString legenda = QString::fromUtf8(o::CoresSituacao[size_t(s)].Legenda);
        EXPECT_TRUE(texto.contains(legenda + QLatin1Char(' ') + QString::number(f->Contador(o::TSituacao(s)))))
            << legenda.toStdString() << "\n"
            << texto.toStdString();
    }

    // With one template chosen the print has its own title, in the singular, and the legends of
    // the obligation situations.
    Escolher(Modelo);
    f->Filtrar();
    f->BtnPrintClick();
    texto = rpttest::TextoPdf(pdf);
    for (const char *parte : {"Situação da Obrigação", "GR ENCERRADO", "GR VENCIDO", "Isento(s)", "Em Aberto(s)",
                              "Conferido(s)", "Auditado(s)", "Encerrado(s)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
    // These are legends for taxes; an obligation's print must not carry them.
    for (const char *taxa : {"Pago(s) no prazo", "Arquivado(s)", "Sem imposto(s)"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(taxa))) << taxa;
}

} // namespace

namespace
{

// The client look-up clears the filters first, runs on the server as the
// look-up list runs it, and narrows the grid to the chosen client.
TEST_F(GradeObrigacoes, BuscaDeClienteLimpaEFiltra)
{
    QStringList sql;
    // Replaces the look-up dialog: it keeps the statement it is given and answers with the chosen
    // row, keyed by column caption. It writes to the local sql, so it may only be called while
    // this test's body runs.
    f->ListaAuxiliar = [&](const QString &legenda, const QStringList &linhas) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, QStringLiteral("Busca de Clientes"));
        sql = linhas;
        return QVariantMap{{QStringLiteral("ID"), Clientes[QStringLiteral("GR VENCIDO")]},
                           {QStringLiteral("Razão Social"), QStringLiteral("GR VENCIDO")}};
    };
    f->BuscarPessoa();
    EXPECT_EQ(f->cbStatus->currentIndex(), 0) << "cleared first";
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("GR VENCIDO"));
    // The statement has %% where the typed text belongs. Putting the name between the percent
    // signs makes it the search the list would run, and only one client may match.
    const data::Rows achados = formteste::Conectar()->Query(
        sql.join(QLatin1Char(' ')).replace(QStringLiteral("%%"), QStringLiteral("%GR VENCIDO%")));
    ASSERT_EQ(achados.Data.size(), 1);
    EXPECT_EQ(achados.Data[0][0].toInt(), Clientes[QStringLiteral("GR VENCIDO")]);
    Escolher(Modelo);
    f->Filtrar();
    EXPECT_EQ(f->cdsSituacao->RecordCount(), 1);
    // The id and the name shown have to be cleared together. An id left behind would go on
    // narrowing the grid while the box looks empty.
    f->Limpar();
    EXPECT_TRUE(f->sIdPessoa.isEmpty());
    EXPECT_TRUE(f->edtPessoa->text().isEmpty());
}

} // namespace
