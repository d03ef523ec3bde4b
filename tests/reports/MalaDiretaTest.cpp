// The mail merge: the merge as a pure function, the template record with its
// field list, and letters to PDF for the marked persons.
#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DataSet.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "ListBoxEx.h"
#include "MemTable.h"
#include "Query.h"
#include "RelatoriosClientesTeste.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UMalaDireta.h"
#include "URegistroRelatorios.h"
#include "UfchMontaMalaDireta.h"
#include "UlstMontaMalaDireta.h"
#include "UrptMalaDireta.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace relclientes;

namespace
{

TEST(MesclaMalaDireta, PlaceholdersSemCaixaNaOrdemDosCampos)
{
    // The order of this list matters: each field is replaced once, in turn. When OBS_1 brings in
    // two placeholders, Bairro has already had its turn and Telefone_1 is still to come.
    const QList<std::pair<QString, QString>> valores = {{"Bairro", "CENTRO"},
                                                        {"OBS_1", "ver <<TELEFONE_1>> e <<Bairro>>"},
                                                        {"Razao_Social", "ALFA"},
                                                        {"Telefone_1", "8533330001"}};
    struct Caso {
        QString modelo, carta;
    };
    // In the third case the inner pair of signs is consumed and one sign is left on each side,
    // while a placeholder that is never closed stays. In the fourth, an unknown name, a name with
    // a space and single signs are all left alone.
    for (const Caso &c : QList<Caso>{
             {"<<razao_social>> e <<RAZAO_SOCIAL>>", "ALFA e ALFA"},
             // a later field's placeholder in a value is replaced, an earlier one's stays as typed
             {"<<OBS_1>>", "ver 8533330001 e <<Bairro>>"},
             {"<<<Bairro>>> <<Bairro", "<CENTRO> <<Bairro"},
             {"<<Nada>> <<Razao Social>> <Razao_Social>", "<<Nada>> <<Razao Social>> <Razao_Social>"},
             {"", ""},
         })
        EXPECT_EQ(MesclarMalaDireta(c.modelo, valores), c.carta) << c.modelo.toStdString();
    // A value holding its own placeholder: both are replaced in a single pass and not looked at
    // again.
    EXPECT_EQ(MesclarMalaDireta("<<ID>><<ID>>", {{"ID", "<<ID>>"}}), "<<ID>><<ID>>") << "no endless replacing";
    // A client's text goes in as it is typed, whatever signs it holds.
    const QString sinais = R"(R$ 1.5 (a|b)* [^x] \1 $1 $& %1 %2)";
    // Bairro comes first, so its %1 is already in the letter when the name is put in. A merge
    // built on arg() or on a regular expression's replacement text would alter one of the two.
    EXPECT_EQ(MesclarMalaDireta("<<Razao_Social>>/<<Bairro>>", {{"Bairro", "%1"}, {"Razao_Social", sinais}}),
              sinais + "/%1");
}

TEST(MesclaMalaDireta, LinhasDe88Caracteres)
{
    // 200 characters without a break: cut at 88 and 176, leaving 24. The break typed as CR LF
    // counts as one, and the blank line after it is kept.
    const QString longa = QString(88, 'a') + QString(88, 'b') + QString(24, 'c');
    EXPECT_EQ(LinhasMalaDireta(longa + "\r\n\r\nFIM"),
              QStringList({QString(88, 'a'), QString(88, 'b'), QString(24, 'c'), QString(), "FIM"}));
    // Exactly 88 characters fill one line and must not leave an empty one behind.
    EXPECT_EQ(LinhasMalaDireta(QString(88, 'x')), QStringList{QString(88, 'x')});
    EXPECT_EQ(LinhasMalaDireta("um\ndois"), QStringList({"um", "dois"}));
}

TEST(MesclaMalaDireta, CamposNaOrdemDoEditor)
{
    // Index 38 is the 39th field, which leaves 36 for the right pair of columns.
    const QStringList campos = CamposMalaDireta();
    EXPECT_EQ(campos.size(), 75);
    EXPECT_EQ(campos.first(), "Adicional");
    EXPECT_EQ(campos.value(1), "Alvara_ama_dt_emissao");
    EXPECT_EQ(campos.value(38), "Dt_Nascimento") << "the end of the left pair of columns";
    EXPECT_EQ(campos.value(39), "Dt_saida");
    EXPECT_EQ(campos.last(), "Valor_contrato");
    // removeDuplicates changes the list and returns how many entries it took out, so it works on a
    // copy and has to return 0.
    EXPECT_EQ(QStringList(campos).removeDuplicates(), 0);
}

// Each test gets a new form with letter 9601 and the test city already chosen, so the grid starts
// with the city's five persons.
struct MalaDireta : ::testing::Test {
    static void SetUpTestSuite()
    {
        Preparar();
        // The letters of the tests take fixed keys from 9601 up; the ones the forms save come after them.
        testsupport::KeysAbove(*formteste::Conectar(), QStringLiteral("mala_direta"), 9699);
        // The birth dates lie on both sides of March's limits: 28 February, 1 March, 31 March and
        // 1 April. The remarks hold a placeholder of their own, which the letter must resolve
        // after OBS_1 is put in.
        formteste::Rodar({"UPDATE pessoas SET dtNascimento = CASE idPessoa WHEN 95001 THEN '1990-02-28' WHEN 95002 "
                          "THEN '1990-03-01' WHEN 95003 THEN '1990-03-31' WHEN 95004 THEN '1990-04-01' END, obs = "
                          "'liga <<Telefone_1>>' WHERE idPessoa BETWEEN 95001 AND 95004",
                          "INSERT INTO mala_direta (idMalaDireta, descricao, texto) VALUES (9601, 'CARTA REL', "
                          "'CARTA PARA <<razao_social>> (<<CNAE>>) [<<Socios>>] <<Capital>> <<OBS_1>>')"});
    }
    void SetUp() override
    {
        f = std::make_unique<TrptMalaDireta>();
        // Escolher answers the look-up in place of its window, so it has to be set before the
        // click that asks: ListaModelos for the letter, ListaAuxiliar for the city.
        f->ListaModelos = Escolher("CARTA REL", "ID", 9601);
        f->btnMalaDiretaClick();
        f->ListaAuxiliar = Escolher("CIDADE RELATORIOS", "Cod. Cidade", Cidade);
        f->BitBtn2Click();
        f->cbStatus->setCurrentIndex(0); // as the operator: reloads
    }
    // Reads one column over the whole grid and moves the dataset's cursor doing so. A test that
    // acts on the current row must set the cursor again afterwards.
    QStringList Grade(const QString &campo = "Razao_Social") { return Coluna(*f->cdsClientes, campo); }
    // Takes a row counted from 0, while record numbers start at 1: row 4 is record 5. Marcar works
    // on the current record, hence the move first.
    void MarcarLinha(int linha)
    {
        f->cdsClientes->SetRecNo(linha + 1);
        f->Marcar();
    }
    std::unique_ptr<TrptMalaDireta> f;
};

TEST_F(MalaDireta, GradePelosFiltros)
{
    EXPECT_EQ(f->edtMalaDireta->text(), "CARTA REL");
    EXPECT_EQ(Grade(),
              QStringList({"ALFA COMERCIO LTDA", "BETA MARIA", "DELTA INATIVA", "EPSILON OBRAS", "GAMA FORNECEDOR"}))
        << "every person of the city, whatever its roles";
    // Nobody is marked when the grid is loaded.
    EXPECT_EQ(Grade("Imprimir"), QStringList(5, "False"));
    f->cbTipo->setCurrentIndex(1);
    EXPECT_EQ(Grade(), QStringList({"ALFA COMERCIO LTDA", "DELTA INATIVA", "GAMA FORNECEDOR"}));
    // The item is found by a part of its text, as it may hold more than the regime's name.
    f->cbRegimeFederal->setCurrentIndex(f->cbRegimeFederal->findText("PRESUMIDO REL", Qt::MatchContains));
    EXPECT_EQ(Grade(), QStringList({"DELTA INATIVA"}));
    // Both filters go back to the first item, so the dates are tested on their own.
    f->cbRegimeFederal->setCurrentIndex(0);
    f->cbTipo->setCurrentIndex(0);

    // born or founded in March, and no one else
    f->dtpInicio->SetDate(QDate(1990, 3, 1));
    f->dtpFim->SetDate(QDate(1990, 3, 31));
    // The click turns the date filter on, and the second one below turns it off. Both limits are
    // included: the births on 1 and 31 March are listed, those on 28 February and 1 April are not.
    f->cbData->click();
    EXPECT_TRUE(f->dtpInicio->isEnabled());
    EXPECT_EQ(Grade(), QStringList({"BETA MARIA", "GAMA FORNECEDOR"}));
    f->cbData->click();

    // the activity look-up: the persons with it
    f->ListaAuxiliar = Escolher("ATIVIDADE A", "Cód. Cnae", 9990101);
    f->BitBtn5Click();
    // Choosing an activity locks the button that chooses a person.
    EXPECT_FALSE(f->BitBtn1->isEnabled());
    EXPECT_EQ(Grade(), QStringList({"ALFA COMERCIO LTDA", "BETA MARIA"}));

    // a person chosen stands alone whatever the other filters
    f->ListaAuxiliar = Escolher("GAMA", "ID", 95003);
    // The handler is called directly, because the button itself is still disabled by the activity
    // chosen before.
    f->BitBtn1Click();
    EXPECT_EQ(f->cbStatus->ItemIndex(), 0);
    EXPECT_FALSE(f->cbRegimeFederal->isEnabled());
    // Sets a status that does not fit this person and reloads; the person chosen must still be
    // listed.
    f->cbStatus->SetItemIndex(3);
    f->Filtrar();
    EXPECT_EQ(Grade(), QStringList{"GAMA FORNECEDOR"}) << "a supplier, inactive filter ignored";
    EXPECT_EQ(Grade("ID"), QStringList{"95003"});

    // "Limpar" brings every filter back with status "-Todos", the grid stays until the next change
    QTest::mouseClick(f->btnLimpar, Qt::LeftButton);
    EXPECT_EQ(f->cbStatus->ItemIndex(), 0);
    EXPECT_TRUE(f->cbRegimeFederal->isEnabled());
    EXPECT_EQ(f->edtCodigo->text(), "*******");
    EXPECT_EQ(Grade(), QStringList{"GAMA FORNECEDOR"});
}

TEST_F(MalaDireta, CartasDosMarcados)
{
    // The rows are marked by position below, so the count is checked first.
    ASSERT_EQ(Grade().size(), 5);
    PreviewEmPdf preview;
    MarcarLinha(0); // Alfa
    MarcarLinha(4); // Gama
    // Record 4 is row 3, Epsilon. Space works as a switch: the first press marks the row and the
    // second, after the cursor is put back, clears it, so two letters are left to print.
    f->cdsClientes->SetRecNo(4);
    QTest::keyClick(f->DBGridEx1, Qt::Key_Space);
    EXPECT_EQ(Grade("Imprimir").value(3), "True") << "Space marks Epsilon";
    f->cdsClientes->SetRecNo(4); // reading the grid moved the cursor
    QTest::keyClick(f->DBGridEx1, Qt::Key_Space);
    f->BtnPrintClick();
    const QString t = preview.Texto();
    EXPECT_EQ(t.count("CARTA PARA"), 2);
    // the letter's lines are cut at 88 characters: read them joined
    const QString juntas = QString(t).remove('\n');
    // Gives each merged field in turn: both activities, the partners, the capital and the remarks
    // with the phone resolved. A partner without a document number keeps the dash with nothing
    // before it.
    EXPECT_TRUE(juntas.contains("CARTA PARA ALFA COMERCIO LTDA (ATIVIDADE A REL, ATIVIDADE B REL) "
                                "[12345678909-BETA MARIA, -GAMA FORNECEDOR, -EPSILON OBRAS] 12345,5 liga 8533330001"))
        << t.toStdString();
    // An empty field is replaced by nothing, so the brackets stay and just blanks remain where the
    // capital would be.
    EXPECT_TRUE(t.contains(QRegularExpression("CARTA PARA GAMA FORNECEDOR \\(\\) \\[\\] +liga\\n")))
        << "no activity, no partner, no phone";
    EXPECT_EQ(rpttest::PaginasPdf(preview.pdf), 1) << "short letters share a page";

    // The same button marks and unmarks everyone, its caption telling what the next click does.
    // With one letter per page, five persons give five pages.
    f->btnMarcarClick();
    EXPECT_EQ(f->btnMarcar->text(), "Desmarcar Todos");
    f->cbUmPorPagina->setChecked(true);
    f->BtnPrintClick();
    EXPECT_EQ(preview.Texto().count("CARTA PARA"), 5);
    EXPECT_EQ(rpttest::PaginasPdf(preview.pdf), 5);

    f->btnMarcarClick();
    EXPECT_EQ(f->btnMarcar->text(), "Marcar Todos");
    testsupport::ScriptedPrompts p;
    p.ExpectMessage("Não existe dados para exibir.");
    f->BtnPrintClick();
    // Still the two earlier previews: with nobody marked, the message comes up and no report is
    // made.
    EXPECT_EQ(preview.vezes, 2);
}

// The street names two fields: the neighbourhood, replaced before the street,
// stays as typed; the phone, replaced after it, is put in.
TEST_F(MalaDireta, DadoDoClienteComPlaceholder)
{
    // Changes person 95001 for the rest of the suite, whose other letters do not use the address
    // fields.
    formteste::Rodar({"UPDATE pessoas SET logradouro = 'Rua <<Bairro>>, fone <<telefone_1>>', bairro = 'CENTRO REL' "
                      "WHERE idPessoa = 95001",
                      "INSERT INTO mala_direta (idMalaDireta, descricao, texto) VALUES (9603, 'CARTA ENDERECO', "
                      "'ENDERECO: <<Logradouro>> / <<Bairro>>')"});
    f->ListaModelos = Escolher("CARTA ENDERECO", "ID", 9603);
    f->btnMalaDiretaClick();
    MarcarLinha(0);
    PreviewEmPdf preview;
    f->BtnPrintClick();
    EXPECT_TRUE(preview.Texto().contains("ENDERECO: Rua <<Bairro>>, fone 8533330001 / CENTRO REL"))
        << preview.Texto().toStdString();
}

TEST_F(MalaDireta, SemModeloNaoImprime)
{
    // A second form, without the choices made in SetUp: f already has its letter.
    TrptMalaDireta g;
    testsupport::ScriptedPrompts p;
    p.ExpectMessage("Selecione um texto para mala direta.");
    QTest::mouseClick(g.BtnPrint, Qt::LeftButton);
    EXPECT_EQ(p.Shown().value(0).Flags, ui::MbIconInformation);
}

TEST_F(MalaDireta, CartaEmLinhasDe88)
{
    // 150 letters and the number 95001 make 155 characters, cut into 88 and 67, the second line
    // being 62 letters and the number. The cut has to come after the merge, for the placeholder is
    // one character longer than its value.
    formteste::Rodar({"INSERT INTO mala_direta (idMalaDireta, descricao, texto) VALUES (9602, 'CARTA LONGA', "
                      "CONCAT(REPEAT('x', 150), '<<ID>>', '\\n\\nFIM'))"});
    f->ListaModelos = Escolher("CARTA LONGA", "ID", 9602);
    f->btnMalaDiretaClick();
    MarcarLinha(0);
    PreviewEmPdf preview;
    f->BtnPrintClick();
    const QStringList linhas = rpttest::TextoPdf(preview.pdf, true).split('\n');
    // Lines are compared without the blanks around them, so the page's margins do not matter.
    QStringList aparadas;
    for (const QString &l : linhas)
        aparadas << l.trimmed();
    // Looks for the first full line and stops if there is none, as the lines after it are read by
    // position.
    const int primeira = int(aparadas.indexOf(QString(88, 'x')));
    ASSERT_GE(primeira, 0) << preview.Texto().toStdString();
    EXPECT_EQ(aparadas.mid(primeira, 4), QStringList({QString(88, 'x'), QString(62, 'x') + "95001", "", "FIM"}))
        << "the blank line stays";
}

TEST_F(MalaDireta, FichaDoModeloInsereCampos)
{
    testsupport::ScriptedPrompts prompts;
    // The query has to be open and on a new record before the window appears, since the window's
    // fields write into that record.
    DM1->zqMalaDireta->Open();
    DM1->zqMalaDireta->Append();
    TfchMontaMalaDireta fch;
    fch.show();
    EXPECT_EQ(fch.lbCampos->count(), 75);
    EXPECT_EQ(fch.lbCampos->item(74)->text(), "Valor_contrato");
    DM1->zqMalaDireta->FieldByName("descricao")->SetAsString("AVISO REL");
    fch.dbmTexto->setPlainText("Prezado ,\nAtenciosamente");
    QTextCursor c = fch.dbmTexto->textCursor();
    c.setPosition(8); // after "Prezado "
    fch.dbmTexto->setTextCursor(c);
    // Leaving the text is what stores the cursor's place for the inserts; it is called directly
    // because no focus changes here.
    fch.dbmTextoExit();
    // The stored place does not move on after an insert, so the second field lands in front of the
    // first.
    for (const char *campo : {"Razao_Social", "ID"}) {
        fch.lbCampos->setCurrentItem(fch.lbCampos->findItems(campo, Qt::MatchExactly).value(0));
        fch.lbCamposDblClick();
    }
    EXPECT_EQ(fch.dbmTexto->toPlainText(), "Prezado <<ID>><<Razao_Social>>,\nAtenciosamente")
        << "each at the remembered place, the last first";
    // Saving asks whether to add another record; No ends the entry.
    prompts.ExpectMessage("Deseja inserir outro registro?", ui::IdNo);
    fch.BtnOkClick(fch.BtnOk);
    // Read back with a statement of its own, so the text is known to have reached the table and
    // not just the open dataset.
    EXPECT_EQ(formteste::Valor("SELECT texto FROM mala_direta WHERE descricao = 'AVISO REL'").toString(),
              "Prezado <<ID>><<Razao_Social>>,\nAtenciosamente");
}

} // namespace

namespace
{

TEST_F(MalaDireta, ListaDeModelosPeloMenuLocaliza)
{
    // Forms have to be registered before one can be looked up by its class name.
    RegistrarFormulariosDeRelatorios();
    auto *l = dynamic_cast<TlstMontaMalaDireta *>(MDI->CriaForm(*FormularioRegistrado("TlstMontaMalaDireta")));
    ASSERT_NE(l, nullptr);
    formteste::Processar();
    EXPECT_EQ(l->windowTitle(), "lstMontaMalaDireta");
    EXPECT_GE(DM1->zqMalaDireta->RecordCount(), 1);
    l->ListaAuxiliar = Escolher("CARTA REL", "ID", 9601);
    l->BtnLocalizarClick(l->BtnLocalizar);
    // The search must leave the shared query standing on the record chosen.
    EXPECT_EQ(DM1->zqMalaDireta->FieldByName("idMalaDireta")->AsString(), "9601");
    l->close();
    formteste::Processar();
}

} // namespace
