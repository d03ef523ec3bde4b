// The protocol list: its kind, state and period filters against the database,
// the receipts of the chosen rows, "Gerar Protocolos" saying how many, and the
// record form: a protocol made by hand starts in "Criação", keeps its kind and
// cannot take its taxes to another client. "Gerar Protocolos" proposes the
// month of the taxes it takes and, with the link cut at its commit, makes
// the protocols once.
#include "UlstProtocolos.h"

#include "UfchProtocolos.h"

#include "ComboBoxEx2.h"
#include "CorteNoCommit.h"
#include "DBMemoEx.h"
#include "DataSource.h"
#include "EditEx.h"
#include "EsperaOperador.h"
#include "FormTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"

#include <QDateEdit>
#include <QPointer>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Reads the ids from the list's own dataset, not from the database, so it shows what the window
// holds after its filters. The walk leaves the shared cursor past the last row: a test that needs
// a current record afterwards has to Locate it. With no rows the result is an empty list.
QStringList Ids()
{
    QStringList ids;
    data::Query *q = DM1->zqProtocolos;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldByName(QStringLiteral("idProtocolo"))->AsString();
    // The sort is by text, which frees the expectations from the query's order. It matches numeric
    // order here because the ids compared together have the same number of digits.
    ids.sort();
    return ids;
}

// Three protocols of client 78000 separate the filters: 780001 is fiscal with latest state 2,
// 780002 is personnel with state 1, and 780003 is fiscal with state 5. One generated tax of
// January 2026, in no protocol yet, feeds the generation at the end.
TEST(ListaProtocolos, FiltrosImpressaoEGeracao)
{
    formteste::Preparar();
    // The shared registers use INSERT IGNORE, so a row already there under the same key is kept.
    // The protocols are inserted plainly with fixed ids, because the assertions below name them.
    Rodar(
        {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (78, 'FISCAL SUL')"),
         QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                        "(7801, 'NINA', 'Nina', 'U', 0)"),
         QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (78000, 'BAR AZUL', "
                        "'J', 'A')"),
         QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (78000, "
                        "7801, 78)"),
         QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES (781, "
                        "'COFINS', 1, 78)"),
         QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (780001, 78000, "
                        "7801, 'F'), (780002, 78000, 7801, 'P'), (780003, 78000, 7801, 'F')"),
         QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                        "(780001, 7801, 1, NOW() - INTERVAL 40 DAY), (780001, 7801, 2, NOW()), "
                        "(780002, 7801, 1, NOW()), (780003, 7801, 5, NOW())"),
         QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                        "competenciaFim, dtGeracao) VALUES (78000, 781, 'S', '2026-01-01', '2026-01-31', CURDATE())")});
    IdOperadorLogado = QStringLiteral("7801");
    IdSetorLogado = QStringLiteral("78");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    // Kind 1 lists the protocols stored as 'F' and kind 2 those stored as 'P'. The tests follow
    // SetTipo with Filtrar before they read the rows.
    l->SetTipo(1);
    l->Filtrar();
    // This month's latest states of fiscal protocols; created last month but conferred today is in.
    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("780001"), QStringLiteral("780003")}));
    // No Filtrar follows: choosing the state is expected to read the rows by itself. Index 5 keeps
    // 780003 and drops 780001, whose older state 1 and latest state 2 both differ from 5.
    l->cbTipo->SetItemIndex(5);
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("780003")}) << "[5] Saiu para entrega";
    // Index 0 lifts the state filter. Left at 5, it would hide 780002, whose state is 1, from the
    // personnel check that follows.
    l->cbTipo->SetItemIndex(0);
    l->SetTipo(2);
    l->Filtrar();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("780002")}) << "personnel only";
    l->SetTipo(1);
    l->Filtrar();

    QString impressos;
    // Replaces the printing with a recorder of the ids and of the kind of list. The lambda holds a
    // reference to the local string, so the window must not print after this test ends; it is
    // closed in the last lines.
    l->ImprimirRecibos = [&](const QString &ids, bool pessoal) { impressos = ids + (pessoal ? "/P" : "/F"); };
    l->cxGrid1DBTableView1->clearSelection();
    l->Clicar(l->BtnPrint);
    // An empty string proves that the hook was not called at all: even a call with no ids would
    // have left "/F" here.
    EXPECT_TRUE(impressos.isEmpty()) << "nothing chosen, nothing printed";
    l->cxGrid1DBTableView1->selectAll();
    l->Clicar(l->BtnPrint);
    EXPECT_EQ(impressos, QStringLiteral("780001,780003/F"));

    // The first round puts the only free tax into a protocol and says 1; the second finds nothing
    // left to take and says 0. Each round has its own script, in the order the operator meets the
    // boxes: confirmation, month, count.
    for (const char *quantos : {"1 protocolos gerados.", "0 protocolos gerados."}) {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar protocolos agrupados por cliente"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("01/2026"));
        prompts.ExpectMessage(QString::fromUtf8(quantos));
        l->btnGerarProtocolosClick();
    }
    // Three protocols inserted above, one from the first round and none from the second make 4.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = 78000")).toInt(), 4);
    l->close();
    formteste::Processar();
}

