// The tax status grid: the decoding of a cell by its rules, the grid over a
// seeded month (counters, colours, filters by situation, sort, print) read
// through the form as the operator sees it, and its read over an office's
// month when the session is lost midway.
#include "UrptSituacaoImpostos.h"
#include "ufrmSituacaoImpostos.h"

#include "DBGridEx.h"
#include "DatasetModel.h"
#include "EscritorioComImpostos.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "RadioGroupEX.h"
#include "TestDatabase.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using formteste::Rodar;
using formteste::Valor;

namespace
{

// Feeds undecoded cells to GetSituacao without form or database. The fields, split by bars, are
// the interval in months, value, amount paid, protocol state, date generated, date delivered, date
// paid and an optional P for an installment plan.
TEST(SituacaoImpostos, RegrasDaCelula)
{
    struct Caso {
        const char *celula;
        // The month being looked at. Together with the interval in the cell it decides whether the
        // tax is due at all.
        int mes;
        TSituacao esperada;
        const char *porque;
    };
    // The lines also fix which rule wins. An interval of 3 is due in June but not in April,
    // whatever the amounts are. A payment goes before the protocol state and the plan. State 10
    // counts as archived only when something was paid: with 100 paid it gives siArquivado, with 0
    // paid the value decides between siGerado and siPendente.
    const Caso casos[] = {
        {CelulaVazia, 3, siSemImposto, "nothing generated"},
        {"0|100.00|100.00|6|01/03/26|02/03/26|05/03/26|", 3, siSemImposto, "occurrence other than S: paid or not"},
        {"3|100.00|0.00|1|01/04/26|        |        |", 4, siSemImposto, "quarterly, not due in April"},
        {"3|100.00|0.00|1|01/06/26|        |        |", 6, siGerado, "quarterly, due in June"},
        {"12|100.00|0.00|0|01/12/26|        |        |", 11, siSemImposto, "annual, due only in December"},
        {"12|100.00|0.00|0|01/12/26|        |        |", 12, siGerado, "annual in December"},
        {"1|100.00|100.00|0|01/03/26|        |15/03/26|", 3, siPagoPraso, "paid exactly its value"},
        {"1|100.00|100.01|0|01/03/26|        |15/03/26|", 3, siPagoAtrasado, "paid more than its value"},
        {"1|100.00|100.00|10|01/03/26|        |15/03/26|", 3, siArquivado, "paid and archived"},
        {"1|100.00|120.00|10|01/03/26|        |15/03/26|", 3, siArquivado, "archived wins over late"},
        {"1|100.00|100.00|7|01/03/26|        |15/03/26|", 3, siPagoPraso, "a refused protocol is no archive"},
        {"1|100.00|0.00|10|01/03/26|        |        |", 3, siGerado, "archived, unpaid, with a value"},
        {"1|0.00|0.00|10|01/03/26|        |        |", 3, siPendente, "archived, unpaid, without value"},
        {"1|100.00|0.00|6|01/03/26|02/03/26|        |", 3, siEntregue, "delivered"},
        {"1|100.00|0.00|4|01/03/26|        |        |", 3, siAEntregar, "at the central desk"},
        {"1|100.00|0.00|5|01/03/26|        |        |", 3, siAEntregar, "out for delivery"},
        {"1|0.00|0.00|2|01/03/26|        |        |", 3, siPendente, "no value, in checking"},
        {"1|0.00|0.00|6|01/03/26|02/03/26|        |", 3, siEntregue, "no value, delivered"},
        {"1|100.00|0.00|1|01/03/26|        |        |P|", 3, siParcelado, "unpaid, in an installment plan"},
        {"1|100.00|100.00|1|01/03/26|        |15/03/26|P|", 3, siPagoPraso, "paid, in an installment plan"},
        {"1|x|y|0|01/03/26|        |        |", 3, siPendente, "unreadable amounts count as 0"},
        {"1|-5.00|0.00|0|01/03/26|        |        |", 3, siPendente, "negative value"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // Created anew for each line, so a field the decoder leaves alone can't carry over from
        // the line before.
        TImposto i;
        // The first of the month is enough, because the rules look at the month and not at the
        // day.
        GetSituacao(QString::fromLatin1(c.celula), i, QDate(2026, c.mes, 1));
        EXPECT_EQ(i.Situacao, c.esperada);
    }
    TImposto i;
    // A cell with an amount over a thousand and a delivery date, to check both the decoded fields
    // and the texts made from them.
    GetSituacao(QStringLiteral("1|1234.50|0.00|4|01/03/26|02/03/26|        |"), i, QDate(2026, 3, 1));
    // The fourth field is the state of the protocol, and 4 is the one shown as waiting for
    // delivery.
    EXPECT_EQ(i.Tipo, 4);
    EXPECT_EQ(i.DtEntrega, QStringLiteral("02/03/26"));
    // An unpaid amount is followed by nine blanks, the width of a space and a date such as
    // 15/03/26, so paid and unpaid amounts line up in the column. Modes 1 and 2 give the dates of
    // generation and delivery.
    EXPECT_EQ(TextoCelula(i, 0), QStringLiteral("1.234,50         "));
    EXPECT_EQ(TextoCelula(i, 1), QStringLiteral("01/03/26"));
    EXPECT_EQ(TextoCelula(i, 2), QStringLiteral("02/03/26"));
    // Once something is paid, mode 0 shows the amount paid, 1300, in place of the value, 1234.50,
    // with the payment date in the space left for it.
    i.Pago = Currency::FromString(QStringLiteral("1300"));
    i.DtPagamento = QStringLiteral("15/03/26");
    EXPECT_EQ(TextoCelula(i, 0), QStringLiteral("1.300,00 15/03/26"));

    TImposto curto;
    // A value not used by the cells above, put there to show whether the decoder wrote to the
    // object.
    curto.Tipo = 99;
    // Four fields are fewer than a cell needs, so the call returns with the object as it was and
    // raises nothing.
    GetSituacao(QStringLiteral("1|1|1|1|"), curto, QDate(2026, 3, 1));
    EXPECT_EQ(curto.Tipo, 99) << "too short to decode";
    // Amounts that can't be read count as 0, but an interval that can't be read raises an error.
    // FAIL leaves the function if no error comes.
    try {
        GetSituacao(QStringLiteral("a|100.00|0.00|0|        |        |        |"), curto, QDate(2026, 3, 1));
        FAIL() << "a first field that is no number";
    } catch (const std::exception &e) {
        // Only the beginning is compared: the name of the method, then a carriage return before
        // the cause.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("TfrmSituacaoImpostos.GetSituacao:\r")));
    }
    // The field name is the tax's name without the outer blanks and the accents, with an
    // underscore for each inner blank.
    EXPECT_EQ(NomeCampoImposto(QStringLiteral(" Contribuição Social ")), QStringLiteral("Contribuicao_Social"));
}

// A month of one sector's taxes for a dozen clients, each in another situation.
struct Grade : ::testing::Test {
    // Runs once for the whole suite, so plain INSERTs are enough. The tests below only read these
    // rows and must leave them alone, since they share them.
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // The statements are gathered here and run together at the end, in this order. That
        // matters because the protocols copy their client from tax rows inserted earlier in the
        // list.
        QStringList sql{
            QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (96, 'FISCAL SUL')"),
            QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                           "(9601, 'ANA', 'Ana', 'U', 0)"),
            QStringLiteral(
                "INSERT INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('G-01', 'GAVETA 1', 'S', 1)"),
            QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES "
                           "(861, 'IRPJ Trimestral', 3, 96), (862, 'ISS d''Água `x`', 1, 96)")};
        // In alphabetical order, so sorting by name and sorting by id give the same sequence.
        const char *nomes[] = {"ALFA", "BETA", "CAPA", "DELTA", "EPSILON", "FI",
                               "GAMA", "HETA", "IOTA", "JOTA",  "KAPA",    "LAMBDA"};
        // The ids run from 86001, ALFA, to 86012, LAMBDA.
        for (int n = 0; n < 12; ++n) {
            const int id = 86001 + n;
            // Client 86011 gets no contract date, which is what leaves it out of the grid until
            // the contract condition is lifted. The others have one from 2020, long before the
            // month shown.
            sql << QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, contratoData) "
                                  "VALUES (%1, '%2 COMERCIO', 'J', 'A', 'S', %3)")
                       .arg(id)
                       .arg(QLatin1String(nomes[n]))
                       .arg(id == 86011 ? QStringLiteral("NULL") : QStringLiteral("'2020-01-01'"))
                << QStringLiteral(
                       "INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, 96, 9601)")
                       .arg(id);
        }
        // id, client, value, paid, archive, occurrence, start, generated
        const auto gerado = [&](int id, int cliente, const char *valor, const char *pago, const char *acervo = "NULL",
                                const char *ocorrencia = "'S'", const char *inicio = "2026-03-01",
                                const char *geracao = "2026-03-05") {
            // Adds a row of tax 862 whose period ends in March 2026. The texts go into the SQL as
            // they are, so the shelf and the occurrence bring their own quotes or the word NULL. A
            // paid amount of "0" leaves the payment date NULL, and any other sets 10 April.
            sql << QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, ocorrencia, "
                                  "codAcervo, competenciaInicio, competenciaFim, dtGeracao, valor, vPago, dtPagamento) "
                                  "VALUES (%1, %2, 862, %3, %4, '%5', '2026-03-31', '%6', %7, %8, %9)")
                       .arg(id)
                       .arg(cliente)
                       .arg(QLatin1String(ocorrencia), QLatin1String(acervo), QLatin1String(inicio),
                            QLatin1String(geracao), QLatin1String(valor), QLatin1String(pago),
                            QLatin1String(pago) == QLatin1String("0") ? QStringLiteral("NULL")
                                                                      : QStringLiteral("'2026-04-10'"));
        };
        // Creates a protocol, ties it to one tax and writes its history. The client is taken from
        // the tax's row, so that row must come earlier in the list.
        const auto protocolo = [&](int id, int imposto, std::initializer_list<int> estados) {
            sql << QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) SELECT %1, "
                                  "idPessoa, 9601, 'F' FROM impostos_gerados WHERE idImpostoGerado = %2")
                       .arg(id)
                       .arg(imposto)
                << QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES "
                                  "(%1, %2)")
                       .arg(id)
                       .arg(imposto);
            // Each state is dated one day after the one before, from 1 April at 10:00. For {1, 2,
            // 3, 4, 5, 6} the delivery therefore falls on 6 April, the date expected in the cell
            // of 86004.
            int dia = 1;
            for (int e : estados)
                sql << QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, dtHrRegistro, tipo) "
                                      "VALUES (%1, 9601, '2026-04-%2 10:00:00', %3)")
                           .arg(id)
                           .arg(dia++, 2, 10, QLatin1Char('0'))
                           .arg(e);
        };
        // A value, no payment and no protocol: the plain siGerado.
        gerado(86101, 86001, "100", "0");
        // The only row of the quarterly tax. It is written out in full because the helper above is
        // tied to tax 862 and its period starts in March, while this one covers January to March.
        sql << QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, ocorrencia, "
                              "competenciaInicio, competenciaFim, dtGeracao, valor) VALUES (86100, 86001, 861, 'S', "
                              "'2026-01-01', '2026-03-31', '2026-03-05', 900)");
        // The value is 0 and the protocol has only reached state 3, so the tax stays pending.
        gerado(86102, 86002, "0", "0");
        protocolo(86201, 86102, {1, 2, 3});
        // Its newest protocol, 86202, stops at state 4, at the central desk.
        gerado(86103, 86003, "100", "0");
        protocolo(86202, 86103, {1, 2, 3, 4});
        // An older protocol of the same tax, delivered, whose history is written later.
        protocolo(86200, 86103, {1, 2, 3, 4, 5, 6});
        gerado(86104, 86004, "100", "0");
        protocolo(86203, 86104, {1, 2, 3, 4, 5, 6});
        // The next three clients differ only in payment and shelf: exactly the value, 120 against
        // 100, and the value with shelf G-01. They give on time, late and archived.
        gerado(86105, 86005, "100", "100");
        gerado(86106, 86006, "100", "120");
        gerado(86107, 86007, "100", "100", "'G-01'");
        // Paid in full, with a protocol that ends in state 7. The refusal must neither undo the
        // payment nor be taken for an archive.
        gerado(86108, 86008, "100", "100");
        protocolo(86204, 86108, {1, 7});
        // 86009: nothing generated in March; its February row, delivered,
        // lies among the month's rows and must not be taken for one.
        sql << QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, ocorrencia, "
                              "competenciaInicio, competenciaFim, dtGeracao, valor, vPago) VALUES (86109, 86009, 862, "
                              "'S', '2026-02-01', '2026-02-28', '2026-02-05', 100, 0)");
        protocolo(86205, 86109, {1, 2, 3, 4, 5, 6});
        // Two rows for one client in one month. The one that starts later, with 50 unpaid, has to
        // win over the earlier one with 70 paid.
        gerado(86110, 86010, "70", "70", "NULL", "'S'", "2026-03-01", "2026-03-02");
        gerado(86111, 86010, "50", "0", "NULL", "'S'", "2026-03-15", "2026-03-20");
        // Generated for the client without a contract, so it shows up only when that condition is
        // lifted.
        gerado(86112, 86011, "100", "0");
        // Paid in full, but with occurrence 'N', so its cell must count as having no tax.
        gerado(86113, 86012, "100", "100", "NULL", "'N'");
        Rodar(sql);
    }

    void SetUp() override
    {
        // Set before the form is created, because the form opens with this operator already
        // chosen.
        IdOperadorLogado = QStringLiteral("9601");
        f = dynamic_cast<TfrmSituacaoImpostos *>(
            MDI->CriaForm(TFormClass::Of<TfrmSituacaoImpostos>(QStringLiteral("TfrmSituacaoImpostos"))));
        // Without the form nothing below can work. A fatal failure here also keeps the test body
        // from running.
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        // Any day can stand for its month: the 17th must give the same grid as the 1st.
        f->dtpCompetencia->setDate(QDate(2026, 3, 17));
    }
    void TearDown() override
    {
        // The pointer is null when SetUp failed to get the form.
        if (f)
            f->close();
        formteste::Processar();
    }

    // The items begin with the id in square brackets, so the tax is found whatever its name or
    // place. If none matches, the current choice stays, and the test would go on with that one.
    void EscolherImposto(int id)
    {
        for (int i = 0; i < f->cbImposto->count(); ++i)
            if (f->cbImposto->itemText(i).startsWith(QStringLiteral("[%1]").arg(id)))
                f->cbImposto->setCurrentIndex(i);
    }
    // Client id to the situation of the column's cell, from the table the grid shows.
    std::map<int, TSituacao> Situacoes(int campo)
    {
        // A map has one entry per client, so row order plays no part in the comparison. Listados
        // is the one that checks the order.
        std::map<int, TSituacao> r;
        data::MemTable *t = f->cdsSituacao;
        for (t->First(); !t->Eof(); t->Next()) {
            TImposto i;
            // The text the operator sees is in the field given, and the undecoded cell in the
            // hidden one right after it. For the ISS the argument is 6, and field 7 is read.
            GetSituacao(t->FieldAt(campo + 1)->AsString(), i, QDate(2026, 3, 1));
            r[t->FieldAt(0)->AsString().toInt()] = i.Situacao;
        }
        return r;
    }
    // Keeps the table's order and any repeated client, so comparing it with a list also catches
    // rows in the wrong order or doubled. Like Situacoes, it moves the table's cursor to the end.
    std::vector<int> Listados()
    {
        std::vector<int> ids;
        for (f->cdsSituacao->First(); !f->cdsSituacao->Eof(); f->cdsSituacao->Next())
            ids.push_back(f->cdsSituacao->FieldAt(0)->AsString().toInt());
        return ids;
    }

    // Null until SetUp succeeds, which is what TearDown relies on.
    TfrmSituacaoImpostos *f = nullptr;
};

