// Document labels: the layout of the group's settings on each language, and
// labels printed from the document list's rows to a recorded port.
#include "UlstDocumentos.h"
#include "UrptEtiquetaLivros.h"

#include "Etiqueta.h"
#include "FormTeste.h"
#include "LinhaNaGrade.h"
#include "ListBoxEx.h"
#include "PortaGravada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"

#include <gtest/gtest.h>

using formteste::Rodar;

namespace
{

// Flattens each command into one string, so a layout is compared as a whole list and a mismatch
// prints readable text. Texto goes in with the last arg call, so a percent sign in it is not taken
// for a placeholder still to be filled.
QStringList Comandos(const QList<TComandoEtiquetaLivro> &l)
{
    QStringList r;
    for (const TComandoEtiquetaLivro &c : l)
        r << QStringLiteral("%1 v%2 h%3 x%4 a%5 %6")
                 .arg(c.Barras ? QStringLiteral("barras") : QStringLiteral("texto"))
                 .arg(c.Vertical)
                 .arg(c.Horizontal)
                 .arg(c.MultH)
                 .arg(c.Altura)
                 .arg(c.Texto);
    return r;
}

TEST(EtiquetaLivros, LayoutPorLinguagem)
{
    // The default settings are expected to give the first layout with no model set here.
    TConfigEtiqueta pplb = TConfigEtiqueta::PadraoImpressao();
    EXPECT_EQ(Comandos(LayoutEtiquetaLivro(pplb, QStringLiteral("AÇÃO LTDA"), QDate(2024, 5, 2),
                                           QStringLiteral("0010000042"))),
              (QStringList{"texto v0 h50 x2 a0 AÇÃO LTDA", "texto v51 h50 x2 a0 CADASTRO: 02/05/2024",
                           "barras v101 h50 x1 a75 0010000042"}));
    // A copy with just the model changed, so the differences come from the language alone: accents
    // dropped, the date without its caption, v falling from 19 to 4 where the other rises from 0
    // to 101, and a bar height of 9 instead of 75.
    TConfigEtiqueta ppla = pplb;
    ppla.modelo = int(dev::ModeloEtiqueta::Ppla);
    EXPECT_EQ(Comandos(LayoutEtiquetaLivro(ppla, QStringLiteral("AÇÃO LTDA"), QDate(2024, 5, 2),
                                           QStringLiteral("0010000042"))),
              (QStringList{"texto v19 h5 x1 a0 ACAO LTDA", "texto v16 h5 x1 a0 02/05/2024",
                           "barras v4 h5 x1 a9 0010000042"}));
}

// Seeds one client with two documents and holds the two windows the test opens. The client's name
// carries quotes and ^FS on purpose, and the document numbers have five and eight digits to show
// how the bar code's number is built.
struct EtiquetaLivrosForm : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, tpCliente) VALUES (97001, 'CAFE "
                              "\"BOM\" ^FS LTDA', 'J', 'S')"),
               QStringLiteral("INSERT INTO documentos_tipo (idDocumentoTipo, descricao) VALUES (971, 'ALVARA')"),
               QStringLiteral("INSERT INTO documentos (idDocumento, idDocumentoTipo, idEmpresa, dtCadastro) VALUES "
                              "(97101, 971, 97001, '2024-05-02'), (12345678, 971, 97001, '2024-05-03')"),
               QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'ETQLRVT_LIVROS'")});
        // Gives the port name ETIQ a device. The label's own choice of port stays unset until the
        // test writes it.
        TConfigIni::GetInstance()->GravarIni(QStringLiteral("Portas"), QStringLiteral("ETIQ"),
                                             QStringLiteral("/dev/usb/lp3"));
    }
    void TearDown() override
    {
        // A window the test has closed itself must be null here, or it would be closed a second
        // time.
        for (QWidget *w : {static_cast<QWidget *>(f), static_cast<QWidget *>(l)})
            if (w)
                w->close();
        // An empty port undoes the choice made by the test.
        GravarPortaEtiqueta(QStringLiteral("EtqLRVT_livros"), QString());
        formteste::Processar();
    }
    TlstDocumentos *l = nullptr;
    TrptEtiquetaLivros *f = nullptr;
};