// Covers both ways into the record form: a personnel protocol added for client 69101, then the
// stored fiscal protocol 790001 of client 69100 edited. The list's kind at the moment of "add" is
// what the new record must take.
TEST(ListaProtocolos, FichaDoProtocolo)
{
    formteste::Preparar();
    // The last row ties the generated tax to protocol 790001. The refusal to change that
    // protocol's client, further down, rests on this link.
    Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (79, 'FISCAL NORTE')"),
           QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7901, 'OTTO', 'Otto', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7901, 79)"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente) VALUES "
                          "(69100, 'CASA VERDE', 'J', 'A', 'S'), (69101, 'CASA AZUL', 'J', 'A', 'S')"),
           QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES (691, "
                          "'PIS', 1, 79)"),
           QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, ocorrencia, "
                          "competenciaInicio, competenciaFim, dtGeracao) VALUES (790001, 69100, 691, 'S', "
                          "'2026-02-01', '2026-02-28', CURDATE())"),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (790001, 69100, "
                          "7901, 'F')"),
           QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(790001, 7901, 1, NOW())"),
           QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES (790001, "
                          "790001)")});
    IdOperadorLogado = QStringLiteral("7901");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    l->SetTipo(2);
    l->Filtrar();
    // Presses a button of the list and returns the record form it created. It uses EXPECT_TRUE
    // because gtest's ASSERT macros need a function returning void, so the callers assert the
    // pointer again before using it.
    const auto abrir = [&](QPushButton *botao) {
        l->Clicar(botao);
        formteste::Processar();
        auto *f = dynamic_cast<TfchProtocolos *>(MDI->FormCriado());
        EXPECT_TRUE(f);
        return f;
    };

    // Added from the personnel list: stored as personnel, with its first state.
    TfchProtocolos *f = abrir(l->BtnAdd);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetTipo(), 2);
    // Stands in for the client lookup window: it ignores the query it is given and answers with
    // one row, keyed by the column titles the form reads. The client only reaches the record when
    // btnClienteClick runs.
    f->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(
            QVariantMap{{QStringLiteral("ID"), 69101}, {QStringLiteral("Razão Social"), QStringLiteral("CASA AZUL")}});
    };
    f->btnClienteClick();
    {
        // Item 0 stands for no responsible chosen. The save must stop at that message, and the
        // count of 0 below shows that nothing was written before the check.
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Selecione o Responsável"));
        f->cbProprietario->SetItemIndex(0);
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = 69101")).toInt(), 0);
    f->cbProprietario->SetIndexByCode(QStringLiteral("7901"), 0);
    {
        // The session lost between the protocol's post and its first state:
        // neither is stored, and the record is the new one it was.
        const data::DataSet::Handler depois = DM1->zqProtocolos->AfterPost;
        // The original handler is copied and called first, so the post does its usual work before
        // the session is killed. The id comes from ThreadId at that moment, so the session killed
        // is the one that has just posted.
        DM1->zqProtocolos->AfterPost = [depois](data::DataSet &d) {
            if (depois)
                depois(d);
            testsupport::KillSession(DM1->FDConnection->ThreadId());
        };
        ScriptedPrompts prompts;
        // The operator answers Retry, yet the save must still end in a DbError instead of passing
        // for a success. The error tells the operator that what was typed is still in the form; a
        // normal return from Clicar is recorded as a failure.
        prompts.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        try {
            f->Clicar(f->BtnOk);
            ADD_FAILURE() << "the save reported no loss";
        } catch (const data::DbError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("o que foi digitado continua na ficha")))
                << e.Message().toStdString();
        }
        // The handler has to be put back before the next save, or that post would lose its session
        // as well.
        DM1->zqProtocolos->AfterPost = depois;
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = 69101")).toInt(), 0);
    // The dataset is still inserting and still holds client 69101, so the next press of Salvar
    // stores the record without anything being typed again.
    EXPECT_EQ(DM1->zqProtocolos->State(), data::DataSetState::Insert);
    EXPECT_EQ(DM1->zqProtocolos->FieldByName(QStringLiteral("idPessoa"))->AsInteger(), 69101);
    f->Clicar(f->BtnOk);
    formteste::Processar();
    // Joins the protocol with its history into one value: 'P' from the personnel list, state 1 as
    // the first state, and 7901 as the operator who made it. Had the history row been lost, the
    // join would return nothing.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(pr.tipo, '/', h.tipo, '/', h.idOperador) FROM protocolos pr JOIN "
                                   "protocolos_historico h ON h.idProtocolo = pr.idProtocolo WHERE pr.idPessoa = "
                                   "69101"))
                  .toString(),
              QStringLiteral("P/1/7901"));
    // The client filter works from the code in square brackets, here 69101. Setting the text does
    // not read the rows in this test; Filtrar does.
    l->edtCliente->setText(QStringLiteral("[69101] CASA AZUL"));
    l->Filtrar();
    EXPECT_EQ(
        Ids(),
        QStringList{Valor(QStringLiteral("SELECT idProtocolo FROM protocolos WHERE idPessoa = 69101")).toString()})
        << "listed in this month's personnel protocols";

    // A fiscal protocol with taxes stays with its client and in the fiscal list.
    l->SetTipo(1);
    l->edtCliente->setText(QStringLiteral("[69100] CASA VERDE"));
    l->Filtrar();
    ASSERT_EQ(Ids(), QStringList{QStringLiteral("790001")});
    f = abrir(l->BtnEdit);
    ASSERT_TRUE(f);
    f->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(
            QVariantMap{{QStringLiteral("ID"), 69101}, {QStringLiteral("Razão Social"), QStringLiteral("CASA AZUL")}});
    };
    // The choice of another client is accepted in the form; the refusal comes only at Salvar. The
    // form therefore stays open, and the same edit can be put right by choosing 69100 again and
    // saving.
    f->btnClienteClick();
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("O protocolo tem impostos"));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT idPessoa FROM protocolos WHERE idProtocolo = 790001")).toInt(), 69100);
    f->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(
            QVariantMap{{QStringLiteral("ID"), 69100}, {QStringLiteral("Razão Social"), QStringLiteral("CASA VERDE")}});
    };
    f->btnClienteClick();
    f->Clicar(f->BtnOk);
    formteste::Processar();
    l->Filtrar();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("790001")}) << "still fiscal after editing";
    // The one history row is the one inserted at the start of the test: a state is added when a
    // protocol is created, not when it is edited.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico WHERE idProtocolo = 790001")).toInt(), 1)
        << "editing adds no state";
    l->close();
    formteste::Processar();
}