// Goes through the whole sector with both taxes side by side: choices on opening, notices, fields,
// situations, counters, cell texts, colours, sorting and the contract condition.
TEST_F(Grade, MesDoSetorComContadoresECores)
{
    EXPECT_EQ(f->cbResponsavel->currentText(), QStringLiteral("Ana [9601]"));
    EXPECT_EQ(f->cbSetor->text(), QStringLiteral("Impostos do setor FISCAL SUL"));
    ASSERT_EQ(f->cbImposto->count(), 3) << "the sector's two taxes after \"- Todos\"";
    // A situation can be filtered only for a single tax, and none is chosen yet.
    EXPECT_FALSE(f->cbSituacao->isEnabled());
    f->Filtrar();
    // Printing also waits for a single tax, even after the grid has been filled.
    EXPECT_FALSE(f->BtnPrint->isEnabled());
    // What the run leaves out and what "Imprimir" waits for, said under the grid.
    EXPECT_TRUE(f->lblAviso->isVisibleTo(f));
    // The one client without a contract is 86011. The notice has to name the number, the month and
    // the box that would include it.
    for (const char *parte : {"1 cliente(s) sem contrato até 03/2026", "\"Sem Contrato\"", "escolha o imposto"})
        EXPECT_TRUE(f->lblAviso->text().contains(QString::fromUtf8(parte)))
            << parte << " in: " << f->lblAviso->text().toStdString();
    data::MemTable *t = f->cdsSituacao;
    // Four leading fields, then two for each tax: the text shown and the hidden cell behind it.
    // With two taxes that makes 4 + 2 x 2 = 8, and the quarterly one comes first.
    ASSERT_EQ(t->FieldCount(), 8);
    EXPECT_EQ(t->FieldAt(4)->FieldName(), QStringLiteral("IRPJ_Trimestral"));
    // The name has an apostrophe, a blank and grave accents, so it also tests the quoting in the
    // generated SQL.
    EXPECT_EQ(t->FieldAt(6)->FieldName(), NomeCampoImposto(QStringLiteral("ISS d'Água `x`")));
    EXPECT_FALSE(t->FieldAt(7)->Visible());
    // Eleven of the twelve clients. 86009 is listed although its only row is from February, and
    // must show no tax for March.
    const std::map<int, TSituacao> esperado = {{86001, siGerado},    {86002, siPendente},  {86003, siAEntregar},
                                               {86004, siEntregue},  {86005, siPagoPraso}, {86006, siPagoAtrasado},
                                               {86007, siArquivado}, {86008, siPagoPraso}, {86009, siSemImposto},
                                               {86010, siGerado},    {86012, siSemImposto}};
    EXPECT_EQ(Situacoes(6), esperado) << "86011 has no contract";
    // March closes a quarter, so the tax is due. With at(), a client missing from the map raises
    // an error where the index operator would quietly add one.
    EXPECT_EQ(Situacoes(4).at(86001), siGerado) << "quarterly, due in March";
    EXPECT_EQ(Situacoes(4).at(86002), siSemImposto);
    // 11 cells of the ISS, 11 of the IRPJ (10 of them empty).
    const std::pair<TSituacao, int> contagem[] = {{siSemImposto, 12},  {siPendente, 1},  {siGerado, 3},
                                                  {siAEntregar, 1},    {siEntregue, 1},  {siPagoPraso, 2},
                                                  {siPagoAtrasado, 1}, {siParcelado, 0}, {siArquivado, 1}};
    // The counts add up to 22, two taxes for eleven clients. siGerado is 3 because 86001 has both
    // taxes in that situation and 86010 has one. The 12 without tax are ten quarterly cells, 86009
    // and 86012.
    for (const auto &[s, n] : contagem)
        EXPECT_EQ(f->Contador(s), n) << CoresSituacao[size_t(s)].Filtro;

    // The latest of two rows of a month; amounts as the office writes them.
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), 86010));
    // 50,00 is the amount of the row that starts on 15 March, followed by the blanks kept for a
    // payment date.
    EXPECT_EQ(t->FieldAt(6)->AsString(), QStringLiteral("50,00         "));
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), 86003));
    // The older protocol 86200 reached state 6 on 6 April, later than anything in 86202. Picking
    // by the history's dates or ids alone would show a delivery here.
    EXPECT_EQ(t->FieldAt(7)->AsString(), QStringLiteral("1|100.00|0.00|4|05/03/26|        |        |"))
        << "state and delivery of the tax's latest protocol only";
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), 86004));
    // State 6 brings its own date, 06/04/26, into the sixth field. The cursor stays on this
    // client, whose colours are checked next.
    EXPECT_EQ(t->FieldAt(7)->AsString(), QStringLiteral("1|100.00|0.00|6|05/03/26|06/04/26|        |"));
    // The cell's colours in the grid.
    const int linha = t->RecNo() - 1;
    // Colours come from the grid's model, by row and column. The row is the record number less
    // one, because records count from 1 and the model from 0.
    data::DatasetModel *m = f->DBGridEx1->DatasetModel();
    // The column is found by comparing field pointers, because a column's number in the grid
    // needn't be the field's number in the table.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->FieldOfColumn(c) == t->FieldAt(6))
            coluna = c;
    // Still -1 if the field has no column, and the index made below would then be invalid.
    ASSERT_GE(coluna, 0);
    // The colour of a delivered tax, with black text on it.
    EXPECT_EQ(m->data(m->index(linha, coluna), Qt::BackgroundRole).value<QColor>(), QColor(0xF2F200));
    EXPECT_EQ(m->data(m->index(linha, coluna), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m->data(m->index(linha, 1), Qt::BackgroundRole).isValid()) << "the name is not coloured";

    // Sorted by a column, then the other way.
    f->DBGridEx1TitleClick(0);
    t->First();
    EXPECT_EQ(t->FieldAt(0)->AsString(), QStringLiteral("86001"));
    f->DBGridEx1TitleClick(0);
    t->First();
    EXPECT_EQ(t->FieldAt(0)->AsString(), QStringLiteral("86012"));

    // Without the contract condition the client without one is listed, and the choice is kept.
    f->cbSemContrato->setChecked(true);
    // The second display option shows the date of generation in place of the amount, hence
    // 05/03/26 in the cell of 86011 below.
    f->rgExibir->SetItemIndex(1);
    f->Filtrar();
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), 86011));
    EXPECT_EQ(t->FieldAt(6)->AsString(), QStringLiteral("05/03/26"));
    // With the condition lifted nobody is left out, so the notice must no longer mention
    // contracts.
    EXPECT_FALSE(f->lblAviso->text().contains(QStringLiteral("sem contrato"))) << f->lblAviso->text().toStdString();
    f->close();
    formteste::Processar();
    // Called directly to open the form a second time in the same test. It replaces the pointer to
    // the closed form, and TearDown then closes the new one.
    SetUp();
    EXPECT_TRUE(f->cbSemContrato->isChecked());
    // The choice outlives the form, so it is put back and applied here. Otherwise another test
    // could open with 86011 in its grid.
    f->cbSemContrato->setChecked(false);
    f->Filtrar();
}

