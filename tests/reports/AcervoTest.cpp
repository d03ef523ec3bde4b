// The archive catalogue: the readable path of a code, the place record's code
// box and choices, the document list's filters and search, and the document
// record opened from a client.
#include "UDescricaoAcervo.h"
#include "UfchAcervo.h"
#include "UfchDocumentos.h"
#include "UlstDocumentos.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UEstacaoGuia.h"
#include "UMDI.h"
#include "URegistroRelatorios.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;

namespace
{

// Checks the archive catalogue by driving its real forms with clicks and keys against a seeded
// test database, then reading back what was stored. The tables are seeded one time and the rows
// are shared, so a document deleted or added in one test is still so in the next. Forms work on
// the datasets of DM1: a test puts a dataset on a row or into insert, opens the form over it and
// presses its OK. Pick lists are replaced by callbacks that return a chosen row and can keep the
// SQL they were given. ListaDocumentos adds an open document list to this base.
struct Acervo : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // ListaDocumentos inherits this function, so it runs again for that suite in the same
        // process. The flag makes the second call stop here; without it the inserts would repeat
        // their keys.
        static bool semeado = false;
        if (std::exchange(semeado, true))
            return;
        // The gaps are deliberate: 94.7.1 has no parent rows, 93.1.9 is inactive beside the active
        // 93.1.2, and 95.5 is inactive with a NULL tipo. Tests below depend on each of these, so a
        // change here changes their expected values.
        Rodar({QStringLiteral("INSERT INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('93', 'PREDIO CENTRAL', "
                              "'S', 1), ('93.1', 'SALA 1', 'S', 2), ('93.1.2', 'ESTANTE 2', 'S', 3), ('93.1.9', "
                              "'ESTANTE VELHA', 'N', 3), ('94.7.1', 'CAIXA SOLTA', 'S', 5), ('95.5', 'SEM TIPO', 'N', "
                              "NULL)"),
               QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, tpCliente) VALUES (93001, 'PADARIA "
                              "ESTRELA', 'J', 'S'), (93002, 'OFICINA SOL', 'J', 'S')"),
               QStringLiteral("INSERT INTO documentos_tipo (idDocumentoTipo, descricao) VALUES (931, 'CONTRATO'), "
                              "(932, 'LIVRO FISCAL')"),
               // Purge dates around March 2024; 93105 purged in March, due in April.
               QStringLiteral("INSERT INTO documentos (idDocumento, idDocumentoTipo, idEmpresa, dtCadastro, "
                              "codAcervo, dtExpurgo, expuradoEm, referente) VALUES "
                              "(93101, 931, 93001, '2024-01-10', '93.1.2', '2024-02-29', NULL, '01/2024'), "
                              "(93102, 932, 93001, '2024-01-10', '93.1.2', '2024-03-01', NULL, '01/2024'), "
                              "(93103, 931, 93001, '2024-01-10', '93.1', '2024-03-31', NULL, '02/2024'), "
                              "(93104, 931, 93001, '2024-01-10', '93.1', '2024-04-01', NULL, '02/2024'), "
                              "(93105, 932, 93001, '2024-01-10', '93', '2024-04-02', '2024-03-15', '2023'), "
                              "(93106, 931, 93002, '2024-01-10', '93', '2024-03-10', NULL, '03/2024')")});
    }
    void TearDown() override { formteste::Processar(); }
    // A box nobody expected fails the test.
    testsupport::ScriptedPrompts prompts;
};

