// The road of one installment plan through the program's own forms: the desk
// finds its parcels and generates the protocol, the printed bar code is
// scanned through the stations, a parcel is written off and archived by its
// own code, and the status grid follows every step. Also the desk's labels.
#include "UParcelamentos.h"
#include "UfrmArquivaImpostos.h"
#include "UfrmBaixaImpostos.h"
#include "UfrmProtocolo.h"
#include "UfrmProtocoloParcelamento.h"
#include "UrptEtiquetaParcelamento.h"
#include "ufrmSituacaoParcelamento.h"

#include "DateEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "ListBoxEx.h"
#include "MemTable.h"
#include "PortaGravada.h"
#include "ScriptedPrompts.h"
#include "UCodigoBarras.h"
#include "UConfig.h"
#include "UConfigEtiqueta.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "URegistroImpostos.h"
#include "Visualizar.h"

#include <QDateEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// The logged-in operator and the dispatcher differ on purpose: history rows carry the operator's
// key, so "1:9771" and "3:9772" show whose name each step was recorded under.
constexpr int Cliente = 87700, Cliente2 = 87701, Operador = 9771, Despachante = 9772;

// Opens a form by its class name through the main window and lets pending events run before
// handing it over. Asking for a class already open can answer the same window: the label test
// counts on that when it calls Mesa twice.
template <class T> T *Abrir(const QString &classe)
{
    auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(classe)));
    formteste::Processar();
    return f;
}

// The status the grid shows for the guide in the month of its due date; -1 when absent.
int NaGrade(qint64 Parcela, const QDate &Vencimento)
{
    // Each reading opens the grid, filters it by the month given and closes it again, so a check
    // never reads rows left from an earlier step. If the guide were listed twice, the last row
    // would win.
    auto *s = Abrir<TfrmSituacaoParcelamento>(QStringLiteral("TfrmSituacaoParcelamento"));
    s->dtpCompetencia->setDate(Vencimento);
    s->Filtrar();
    int situacao = -1;
    data::MemTable *t = s->tdmtParcelamentos;
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName(QStringLiteral("idParcelamentoParcela"))->AsLargeInt() == Parcela)
            situacao = t->FieldByName(QStringLiteral("situacao"))->AsInteger();
    // Closed and the events run before answering, so the next call starts without this window's
    // closing still pending.
    s->close();
    formteste::Processar();
    return situacao;
}