// The filter and the cell's decoder have to follow the same rules. Each situation is filtered in
// turn, and the rows that come back are decoded and compared with it.
TEST_F(Grade, FiltroPorSituacaoListaOQueACelulaMostra)
{
    // Choosing one tax is what enables the situation box used below.
    EscolherImposto(862);
    ASSERT_TRUE(f->cbSituacao->isEnabled());
    // Together the lists name ten clients, each once. 86009 is missing from siSemImposto because
    // it has no row in March at all, whereas 86012 has one with occurrence 'N'.
    const std::pair<TSituacao, std::vector<int>> casos[] = {
        {siSemImposto, {86012}},   {siPendente, {86002}}, {siGerado, {86001, 86010}},
        {siAEntregar, {86003}},    {siEntregue, {86004}}, {siPagoPraso, {86005, 86008}},
        {siPagoAtrasado, {86006}}, {siParcelado, {}},     {siArquivado, {86007}}};
    for (const auto &[s, ids] : casos) {
        SCOPED_TRACE(CoresSituacao[size_t(s)].Filtro);
        // Item 0 of the box means no filter, so the situations start at 1.
        f->cbSituacao->setCurrentIndex(int(s) + 1);
        f->Filtrar();
        // Compares the order as well: clients come back by name, which here is also by id.
        EXPECT_EQ(Listados(), ids);
        // For the situation without clients the loop has nothing to check, and the empty list
        // above is the test.
        for (const auto &[id, situacao] : Situacoes(6))
            EXPECT_EQ(situacao, s) << id;
    }
    f->cbSituacao->setCurrentIndex(0);
    f->Filtrar();
    // Twelve clients less 86009, with nothing in March, and 86011, without a contract.
    EXPECT_EQ(Listados().size(), 10u) << "only clients with the tax generated in the month";
    // With one tax chosen, the person responsible takes field 4. The tax's text is in field 6 and
    // its hidden cell in field 7, which is why Situacoes(6) works here too.
    EXPECT_EQ(f->cdsSituacao->FieldAt(4)->FieldName(), QStringLiteral("Responsável"));
    EXPECT_EQ(f->cdsSituacao->FieldAt(4)->AsString(), QStringLiteral("Ana"));
    EXPECT_TRUE(f->BtnPrint->isEnabled());

    // Printed: one row per client, the counters beside the legend.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("situacao.pdf"));
    // Sends the report to a file in place of the preview. It refers to the local path, so it is
    // removed right after the print.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    f->BtnPrintClick();
    rpt::SetVisualizador({});
    const QString texto = rpttest::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Situação do Imposto")));
    EXPECT_TRUE(texto.contains(f->cdsSituacao->FieldAt(6)->FieldName()));
    // The first and last clients of the list, two entries of the legend, and a paid amount with
    // its date as the cell shows it.
    for (const char *nome : {"ALFA COMERCIO", "JOTA COMERCIO", "Pago(s) no prazo", "Arquivado(s)", "100,00 10/04/26"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(nome))) << nome;
}