TEST_F(Acervo, DescricaoSegueOsNiveisDoCodigo)
{
    // The path runs from the place itself up to its root: 93.1.2, then 93.1, then 93. For 94.7.1
    // both 94.7 and 94 are absent, yet the not-found text comes once, so the climb ends at the
    // first gap. The last code holds quotes and must be compared as plain text; read as SQL, its
    // condition would match rows and return a description.
    const struct {
        const char *codigo, *esperado;
    } casos[] = {{"93.1.2", "ESTANTE 2 - SALA 1 - PREDIO CENTRAL"},
                 {"94.7.1", "CAIXA SOLTA - Acervo não encontrado"},
                 {"", ""},
                 {"96", "Acervo não encontrado"},
                 {"93' OR '1'='1", "Acervo não encontrado"}};
    auto c = formteste::Conectar();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(BuscaDescricaoAcervo(QString::fromUtf8(caso.codigo), *c), QString::fromUtf8(caso.esperado));
    }
    // A lost session is told as the archive's error.
    c->SetAutoReconnect(false);
    // With reconnection switched off above, the killed session cannot be quietly replaced, so the
    // next lookup has to throw.
    testsupport::KillSession(c->ThreadId());
    try {
        BuscaDescricaoAcervo(QStringLiteral("93.1"), *c);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        // Just the opening is compared; what follows the line break is left free and printed if
        // the check fails.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Erro ao Localizar Acervo.\r"))) << e.what();
    }
}

// Three passes over one dataset: a new place, an edit of 95.5, and a new place refused for lack of
// a code. Each form lives in its own block, so it is destroyed before the next step uses the
// dataset.
TEST_F(Acervo, FichaDoLocalFiltraOCodigoEGuardaAsEscolhas)
{
    data::Query *q = DM1->zqAcervo;
    q->Open();
    q->Append();
    {
        TfchAcervo f;
        f.show();
        formteste::Processar();
        f.ContinuarFicha = false;
        EXPECT_EQ(f.cbAtivo->currentText(), QStringLiteral("[S] SIM"));
        // An index of -1 means no type is chosen. The test leaves it so, and the stored row must
        // then hold NULL and not a first entry picked by default.
        EXPECT_EQ(f.cbTipo->ItemIndex(), -1);
        QTest::mouseClick(f.DBENumReg, Qt::LeftButton);
        ASSERT_TRUE(f.DBENumReg->hasFocus()) << "the code box takes a click";
        // Digits, dots and letters stay, with letters raised to capitals; hyphen, slash, space and
        // the accented letter are dropped. So "97.a-/ " leaves 97.A, é adds nothing, and ".b"
        // completes 97.A.B.
        QTest::keyClicks(f.DBENumReg, QStringLiteral("97.a-/ "));
        QKeyEvent acento(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(f.DBENumReg, &acento);
        QTest::keyClicks(f.DBENumReg, QStringLiteral(".b"));
        EXPECT_EQ(f.DBENumReg->text(), QStringLiteral("97.A.B"));
        // Pasted text is held to the same characters.
        f.DBENumReg->InsertPasted(QStringLiteral("/X"));
        EXPECT_EQ(f.DBENumReg->text(), QStringLiteral("97.A.B"));
        f.edtDescricao->setFocus();
        QTest::keyClicks(f.edtDescricao, QStringLiteral("caixa nova"));
        f.BtnOkClick(f.BtnOk);
    }
    // CONCAT gives NULL as soon as one argument is NULL, so the unset tipo is turned into "-" to
    // keep the rest of the row readable.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(ativo, '/', IFNULL(tipo, '-'), '/', descricao) FROM acervo WHERE "
                                   "codAcervo = '97.A.B'"))
                  .toString(),
              QStringLiteral("S/-/CAIXA NOVA"));

    // An inactive place without level shows so, and takes the choices made.
    q->Refresh();
    ASSERT_TRUE(q->Locate(QStringLiteral("codAcervo"), QStringLiteral("95.5")));
    q->Edit();
    {
        TfchAcervo f;
        f.show();
        formteste::Processar();
        EXPECT_EQ(f.cbAtivo->currentText(), QStringLiteral("[N] NÃO"));
        EXPECT_EQ(f.cbTipo->ItemIndex(), -1);
        f.cbAtivo->SetItemIndex(0);
        // Positions count from zero and the stored types from one, so index 4 is saved as 5, as
        // the query below confirms.
        f.cbTipo->SetItemIndex(4);
        f.BtnOkClick(f.BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(ativo, '/', tipo) FROM acervo WHERE codAcervo = '95.5'")).toString(),
              QStringLiteral("S/5"));

    // No code: refused by the required-field check, and nothing is written.
    q->Append();
    {
        TfchAcervo f;
        f.show();
        formteste::Processar();
        f.ContinuarFicha = false;
        prompts.ExpectMessage(QStringLiteral("está vazio"));
        f.BtnOkClick(f.BtnOk);
        // The refused OK must leave the row pending, so the operator can still fill in the code.
        EXPECT_TRUE(q->Editing());
    }
    // The form is gone without its close: the refused row is the test's to drop.
    q->Cancel();
    q->Close();
}

