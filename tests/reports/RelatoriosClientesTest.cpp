// The seven client reports over a small registry of their own: the SQL each
// filter builds (a table of cases per report, run on the server), what the
// PDF shows, and the look-ups' effects on the other boxes.
#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "RelatoriosClientesTeste.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "URptFichaCliente.h"
#include "UrptClientesAditivos.h"
#include "UrptClientesSetor.h"
#include "UrptClientesTelefone.h"
#include "UrptClientesTributacao.h"
#include "UrptContraSocialNIRC.h"
#include "UrptListagemClientes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace relclientes;

namespace
{

// Preparar keeps its own once-only flag, so calling it per suite is harmless. The tests share the
// rows and build their own forms.
struct RelatoriosClientes : ::testing::Test {
    static void SetUpTestSuite() { Preparar(); }
};

// The names the report's query selects after the filters were set.
QStringList Nomes(TrptFiltroClientes &f)
{
    // Rebuilds the SQL from the current state of the boxes. Coluna then opens the query, so the
    // result also shows the report's row order.
    f.MontarConsulta();
    return Coluna(*f.zqMestre, QStringLiteral("razaoSocial"));
}

TEST_F(RelatoriosClientes, ListagemSimplesPorGrupoStatusTipoEResponsavel)
{
    // Has to be set before the form is built, because the form picks its initial responsible from
    // it.
    IdOperadorLogado = QStringLiteral("9502");
    TrptListagemClientes f;
    EXPECT_EQ(f.cbResponsavel->GetCode().toString(), "9502") << "opens on the logged-in operator";
    EXPECT_EQ(f.cbStatus->ItemIndex(), 0);
    // Restricts the query to the first test city, so rows from elsewhere in the database, and Zeta
    // in the second city, stay out of the expected lists.
    f.codCidade = Cidade;
    struct Caso {
        int status, grupo, tipo;
        QString responsavel;
        QStringList nomes;
    };
    // Index 0 leaves a filter open. Status 2 keeps the active and 3 the inactive, group 1 the
    // clients and 2 the suppliers, type 2 the 'F' rows and 3 the 'C' rows. So {2, 1, 0} drops
    // Delta, which is inactive, and Gama, which is no client, leaving Alfa, Beta and Epsilon.
    const QList<Caso> casos = {
        {0, 0, 0, "", {"ALFA COMERCIO LTDA", "BETA MARIA", "DELTA INATIVA", "EPSILON OBRAS", "GAMA FORNECEDOR"}},
        {0, 1, 0, "", {"ALFA COMERCIO LTDA", "BETA MARIA", "DELTA INATIVA", "EPSILON OBRAS"}},
        {0, 2, 0, "", {"GAMA FORNECEDOR"}},
        {2, 1, 0, "", {"ALFA COMERCIO LTDA", "BETA MARIA", "EPSILON OBRAS"}},
        {3, 0, 0, "", {"DELTA INATIVA"}},
        {0, 0, 2, "", {"BETA MARIA"}},
        {0, 0, 3, "", {"EPSILON OBRAS"}},
        // Ana sits in two sectors and Alfa has two responsibles: each client once
        {0, 0, 0, "9501", {"ALFA COMERCIO LTDA", "EPSILON OBRAS"}},
        {0, 0, 0, "9502", {"ALFA COMERCIO LTDA", "DELTA INATIVA"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nomes.join(',').toStdString());
        f.cbStatus->SetItemIndex(c.status);
        f.cbGrupos->SetItemIndex(c.grupo);
        f.cbTipo->SetItemIndex(c.tipo);
        f.cbResponsavel->SetIndexByCode(c.responsavel, 0);
        EXPECT_EQ(Nomes(f), c.nomes);
    }

    // "Limpar" keeps group and responsible; the city goes back to all
    f.cbGrupos->SetItemIndex(1);
    f.cbStatus->SetItemIndex(2);
    QTest::mouseClick(f.btnLimpar, Qt::LeftButton);
    EXPECT_EQ(f.cbGrupos->ItemIndex(), 1);
    // 9502 is what the last case of the loop left selected, so this shows the button did not touch
    // it.
    EXPECT_EQ(f.cbResponsavel->GetCode().toString(), "9502");
    EXPECT_EQ(f.cbStatus->ItemIndex(), 0);
    EXPECT_EQ(f.codCidade, 0);
    EXPECT_EQ(f.edtCidade->text(), "Todas");

    PreviewEmPdf preview;
    // Undoes the responsible kept above and sets the city again, since the button cleared it.
    // Group 1 with any status then gives Alfa, Beta, Delta and Epsilon, the 4 expected in the
    // total.
    f.cbResponsavel->SetItemIndex(0);
    f.codCidade = Cidade;
    f.BtnPrintClick();
    const QString t = preview.Texto();
    EXPECT_TRUE(t.contains("Listagem Simples de Clientes"));
    // The registry stores bare digits. The report adds the punctuation, in one pattern for the 14
    // digits of Alfa and another for the 11 of Beta, and pads the id 95001 to eight digits.
    EXPECT_TRUE(t.contains("11.222.333/0001-81")) << t.toStdString();
    EXPECT_TRUE(t.contains("123.456.789-09"));
    EXPECT_TRUE(t.contains("00095001"));
    EXPECT_TRUE(t.contains(QRegularExpression("Qtde:\\s*4\\b"))) << t.toStdString();
}

TEST_F(RelatoriosClientes, FiltroSemResultadoSoAvisa)
{
    PreviewEmPdf preview;
    TrptClienteTelefone f;
    // The second city holds just Zeta, a 'J' row, and type index 2 asks for 'F' rows, so the query
    // returns nothing.
    f.codCidade = OutraCidade;
    f.cbTipo->SetItemIndex(2);
    testsupport::ScriptedPrompts p;
    p.ExpectMessage("Não existe dados para exibir.");
    QTest::mouseClick(f.BtnPrint, Qt::LeftButton);
    EXPECT_TRUE(p.Shown().value(0).Caption.startsWith("Agenda Telefônica"));
    // The message box replaces the preview, so the viewer must not have been called even once.
    EXPECT_EQ(preview.vezes, 0);
}

// Every report with every filter set: the values reach the server only as
// parameters, and both the single-client path and the other one run.
TEST_F(RelatoriosClientes, FiltrosChegamAoSQLSoComoValores)
{
    // Factories rather than ready forms: each form is built in its own turn of the loop and
    // destroyed before the next one.
    const std::vector<std::function<TrptFiltroClientes *()>> relatorios = {
        [] { return new TrptFichaCliente; },      [] { return new TrptListagemClientes; },
        [] { return new TrptClienteTributacao; }, [] { return new TrptContratoSocialNIRC; },
        [] { return new TrptAditivosClientes; },  [] { return new TrptClienteSetor; },
        [] { return new TrptClienteTelefone; }};
    for (const auto &criar : relatorios) {
        std::unique_ptr<TrptFiltroClientes> f(criar());
        SCOPED_TRACE(f->windowTitle().toStdString());
        f->codCidade = Cidade;
        f->codResponsavel = 9501;
        // Picking the last entry moves the boxes off their "all" position, so the statement
        // carries as many conditions as the report can build.
        for (TComboBoxEx2 *c : f->findChildren<TComboBoxEx2 *>())
            c->SetItemIndex(c->count() - 1);
        f->MontarConsulta();
        const QString sql = f->zqMestre->SQLText();
        // A value pasted into the statement would show up in its text: 9990001 is the city and
        // 9501 the responsible set above.
        EXPECT_FALSE(sql.contains("9990001")) << sql.toStdString();
        EXPECT_FALSE(sql.contains("9501")) << sql.toStdString();
        EXPECT_FALSE(sql.contains("'D'")) << sql.toStdString();
        // Opening sends the statement to the server, which finds syntax errors or unbound
        // parameters that reading the text would not.
        EXPECT_NO_THROW(f->zqMestre->Open()) << sql.toStdString();

        if (!f->BitBtn1)
            continue; // the listing has no client box
        // The answer has to be in place before the click, which runs the look-up at once and takes
        // the returned row as the chosen client.
        f->ListaAuxiliar = Escolher("ALFA COMERCIO", "ID", 95001);
        f->BitBtn1Click();
        EXPECT_EQ(f->ClienteEscolhido(), 95001);
        f->MontarConsulta();
        EXPECT_FALSE(f->zqMestre->SQLText().contains("95001"));
        // The city, responsible and last-entry filters were set earlier, yet the chosen client
        // comes back alone, so it takes precedence over them.
        EXPECT_EQ(Coluna(*f->zqMestre, "idPessoa"), QStringList{"95001"}) << "the single client whatever else";
    }
}

TEST_F(RelatoriosClientes, FichaAtividadesSoDeEmpresasEUmaVezPorCliente)
{
    PreviewEmPdf preview;
    TrptFichaCliente f;
    f.codCidade = Cidade;
    // Status 0 lets the inactive Delta in next to Alfa, and type 1 limits the sheets to the 'J'
    // rows.
    f.cbStatus->SetItemIndex(0);
    f.cbTipo->SetItemIndex(1);
    f.chkMostrarAtividade->setChecked(true);
    f.BtnPrintClick();
    QString t = preview.Texto();
    // Alfa has two rows in cnaes_por_pessoa, so joining them straight into the main query would
    // print its sheet twice.
    EXPECT_EQ(t.count("ALFA COMERCIO LTDA"), 1) << "two activities, one sheet";
    EXPECT_TRUE(t.contains("Fichas de Clientes"));
    EXPECT_FALSE(t.contains("BETA MARIA"));
    EXPECT_EQ(t.count("Descrição de Atividade"), 2) << "Alfa and Delta";
    const int alfa = int(t.indexOf("ALFA COMERCIO")), delta = int(t.indexOf("DELTA INATIVA"));
    ASSERT_LT(alfa, delta);
    // The searches start at Alfa's heading and the secondary label must come before Delta's, which
    // ties the labels to Alfa's sheet and not to the next one.
    EXPECT_LT(t.indexOf("Primário", alfa), t.indexOf("Secundário", alfa)) << t.toStdString();
    EXPECT_LT(t.indexOf("Secundário", alfa), delta);
    EXPECT_TRUE(t.contains("ATIVIDADE A REL"));

    f.cbTipo->SetItemIndex(2); // Física: never
    f.BtnPrintClick();
    // The second print wrote over the same PDF, so the text has to be fetched again.
    t = preview.Texto();
    EXPECT_TRUE(t.contains("BETA MARIA"));
    // Beta does have an activity row in the registry, so the block is absent because of her type
    // and not for lack of data.
    EXPECT_FALSE(t.contains("Descrição de Atividade"));

    f.cbTipo->SetItemIndex(1);
    f.chkMostrarAtividade->setChecked(false);
    f.BtnPrintClick();
    EXPECT_FALSE(preview.Texto().contains("Descrição de Atividade"));

    // the activity filter keeps the clients that have it
    f.cbTipo->SetItemIndex(0);
    f.edtCodCnae->setText("9990102");
    // Alfa and Delta have 9990102. Beta, also let in by the open type filter, has just 9990101 and
    // drops out.
    EXPECT_EQ(Nomes(f), QStringList({"ALFA COMERCIO LTDA", "DELTA INATIVA"}));
}

TEST_F(RelatoriosClientes, FichaConsultasDesligamOQueNaoCombina)
{
    TrptFichaCliente f;
    // ListaAuxiliar stands in for the list window. It is replaced before each look-up because each
    // one searches other columns.
    f.ListaAuxiliar = Escolher("ATIVIDADE B", "Cód. Cnae", 9990102);
    f.BitBtn5Click();
    EXPECT_EQ(f.edtCodCnae->text(), "9990102");
    EXPECT_EQ(f.edtAtividade->text(), "ATIVIDADE B REL");
    // An activity chosen shuts the client look-up and the type box. Further down, choosing a
    // client reverses this: the activity is masked with asterisks, its button goes off and the
    // type box comes back.
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.cbTipo->isEnabled());
    EXPECT_EQ(f.cbStatus->ItemIndex(), 0) << "the look-up starts with Limpar";

    f.ListaAuxiliar = Escolher("BETA", "ID", 95002);
    // Called directly because the activity look-up left this button disabled, and a simulated
    // click on a disabled button does nothing.
    f.BitBtn1Click();
    EXPECT_EQ(f.edtPessoa->text(), "[95002] BETA MARIA");
    EXPECT_EQ(f.edtCodCnae->text(), "**********");
    EXPECT_FALSE(f.BitBtn5->isEnabled());
    EXPECT_TRUE(f.cbTipo->isEnabled());
    // the operator's change of "Status" drops the client
    f.cbStatus->setCurrentIndex(2);
    // The box was changed through Qt's setCurrentIndex, so the form's handler runs as for an
    // operator's choice and puts the client back to the "all" entry.
    EXPECT_EQ(f.edtPessoa->text(), "[0] TODOS");

    // The typed text matches both test cities, so it is the city code that decides which row is
    // returned.
    f.ListaAuxiliar = Escolher("RELATORIOS", "Cod. Cidade", OutraCidade);
    f.BitBtn2Click();
    EXPECT_EQ(f.codCidade, OutraCidade);
    EXPECT_EQ(f.edtUF->text(), "ZZ");
    EXPECT_EQ(f.edtCidade->text(), "OUTRA RELATORIOS");
}

TEST_F(RelatoriosClientes, TributacaoPorRegimeEResponsavel)
{
    TrptClienteTributacao f;
    f.codCidade = Cidade;
    struct Caso {
        int status;
        QString federal, estadual;
        QStringList nomes;
    };
    // Beta ('F') and Gama (supplier) do not appear in any case. The last case shows that the two
    // regimes must hold together: Delta has 9512 and Alfa has 9513, so no client has both, while
    // an OR would return the two of them.
    const QList<Caso> casos = {
        {2, "", "", {"ALFA COMERCIO LTDA", "EPSILON OBRAS"}}, // companies and CEI only
        {0, "", "", {"ALFA COMERCIO LTDA", "DELTA INATIVA", "EPSILON OBRAS"}},
        {0, "9511", "", {"ALFA COMERCIO LTDA"}},
        {0, "9512", "", {"DELTA INATIVA"}},
        {0, "", "9513", {"ALFA COMERCIO LTDA"}},
        {0, "9512", "9513", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nomes.join(',').toStdString());
        f.cbStatus->SetItemIndex(c.status);
        f.cbRegimeFederal->SetIndexByCode(c.federal, 0);
        f.cbRegimeEstadual->SetIndexByCode(c.estadual, 0);
        EXPECT_EQ(Nomes(f), c.nomes);
    }
    // The last case matched nobody. Its regimes have to be cleared, or the responsible tests below
    // would return empty lists too.
    f.cbRegimeFederal->SetItemIndex(0);
    f.cbRegimeEstadual->SetItemIndex(0);

    // a responsible picked with no sector moves the sector to hers and stays
    f.ListaAuxiliar = Escolher("BRUNO", "ID", 9502);
    f.BitBtn3Click();
    EXPECT_EQ(f.codResponsavel, 9502);
    EXPECT_EQ(f.edtResponsavel->text(), "BRUNO REL");
    EXPECT_EQ(f.cbSetor->GetCode().toString(), "952");
    // Bruno answers for Alfa and Delta in sector 952. Getting both proves that moving the sector
    // box from code did not clear the responsible, as an operator's change does.
    EXPECT_EQ(Nomes(f), QStringList({"ALFA COMERCIO LTDA", "DELTA INATIVA"}));
    // the operator choosing a sector clears the responsible
    f.cbSetor->setCurrentIndex(f.cbSetor->findText("FISCAL REL", Qt::MatchContains));
    EXPECT_EQ(f.codResponsavel, 0);
    EXPECT_EQ(f.edtResponsavel->text(), "Todos");
    // Sector 951 is linked to Alfa and Epsilon. Delta is linked to 952 alone and leaves the list.
    EXPECT_EQ(Nomes(f), QStringList({"ALFA COMERCIO LTDA", "EPSILON OBRAS"}));
    // with a sector chosen the look-up lists only that sector's operators
    f.ListaAuxiliar = Escolher("BRUNO", "ID", 9502);
    f.BitBtn3Click();
    // Bruno works in 952 but the box stands on 951, so the look-up's SQL does not return him,
    // Escolher finds no row and the responsible stays at 0.
    EXPECT_EQ(f.codResponsavel, 0);
}

TEST_F(RelatoriosClientes, ContratoSocialSociosAdministradoresPrimeiro)
{
    PreviewEmPdf preview;
    TrptContratoSocialNIRC f;
    f.ListaAuxiliar = Escolher("ALFA", "ID", 95001);
    f.BitBtn1Click();
    EXPECT_EQ(f.edtPessoa->text(), "ALFA COMERCIO LTDA");
    // With one client chosen the status filter has no meaning, so its box is switched off until
    // "Limpar".
    EXPECT_FALSE(f.cbStatus->isEnabled());
    f.BtnPrintClick();
    const QString t = preview.Texto();
    EXPECT_TRUE(t.contains("Contrato Social NIRC"));
    EXPECT_TRUE(t.contains("NIRC-ALFA"));
    // The seed stores 12345.5. The report groups thousands with a dot, uses a decimal comma and
    // always fills two places here.
    EXPECT_TRUE(t.contains("12.345,50")) << t.toStdString();
    const int epsilon = int(t.indexOf("EPSILON OBRAS")), gama = int(t.indexOf("GAMA FORNECEDOR")),
              beta = int(t.indexOf("BETA MARIA"));
    // An administrador of '0' marks an administrator, so Epsilon and the removed Gama come before
    // Beta. Order by name or by id would put Beta first, so neither could pass by accident.
    // Requiring epsilon >= 0 in a rising chain also proves that the three names were found.
    EXPECT_TRUE(epsilon >= 0 && epsilon < gama && gama < beta) << t.toStdString();
    // Gama is the one partner with a removal date, and 1234567.89 is the capital seeded for it, so
    // removed partners are still printed and marked as inactive.
    EXPECT_TRUE(t.contains("Inativo"));
    EXPECT_TRUE(t.contains("1.234.567,89"));

    // the partner filter: the companies she is a partner of
    QTest::mouseClick(f.btnLimpar, Qt::LeftButton);
    // Status is opened again after the button so that it cannot hide a company from the partner
    // search.
    f.cbStatus->SetItemIndex(0);
    f.ListaAuxiliar = Escolher("EPSILON", "ID", 95005);
    f.BitBtn5Click();
    EXPECT_EQ(f.edtSocio->text(), "EPSILON OBRAS");
    // Epsilon is linked as partner to Alfa alone. The filter returns the company, not the partner
    // that was typed.
    EXPECT_EQ(Nomes(f), QStringList{"ALFA COMERCIO LTDA"});
}

TEST_F(RelatoriosClientes, AditivosESetoresSoComLinhas)
{
    PreviewEmPdf preview;
    TrptAditivosClientes a;
    a.codCidade = Cidade;
    a.cbStatus->SetItemIndex(0);
    a.BtnPrintClick();
    QString t = preview.Texto();
    EXPECT_EQ(t.count("EMPRESA:"), 2) << "Alfa and Delta, the client companies";
    EXPECT_EQ(t.count("ADITIVOS:"), 1) << "Delta has none";
    EXPECT_TRUE(t.contains("ALTERACAO DE ENDERECO"));
    EXPECT_TRUE(t.contains("REG-2"));
    // The single block of amendments comes before Delta's heading, so it belongs to Alfa.
    EXPECT_LT(t.indexOf("ADITIVOS:"), t.indexOf("DELTA INATIVA"));

    TrptClienteSetor s;
    s.codCidade = Cidade;
    s.cbStatus->SetItemIndex(0);
    s.BtnPrintClick();
    t = preview.Texto();
    EXPECT_EQ(t.count("EMPRESA:"), 2);
    EXPECT_EQ(t.count("SETORES"), 2);
    // Bruno has one link to Alfa and one to Delta, hence two lines. Ana's id 9501 is printed
    // padded to eight digits.
    EXPECT_EQ(t.count("BRUNO REL"), 2);
    EXPECT_TRUE(t.contains("00009501"));
    s.cbSetor->SetIndexByCode(951, 0);
    // Epsilon is in sector 951 as well, but it is a 'C' row and this report lists the 'J' ones.
    EXPECT_EQ(Nomes(s), QStringList{"ALFA COMERCIO LTDA"});
    // The sector box still stands on 951, where Delta has no link. Delta appears all the same, so
    // the sector is ignored once a responsible is set.
    s.codResponsavel = 9502;
    EXPECT_EQ(Nomes(s), QStringList({"ALFA COMERCIO LTDA", "DELTA INATIVA"})) << "the responsible before the sector";
}

TEST_F(RelatoriosClientes, AgendaTelefonicaUmaVezPorCliente)
{
    PreviewEmPdf preview;
    TrptClienteTelefone f;
    f.codCidade = Cidade;
    f.cbStatus->SetItemIndex(0);
    // Alfa is linked to two sectors and Beta to none: the query must neither repeat the first nor
    // lose the second.
    EXPECT_EQ(Nomes(f), QStringList({"ALFA COMERCIO LTDA", "BETA MARIA", "DELTA INATIVA", "EPSILON OBRAS"}));
    f.cbTipo->SetItemIndex(3);
    EXPECT_EQ(Nomes(f), QStringList{"EPSILON OBRAS"});
    f.cbTipo->SetItemIndex(0);
    f.cbSetor->SetIndexByCode(951, 0);
    // Sector 951 leaves Alfa and Epsilon. Delta is linked to 952 alone, so its name must be absent
    // from the page.
    f.BtnPrintClick();
    const QString t = preview.Texto();
    EXPECT_EQ(t.count("ALFA COMERCIO LTDA"), 1);
    EXPECT_TRUE(t.contains("85999990001"));
    EXPECT_TRUE(t.contains("EPSILON OBRAS"));
    EXPECT_FALSE(t.contains("DELTA"));
}

// The workstation's session dies before a print: the operator retries and the
// report reads its rows and each client's lines on the new session.
TEST_F(RelatoriosClientes, SessaoPerdidaAntesDeImprimir)
{
    PreviewEmPdf preview;
    TrptAditivosClientes f;
    f.codCidade = Cidade;
    f.cbStatus->SetItemIndex(0);
    // Ends the application's own connection by its server thread id, after the form was built, so
    // the print is the first to meet the dead session.
    testsupport::KillSession(DM1->FDConnection->ThreadId());
    testsupport::ScriptedPrompts p;
    // Queued before the print because the box opens inside it. The Retry answer is what makes the
    // program reconnect and go on.
    p.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    f.BtnPrintClick();
    const QString t = preview.Texto();
    EXPECT_EQ(t.count("EMPRESA:"), 2);
    // This text comes from an amendment row and not from the client row, so the detail statement
    // must have run on the new session too.
    EXPECT_TRUE(t.contains("ENTRADA DE SOCIO"));
}

// The office's own account (only the rights the start-up asks for, not root)
// prints a report whose lines come from a statement over the master's.
TEST_F(RelatoriosClientes, ContaDoEscritorioImprime)
{
    // Declared first, so it is destroyed last: the form and its queries are gone before the
    // account is dropped from use.
    const testsupport::ContaDoEscritorio conta(*DM1->FDConnection, "escritorio_rel");
    PreviewEmPdf preview;
    TrptContratoSocialNIRC f;
    f.codCidade = Cidade;
    f.BtnPrintClick();
    EXPECT_TRUE(preview.Texto().contains("EPSILON OBRAS"));
}

} // namespace
