/*
 * Drives the forms that assign operators to sectors and edit classifications, and the lists that
 * show them, against a database. The fixture commits rows under reserved keys through its own
 * connection, which is how the forms, working through DM1's queries, come to see them. A test that
 * opens an edit form first opens the DM1 query and appends to it, since the form works on that
 * query's current row. Results are then read back through the fixture's connection, so they count
 * only once the form has committed. ScriptedPrompts answers the dialogs, and a ListaAuxiliar
 * callback takes the place of the look-up list.
 */
#include "UfchClassificacao.h"
#include "UfchOperadores.h"
#include "UlstClassificacoes.h"
#include "UlstOperadores.h"

#include "ConfiguracoesTeste.h"
#include "Cores.h"
#include "DBButtonEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "DatasetModel.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UCoresClassificacao.h"
#include "UDM1.h"
#include "UGradeDados.h"

#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// The look-up list as an operator would use it with no text typed: the
// caller's query with every marker matching everything; the first of this
// suite's rows (keys 901 to 903) picked.
struct PrimeiraLinha {
    // The query last received, line by line.
    QStringList sql;
    // Rows of the last call, each a map from column name to value; they stay here so a test can
    // check what was offered and not only what was picked.
    QList<QVariantMap> linhas;
    std::optional<QVariantMap> operator()(const QString &, const QStringList &consulta)
    {
        sql = consulta;
        // A separate connection sees committed rows only, which is why the fixture commits its own
        // before a test uses the list.
        auto c = formteste::Conectar();
        // Each "%%" becomes a single "%", so a condition such as LIKE '%%' would be run as LIKE
        // '%'.
        const data::Rows r = c->Query(consulta.join('\n').replace("%%", "%"));
        linhas.clear();
        for (const auto &valores : r.Data) {
            QVariantMap m;
            for (int i = 0; i < r.Columns.size(); ++i)
                m.insert(r.Columns[i], valores[i]);
            linhas << m;
        }
        // Rows outside 901 to 903 stay in linhas but are never picked, so other data in the same
        // tables cannot change the choice. With no row in the range the answer is nullopt, as when
        // nothing is chosen.
        for (const QVariantMap &l : linhas)
            if (l.value("ID").toInt() >= 901 && l.value("ID").toInt() <= 903)
                return l;
        return std::nullopt;
    }
};

// Operators 901 to 903, sectors 901 and 902, and the classifications named
// below: the rows of this suite alone, removed before and after each test.
struct Cadastros : ::testing::Test {
    // Separate from DM1's connection, so a value read through it proves that the form committed.
    std::unique_ptr<data::Connection> c;
    // Starts with a space so that it can follow WHERE directly. It selects by description because
    // records saved through the form get an id the test does not choose.
    static constexpr const char *Classificacoes = " descricao IN ('VIP', 'COMUM', 'SEM COR')";
    void SetUp() override
    {
        cfgteste::Preparar();
        c = formteste::Conectar();
        // A run that stopped before TearDown leaves these keys behind, and the inserts below would
        // then collide with them.
        Apagar();
        c->Exec("INSERT INTO acesso_operadores (idOperador, nomeExibicao, login, tipo, status) VALUES "
                "(901, 'ANA', 'ana', 'U', 0), (902, 'PERFIL FISCAL', 'pf', 'P', 0), (903, 'BETO', 'beto', 'U', 1)");
        c->Exec("INSERT INTO setores (idSetor, nome) VALUES (901, 'FISCAL'), (902, 'PESSOAL')");
        c->Commit();
        // The queries live in DM1 and outlast a test; closing them makes the next Open read the
        // rows just committed.
        for (data::Query *q : {DM1->zqSetoresPorOperador, DM1->zqClassificacao})
            if (q->Active())
                q->Close();
    }
    void TearDown() override
    {
        // A failed assertion can leave a row half edited, and that state would carry over into the
        // next test through DM1.
        for (data::Query *q : {DM1->zqSetoresPorOperador, DM1->zqClassificacao})
            if (q->Editing())
                q->Cancel();
        // Ends any transaction still open on the shared connection first, so that its row locks
        // cannot hold up the deletes Apagar runs on the other connection.
        DM1->FDConnection->Rollback();
        Apagar();
    }
    void Apagar()
    {
        // The links go before the operators and sectors they refer to, and are matched by either
        // key, so none outlives its operator or its sector.
        c->Exec("DELETE FROM setores_por_operador WHERE idOperador BETWEEN 901 AND 903 OR idSetor IN (901, 902)");
        c->Exec(QStringLiteral("DELETE FROM classificacao WHERE") + Classificacoes);
        c->Exec("DELETE FROM acesso_operadores WHERE idOperador BETWEEN 901 AND 903");
        c->Exec("DELETE FROM setores WHERE idSetor IN (901, 902)");
        c->Commit();
    }
};