TEST_F(Acervo, MenuAbreCadaFormulario)
{
    // Registration has to come first: the loop finds its forms by class name in that registry, and
    // a missing name ends the test at the null check.
    RegistrarFormulariosDeRelatorios();
    const struct {
        const char *classe, *legenda;
    } formularios[] = {{"TlstAcervo", "Lista do acervo"},
                       {"TlstDocumentosTipo", "Lista de Tipos de Documentos"},
                       {"TlstDocumentos", "Lista de Documentos"},
                       {"TfrmAcervoLocalizacao", "Localização no acervo"},
                       {"TrptEtiquetaLivros", "Impressão de etiquetas"}};
    for (const auto &f : formularios) {
        SCOPED_TRACE(f.classe);
        const TFormClass *classe = FormularioRegistrado(QString::fromUtf8(f.classe));
        ASSERT_NE(classe, nullptr);
        QWidget *w = MDI->CriaForm(*classe);
        ASSERT_NE(w, nullptr);
        formteste::Processar();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(f.legenda));
        w->close();
        formteste::Processar();
    }
}

struct ListaDocumentos : Acervo {
    void SetUp() override
    {
        // The client list is closed before the form is created, so the list starts without a
        // client; the filter test expects the name box to show "0" then.
        DM1->zqPessoas->Close();
        l = dynamic_cast<TlstDocumentos *>(
            MDI->CriaForm(TFormClass::Of<TlstDocumentos>(QStringLiteral("TlstDocumentos"))));
        // A fatal failure here skips the test body but not TearDown, which is why that one checks
        // the pointer before closing.
        ASSERT_NE(l, nullptr);
        formteste::Processar();
    }
    void TearDown() override
    {
        if (l)
            l->close();
        formteste::Processar();
    }
    // Walks the live dataset and leaves it past the last row. A test that needs a current row
    // afterwards must position it again, as the delete below does through "Buscar".
    QList<int> Ids()
    {
        QList<int> r;
        data::Query *q = DM1->zqDocumentos;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName(QStringLiteral("idDocumento"))->AsInteger();
        return r;
    }
    TlstDocumentos *l = nullptr;
};