// Shared ground of both tests: seeds the fixed rows, clears the plans of both clients, logs the
// operator in, and offers the two steps each test starts with, a generated plan and a filtered
// desk.
struct CaminhoParcela : ::testing::Test {
    void SetUp() override
    {
        // The printed protocol is checked by decoding its bar code from the PDF, which needs this
        // tool. A fatal failure here keeps the test body from running; TearDown still runs.
        if (!rpttest::Existe(QStringLiteral("zbarimg")))
            GTEST_FAIL() << "zbarimg is missing";
        formteste::Preparar();
        // INSERT IGNORE leaves rows of an earlier run as they are. The deletes go from child to
        // parent, since parcels and taxes are found by joining up to the plan's client: with the
        // plans gone first, those joins would match nothing and leave orphans. Without the
        // cleaning, the check for exactly one protocol would fail on a second run.
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (97, 'PARCELAS')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) "
                              "VALUES (%1, 'NEY', 'Ney', 'U', 0), (%2, 'IVO', 'Ivo', 'U', 0)")
                   .arg(Operador)
                   .arg(Despachante),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, cpfCnpj, tipo, status, tpCliente) "
                              "VALUES (%1, 'MERCEARIA BOA VISTA', '11222333000181', 'J', 'A', 'S'), (%2, "
                              "'MERCEARIA BOA VISTA', '11444777000161', 'J', 'A', 'S')")
                   .arg(Cliente)
                   .arg(Cliente2),
               QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES "
                              "(%1, %3, 97), (%2, %3, 97)")
                   .arg(Cliente)
                   .arg(Cliente2)
                   .arg(Operador),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES "
                              "(877, 'SIMPLES', 1, 97)"),
               QStringLiteral("INSERT IGNORE INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES "
                              "(877, 'ORDINARIO')"),
               QStringLiteral("DELETE FROM protocolos_parcelamentos WHERE idPessoa IN (%1, %2)")
                   .arg(Cliente)
                   .arg(Cliente2),
               QStringLiteral("DELETE pp FROM parcelamentos_parcela pp JOIN parcelamentos_impostos pi USING "
                              "(idParcelamentoImposto) JOIN parcelamentos pa USING (idParcelamento) WHERE "
                              "pa.idPessoa IN (%1, %2)")
                   .arg(Cliente)
                   .arg(Cliente2),
               QStringLiteral("DELETE pi FROM parcelamentos_impostos pi JOIN parcelamentos pa USING "
                              "(idParcelamento) WHERE pa.idPessoa IN (%1, %2)")
                   .arg(Cliente)
                   .arg(Cliente2),
               QStringLiteral("DELETE FROM parcelamentos WHERE idPessoa IN (%1, %2)").arg(Cliente).arg(Cliente2),
               QStringLiteral("INSERT IGNORE INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('P-77', "
                              "'PASTA 77', 'S', 'A')")});
        // The session the forms work under. The sector is the one the clients are tied to in
        // setores_por_pessoa and the one in the name of the label settings.
        IdOperadorLogado = QString::number(Operador);
        IdSetorLogado = QStringLiteral("97");
    }
    void TearDown() override
    {
        // The viewer set by a test captures that test's local variables by reference; they are
        // gone by now, so it must be removed before anything else prints.
        rpt::SetVisualizador({});
        // Also covers a test that stopped at a failed ASSERT with its windows open. findChildren
        // answers a list of its own, so closing windows does not disturb the loop.
        for (QWidget *w : formteste::Area()->findChildren<TFormFilho *>())
            w->close();
        formteste::Processar();
    }

    // A plan of two parcels, generated; answers the parcels in order.
    QList<qint64> NovoPlano(int cliente)
    {
        // Inserts the plan and its one tax directly, then lets the program's own GerarParcelas
        // make the parcels. Each LastInsertId is read before the next insert on the connection,
        // which would replace it.
        auto c = formteste::Conectar();
        c->Exec(QStringLiteral("INSERT INTO parcelamentos (idPessoa, idTipoParcelamento, dtParcelamento, "
                               "codParcelamento, situacao) VALUES (%1, 877, '2033-09-12 10:00:00', 'BV-77', 'A')")
                    .arg(cliente));
        const qint64 plano = qint64(c->LastInsertId());
        // 200.01 over 2 parcels is 100.005 each, an amount that does not split evenly into cents.
        c->Exec(QStringLiteral("INSERT INTO parcelamentos_impostos (idParcelamento, idImposto, qtdeParcelas, "
                               "valorParcelado) VALUES (%1, 877, 2, 200.01)")
                    .arg(plano));
        const qint64 imposto = qint64(c->LastInsertId());
        c->Commit();
        QString recusa;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // The callers therefore assert the size of the list before indexing it.
        EXPECT_EQ(GerarParcelas(*c, imposto, recusa), 2) << recusa.toStdString();
        QList<qint64> r;
        for (const QVariantList &l : c->Query(QStringLiteral("SELECT idParcelamentoParcela FROM "
                                                             "parcelamentos_parcela WHERE idParcelamentoImposto = %1 "
                                                             "ORDER BY parcela")
                                                  .arg(imposto))
                                         .Data)
            r << l[0].toLongLong();
        return r;
    }

    // The desk on the client's parcels of the plan's months.
    TfrmProtocoloParcelamento *Mesa(int cliente, const QDate &De, const QDate &Ate)
    {
        // Drives the desk as a user would: client, period, filter. The client and both dates must
        // be set before the filter is clicked, as it works on what the form holds at that moment.
        auto *m = Abrir<TfrmProtocoloParcelamento>(QStringLiteral("TfrmProtocoloParcelamento"));
        // Stands in for the lookup list and answers the row a user would pick, under the column
        // names the desk reads. The client is captured by value because the form keeps this
        // function after Mesa has returned.
        m->ListaAuxiliar = [cliente](const QString &, const QStringList &) {
            return std::optional<QVariantMap>(
                QVariantMap{{QStringLiteral("ID"), cliente},
                            {QStringLiteral("Razão Social"), QStringLiteral("MERCEARIA BOA VISTA")}});
        };
        QTest::mouseClick(m->btnPessoa, Qt::LeftButton);
        m->dtpInicio->SetDate(De);
        m->dtpFim->SetDate(Ate);
        QTest::mouseClick(m->btnFiltrar, Qt::LeftButton);
        return m;
    }
    // Holds the exported PDF; the directory is removed along with the fixture.
    QTemporaryDir pasta;
};