TEST_F(EtiquetaLivrosForm, ListaDeImpressaoAteAPorta)
{
    DM1->zqPessoas->Close();
    l = dynamic_cast<TlstDocumentos *>(MDI->CriaForm(TFormClass::Of<TlstDocumentos>(QStringLiteral("TlstDocumentos"))));
    ASSERT_NE(l, nullptr);
    formteste::Processar();
    l->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(QVariantMap{{QStringLiteral("ID"), 97001}});
    };
    // The look-up installed above answers with client 97001 at once, so the list holds that client
    // before the label window is opened from it.
    l->btnClienteClick();
    l->Clicar(l->btnEtiqueta);
    formteste::Processar();
    f = dynamic_cast<TrptEtiquetaLivros *>(MDI->FormCriado());
    ASSERT_NE(f, nullptr);

    testsupport::ScriptedPrompts prompts;
    // Messages are announced before the click that raises them; here the print list is still
    // empty.
    prompts.ExpectMessage(QStringLiteral("Nenhum produto foi adicionado a lista de impressão."));
    f->Clicar(f->BtnImprimir);

    // The larger number first: labels still come out in ascending order.
    // The double clicks read the window's own rows: the list stays on its document.
    data::Query *q = DM1->zqDocumentos;
    ASSERT_TRUE(q->Locate(QStringLiteral("idDocumento"), 97101));
    // Finds the row by document number, so the test does not rely on the grid's order. The ASSERT
    // leaves just this lambda; the count checked after the clicks is what stops the test.
    const auto duploClique = [this](qint64 id) {
        const int linha = formteste::LinhaNaGrade(f->cxGrid1, QStringLiteral("idDocumento"), id);
        ASSERT_GE(linha, 0) << id;
        Q_EMIT f->cxGrid1->doubleClicked(f->cxGrid1->model()->index(linha, 0));
    };
    // The same document twice, then the other: three double clicks, two entries.
    duploClique(12345678);
    duploClique(12345678);
    duploClique(97101);
    ASSERT_EQ(f->lbLista->count(), 2);
    EXPECT_EQ(f->lbLista->item(0)->text(), QStringLiteral("[12345678] ALVARA"));
    // The client has just these two documents, both listed already, so adding them all changes
    // nothing.
    f->Clicar(f->BtnAdicionarTodos);
    EXPECT_EQ(f->lbLista->count(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("idDocumento"))->AsLargeInt(), 97101);

    // No port chosen on this workstation: nothing is sent.
    prompts.ExpectMessage(QStringLiteral("não foi configurada nesta estação"));
    f->Clicar(f->BtnImprimir);

    // The window is already open, so the port has to be read when printing, not when the window is
    // created.
    GravarPortaEtiqueta(QStringLiteral("EtqLRVT_livros"), QStringLiteral("ETIQ"));
    GravadorDePortas gravador;
    // The document list closed meanwhile: the print list still prints.
    l->close();
    // Cleared so that TearDown does not close the list again.
    l = nullptr;
    formteste::Processar();
    f->Clicar(f->BtnImprimir);
    EXPECT_EQ(gravador.nomes, QStringList{QStringLiteral("ETIQ")});
    const QByteArray saida = gravador.bytes;
    // 97101 is padded to seven digits behind 001, giving 0010097101; 12345678 has eight and goes
    // in uncut. Asking for pequeno below grande also fails when the larger number is missing,
    // since indexOf then gives -1.
    const qsizetype pequeno = saida.indexOf("0010097101"), grande = saida.indexOf("00112345678");
    EXPECT_TRUE(pequeno >= 0 && pequeno < grande) << saida.toStdString();
    // The name goes in as data: the language's quotes and commands are written to print.
    EXPECT_TRUE(saida.contains(dev::DadoEpl(QStringLiteral("CAFE \"BOM\" ^FS LTDA")))) << saida.toStdString();
    // Positions are scaled by 0.8 on the way to the port: the layout's h50 becomes 40, the bar
    // height 75 becomes 60, and v101 gives 80.8, sent as 81.
    EXPECT_TRUE(saida.contains("A40,0,0,2,2,2,N,")) << saida.toStdString();
    EXPECT_TRUE(saida.contains("CADASTRO: 02/05/2024"));
    // Tenths of a millimetre: the bar code 10.1 mm down and 7.5 mm high, its number whole.
    EXPECT_TRUE(saida.contains("B40,81,0,1,2,2,60,B,\"00112345678\"")) << saida.toStdString();
}

} // namespace