TEST_F(ListaDocumentos, FiltrosDeClienteTipoEData)
{
    EXPECT_EQ(l->edtNomeCliente->text(), QStringLiteral("0"));
    EXPECT_EQ(l->cbTipo->ItemIndex(), -1);
    EXPECT_EQ(l->cbTipo->Items().value(0), QStringLiteral("- Todos"));
    // Stands in for the pick dialog. The form reads the returned row by column caption, so the
    // keys must be spelled as here.
    l->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(QVariantMap{
            {QStringLiteral("ID"), 93001}, {QStringLiteral("Razão Social"), QStringLiteral("PADARIA ESTRELA")}});
    };
    QTest::mouseClick(l->btnCliente, Qt::LeftButton);
    EXPECT_EQ(l->edtNomeCliente->text(), QStringLiteral("PADARIA ESTRELA"));
    // 93106 belongs to the other client, so it must be missing.
    EXPECT_EQ(Ids(), (QList<int>{93101, 93102, 93103, 93104, 93105}));

    l->dtpInicio->SetDate(QDate(2024, 3, 1));
    l->dtpFim->SetDate(QDate(2024, 3, 31));
    // Field 1 is the due date: 93102 on 1 March and 93103 on 31 March are in, so both limits
    // count, while 93101 on 29 February and 93104 on 1 April fall just outside. Field 2 is the
    // date purged, which just 93105 has. Field 0 finds nothing, as these documents were registered
    // in January.
    const struct {
        int campo;
        QList<int> ids;
    } casos[] = {{1, {93102, 93103}}, {2, {93105}}, {0, {}}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.campo);
        l->cbCampoData->SetItemIndex(caso.campo);
        l->cbTipoChange();
        EXPECT_EQ(Ids(), caso.ids);
    }
    l->cbCampoData->SetItemIndex(1);
    l->cbTipo->SetIndexByCode(QStringLiteral("932"), -1);
    l->cbTipoChange();
    // Type and date filters combine: 93103 is due in March but of type 931, and 93105 is of type
    // 932 but due in April.
    EXPECT_EQ(Ids(), QList<int>{93102});

    // "Buscar" looks among the same documents and moves the list to the one chosen.
    QStringList sql;
    l->cbTipo->SetItemIndex(0);
    l->cbTipoChange();
    l->ListaAuxiliar = [&](const QString &legenda, const QStringList &linhas) {
        EXPECT_EQ(legenda, QStringLiteral("Busca"));
        sql = linhas;
        return std::optional<QVariantMap>(QVariantMap{{QStringLiteral("ID"), 93103}});
    };
    l->BtnLocalizarClick();
    EXPECT_EQ(DM1->zqDocumentos->FieldByName(QStringLiteral("idDocumento"))->AsInteger(), 93103);
    // The dialog was replaced, so its captured statement is run here to see what it would have
    // offered: the type filter is off again but the March range still holds.
    const data::Rows achados = formteste::Conectar()->Query(
        sql.join(QLatin1Char('\n')).replace(QStringLiteral("\"%%\""), QStringLiteral("\"%\"")));
    QList<int> ids;
    for (const QVariantList &r : achados.Data)
        ids << r[0].toInt();
    // The order of the offered rows is not part of the check.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{93102, 93103}));

    // Deleted from the list: the joined rows still name their key.
    prompts.ExpectMessage(QStringLiteral("Deseja apagar o registro atual?"), ui::IdYes);
    // The delete acts on the current row, which is 93103 since "Buscar" moved there. Calling Ids()
    // in between would lose that position.
    l->Clicar(l->BtnDelete);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM documentos WHERE idDocumento = 93103")).toInt(), 0);
    EXPECT_EQ(Ids(), QList<int>{93102});
}

// The link drops while the list reads another client's documents: it keeps
// the documents it showed and shows again the client they were read with,
// and "Buscar" looks among them; with the link back the same choice reads.
TEST_F(ListaDocumentos, ClienteQueNaoLeDeixaOClienteDasLinhas)
{
    testsupport::LigacaoQueCai ligacao(*DM1->FDConnection, [] { DM1->zqDocumentos->Close(); });
    ASSERT_GT(ligacao.Porta(), 0);
    // Makes one choice of client and returns the boxes shown during the click; an empty list means
    // the documents were read without complaint.
    const auto escolher = [&](int id, const QString &nome) {
        // Captured by value because the callback stays in the form after this lambda returns, when
        // a reference to nome would dangle.
        l->ListaAuxiliar = [=](const QString &, const QStringList &) {
            return std::optional<QVariantMap>(
                QVariantMap{{QStringLiteral("ID"), id}, {QStringLiteral("Razão Social"), nome}});
        };
        return testsupport::CaixasDe([&] { QTest::mouseClick(l->btnCliente, Qt::LeftButton); });
    };
    EXPECT_EQ(escolher(93001, QStringLiteral("PADARIA ESTRELA")), QStringList());
    const QList<int> daPadaria = Ids(); // another test may have deleted one of them
    ASSERT_FALSE(daPadaria.isEmpty());
    ASSERT_FALSE(daPadaria.contains(93106));
    ligacao.Cair();
    testsupport::UmaCaixaCom(escolher(93002, QStringLiteral("OFICINA SOL")), {});
    ligacao.Voltar();
    // Name box, stored id, search condition and rows must still agree on 93001. If one alone had
    // moved to 93002, the list would show one client's documents under another's name.
    EXPECT_EQ(l->edtNomeCliente->text(), QStringLiteral("PADARIA ESTRELA"));
    EXPECT_EQ(l->sIdCliente, QStringLiteral("93001"));
    EXPECT_TRUE(l->Condicoes().contains(QStringLiteral(" AND d.idEmpresa = 93001"))) << "what Buscar looks among";
    EXPECT_EQ(Ids(), daPadaria);
    EXPECT_EQ(escolher(93002, QStringLiteral("OFICINA SOL")), QStringList());
    EXPECT_EQ(l->edtNomeCliente->text(), QStringLiteral("OFICINA SOL"));
    const QList<int> daOficina = Ids();
    EXPECT_TRUE(daOficina.contains(93106));
    for (const int id : daPadaria)
        EXPECT_FALSE(daOficina.contains(id)) << id;
}