// Should the shared rows be moved under an open record (any other window),
// Salvar says so and writes nothing: neither to the record's protocol nor to
// the one the rows show now.
TEST(ListaProtocolos, FichaNaoSalvaNoProtocoloDeOutraTela)
{
    formteste::Preparar();
    Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7701, 'RUI', 'Rui', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (77, 'FISCAL OESTE')"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7701, 77)"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (69200, 'LOJA "
                          "SOL', 'J', 'A')"),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (770001, 69200, "
                          "7701, 'F'), (770002, 69200, 7701, 'F')"),
           QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(770001, 7701, 1, NOW()), (770002, 7701, 1, NOW())")});
    IdOperadorLogado = QStringLiteral("7701");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    l->SetTipo(1);
    l->edtCliente->setText(QStringLiteral("[69200] LOJA SOL"));
    l->Filtrar();
    // The position matters: the form opens on the current row, so 770001 becomes the record it
    // belongs to.
    ASSERT_TRUE(DM1->zqProtocolos->Locate(QStringLiteral("idProtocolo"), 770001));
    l->Clicar(l->BtnEdit);
    formteste::Processar();
    auto *f = dynamic_cast<TfchProtocolos *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    // With a responsible chosen, the check for an empty responsible cannot be what stops the save
    // below.
    f->cbProprietario->SetIndexByCode(QStringLiteral("7701"), 0);
    // Plays the part of another window: it ends the form's edit on the shared dataset, moves to
    // 770002 and starts an edit there. The dataset is again in edit state, so its state alone
    // gives nothing away; the form has to notice that the row is a different one.
    DM1->zqProtocolos->Cancel();
    ASSERT_TRUE(DM1->zqProtocolos->Locate(QStringLiteral("idProtocolo"), 770002));
    DM1->zqProtocolos->Edit();
    f->edtObs->setPlainText(QStringLiteral("NAO VAI"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Outra tela mudou a lista desta ficha"));
        f->Clicar(f->BtnOk);
    }
    // Both protocols were inserted without obs, so a count of 0 shows that the typed text reached
    // neither of them.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idProtocolo IN (770001, 770002) AND obs IS "
                                   "NOT NULL"))
                  .toInt(),
              0);
    // Ends the edit begun above on 770002, leaving no pending change in the dataset when the form
    // is cancelled.
    DM1->zqProtocolos->Cancel();
    {
        // What was typed went with the row's own cancel: nothing is asked.
        ScriptedPrompts prompts;
        f->Clicar(f->BtnCancel);
    }
    l->close();
    formteste::Processar();
}