// The grid's read over an office's month, as the office's own account: the
// session killed at points all through the read (the server restarted, a
// workstation's session ended) still gives the same rows, never fewer.
TEST(SituacaoImpostos, LeituraResisteASessaoPerdida)
{
    // Builds an office of its own with a larger volume of data, so that the read takes long enough
    // to be interrupted at different points.
    EscritorioComImpostos e(QStringLiteral("fxsit"), 60);
    const std::unique_ptr<data::Connection> &c = e.Conexao;
    const fixture::Tamanho &t = e.Tamanho;
    const fixture::GeradorEscritorio &g = e.Gerador;
    // Ends any open transaction. Rows not yet committed would be invisible to a second session and
    // lost when this one is killed.
    c->Commit();
    TFiltroSituacao f;
    f.Competencia = g.MesReferencia.addMonths(-1);
    // Clients without a contract are included, so the result doesn't depend on contract dates.
    f.SemContrato = true;
    for (const QVariantList &l :
         c->Query(QStringLiteral("SELECT idImposto, IFNULL(intervaloCompetencia, 0) FROM impostos ORDER BY nome"))
             .Data) {
        // Two lists that run side by side: position n of both belongs to the same tax, so they
        // must be filled together.
        f.Impostos << l[0].toInt();
        f.Intervalos << l[1].toInt();
    }
    // Read without any disturbance, this is the result the later reads are compared with.
    const data::Rows esperado = LerSituacao(f, *c);
    // A month with few rows or none would make the comparisons below pass without showing much.
    ASSERT_GT(esperado.Data.size(), 2 * t.Clientes) << "several taxes a client";
    {
        // The clients named in the month's read, or the month read whole: the same rows.
        const qsizetype antes = SituacaoParteNomeada;
        // The setting is global to the program, so it is put back when the block ends, even if an
        // error leaves it early.
        const auto restaurar = qScopeGuard([&] { SituacaoParteNomeada = antes; });
        // The two extremes, 0 and 2 to the power of 40, put any real number of rows on opposite
        // sides of the threshold, so both ways of reading are taken.
        for (const qsizetype parte : {qsizetype(0), qsizetype(1) << 40}) {
            SituacaoParteNomeada = parte;
            EXPECT_EQ(LerSituacao(f, *c).Data, esperado.Data) << parte;
        }
    }

    // An account of this run's own: its sessions are the ones killed below.
    testsupport::ContaDoEscritorio conta(*c, QStringLiteral("situacao"));
    // Kept so that the sessions of this account can be found in the server's list later on.
    const QString usuario = conta.Usuario();
    // The account's own rights must be enough to read the same rows, before any session is killed.
    EXPECT_EQ(LerSituacao(f, *c).Data, esperado.Data);
    // The kill from a session already open, so that it lands when asked:
    // from before the first statement to past the last.
    auto servidor = testsupport::TestDatabase::ConnectServer();
    // Returns a running thread that the caller must join. The delay and the query are copied into
    // it, while the server session is shared by reference. One killer is joined before the next
    // one starts, so that session is never used by two threads at once.
    const auto matar = [&](int us, const QString &sessoes) {
        return std::thread([&, us, sessoes] {
            // The delay places the kill at a chosen moment of the read that the main thread starts
            // meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            try {
                for (const QVariantList &l : servidor->Query(sessoes).Data)
                    servidor->Exec(QStringLiteral("KILL %1").arg(l[0].toULongLong()));
            } catch (const data::DbError &) {
                // The session ended already: the read finds that out by itself.
            }
        });
    };
    // Twenty-five rounds, 0 to 6000 microseconds in steps of 250, so the loss falls at different
    // statements of the read.
    for (int us = 0; us <= 6000; us += 250) {
        (void)c->Scalar(QStringLiteral("SELECT 1")); // a live session to start from
        // The session's id is asked for in each round, since a reconnection after the last kill
        // gives a new one. It is read here, before the thread starts, because the connection is
        // then busy with the read.
        std::thread matador = matar(us, QStringLiteral("SELECT %1").arg(c->ThreadId()));
        // Joins the thread on every way out of the round. It is declared after the thread, so it
        // runs first: destroying a thread that hasn't been joined ends the program.
        const auto esperar = qScopeGuard([&] { matador.join(); });
        EXPECT_EQ(LerSituacao(f, *c).Data, esperado.Data) << "killed after " << us << " us";
    }

    // A large month reads the protocols on a second session beside the
    // rows: the same rows; with both sessions killed, the same rows or the
    // loss raised, never other rows.
    const qsizetype antes = SituacaoEmParalelo;
    // Stays in force to the end of the test, so the last part also runs with the value set on the
    // next line.
    const auto restaurar = qScopeGuard([&] { SituacaoEmParalelo = antes; });
    // With the threshold at 0, even a month of this size counts as large enough for two sessions.
    SituacaoEmParalelo = 0;
    EXPECT_EQ(LerSituacao(f, *c).Data, esperado.Data);
    // Counts the rounds in which the read came to an end, since in this part a raised error is
    // accepted too.
    int lidas = 0;
    for (int us = 0; us <= 8000; us += 250) {
        (void)c->Scalar(QStringLiteral("SELECT 1"));
        // The id of the second session isn't known here, so the sessions are looked up by account
        // when the kill is due, and whatever is open at that moment is ended.
        std::thread matador =
            matar(us, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = '%1'").arg(usuario));
        const auto esperar = qScopeGuard([&] { matador.join(); });
        try {
            const data::Rows r = LerSituacao(f, *c);
            ++lidas;
            // A read that finishes has to be complete. Rows without their protocols, or fewer
            // rows, would be worse than an error, because nobody would notice.
            EXPECT_EQ(r.Data, esperado.Data) << "killed after " << us << " us";
        } catch (const data::DbError &e) {
            // The loss of the connection is the one database error accepted. Any other code fails
            // the round.
            EXPECT_TRUE(data::Connection::IsConnectionLost(e.Code())) << e.Code() << " " << e.what();
        }
    }
    // If every round had raised the error, the loop would have passed without comparing a single
    // row.
    EXPECT_GT(lidas, 0);

    // A session holding writes of its own reads them: it reads alone.
    (void)c->Scalar(QStringLiteral("SELECT 1"));
    // Looks for a tax of the month with a protocol not yet delivered. Archived taxes are left out,
    // because the archive would hide the state that is about to change. Taking the day less one
    // off the date gives the first of the month: the 17th goes back 16 days.
    const data::Rows semEntrega = c->Query(
        QStringLiteral("SELECT ig.idPessoa, ig.idImposto, x.idProtocolo FROM impostos_gerados ig JOIN "
                       "impostosgerados_por_protocolo x USING (idImpostoGerado) WHERE ig.competenciaFim BETWEEN %1 AND "
                       "LAST_DAY(%1) AND IFNULL(ig.codAcervo, '') = '' AND NOT EXISTS (SELECT 1 FROM "
                       "protocolos_historico h WHERE h.idProtocolo = x.idProtocolo AND h.tipo = 6) LIMIT 1")
            .arg(DataSQL(f.Competencia.addDays(1 - f.Competencia.day()))));
    // The row is used just below, so the data must contain at least one such tax.
    ASSERT_EQ(semEntrega.Data.size(), 1);
    const QVariantList &alvo = semEntrega.Data[0];
    // Writes a delivery and doesn't commit it, so for now only this session can see it.
    c->Exec(
        QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo) SELECT %1, MIN(idOperador), "
                       "6 FROM acesso_operadores")
            .arg(alvo[2].toLongLong()));
    // Finds the target's row by client and tax and takes the fourth part of its cell, the protocol
    // state. The result is empty if the row isn't there.
    const auto estado = [&](const data::Rows &r) {
        for (const QVariantList &l : r.Data)
            if (l[0] == alvo[0] && l[2] == alvo[1])
                return l[3].toString().section(QLatin1Char('|'), 3, 3);
        return QString();
    };
    // The threshold is still 0, so two sessions would be used if nothing prevented it. The second
    // one couldn't see the uncommitted delivery, and the state would not be 6.
    EXPECT_EQ(estado(LerSituacao(f, *c)), QStringLiteral("6"));
    c->Rollback();
    // With the write undone the state is no longer 6, which shows that the 6 came from the pending
    // row and not from the data.
    EXPECT_NE(estado(LerSituacao(f, *c)), QStringLiteral("6"));
}

} // namespace