TEST_F(Acervo, DocumentoDoClienteAberto)
{
    data::Query *pessoas = DM1->zqPessoas;
    pessoas->Open();
    // The form gets its client from the row the client list stands on, so this must come before
    // the append; its own client box then stays hidden.
    ASSERT_TRUE(pessoas->Locate(QStringLiteral("idPessoa"), 93002));
    data::Query *q = DM1->zqDocumentos;
    if (!q->Active())
        q->Open();
    q->Append();
    {
        TfchDocumentos f;
        f.show();
        formteste::Processar();
        f.ContinuarFicha = false;
        EXPECT_TRUE(f.bTabPessoasAberta);
        EXPECT_FALSE(f.liCliente->isVisible());
        QStringList sqlLocais;
        // One callback serves both pick buttons and tells them apart by caption. It keeps the
        // statement of the places so that it can be run below.
        f.ListaAuxiliar = [&](const QString &legenda, const QStringList &sql) {
            if (legenda == QStringLiteral("Lista auxiliar do Acervo")) {
                sqlLocais = sql;
                return std::optional<QVariantMap>(QVariantMap{{QStringLiteral("Cod. Acervo"), QStringLiteral("93.1")}});
            }
            EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar do Tipos de Documentos"));
            return std::optional<QVariantMap>(
                QVariantMap{{QStringLiteral("idDocumentoTipo"), 932},
                            {QStringLiteral("descricao"), QStringLiteral("LIVRO FISCAL")}});
        };
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        // The pick never offers a place out of use.
        const data::Rows locais = formteste::Conectar()->Query(
            sqlLocais.join(QLatin1Char('\n')).replace(QStringLiteral("\"%%\""), QStringLiteral("\"%\"")));
        QStringList codigos;
        for (const QVariantList &r : locais.Data)
            codigos << r[0].toString();
        // Finding the active 93.1.2 shows that the statement did return rows; otherwise the
        // absence of 93.1.9 would prove nothing.
        EXPECT_TRUE(codigos.contains(QStringLiteral("93.1.2")));
        EXPECT_FALSE(codigos.contains(QStringLiteral("93.1.9")));
        f.edtReferente->setFocus();
        QTest::keyClicks(f.edtReferente, QStringLiteral("05/2093"));
        f.BtnOkClick(f.BtnOk);
    }
    const QString novo = QStringLiteral("SELECT CONCAT(idEmpresa, '/', idDocumentoTipo, '/', codAcervo, '/', "
                                        "referente, '/', dtCadastro) FROM documentos WHERE referente = '05/2093' AND "
                                        "idEmpresa = 93002");
    // The reference has a slash of its own, so "05/2093" fills two of the slash-separated pieces.
    EXPECT_EQ(Valor(novo).toString(),
              QStringLiteral("93002/932/93.1/05/2093/") + QDate::currentDate().toString(Qt::ISODate));

    // Edited later, the document keeps its registration date.
    Rodar({QStringLiteral("UPDATE documentos SET dtCadastro = '2020-01-02' WHERE referente = '05/2093'")});
    // The date was moved to 2020 directly in the table, so the dataset must be read again. With an
    // old date in place, a form that stamped today's date on saving would be caught.
    q->Refresh();
    ASSERT_TRUE(q->Locate(QStringLiteral("referente"), QStringLiteral("05/2093")));
    q->Edit();
    {
        TfchDocumentos f;
        f.show();
        formteste::Processar();
        f.edtReferente->setFocus();
        // Selecting the old text makes the typing replace it; otherwise the new reference would be
        // joined to the old one.
        f.edtReferente->selectAll();
        QTest::keyClicks(f.edtReferente, QStringLiteral("06/2093"));
        f.BtnOkClick(f.BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT dtCadastro FROM documentos WHERE referente = '06/2093'")).toDate(),
              QDate(2020, 1, 2));
    if (pessoas->Editing())
        pessoas->Cancel();
    pessoas->Close();
    q->Close();
}

// A document being typed from the document list keeps its row and its
// client while the client list moves (or closes and opens again) behind it;
// the list follows the client list again once the record form is done.
TEST_F(ListaDocumentos, DocumentoDigitadoFicaComSeuCliente)
{
    data::Query *pessoas = DM1->zqPessoas;
    data::Query *q = DM1->zqDocumentos;
    pessoas->Open();
    // The second round is harsher: closing the client list takes away the row the document was
    // started from, not just its position.
    for (const bool fechaEAbre : {false, true}) {
        SCOPED_TRACE(fechaEAbre ? "the client list closes and opens again" : "the client list moves");
        if (pessoas->Editing())
            pessoas->Cancel();
        ASSERT_TRUE(pessoas->Locate(QStringLiteral("idPessoa"), 93001));
        l->Clicar(l->BtnAdd);
        // The list creates the record form itself, so the test has to fetch it from MDI.
        auto *f = qobject_cast<TfchDocumentos *>(MDI->FormCriado());
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        f->ContinuarFicha = false;
        f->ListaAuxiliar = [](const QString &, const QStringList &) {
            return std::optional<QVariantMap>(
                QVariantMap{{QStringLiteral("idDocumentoTipo"), 932},
                            {QStringLiteral("descricao"), QStringLiteral("LIVRO FISCAL")}});
        };
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        f->edtReferente->setFocus();
        QTest::keyClicks(f->edtReferente, QStringLiteral("07/2093"));

        ASSERT_TRUE(pessoas->Locate(QStringLiteral("idPessoa"), 93002));
        if (fechaEAbre) {
            pessoas->Close();
            pessoas->Open();
            // Reopening does not promise the same row, so 93002 is located again.
            ASSERT_TRUE(pessoas->Locate(QStringLiteral("idPessoa"), 93002));
        }
        // If the document list had followed the client list and read again, the half-typed row
        // would be gone; the insert state and the type already picked show that it survived.
        EXPECT_EQ(q->State(), data::DataSetState::Insert);
        EXPECT_EQ(q->FieldByName(QStringLiteral("idDocumentoTipo"))->AsInteger(), 932);

        f->BtnOkClick(f->BtnOk);
        formteste::Processar();
        // Saved under 93001, the client at the time of BtnAdd, although the client list now stands
        // on 93002.
        EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(idEmpresa, '/', idDocumentoTipo) FROM documentos WHERE "
                                       "referente = '07/2093'"))
                      .toString(),
                  QStringLiteral("93001/932"));
        // Called directly to stand for the operator's return to the list, which must now show the
        // documents of 93002.
        l->FormActivate();
        const QList<int> ids = Ids();
        EXPECT_TRUE(ids.contains(93106));
        // Counted in the database and not fixed at one, because DocumentoDoClienteAberto leaves a
        // document of this client behind.
        EXPECT_EQ(ids.size(), Valor(QStringLiteral("SELECT COUNT(*) FROM documentos WHERE idEmpresa = 93002")).toInt())
            << "the list shows the client the client list stands on";
        // Both rounds type the same reference, so the row must go before the next one looks it up.
        Rodar({QStringLiteral("DELETE FROM documentos WHERE referente = '07/2093'")});
    }
    if (pessoas->Editing())
        pessoas->Cancel();
    pessoas->Close();
}

} // namespace