// Right after "Salvar" the list shows the new protocol as a reopening does:
// its state, latest record and responsible included.
TEST(ListaProtocolos, ListaMostraOProtocoloSalvoComoAoReabrir)
{
    formteste::Preparar();
    Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (73, 'PESSOAL LESTE')"),
           QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7305, 'IRIS', 'Iris', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7305, 73)"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente) VALUES "
                          "(73050, 'CASA ROSA', 'J', 'A', 'S')")});
    IdOperadorLogado = QStringLiteral("7305");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    ASSERT_TRUE(l);
    l->SetTipo(2);
    l->Filtrar();
    l->Clicar(l->BtnAdd);
    formteste::Processar();
    auto *f = dynamic_cast<TfchProtocolos *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    f->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(
            QVariantMap{{QStringLiteral("ID"), 73050}, {QStringLiteral("Razão Social"), QStringLiteral("CASA ROSA")}});
    };
    f->btnClienteClick();
    ASSERT_TRUE(f->cbProprietario->SetIndexByCode(QStringLiteral("7305"), 0));
    f->Clicar(f->BtnOk);
    formteste::Processar();
    data::Query *q = DM1->zqProtocolos;
    // After the save the current row must be the new protocol. Its id is read from the list and
    // checked against the database before the columns are compared, so the comparison cannot run
    // on some other row.
    const qint64 id = q->FieldByName(QStringLiteral("idProtocolo"))->AsLargeInt();
    ASSERT_EQ(Valor(QStringLiteral("SELECT idPessoa FROM protocolos WHERE idProtocolo = %1").arg(id)).toInt(), 73050);
    // These columns are checked for a value first because the comparison below would also find no
    // difference if they were empty both before and after reopening.
    for (const char *coluna : {"statusAtual", "ultimoRegistro", "Responsavel"})
        EXPECT_FALSE(q->FieldByName(QString::fromLatin1(coluna))->IsNull()) << coluna;
    // Compares the rows held now with the same rows read again, matched by idProtocolo. An empty
    // list means that no column differs.
    EXPECT_EQ(formteste::DiferencasAoReabrir(*q, QStringLiteral("idProtocolo")), QStringList());
    l->close();
    formteste::Processar();
}