// The steps build on each other: every stage starts from the rows the one before it left, so their
// order cannot change.
TEST_F(CaminhoParcela, DoPlanoAoArquivo)
{
    const QList<qint64> parcelas = NovoPlano(Cliente);
    ASSERT_EQ(parcelas.size(), 2);
    const qint64 parcela = parcelas[0];
    // The due dates are read back from the database rather than worked out here, so this test does
    // not depend on the rule that sets them.
    const auto vencimento = [](qint64 id) {
        return Valor(QStringLiteral("SELECT dtVencimento FROM parcelamentos_parcela WHERE idParcelamentoParcela = %1")
                         .arg(id))
            .toDate();
    };
    const QDate v1 = vencimento(parcelas[0]), v2 = vencimento(parcelas[1]);
    EXPECT_EQ(NaGrade(parcela, v1), sgEmitido) << "on no protocol yet";

    // 1. Found at the desk and generated into one protocol, printed to a PDF.
    auto *m = Mesa(Cliente, v1, v2);
    // Two guides but one installment plan: both parcels belong to the same plan.
    EXPECT_EQ(m->nQtdeGuias, 2);
    EXPECT_EQ(m->nQtdeParcelamentos, 1);
    const QString pdf = pasta.filePath(QStringLiteral("protocolo.pdf"));
    int impressoes = 0;
    // Takes the place of the preview window: counts the reports shown and exports each to the PDF
    // that is read back below.
    rpt::SetVisualizador([&](rpt::Report &r) {
        ++impressoes;
        rpt::Exportar(r, rpt::Formato::Pdf, pdf);
    });
    {
        // The answer must be in place before the click, since the question is asked while the
        // click is being handled.
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os protocolos?"), ui::IdYes);
        QTest::mouseClick(m->btnGerar, Qt::LeftButton);
    }
    EXPECT_EQ(impressoes, 1);
    const QString doCliente = QStringLiteral(" FROM protocolos_parcelamentos WHERE idPessoa = %1").arg(Cliente);
    // Fatal, because the single-value queries that follow only make sense with exactly one
    // protocol for the client.
    ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*)") + doCliente).toInt(), 1);
    const qint64 protocolo = Valor(QStringLiteral("SELECT idProtocoloParcelamento") + doCliente).toLongLong();
    EXPECT_EQ(Valor(QStringLiteral("SELECT idResponsavel") + doCliente).toInt(), Operador);
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(idParcelamentoParcela ORDER BY idParcelamentoParcela) FROM "
                                   "protocolos_parcelamentos_guia WHERE idProtocoloParcelamento = %1")
                        .arg(protocolo))
                  .toString(),
              QStringLiteral("%1,%2").arg(parcelas[0]).arg(parcelas[1]));
    // The whole history as one string, oldest row first, such as "1:9771,2:9771". It is run again
    // after each step, so a missing, repeated or misattributed row shows up at once.
    const QString historico =
        QStringLiteral("SELECT GROUP_CONCAT(CONCAT(tipo, ':', idOperador) ORDER BY idProtocoloParcelamentoHistorico) "
                       "FROM protocolos_parcelamentos_historico WHERE idProtocoloParcelamento = %1")
            .arg(protocolo);
    EXPECT_EQ(Valor(historico).toString(), QStringLiteral("1:%1").arg(Operador));
    EXPECT_EQ(NaGrade(parcela, v1), sgEmitido);
    const QString texto = rpttest::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("MERCEARIA BOA VISTA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COD: BV-77"))) << texto.toStdString();
    const QStringList barras = rpttest::BarrasPdf(pdf);
    // The code worked out from the protocol's key must be among those decoded from the paper; the
    // same text is then typed at the stations.
    const QString lido = CodigoBarras(codigo::ProtocoloParcelamento, protocolo);
    ASSERT_TRUE(barras.contains(lido)) << barras.join(' ').toStdString();

    m->close();
    formteste::Processar();

    // 2. The decoded code scanned through the stations an installment protocol passes.
    auto *e = Abrir<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"));
    // The three dialogs of the stations are answered by functions. An optional that holds a value,
    // even an empty string, is an answer given; an empty optional would be none.
    e->Confirmar = [] { return std::optional<QString>(QString()); };
    e->Despachar = [](const QString &) {
        return std::optional<TDespacho>(TDespacho{Despachante, QStringLiteral("0009772"), QStringLiteral("Ivo"), {}});
    };
    e->Retornar = [] {
        return std::optional<TResultadoRetorno>(TResultadoRetorno{rtEntregue, QStringLiteral("recebido")});
    };
    const QString op = QString::number(Operador), desp = QString::number(Despachante);
    // One station visit: an empty recusa means the scan is accepted, and historico and grade are
    // what must hold afterwards.
    struct Passo {
        TTipo modo;
        QString recusa, historico;
        int grade;
    };
    // The history grows row by row. The conference refuses the protocol, so it stays "1:9771"; the
    // central adds "2:9771", the dispatch "3:9772" under the dispatcher's key, and the return
    // "4:9771". The grid shows the same transit status for central and dispatch.
    const Passo passos[] = {
        {Conferencia1, QStringLiteral("Protocolo não aceito pra conferência!"), QStringLiteral("1:") + op, sgEmitido},
        {NaCentral, {}, QStringLiteral("1:%1,2:%1").arg(op), sgEmTransito},
        {SaiuParaEntrega, {}, QStringLiteral("1:%1,2:%1,3:%2").arg(op, desp), sgEmTransito},
        {Retorno, {}, QStringLiteral("1:%1,2:%1,3:%2,4:%1").arg(op, desp), sgEntregue},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(int(p.modo));
        ScriptedPrompts prompts;
        if (!p.recusa.isEmpty())
            prompts.ExpectMessage(p.recusa);
        e->SetTipo(p.modo);
        e->Execute();
        // Typed and ended with Return, as a scanner sends it. OK is clicked only for an accepted
        // code.
        QTest::keyClicks(e->edtProtocolo, lido);
        QTest::keyClick(e->edtProtocolo, Qt::Key_Return);
        if (p.recusa.isEmpty())
            e->Clicar(e->BtnOk);
        EXPECT_EQ(Valor(historico).toString(), p.historico);
        EXPECT_EQ(NaGrade(parcela, v1), p.grade);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM protocolos_parcelamentos_historico WHERE "
                                   "idProtocoloParcelamento = %1 AND tipo = 3")
                        .arg(protocolo))
                  .toString(),
              QStringLiteral("Despachante: Ivo"));
    e->close();
    formteste::Processar();

    // 3. Written off and archived by the parcel's own code; the other guide stays delivered.
    const QString daParcela =
        QStringLiteral(" FROM parcelamentos_parcela WHERE idParcelamentoParcela = %1").arg(parcela);
    auto *b = Abrir<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"));
    // The parcel's own code, not the protocol's, so only this guide is written off.
    QTest::keyClicks(b->edtImpostos, CodigoBarras(codigo::Parcela, parcela));
    QTest::keyClick(b->edtImpostos, Qt::Key_Return);
    b->edtDtPagamento->SetDate(QDate(2033, 10, 20));
    b->edtPago->setText(QStringLiteral("100,01"));
    QTest::mouseClick(b->BtnOk, Qt::LeftButton);
    b->close();
    formteste::Processar();
    // CONCAT gives NULL if any part is NULL, so a payment field left unset fails the comparison.
    // The typed "100,01" must be stored as 100.01.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(dtPagamento, '/', vPago, '/', idOperadorBaixa, '/', dtBaixa IS NOT "
                                   "NULL)") +
                    daParcela)
                  .toString(),
              QStringLiteral("2033-10-20/100.01/%1/1").arg(Operador));
    EXPECT_EQ(NaGrade(parcela, v1), sgPago);

    auto *a = Abrir<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos"));
    a->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(QVariantMap{{QStringLiteral("Cod. Acervo"), QStringLiteral("P-77")}});
    };
    QTest::keyClicks(a->edtImpostos, CodigoBarras(codigo::Parcela, parcela));
    QTest::keyClick(a->edtImpostos, Qt::Key_Return);
    QTest::mouseClick(a->btnAcervo, Qt::LeftButton);
    QTest::mouseClick(a->BtnOk, Qt::LeftButton);
    a->close();
    formteste::Processar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT codAcervo") + daParcela).toString(), QStringLiteral("P-77"));
    EXPECT_EQ(NaGrade(parcela, v1), sgArquivado);
    // The second parcel shared the protocol but was neither paid nor archived, so it keeps the
    // status of the return.
    EXPECT_EQ(NaGrade(parcelas[1], v2), sgEntregue);
    EXPECT_EQ(Valor(historico).toString(), QStringLiteral("1:%1,2:%1,3:%2,4:%1").arg(op, desp))
        << "the write-off and the archive leave the protocol alone";
}