// Pressing OK on an untouched record has to report both missing choices in this order, leave the
// form open and keep the appended row in edit.
TEST_F(Cadastros, OperadorSemOperadorNemSetorMostraAsDuasMensagens)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Selecione um Operador!");
    prompts.ExpectMessage("Selecione um Setor!");
    DM1->zqSetoresPorOperador->Open();
    DM1->zqSetoresPorOperador->Append();
    TfchOperadores f;
    f.show();
    f.BtnOkClick(f.BtnOk);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(DM1->zqSetoresPorOperador->Editing());
    DM1->zqSetoresPorOperador->Cancel();
}

TEST_F(Cadastros, OperadorAtribuidoAoSetorPelosSeletores)
{
    ScriptedPrompts prompts;
    DM1->zqSetoresPorOperador->Open();
    DM1->zqSetoresPorOperador->Append();
    TfchOperadores f;
    PrimeiraLinha escolha;
    // Passed by reference because ListaAuxiliar would otherwise hold a copy, and escolha.linhas,
    // read further down, would stay empty.
    f.ListaAuxiliar = std::ref(escolha);
    f.show();
    // No question about another record is scripted here, so the form is told beforehand not to go
    // on to one.
    f.ContinuarFicha = false;
    EXPECT_TRUE(f.DBRadioGroup1->isHidden());
    f.DBButtonEditEx1PropertiesButtonClick();
    QList<int> nossos;
    for (const QVariantMap &l : escolha.linhas)
        if (l.value("ID").toInt() >= 901 && l.value("ID").toInt() <= 903)
            nossos << l.value("ID").toInt();
    // Of the three operators inserted, only 901 has type 'U' together with status 0: 902 is of
    // type 'P' and 903 has status 1.
    ASSERT_EQ(nossos, QList<int>{901}) << "neither profiles nor inactive operators are offered";
    EXPECT_EQ(f.DBButtonEditEx1->text(), "ANA");
    f.DBButtonEditEx2PropertiesButtonClick();
    EXPECT_EQ(f.DBButtonEditEx2->text(), "FISCAL");
    f.BtnOkClick(f.BtnOk);
    // The expected text is operator, sector and processos; the test never sets the last one, so
    // its 0 comes with the new record.
    EXPECT_EQ(c->Scalar("SELECT CONCAT(idOperador, '/', idSetor, '/', processos) FROM setores_por_operador "
                        "WHERE idOperador BETWEEN 901 AND 903")
                  .toString(),
              "901/901/0");
}

TEST_F(Cadastros, BuscaPosicionaNaPrimeiraLinhaDoOperador)
{
    c->Exec("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (901, 901), (901, 902)");
    c->Commit();
    ScriptedPrompts prompts;
    TlstOperadores l;
    l.setObjectName("TlstOperadores");
    l.show();
    // If operator 901 sorts last, a search that left the cursor alone would sit on the second of
    // its rows, and the step back below would find 901 again.
    DM1->zqSetoresPorOperador->Last();
    l.ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"Cód. Operador", 901}, {"Cód. Setor", 902}};
    };
    l.BtnLocalizarClick(l.BtnLocalizar);
    // The list orders by operator alone: either of the two rows may come first.
    data::Query *q = DM1->zqSetoresPorOperador;
    EXPECT_EQ(q->FieldByName("idOperador")->AsInteger(), 901);
    // Stepping back must either hit the beginning of the list or reach a different operator;
    // otherwise the search stopped on a later row of 901.
    q->Prior();
    EXPECT_TRUE(q->Bof() || q->FieldByName("idOperador")->AsInteger() != 901) << "the first row of that operator";
}

TEST_F(Cadastros, ClassificacaoGuardaAsCoresEmAzulVerdeVermelho)
{
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("Informe a descrição da classificação.");
        DM1->zqClassificacao->Open();
        DM1->zqClassificacao->Append();
        TfchClassificacao f;
        f.show();
        EXPECT_EQ(f.CorLetra(), 0);
        EXPECT_EQ(f.CorRealce(), 0xFFFFFF);
        // With the description still empty this save only shows the message scripted above, and
        // the count that follows proves that no row was written.
        f.BtnOkClick(f.BtnOk);
        EXPECT_EQ(c->Scalar(QStringLiteral("SELECT COUNT(*) FROM classificacao WHERE") + Classificacoes).toInt(), 0);

        ui::PromptAnswer vermelho;
        vermelho.Button = ui::IdOk;
        vermelho.Color = QColor(255, 0, 0);
        // The answers are consumed in the order of the clicks below: the first colour dialog
        // belongs to BitBtn2 and the letter colour, the second to BitBtn3 and the highlight.
        prompts.Expect({ui::PromptKind::Color, {}, vermelho});
        prompts.Expect({ui::PromptKind::Color, {}, ui::PromptAnswer{}}); // cancelled
        f.BitBtn2Click();
        f.BitBtn3Click();
        EXPECT_EQ(f.CorLetra(), 255) << "red in the lowest byte";
        EXPECT_EQ(f.CorRealce(), 0xFFFFFF) << "a cancelled dialog keeps the old colour";
        DM1->zqClassificacao->FieldByName("descricao")->SetAsString("VIP");
        f.ContinuarFicha = false;
        f.BtnOkClick(f.BtnOk);
    }
    // 255 is 0x0000FF, red alone in the lowest byte, and 16777215 is 0xFFFFFF, the white that the
    // cancelled dialog left in place.
    EXPECT_EQ(
        c->Scalar(QStringLiteral("SELECT CONCAT(descricao, '/', corLetra, '/', corRealce) FROM classificacao WHERE") +
                  Classificacoes)
            .toString(),
        "VIP/255/16777215");
}