// The responsible lists read again when entered, with an operator put before
// the chosen one and the chosen one renamed: the list keeps its choice and
// filters nothing again; the record form holding such a list closes without
// asking, nobody having touched it.
TEST(ListaProtocolos, ResponsavelRelidoNaoFiltraNemPergunta)
{
    formteste::Preparar();
    Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (74, 'FISCAL CENTRO')"),
           QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7401, 'ZECA', 'Zeca', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7401, 74)"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (74100, 'PAO "
                          "QUENTE', 'J', 'A')"),
           QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (74100, "
                          "7401, 74)"),
           QStringLiteral("INSERT IGNORE INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (740001, "
                          "74100, 7401, 'F')"),
           QStringLiteral("INSERT IGNORE INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) "
                          "VALUES (740001, 7401, 1, NOW())")});
    IdOperadorLogado = QStringLiteral("7401");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    ASSERT_TRUE(l);
    l->SetTipo(1);
    l->Filtrar();
    // Nothing was chosen by hand: the list starts on the logged operator. The rest of the test
    // relies on that choice.
    ASSERT_EQ(l->cbResponsavel->currentText().trimmed(), QStringLiteral("Zeca [7401]"));
    int filtros = 0;
    data::DataSource leitura(DM1->zqProtocolos);
    // Counts how often the dataset is opened: a signal with true adds 1 and one with false adds 0.
    // A new filter has to reopen the query, so it would show here. The source is declared after
    // the counter and is destroyed before it, which keeps the captured reference valid.
    QObject::connect(&leitura, &data::DataSource::ActiveChanged, [&filtros](bool aberta) { filtros += aberta; });
    // Setting the focus on a widget that already has it raises no focus event in Qt. Clearing it
    // first makes each call a real entry, which the second visit to the same list needs.
    const auto entrar = [](QWidget *w) {
        w->clearFocus();
        w->setFocus(Qt::TabFocusReason);
        formteste::Processar();
    };
    // Abel comes before Zeca in the list, so the chosen entry moves down by one. A list that kept
    // only its index would now stand on another operator.
    Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7402, 'ABEL', 'Abel', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7402, 74)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (74100, "
                          "7402, 74)")});
    entrar(l->cbResponsavel);
    // The whole entry is compared, including its trailing blank; the checks of the current text
    // trim it instead. Finding Abel proves that the reread took place, without which the next
    // check would prove nothing.
    ASSERT_TRUE(l->cbResponsavel->Items().contains(QStringLiteral("Abel [7402] "))) << "read again";
    EXPECT_EQ(l->cbResponsavel->currentText().trimmed(), QStringLiteral("Zeca [7401]"));
    // Now the text changes while the code stays: a list that looked for its old text would no
    // longer find "Zeca".
    Rodar({QStringLiteral("UPDATE acesso_operadores SET nomeExibicao = 'Zeca Lima' WHERE idOperador = 7401")});
    entrar(l->cbResponsavel);
    EXPECT_EQ(l->cbResponsavel->currentText().trimmed(), QStringLiteral("Zeca Lima [7401]"));
    EXPECT_EQ(filtros, 0) << "a reread is no change of the filter";
    // The query text still holds the condition on 7401, so the rows on show match the operator
    // named in the filter.
    EXPECT_TRUE(DM1->zqProtocolos->SQL().join(' ').contains(QStringLiteral("pr.idResponsavel = 7401")));

    ASSERT_TRUE(DM1->zqProtocolos->Locate(QStringLiteral("idProtocolo"), 740001));
    l->Clicar(l->BtnEdit);
    formteste::Processar();
    QPointer<TfchProtocolos> f = dynamic_cast<TfchProtocolos *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    const int antes = f->cbProprietario->currentIndex();
    ASSERT_EQ(f->cbProprietario->GetCode().toString(), QStringLiteral("7401"));
    // Both changes come at once for the form's list: login AAAA sorts ahead of the chosen entry
    // and the chosen login becomes ZECAL. The index therefore has to grow by exactly one while the
    // code stays 7401.
    Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                          "(7403, 'AAAA', 'Aaaa', 'U', 0)"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (7403, 74)"),
           QStringLiteral("UPDATE acesso_operadores SET login = 'ZECAL' WHERE idOperador = 7401")});
    entrar(f->cbProprietario);
    EXPECT_EQ(f->cbProprietario->currentIndex(), antes + 1) << "an entry read before the chosen one";
    EXPECT_EQ(f->cbProprietario->currentText().trimmed(), QStringLiteral("ZECAL [7401]"));
    {
        ScriptedPrompts nenhum;
        f->close();
        formteste::Processar();
    }
    // The QPointer turns null when the form is destroyed, so this shows that the close went
    // through and was not held back by a question about unsaved changes.
    EXPECT_TRUE(f.isNull()) << "closed without a question";
    EXPECT_EQ(DM1->zqProtocolos->State(), data::DataSetState::Browse);
    l->close();
    formteste::Processar();
}

