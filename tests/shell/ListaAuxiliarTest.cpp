// The look-up list: the typed text reaches the caller's LIKE conditions only as
// the value of their literals, words may stand apart, and the stored search
// comes back with its text and row.
#include "CheckBoxEx.h"
#include "DatasetModel.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UlstAuxiliar.h"

#include <QApplication>
#include <QBrush>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

using namespace formteste;
using testsupport::ScriptedPrompts;

namespace
{

// Runs the look-up dialog against the database and compares the ids it lists with the ids
// expected. Eight people are written once for the whole suite, and each test gives the dialog an
// SQL text whose LIKE markers a search fills with the typed text. Searches are started directly
// through Pesquisar or by keys sent to the grid, as an operator would type. SetUp fixes the
// operator number and the owner's object name, which together name the stored search. The dialogs
// belong to the test body, so they are gone before TearDown deletes their owner and rolls back the
// shared connection.
class ListaAuxiliar : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Preparar();
        // Rows left by a run that broke off are removed first, so the fixed ids are free for the
        // insert.
        TearDownTestSuite();
        // The names are chosen so that a mishandled character shows as a wrong set of ids. 'A_B'
        // and 'AXB' differ only where an underscore used as a wildcard would match both. The four
        // backslashes are two in the SQL and one in the stored name.
        Rodar({"INSERT INTO pessoas (idPessoa, razaoSocial, nomeFantasia) VALUES "
               "(1, 'JOAO DA SILVA', 'MERCADINHO JOAO'), (2, 'MARIA O''NEIL', ''), (3, 'C:\\\\PASTA LTDA', ''), "
               "(4, '100% NATURAL', ''), (5, 'A_B COMERCIO', ''), (6, 'AXB COMERCIO', ''), "
               "(7, 'ALFA \"BETA\"', ''), (8, 'JOAO PEREIRA', '')"});
    }
    // Only the people these tests made and the emoji table of their own.
    static void TearDownTestSuite()
    {
        // The rows that point to the people go before the people themselves.
        Rodar({"DELETE FROM setores_por_pessoa WHERE idPessoa BETWEEN 1 AND 8",
               "DELETE FROM pessoas WHERE idPessoa BETWEEN 1 AND 8", "DROP TABLE IF EXISTS busca_emoji"});
    }
    void SetUp() override
    {
        // The operator and the owner's name below are both part of the key that NomeConsulta
        // returns, 'TlstDono_7_Lista_Auxiliar'.
        IdOperadorLogado = QStringLiteral("7");
        dono = new QWidget;
        dono->setObjectName("TlstDono");
    }
    void TearDown() override
    {
        delete dono;
        // Drops what a test left pending on the shared connection, such as sector 77.
        DM1->FDConnection->Rollback();
    }
    // A dialog as the program's callers make it.
    TlstAuxiliar *Novo(bool abrir = true)
    {
        auto *d = new TlstAuxiliar(dono, DM1->FDConnection);
        // The tests hold the dialog in a unique_ptr and read result() after it closes. Deletion on
        // close would leave them with a dead pointer and a second delete.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        // The WHERE must stay the second line, since the first test reads it back as SQL().at(1).
        d->zrqAuxiliar->SetSQL({"SELECT idPessoa, razaoSocial, nomeFantasia FROM pessoas",
                                "WHERE (razaoSocial LIKE \"%%\" OR nomeFantasia LIKE \"%%\")", "ORDER BY idPessoa"});
        if (abrir)
            d->zrqAuxiliar->Open();
        return d;
    }
    // Takes column 0 of each displayed row, so a query must select its id first. Order and
    // duplicates are lost in the set, and no rows give an empty set.
    static std::set<int> Ids(TlstAuxiliar *d)
    {
        std::set<int> ids;
        data::DataSet *q = d->zrqAuxiliar;
        for (int r = 0; r < q->DisplayRowCount(); ++r)
            ids.insert(q->ValueAt(r, 0).toInt());
        return ids;
    }
    QWidget *dono = nullptr;
};

} // namespace

