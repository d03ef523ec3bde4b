// The archive search: a client's documents and taxes of a span of months with
// the path of their places, and the delivery protocol printed to a PDF and
// read back.
#include "UfrmAcervoLocalizacao.h"
#include "UrptSaidaDocumentos.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QDateEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;

namespace
{

// The row the replaced look-up returns, keyed by the list's column captions. Its ID is the active
// client seeded below, so the searches that follow find that client's papers.
const QVariantMap Cliente = {{QStringLiteral("ID"), 96001},
                             {QStringLiteral("Razão Social"), QStringLiteral("MERCADO BOA VISTA")},
                             {QStringLiteral("CPF CNPJ"), QStringLiteral("11.222.333/0001-81")},
                             {QStringLiteral("Logradouro"), QStringLiteral("RUA DAS FLORES")},
                             {QStringLiteral("Número"), QStringLiteral("10")},
                             {QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                             {QStringLiteral("Cidade"), QStringLiteral("FORTALEZA")},
                             {QStringLiteral("UF"), QStringLiteral("CE")}};

struct Localizacao : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // Place 98.2 lies inside 98, which gives the path "SALA 2 - PREDIO B". Of the taxes, 96203
        // runs from April to June and so only overlaps May; it is not expected in the list,
        // because a tax's whole span has to lie within the months searched. Tax 96202 has no place
        // at all.
        Rodar(
            {QStringLiteral("INSERT INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('98', 'PREDIO B', 'S', "
                            "1), ('98.2', 'SALA 2', 'S', 2)"),
             QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente) VALUES (96001, "
                            "'MERCADO BOA VISTA', 'J', 'A', 'S'), (96000, 'ARMAZEM FECHADO', 'J', 'B', 'S')"),
             QStringLiteral("INSERT INTO documentos_tipo (idDocumentoTipo, descricao) VALUES (961, 'CONTRATO "
                            "SOCIAL')"),
             // In May 2024 by registration, by purge due, by purge done and by what it refers to; 96103 and
             // 96104 just outside; 96102 lies in a place the archive does not know.
             QStringLiteral("INSERT INTO documentos (idDocumento, idDocumentoTipo, idEmpresa, dtCadastro, "
                            "dtExpurgo, expuradoEm, codAcervo, referente, descricao) VALUES "
                            "(96101, 961, 96001, '2024-05-01', NULL, NULL, '98.2', 'X', 'ALTERACAO 3'), "
                            "(96102, 961, 96001, '2024-04-30', '2024-05-31', NULL, '99.1', '05/2024', 'ALTERACAO 2'), "
                            "(96103, 961, 96001, '2024-04-30', NULL, NULL, '98', '04/2024', 'ALTERACAO 1'), "
                            "(96104, 961, 96001, '2024-06-01', NULL, NULL, '98', '06/2024', 'ALTERACAO 4'), "
                            "(96105, 961, 96001, '2020-01-01', NULL, NULL, '98', '05/2024', 'BALANCO'), "
                            "(96106, 961, 96001, '2020-01-01', NULL, '2024-05-15', '98', 'X', 'DISTRATO')"),
             QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia) VALUES (961, 'DAS', 1), "
                            "(962, 'FGTS', 1)"),
             QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                            "competenciaFim, codAcervo) VALUES (96201, 96001, 961, '2024-05-01', '2024-05-31', '98'), "
                            "(96202, 96001, 962, '2024-05-01', '2024-05-31', NULL), "
                            "(96203, 96001, 961, '2024-04-01', '2024-06-30', '98')")});
    }

    void SetUp() override
    {
        f = dynamic_cast<TfrmAcervoLocalizacao *>(
            MDI->CriaForm(TFormClass::Of<TfrmAcervoLocalizacao>(QStringLiteral("TfrmAcervoLocalizacao"))));
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        // Answers each client look-up with the same client and keeps the statement, so a test can
        // run it on the server itself.
        f->ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
            EXPECT_EQ(legenda, QStringLiteral("Busca de Clientes"));
            sqlClientes = sql;
            return std::optional<QVariantMap>(Cliente);
        };
        // The span searched is the whole of May 2024, the month the seeded rows are built around.
        f->dtpInicio->setDate(QDate(2024, 5, 1));
        f->dtPFim->setDate(QDate(2024, 5, 31));
    }
    void TearDown() override
    {
        if (f)
            f->close();
        formteste::Processar();
    }
    QStringList Linhas()
    {
        // One string per record, its fields joined by bars, in the table's current order, so a
        // test can check the sorting as well as the content.
        QStringList r;
        data::MemTable *t = f->cdsLista.get();
        for (t->First(); !t->Eof(); t->Next()) {
            QStringList campos;
            for (int i = 0; i < t->FieldCount(); ++i)
                campos << t->FieldAt(i)->AsString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    TfrmAcervoLocalizacao *f = nullptr;
    QStringList sqlClientes;
    // As a member it exists before SetUp creates the form and until after TearDown has closed it.
    testsupport::ScriptedPrompts prompts;
};

TEST_F(Localizacao, DocumentosEImpostosDoPeriodoAteOProtocolo)
{
    f->btnClientesClick();
    EXPECT_EQ(f->edtPessoa->text(), QStringLiteral("MERCADO BOA VISTA"));
    EXPECT_EQ(f->sEndereco, QStringLiteral("RUA DAS FLORES, 10, CENTRO, FORTALEZA-CE"));
    // The look-up's own text runs on the server and finds the client (an active company).
    const data::Rows clientes = formteste::Conectar()->Query(
        sqlClientes.join(QLatin1Char('\n')).replace(QStringLiteral("\"%%\""), QStringLiteral("\"%\"")));
    // Among the clients other suites of the run made, whichever order they ran in.
    QList<int> ids;
    for (int i = 0; i < clientes.Data.size(); ++i)
        ids << clientes.Value(i, QStringLiteral("ID")).toInt();
    EXPECT_TRUE(ids.contains(96001));

    // Entry 0 searches the documents and entry 1 the taxes.
    f->clbBuscarPor->SetChecked(0, true);
    f->clbBuscarPor->SetChecked(1, true);
    f->btnListarClick();
    const QString doc = QStringLiteral("DOCUMENTOS|[%1] CONTRATO SOCIAL - %2|%3|%4|%5");
    const QString maio = QStringLiteral("2024-05-01 - 2024-05-31");
    // Both ends of the span count: 96101 was registered on 1 May and 96102 is due for purging on
    // 31 May. A code with no known place gives "Acervo não encontrado", while a paper without a
    // code leaves both fields empty.
    EXPECT_EQ(Linhas(), (QStringList{doc.arg("96101", "ALTERACAO 3", "X", "98.2", "SALA 2 - PREDIO B"),
                                     doc.arg("96102", "ALTERACAO 2", "05/2024", "99.1", "Acervo não encontrado"),
                                     doc.arg("96105", "BALANCO", "05/2024", "98", "PREDIO B"),
                                     doc.arg("96106", "DISTRATO", "X", "98", "PREDIO B"),
                                     QStringLiteral("IMPOSTO|[96201] DAS|%1|98|PREDIO B").arg(maio),
                                     QStringLiteral("IMPOSTO|[96202] FGTS|%1||").arg(maio)}));

    // The typed code and description are values, never SQL; neither narrows the taxes.
    const struct {
        // The two taxes are in every count. "98.2" adds document 96101, which makes 3; "ALTER"
        // adds 96101 and 96102, which makes 4. The texts with a quote match no document and leave
        // 2; had one been read as SQL, the count would differ or the query fail.
        const char *codigo, *descricao;
        int linhas;
    } casos[] = {{"98.2", "", 3}, {"98'2", "", 2}, {"", "ALTER", 4}, {"", "%' OR 1=1 -- ", 2}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        f->edtCodAcervo->setText(QString::fromUtf8(caso.codigo));
        f->edtDescricao->setText(QString::fromUtf8(caso.descricao));
        f->btnListarClick();
        EXPECT_EQ(Linhas().size(), caso.linhas);
    }
    // Both boxes are emptied and the search repeated, so the sorting and the protocol below work
    // on all six rows.
    f->edtCodAcervo->clear();
    f->edtDescricao->clear();
    f->btnListarClick();

    // A title click sorts the list by that column.
    f->DBGridEx1TitleClick(2);
    EXPECT_TRUE(Linhas().first().contains(QStringLiteral("|05/2024|")));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("protocolo.pdf"));
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    f->BtnPrintClick();
    // Removed as soon as the print is done, because the viewer refers to the local pdf path.
    rpt::SetVisualizador({});
    const QString texto = rpttest::TextoPdf(pdf);
    for (const QString &t :
         {QStringLiteral("Protocolo de entrega"), QStringLiteral("EMPRESA:"),
          QStringLiteral("11.222.333/0001-81 - MERCADO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 10, CENTRO"),
          QStringLiteral("encaminhando a V.S."), QStringLiteral("REFERENTE A:"),
          QStringLiteral("[96101] CONTRATO SOCIAL - ALTERACAO 3 LOCAL: SALA 2 - PREDIO B"),
          QStringLiteral("Declaro que recebi"), QStringLiteral("Recebido em: ____/____/______"),
          QStringLiteral("Assinatura:")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // Grouped by what the papers refer to: the month, the taxes' competence, then "X".
    const qsizetype mes = texto.indexOf(QStringLiteral("[96105]")), imposto = texto.indexOf(QStringLiteral("[96201]")),
                    x = texto.indexOf(QStringLiteral("[96101]"));
    // indexOf gives -1 for a missing text. The first test covers the month, and the strict order
    // makes the other two fail as well when they are missing.
    EXPECT_TRUE(mes >= 0 && mes < imposto && imposto < x) << texto.toStdString();
}

TEST_F(Localizacao, RecusasEClienteNovoLimpa)
{
    // Each refusal is announced before the click that causes it. The first comes from listing with
    // no client chosen.
    prompts.ExpectMessage(QStringLiteral("Selecione um Cliente"));
    // Real mouse clicks here, so the buttons' connections to their handlers are tested too.
    QTest::mouseClick(f->btnListar, Qt::LeftButton);
    QTest::mouseClick(f->btnClientes, Qt::LeftButton);
    EXPECT_EQ(f->sIdPessoa, QStringLiteral("96001"));
    prompts.ExpectMessage(QStringLiteral("Selecione um Tipo de Busca!"));
    f->btnListarClick();
    // The refused search listed nothing, so there is nothing to print either.
    prompts.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
    f->BtnPrintClick();

    f->clbBuscarPor->SetChecked(1, true);
    f->btnListarClick();
    // With only the taxes checked, 96201 and 96202 are listed.
    EXPECT_EQ(Linhas().size(), 2);
    // Leftovers of the previous client. Choosing a client again must empty both boxes and the
    // list, or the old rows would stand under the new name.
    f->edtCodAcervo->setText(QStringLiteral("98"));
    f->edtDescricao->setText(QStringLiteral("X"));
    f->btnClientesClick();
    EXPECT_TRUE(Linhas().isEmpty());
    EXPECT_TRUE(f->edtCodAcervo->text().isEmpty());
    EXPECT_TRUE(f->edtDescricao->text().isEmpty());
    // The taxes' span starts on the first day of the months shown.
    EXPECT_EQ(f->dtPFim->date(), QDate(2024, 5, 1));
}

// The look-up starts on every status: a closed client, whose archive is the
// one most often looked for, is found at once; a status chosen narrows it.
TEST_F(Localizacao, BuscaComecaEmTodosOsStatus)
{
    EXPECT_EQ(f->cbStatus->currentText(), QStringLiteral("-Todos"));
    // Clicks the look-up, which stores a fresh statement in sqlClientes, and runs that statement.
    // Each call therefore follows the status selected at that moment.
    const auto ids = [this] {
        f->btnClientesClick();
        // An empty search text leaves "%%" in the statement. It is reduced to "%", which matches
        // every name, so only the status can leave a client out.
        const data::Rows r = formteste::Conectar()->Query(
            sqlClientes.join(QLatin1Char('\n')).replace(QStringLiteral("\"%%\""), QStringLiteral("\"%\"")));
        QList<int> l;
        for (qsizetype i = 0; i < r.Data.size(); ++i)
            l << r.Value(int(i), QStringLiteral("ID")).toInt();
        return l;
    };
    EXPECT_TRUE(ids().contains(96000));
    // Client 96000 was seeded with status 'B' and has to drop out, while 96001 with status 'A'
    // stays.
    f->cbStatus->SetIndexByCode(QStringLiteral("A"), 0);
    const QList<int> ativos = ids();
    EXPECT_FALSE(ativos.contains(96000));
    EXPECT_TRUE(ativos.contains(96001));
}

} // namespace