// The link drops while the list reads another client's protocols: it keeps
// the protocols it showed and shows again the client they were read with;
// with the link back the same choice reads.
TEST(ListaProtocolos, ClienteQueNaoLeDeixaOClienteDasLinhas)
{
    formteste::Preparar();
    Rodar(
        {QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                        "(7851, 'LIA', 'Lia', 'U', 0)"),
         QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (78510, 'BAR VERDE', "
                        "'J', 'A'), (78511, 'BAR AMARELO', 'J', 'A')"),
         QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (785101, 78510, "
                        "7851, 'F'), (785102, 78511, 7851, 'F')"),
         QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                        "(785101, 7851, 1, NOW()), (785102, 7851, 1, NOW())")});
    IdOperadorLogado = QStringLiteral("7851");
    // The connection is handed over before the list is created, so the list's reads go through a
    // link the test can drop and restore. A port above 0 shows that the link was set up.
    testsupport::LigacaoQueCai ligacao(*DM1->FDConnection, [] { DM1->zqProtocolos->Close(); });
    ASSERT_GT(ligacao.Porta(), 0);
    QPointer<TlstProtocolos> l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    ASSERT_TRUE(l);
    // Chooses a client as the operator does and returns the texts of the boxes shown meanwhile, so
    // an empty list means a quiet read. The inner lambda copies id and name because the window
    // keeps it after this call has returned. Choosing reads the rows at once; no Filtrar is
    // called.
    const auto escolher = [&](int id, const QString &nome) {
        l->ListaAuxiliar = [=](const QString &, const QStringList &) {
            return std::optional<QVariantMap>(
                QVariantMap{{QStringLiteral("ID"), id}, {QStringLiteral("Razão Social"), nome}});
        };
        return testsupport::CaixasDe([&] { l->btnCliente->click(); });
    };
    EXPECT_EQ(escolher(78510, QStringLiteral("BAR VERDE")), QStringList());
    ASSERT_EQ(Ids(), QStringList{QStringLiteral("785101")});
    ligacao.Cair();
    // With the link down the choice must show exactly one box. Text, condition and rows are then
    // checked separately, since an edit showing 78511 over rows of 78510 would name the wrong
    // client.
    testsupport::UmaCaixaCom(escolher(78511, QStringLiteral("BAR AMARELO")), {});
    ligacao.Voltar();
    EXPECT_EQ(l->edtCliente->text(), QStringLiteral("[78510] BAR VERDE"));
    EXPECT_TRUE(l->Condicao().contains(QStringLiteral("pr.idPessoa = 78510"))) << l->Condicao().toStdString();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("785101")});
    // The same client is chosen again, which must read: the failed attempt may not count as the
    // current choice.
    EXPECT_EQ(escolher(78511, QStringLiteral("BAR AMARELO")), QStringList());
    EXPECT_EQ(l->edtCliente->text(), QStringLiteral("[78511] BAR AMARELO"));
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("785102")});
    l->close();
    formteste::Processar();
}

// The operator of "Gerar Protocolos": "Sim", the competence proposed (or
// Mes when set), every proposal and every other box's text kept.
class Protocolador : public testsupport::OperadorSemServidor
{
public:
    // Month to type, as MM/yyyy; empty means that the proposal is accepted as it stands.
    QString Mes;
    QStringList Propostas;
    // Only the input box is answered here; the other boxes go to the base class, which answers
    // with Resposta and gathers their texts in Outras. The proposal is recorded before Mes
    // replaces it, so Propostas holds what the program offered even when another month is typed.
    ui::PromptAnswer Ask(const ui::PromptRequest &r) override
    {
        if (r.Kind != ui::PromptKind::Input)
            return OperadorSemServidor::Ask(r);
        Propostas << r.Value;
        ui::PromptAnswer a;
        a.Button = ui::IdOk;
        a.Value = Mes.isEmpty() ? r.Value : Mes;
        return a;
    }
};