TEST_F(ListaAuxiliar, TypedTextIsOnlyEverAValueOfTheCallersLiterals)
{
    // "%" must find person 4 alone and "_" person 5 alone; taken as wildcards they would match all
    // eight. The texts that try to close the literal expect no ids, because no name contains them.
    const struct {
        const char *texto;
        std::set<int> ids;
    } casos[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"joao silva", {1}}, // the words may stand apart
        {"JOAO", {1, 8}},
        {"MERCADINHO", {1}},
        {"O'NEIL", {2}},
        {"C:\\PASTA", {3}},
        {"\\", {3}},
        {"100%", {4}},
        {"%", {4}},
        {"A_B", {5}},
        {"_", {5}},
        {"\"BETA\"", {7}},
        {"\"", {7}},
        {"X' OR '1'='1", {}},
        {"\") OR 1=1 -- ", {}},
        {"%\" OR \"\"=\"", {}},
        {"'; DROP TABLE pessoas; --", {}},
        {"\xF0\x9F\x98\x80", {}}, // a character the utf8 table cannot hold finds nothing
        {"JOAO \xF0\x9F\x98\x80", {}},
    };
    std::unique_ptr<TlstAuxiliar> d(Novo());
    // One dialog runs all the cases, so each search has to start from the caller's markers again
    // and not from the text the previous case put there.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        d->edtConsulta->setText(QString::fromUtf8(c.texto));
        // A text that broke out of its quotes would most likely end in an SQL syntax error, which
        // is caught here before the ids are compared.
        ASSERT_NO_THROW(d->Pesquisar(false, false));
        EXPECT_EQ(Ids(d.get()), c.ids);
        // The caller's text around the marker is all that stays outside the literal.
        const QString where = d->zrqAuxiliar->SQL().at(1);
        EXPECT_TRUE(where.startsWith("WHERE (razaoSocial LIKE \"%")) << where.toStdString();
        EXPECT_TRUE(where.endsWith("%\")")) << where.toStdString();
    }
    // Shows that none of the texts ran as a statement that removes people.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM pessoas WHERE idPessoa BETWEEN 1 AND 8").toInt(), 8);
}