TEST_F(CaminhoParcela, EtiquetasDaMesa)
{
    const QList<qint64> parcelas = NovoPlano(Cliente2);
    ASSERT_EQ(parcelas.size(), 2);
    const QDate v1 = Valor(QStringLiteral("SELECT dtVencimento FROM parcelamentos_parcela WHERE "
                                          "idParcelamentoParcela = %1")
                               .arg(parcelas[0]))
                         .toDate();
    // The settings name the port ETIQ and the ini entry ties that name to a device; both are saved
    // before the label window is opened.
    TConfigEtiqueta cfg = TConfigEtiqueta::PadraoImpressao();
    cfg.porta = QStringLiteral("ETIQ");
    cfg.modelo = int(dev::ModeloEtiqueta::Epl2);
    cfg.Gravar(QStringLiteral("LRVT_EtqParcelamento_setor97"), *DM1->FDConnection);
    TConfigIni::GetInstance()->GravarIni(QStringLiteral("Portas"), QStringLiteral("ETIQ"),
                                         QStringLiteral("/dev/usb/lp3"));

    auto *m = Mesa(Cliente2, v1, v1);
    ASSERT_EQ(m->nQtdeGuias, 1);
    RegistrarFormulariosDeImpostos(); // as the program does at start
    {
        // No message is expected here, so none is scripted.
        ScriptedPrompts nenhum;
        QTest::mouseClick(m->btnEtiquetas, Qt::LeftButton);
    }
    const auto abertas = formteste::Area()->findChildren<TrptEtiquetaParcelamento *>();
    ASSERT_EQ(abertas.size(), 1) << "the desk opens the parcel labels";
    TrptEtiquetaParcelamento *f = abertas[0];
    // A reference into the window's own table, used again after the second "Etiquetas"; it stays
    // valid because that click must reuse this same window, which is asserted below.
    data::MemTable &t = *f->tdmtParcelas;
    ASSERT_EQ(t.RecordCount(), 1) << "the desk's rows are the candidates";
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("razaoSocial"))->AsString(), QStringLiteral("MERCEARIA BOA VISTA"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("idParcelamentoParcela"))->AsLargeInt(), parcelas[0]);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Imposto"))->AsString(), QStringLiteral("SIMPLES"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("parcela"))->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("dtVencimento"))->AsDate(), v1);

    f->Clicar(f->BtnAdicionarTodos);
    ASSERT_EQ(f->lbLista->count(), 1);
    EXPECT_EQ(f->lbLista->item(0)->text(), QStringLiteral("[%1] SIMPLES").arg(parcelas[0]));
    // Records the port names and bytes sent by both prints; the bytes are cleared in between so
    // the second check sees only the second print.
    GravadorDePortas gravador;
    {
        ScriptedPrompts nenhum;
        f->Clicar(f->BtnImprimir);
    }
    EXPECT_EQ(gravador.nomes, QStringList{"ETIQ"});
    const QString saida = QString::fromLatin1(gravador.bytes);
    // Searched with its quotes, so a longer number containing the same digits does not count.
    EXPECT_EQ(saida.count(QStringLiteral("\"%1\"").arg(CodigoBarras(codigo::Parcela, parcelas[0]))), 1)
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("MERCEARIA BOA VISTA")));
    EXPECT_TRUE(saida.contains(v1.toString(QStringLiteral("MM/yyyy"))));

    // "Etiquetas" again for another client, the label window still open: it
    // lists that client's parcel alone, the print list starts empty, and
    // "Adicionar Todos" prints none of the first client's labels.
    const QList<qint64> outras = NovoPlano(Cliente);
    ASSERT_EQ(Mesa(Cliente, v1, v1), m);
    ASSERT_EQ(m->nQtdeGuias, 1);
    // Fills the print list while the window still holds the first client's parcel, so the empty
    // list checked further down is the result of opening the labels again.
    f->Clicar(f->BtnAdicionarTodos);
    {
        ScriptedPrompts nenhum;
        QTest::mouseClick(m->btnEtiquetas, Qt::LeftButton);
    }
    ASSERT_EQ(formteste::Area()->findChildren<TrptEtiquetaParcelamento *>(), QList<TrptEtiquetaParcelamento *>{f});
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("idParcelamentoParcela"))->AsLargeInt(), outras[0]);
    EXPECT_EQ(f->lbLista->count(), 0);
    f->Clicar(f->BtnAdicionarTodos);
    gravador.bytes.clear();
    {
        ScriptedPrompts nenhum;
        f->Clicar(f->BtnImprimir);
    }
    const QString segunda = QString::fromLatin1(gravador.bytes);
    EXPECT_EQ(segunda.count(QStringLiteral("\"%1\"").arg(CodigoBarras(codigo::Parcela, outras[0]))), 1)
        << segunda.toStdString();
    // Searched without quotes, so the first client's code may not appear in any form.
    EXPECT_FALSE(segunda.contains(CodigoBarras(codigo::Parcela, parcelas[0])));
}

} // namespace