// Client 78620 has taxes in two sectors: 7861 and 7863 in 786, where the operator is logged in,
// and 7862 and 7864 in 787. SetUp removes the client's protocols and generated taxes, so each test
// starts from none whatever an earlier one left.
class GeracaoDaLista : public ::testing::Test
{
protected:
    static constexpr int Cliente = 78620;
    void SetUp() override
    {
        formteste::Preparar();
        Rodar(
            {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (786, 'FISCAL LESTE'), (787, "
                            "'PESSOAL LESTE')"),
             QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) "
                            "VALUES (7862, 'RUI', 'Rui', 'U', 0)"),
             QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, 'BAR "
                            "LESTE', 'J', 'A')")
                 .arg(Cliente),
             QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, "
                            "7862, 786)")
                 .arg(Cliente),
             QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES "
                            "(7861, 'ICMS LESTE', 1, 786), (7863, 'ISS LESTE', 1, 786), (7862, 'FGTS LESTE', 1, 787), "
                            "(7864, 'INSS LESTE', 1, 787)"),
             QStringLiteral("DELETE pr FROM protocolos pr WHERE pr.idPessoa = %1").arg(Cliente),
             QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente)});
        IdOperadorLogado = QStringLiteral("7862");
        IdSetorLogado = QStringLiteral("786");
        l = dynamic_cast<TlstProtocolos *>(
            MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
        formteste::Processar();
        ASSERT_TRUE(l);
        l->SetTipo(1);
        l->Filtrar();
    }
    // gtest runs TearDown even after a fatal failure in SetUp, so the window may not exist. The
    // QPointer also covers a window that was destroyed during the test.
    void TearDown() override
    {
        if (l)
            l->close();
        formteste::Processar();
    }
    // Generated taxes of the client: {tax, first day, last day}, or a tax
    // already in a protocol when the last is "protocolado".
    static void Impostos(const QList<QStringList> &linhas)
    {
        QStringList sql;
        for (const QStringList &i : linhas) {
            // The last day brings its own quotes because it may be NULL, which must stand
            // unquoted. For {"7861", "2031-02-01", ""} the values end in '2031-02-01', NULL.
            sql << QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                                  "competenciaFim, dtGeracao) VALUES (%1, %2, 'S', '%3', %4, CURDATE())")
                       .arg(Cliente)
                       .arg(i[0], i[1], i[2].isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + i[2] + '\'');
            // value(3) gives an empty string for rows of three items, where i[3] would be out of
            // range. The link is made through MAX on both tables, so these statements must
            // directly follow the insert of their own tax: with another tax inserted in between,
            // that one would be linked. On an empty table the new protocol gets id 0 + 1 = 1.
            if (i.value(3) == QLatin1String("protocolado"))
                sql << QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) SELECT "
                                      "IFNULL(MAX(idProtocolo), 0) + 1, %1, 7862, 'F' FROM protocolos")
                           .arg(Cliente)
                    << QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) "
                                      "SELECT MAX(idProtocolo), (SELECT MAX(idImpostoGerado) FROM impostos_gerados) "
                                      "FROM protocolos");
        }
        Rodar(sql);
    }
    static int Protocolos()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toInt();
    }
    QPointer<TlstProtocolos> l;
};