// A 4-byte column finds the emoji its rows hold, typed key by key too; the
// 3-byte columns above find nothing for one (the cases of the first test).
TEST_F(ListaAuxiliar, AnEmojiIsFoundInA4ByteColumn)
{
    // The DELETE empties a table that an earlier run left behind. Row 1 holds a character of four
    // UTF-8 bytes and row 3 one of three, so both widths are searched.
    Rodar({"CREATE TABLE IF NOT EXISTS busca_emoji (id INT PRIMARY KEY, nome VARCHAR(40)) DEFAULT CHARSET=utf8mb4",
           "DELETE FROM busca_emoji",
           "INSERT INTO busca_emoji VALUES (1, 'BOLO \xF0\x9F\x8E\x82'), (2, 'BOLO SIMPLES'), (3, 'CAF\xC3\x89 "
           "\xE2\x98\x95')"});
    std::unique_ptr<TlstAuxiliar> d(new TlstAuxiliar(dono, DM1->FDConnection));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->zrqAuxiliar->SetSQL({"SELECT id, nome FROM busca_emoji", "WHERE nome LIKE \"%%\"", "ORDER BY id"});
    d->zrqAuxiliar->Open();
    // The last case finds nothing because all the words must be in one row: row 2 has SIMPLES, row
    // 1 has the cake.
    const struct {
        const char *texto;
        std::set<int> ids;
    } casos[] = {
        {"\xF0\x9F\x8E\x82", {1}},
        {"bolo \xF0\x9F\x8E\x82", {1}},
        {"\xE2\x98\x95", {3}},
        {"SIMPLES \xF0\x9F\x8E\x82", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        d->edtConsulta->setText(QString::fromUtf8(c.texto));
        ASSERT_NO_THROW(d->Pesquisar(false, false));
        EXPECT_EQ(Ids(d.get()), c.ids);
    }
    d->edtConsulta->clear();
    d->show();
    // The emoji is two UTF-16 units, so the event is built by hand with no key code and both units
    // in its text.
    QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x8E\x82"));
    QApplication::sendEvent(d->grdAuxiliar, &emoji); // one key press, as an emoji panel sends it
    QTest::keyClick(d->grdAuxiliar, Qt::Key_Return);
    EXPECT_EQ(Ids(d.get()), (std::set<int>{1}));
    // Removing a single UTF-16 unit would leave half a pair in the edit, and the text would not be
    // empty.
    QTest::keyClick(d->grdAuxiliar, Qt::Key_Backspace); // the whole emoji
    EXPECT_EQ(d->edtConsulta->text(), "");
}

TEST_F(ListaAuxiliar, IdAndNameColumnsBlankModeAndTheFirstSearchLimit)
{
    // Left closed, because the SQL is replaced below before the first search.
    std::unique_ptr<TlstAuxiliar> d(Novo(false));
    d->zrqAuxiliar->SetSQL({"SELECT idPessoa, razaoSocial FROM pessoas", "WHERE (CAST(idPessoa AS CHAR) LIKE \"%%\"",
                            "OR razaoSocial LIKE \"%%\"", "OR nomeFantasia LIKE \"%*%\")", "ORDER BY idPessoa"});
    // The two column names let the search tell which condition serves a number and which serves a
    // name.
    d->SetCampoID("idPessoa");
    d->SetCampoNome("razaoSocial");
    // With trecho false, JOAO SILVA finds 'JOAO DA SILVA'. With trecho true it finds nothing,
    // because DA stands between the words.
    const struct {
        const char *texto;
        bool trecho;
        std::set<int> ids;
    } casos[] = {
        {"5", false, {5}},          // digits: the id line only
        {"A_", false, {5}},         // names: the name line only
        {"MERCADINHO", false, {1}}, // the prefix marker: the beginning of the text
        {"JOAO SILVA", false, {1}}, // the words may stand apart
        {"JOAO", true, {1, 8}},     // by fragment: names
        {"JOAO SILVA", true, {}},   // by fragment the blank is a blank
        {"JOAO DA", true, {1}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        d->edtConsulta->setText(QString::fromUtf8(c.texto));
        d->Pesquisar(false, c.trecho);
        EXPECT_EQ(Ids(d.get()), c.ids);
    }

    std::unique_ptr<TlstAuxiliar> branco(Novo(false));
    // Set before Open, so that the first search already runs in this mode.
    branco->SetEmBranco();
    branco->Open();
    // The limit is added as the last line of the SQL. Ten is above the eight people, so all of
    // them still show.
    EXPECT_EQ(branco->zrqAuxiliar->SQL().last(), "LIMIT 10") << "a first search is limited";
    EXPECT_EQ(Ids(branco.get()).size(), 8u) << "blank on a first search still lists";
    // After the first search, texts of zero and two letters list nothing; the third letter of JOA
    // below brings persons 1 and 8.
    for (const char *curto : {"", "JO"}) {
        branco->edtConsulta->setText(curto);
        branco->Pesquisar(false, false);
        EXPECT_TRUE(Ids(branco.get()).empty()) << curto;
    }
    branco->edtConsulta->setText("JOA");
    branco->Pesquisar(false, false);
    EXPECT_EQ(Ids(branco.get()), (std::set<int>{1, 8}));
}

TEST_F(ListaAuxiliar, TypingEnterOkCancelF3AndEnd)
{
    std::unique_ptr<TlstAuxiliar> d(Novo());
    d->show();
    QWidget *grade = d->grdAuxiliar;
    // The keys go to the grid, which passes them to the edit in upper case. The running timer
    // shows that the search is still waiting.
    QTest::keyClicks(grade, "jo");
    EXPECT_EQ(d->edtConsulta->text(), "JO");
    EXPECT_TRUE(d->Timer1->isActive());
    QTest::keyClick(grade, Qt::Key_Return); // searches at once
    EXPECT_FALSE(d->Timer1->isActive());
    EXPECT_EQ(Ids(d.get()), (std::set<int>{1, 8}));
    // The result has two rows and RecNo counts from 1, so the last row is 2.
    QTest::keyClick(grade, Qt::Key_End);
    EXPECT_EQ(d->zrqAuxiliar->RecNo(), 2);
    QTest::keyClick(grade, Qt::Key_Backspace);
    QTest::keyClick(grade, Qt::Key_Backspace);
    QTest::keyClick(grade, Qt::Key_Backspace); // on an empty text
    EXPECT_EQ(d->edtConsulta->text(), "");
    QTest::keyClicks(grade, "zzz");
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_TRUE(Ids(d.get()).empty());
    QTest::keyClick(grade, Qt::Key_Return); // OK on nothing: stays
    EXPECT_TRUE(d->isVisible());

    ScriptedPrompts prompts;
    // After the prompt the text is empty and the list goes from no rows back to all eight.
    prompts.ExpectInput("Informe o Trecho da Busca", "", false);
    QTest::keyClick(grade, Qt::Key_F3);
    EXPECT_EQ(d->edtConsulta->text(), "");
    EXPECT_EQ(Ids(d.get()).size(), 8u);
    // Return has two uses: with a search pending it searches, otherwise it is OK. Nothing is
    // pending here, so the dialog closes as accepted.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);

    std::unique_ptr<TlstAuxiliar> outro(Novo());
    outro->show();
    QTest::keyClicks(outro->grdAuxiliar, "x");
    outro->BtnCancel->click(); // Cancel always closes, even with a search pending
    EXPECT_FALSE(outro->isVisible());
    EXPECT_EQ(outro->result(), QDialog::Rejected);
}

// Ticking "Armazenar Consulta" writes through a session of its own: what the
// operator has pending on the shared connection is not committed by it.
TEST_F(ListaAuxiliar, StoredSearchBringsBackTextRowsAndTheChosenRow)
{
    // Left uncommitted on purpose: a commit made on the shared connection while storing the search
    // would make this row visible to Valor below.
    DM1->FDConnection->Exec("INSERT INTO setores (idSetor, nome) VALUES (77, 'PENDENTE')");
    std::unique_ptr<TlstAuxiliar> d(Novo());
    EXPECT_EQ(d->NomeConsulta(), "TlstDono_7_Lista_Auxiliar");
    d->show();
    QTest::keyClicks(d->grdAuxiliar, "joao");
    QTest::keyClick(d->grdAuxiliar, Qt::Key_Return);
    d->cbConsulta->click();
    // The key is looked up in upper case, while NomeConsulta returns it in mixed case.
    EXPECT_TRUE(Valor("SELECT valor FROM configuracoes WHERE grupo = 'CONCULTAS' AND chave = "
                      "'TLSTDONO_7_LISTA_AUXILIAR'")
                    .toBool());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM setores WHERE idSetor = 77").toInt(), 0) << "not committed";
    // Moves to the second row before accepting, so that the restored row differs from the default
    // first one.
    QTest::keyClick(d->grdAuxiliar, Qt::Key_End);
    QTest::keyClick(d->grdAuxiliar, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The first dialog is gone before the next is made, so what the second shows can only come
    // from the store.
    d.reset();

    d.reset(Novo());
    d->show();
    EXPECT_TRUE(d->cbConsulta->isChecked());
    EXPECT_EQ(d->edtConsulta->text(), "JOAO");
    EXPECT_EQ(Ids(d.get()), (std::set<int>{1, 8}));
    EXPECT_EQ(d->zrqAuxiliar->RecNo(), 2);
    // Unticking withdraws the stored search, which the third dialog below confirms by opening with
    // no text and all eight people.
    d->cbConsulta->click(); // no longer stored
    d->BtnCancel->click();
    d.reset();

    d.reset(Novo());
    d->show();
    EXPECT_FALSE(d->cbConsulta->isChecked());
    EXPECT_EQ(d->edtConsulta->text(), "");
    EXPECT_EQ(Ids(d.get()).size(), 8u);
}

TEST_F(ListaAuxiliar, RowPaintersColourClassificationsAndStockAtOrBelowZero)
{
    std::unique_ptr<TlstAuxiliar> d(new TlstAuxiliar(dono, DM1->FDConnection));
    // Constant rows, so no table is needed. Row 0 has two good colours and zero stock, row 1 no
    // text colour and stock 5, row 2 an unreadable text colour and stock -1.
    d->zrqAuxiliar->SetSQL({"SELECT 1 AS idClassificacao, '255' AS corLetra, '65280' AS corRealce, 0 AS Estoque",
                            "UNION ALL SELECT 2, NULL, '65280', 5", "UNION ALL SELECT 3, 'x', '1', -1"});
    d->zrqAuxiliar->Open();
    data::DatasetModel *m = d->grdAuxiliar->DatasetModel();
    // Gives an invalid colour when the painter sets no brush for the cell, which is how the checks
    // below see an unpainted row.
    auto cor = [&](int linha, int papel) {
        const QVariant v = m->data(m->index(linha, 0), papel);
        return v.canConvert<QBrush>() ? v.value<QBrush>().color() : QColor();
    };
    m->SetCellData(TlstAuxiliar::ListaClassificacao);
    // 255 is 0x0000FF, whose low byte is red; 65280 is 0x00FF00, whose middle byte is green.
    EXPECT_EQ(cor(0, Qt::ForegroundRole), QColor(Qt::red)) << "colours are blue-green-red";
    EXPECT_EQ(cor(0, Qt::BackgroundRole), QColor(Qt::green));
    EXPECT_FALSE(cor(1, Qt::ForegroundRole).isValid()) << "no text colour";
    // The background value '1' is a number by itself, so the unreadable text colour 'x' also drops
    // the row's background.
    EXPECT_FALSE(cor(2, Qt::BackgroundRole).isValid()) << "a colour that is no number";
    // The painter is exchanged on the same model without running the query again.
    m->SetCellData(TlstAuxiliar::ListaEstoqueZero);
    EXPECT_EQ(cor(0, Qt::ForegroundRole), QColor(Qt::red));
    EXPECT_FALSE(cor(1, Qt::ForegroundRole).isValid());
    EXPECT_EQ(cor(2, Qt::ForegroundRole), QColor(Qt::red));
}