// A newcomer types the name first: the focus starts there, Tab goes in reading
// order, and "Sim" to another record starts over from the default colours.
TEST_F(Cadastros, ClassificacaoComecaPeloNomeEOutraFichaNasCoresPadrao)
{
    ScriptedPrompts prompts;
    DM1->zqClassificacao->Open();
    DM1->zqClassificacao->Append();
    TfchClassificacao f;
    f.show();
    f.activateWindow();
    EXPECT_EQ(f.focusWidget(), f.DBEdit1);
    QStringList ordem;
    // The focus chain is circular. With fewer than six Tab stops the walk would come round to
    // DBEdit1 and list it twice, so the comparison fails instead of the loop running on, as long
    // as DBEdit1 itself accepts Tab.
    for (QWidget *w = f.DBEdit1; ordem.size() < 6; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&f))
            ordem << w->objectName();
    EXPECT_EQ(ordem, QStringList({"DBEdit1", "edtCor", "BitBtn2", "BitBtn3", "BtnOk", "BtnCancel"}));

    ui::PromptAnswer vermelho;
    vermelho.Button = ui::IdOk;
    vermelho.Color = QColor(255, 0, 0);
    prompts.Expect({ui::PromptKind::Color, {}, vermelho});
    prompts.Expect({ui::PromptKind::Color, {}, vermelho});
    f.BitBtn2Click();
    f.BitBtn3Click();
    DM1->zqClassificacao->FieldByName("descricao")->SetAsString("VIP");
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdYes);
    f.BtnOkClick(f.BtnOk);
    EXPECT_EQ(f.CorLetra(), 0);
    EXPECT_EQ(f.CorRealce(), 0xFFFFFF);
    EXPECT_EQ(f.focusWidget(), f.DBEdit1);
    DM1->zqClassificacao->FieldByName("descricao")->SetAsString("COMUM");
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    f.BtnOkClick(f.BtnOk);
    // Sorting inside GROUP_CONCAT puts COMUM before VIP whatever the order of insertion. COMUM
    // carries the default colours although the record before it was saved with red for both.
    EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(descricao, '/', corLetra, '/', corRealce ORDER BY descricao) "
                        "FROM classificacao WHERE" +
                        QString::fromLatin1(Classificacoes))
                  .toString(),
              "COMUM/0/16777215,VIP/255/255");
}

TEST_F(Cadastros, ListaPintaCadaLinhaNasCoresDaClassificacao)
{
    // 255 is 0x0000FF, read as red, and 65280 is 0x00FF00, green in either byte order; the second
    // row has no colours at all.
    c->Exec("INSERT INTO classificacao (idClassificacao, descricao, corLetra, corRealce) VALUES "
            "(901, 'VIP', 255, 65280), (902, 'SEM COR', NULL, NULL)");
    c->Commit();
    ScriptedPrompts prompts;
    TlstClassificacao l;
    l.setObjectName("TlstClassificacao");
    l.show();
    data::DatasetModel *m = l.cxGrid1DBTableView1->DatasetModel();
    // Searches all columns for the text but returns the first cell of that row, so the colours are
    // checked for the row and not just for the cell holding the description. A missing text gives
    // an invalid index.
    auto linha = [m](const QString &descricao) {
        for (int r = 0; r < m->rowCount(); ++r)
            for (int col = 0; col < m->columnCount(); ++col)
                if (m->index(r, col).data().toString() == descricao)
                    return m->index(r, 0);
        return QModelIndex();
    };
    const QModelIndex vip = linha("VIP"), semCor = linha("SEM COR");
    ASSERT_TRUE(vip.isValid() && semCor.isValid());
    EXPECT_EQ(vip.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(vip.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_FALSE(semCor.data(Qt::ForegroundRole).isValid()) << "null colours keep the default style";

    // One unusable colour is enough to drop the pair: here the letter is not a number, and in the
    // next call the highlight is null.
    EXPECT_FALSE(CoresDaClassificacao(3, "abc", 0).has_value());
    EXPECT_FALSE(CoresDaClassificacao(3, 0, QVariant()).has_value());
}

} // namespace