// The competence proposed is the month of the taxes the protocols take: the
// most common one-month competence among them, else their most common first
// month; other sectors' taxes and those in a protocol do not count.
TEST_F(GeracaoDaLista, PropoeOMesDosImpostosQueOProtocoloLeva)
{
    struct Caso {
        const char *Nome;
        QList<QStringList> Impostos;
        QString Proposta;
    };
    const QString atual = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    // In the second case January starts two taxes, but both run to March, so the single one-month
    // tax of May wins. In the third, February starts two taxes against one for April, and the one
    // without a last day counts there. In the last, July and August have two taxes each and would
    // beat September's one if other sectors or protocolled taxes were counted.
    const Caso casos[] = {
        {"none: the current month", {}, atual},
        {"one-month beats more first months",
         {{"7861", "2031-01-01", "2031-03-31"},
          {"7863", "2031-01-01", "2031-03-31"},
          {"7861", "2031-05-01", "2031-05-31"}},
         QStringLiteral("05/2031")},
        {"no one-month: the most common first month",
         {{"7861", "2031-04-01", "2031-06-30"}, {"7861", "2031-02-01", ""}, {"7861", "2031-02-01", "2031-04-30"}},
         QStringLiteral("02/2031")},
        {"other sector and protocolled left out",
         {{"7862", "2031-07-01", "2031-07-31"},
          {"7864", "2031-07-01", "2031-07-31"},
          {"7861", "2031-08-01", "2031-08-31", "protocolado"},
          {"7863", "2031-08-01", "2031-08-31", "protocolado"},
          {"7861", "2031-09-01", "2031-09-30"}},
         QStringLiteral("09/2031")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // SetUp cleans only once per test, so each case removes the taxes and protocols of the one
        // before; otherwise their months would add up.
        Rodar({QStringLiteral("DELETE FROM protocolos WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente)});
        Impostos(caso.Impostos);
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar protocolos agrupados por cliente"), ui::IdYes);
        // The month box is declined, so the run ends there: two prompts and no count message. The
        // proposal can then be read from the second prompt without protocols being made.
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QString(), false);
        l->btnGerarProtocolosClick();
        ASSERT_EQ(prompts.Shown().size(), 2);
        EXPECT_EQ(prompts.Shown()[1].Value, caso.Proposta);
        EXPECT_FALSE(DM1->FDConnection->HoldsTransaction()) << "nothing held while the operator is asked";
    }
}

// With the link cut at its commit and pressed again as an operator does, the
// protocols are made once and their count told once; a run found not stored
// while another month is generated is named.
TEST_F(GeracaoDaLista, ComOCommitCortadoGeraUmaVezEDizQuantos)
{
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &c = *DM1->FDConnection;
    // Sends the program's own connection through the bridge for this test. Declared after the
    // bridge, it is destroyed first, while the bridge still exists.
    const testsupport::PelaPonte pelaPonte(ponte, c);
    const QString gerados = QStringLiteral(" protocolos gerados.");
    int mes = 0;
    // One press of the button. The result starts with the error text, empty when there was none,
    // followed by the other boxes except the confirmation that begins with "Deseja". Counts go to
    // contagens without their suffix, so "1 protocolos gerados." becomes "1"; with a null
    // contagens they stay among the texts.
    const auto apertar = [&](const QString &competencia, QStringList *contagens, QStringList *propostas) {
        Protocolador operador;
        operador.Resposta = ui::IdYes;
        operador.Mes = competencia;
        const QString erro = testsupport::TextoDoErro([&] { l->btnGerarProtocolosClick(); });
        QStringList ditos{erro};
        for (const QString &t : operador.Outras)
            if (t.endsWith(gerados) && contagens)
                *contagens << t.chopped(gerados.size());
            else if (!t.startsWith(QStringLiteral("Deseja")))
                ditos << t;
        if (propostas)
            *propostas << operador.Propostas;
        return ditos;
    };
    for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
        SCOPED_TRACE(corte.Nome);
        // Each kind of cut gets a month of its own, so a proposal can be tied to its round. The
        // last day is the first of the next month less one day: 2032-02-01 gives 2032-02-29.
        const QString dia = QDate(2032, ++mes, 1).toString(Qt::ISODate);
        Impostos({{"7861", dia, QDate(2032, mes, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)}});
        // Protocols of earlier rounds stay stored, so the check below is on the increase and not
        // on the total.
        const int antes = Protocolos();
        QStringList contagens, propostas;
        // An empty competence accepts the proposed month on each press. The counts and proposals
        // gather over all the presses of the round, which is what lets the checks tell "once" from
        // "once per press".
        const QStringList textos = testsupport::ApertarAteGravar(
            ponte, corte, [&] { return apertar({}, &contagens, &propostas).join(QString()).trimmed(); });
        testsupport::ConferirAvisos(corte, textos);
        EXPECT_EQ(Protocolos(), antes + 1) << "the client's protocol once";
        EXPECT_EQ(contagens, QStringList{QStringLiteral("1")}) << "said once, with what was stored";
        // The loop below would pass with no proposals at all, so their presence is checked first.
        // A press after the cut must still offer the month of the same tax.
        EXPECT_FALSE(propostas.isEmpty());
        for (const QString &p : propostas)
            EXPECT_EQ(p, QDate(2032, mes, 1).toString(QStringLiteral("MM/yyyy")));
        EXPECT_FALSE(c.InTransaction());
    }

    // The commit is cut before it reaches the server and new connections are refused, so this run
    // cannot reconnect to finish. The press must say something, and its October tax stays free for
    // the next run.
    Impostos({{"7861", "2032-10-01", "2032-10-31"}});
    ponte.RecusarLigacoes(true);
    ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::AntesDoServidor);
    EXPECT_FALSE(apertar(QStringLiteral("10/2032"), nullptr, nullptr).join(QString()).trimmed().isEmpty());
    ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::Nenhum);
    ponte.RecusarLigacoes(false);
    ui::VoltouAoOperador();
    const int antes = Protocolos();
    QStringList contagens;
    // The first item is the empty error text, since this run itself succeeds; the notice then
    // names the kind and month of the run that was not stored. The only free tax is October's, yet
    // one protocol is made: the month typed is stamped on the protocol and does not select the
    // taxes.
    EXPECT_EQ(apertar(QStringLiteral("11/2032"), &contagens, nullptr),
              (QStringList{QString(), QStringLiteral("A geração anterior (protocolos fiscais de 10/2032) não foi "
                                                     "gravada: gere-a de novo.")}));
    EXPECT_EQ(contagens, QStringList{QStringLiteral("1")});
    EXPECT_EQ(Protocolos(), antes + 1);
    // The newest protocol is taken by highest id. Its competence is the typed 11/2032 stored as
    // the first day of that month, not the 10/2032 of the run that was lost.
    EXPECT_EQ(Valor(QStringLiteral("SELECT competencia FROM protocolos WHERE idPessoa = %1 ORDER BY idProtocolo "
                                   "DESC LIMIT 1")
                        .arg(Cliente))
                  .toDate(),
              QDate(2032, 11, 1));
}

} // namespace
